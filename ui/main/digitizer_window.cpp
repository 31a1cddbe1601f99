#include "ui/main/digitizer_window.h"

#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/pattern_switch.h"
#include "ui/look/picture_store.h"
#include "ui/look/twips.h"
#include "ui/main/main_window_layout.h"
#include "ui/session/graph_selection.h"
#include "ui/session/point_recorder.h"
#include "ui/session/values_list.h"
#include "ui/session/work_continuity.h"
#include "ui/windows/pointer_selection_window.h"

#include <QIcon>
#include <QImageReader>
#include <QPushButton>
#include <QTimer>

namespace tarlen {

namespace {
// The stored client area, in twips; the window opens maximized over it.
constexpr int kStoredLeft = 60;
constexpr int kStoredTop = 450;
constexpr int kStoredWidth = 10935;
constexpr int kStoredHeight = 8490;
constexpr int kTimerIntervalMs = 120;
} // namespace

DigitizerWindow::DigitizerWindow(Platform &platform, QWidget *parent)
    : QWidget(parent), platform_(platform)
{
    setObjectName(QStringLiteral("Form1"));
    installFontSubstitutions();
    setFont(standardControlFont());
    setWindowIcon(QIcon(QPixmap::fromImage(drawWindowIcon())));
    setGeometry(storedPixels(kStoredLeft), storedPixels(kStoredTop), storedPixels(kStoredWidth),
                storedPixels(kStoredHeight));

    controls_ = buildMainWindowControls(*this);

    // Read as BMP by Qt's own reader: guessing the format would load every picture plugin (and
    // the libraries behind them) to ask each whether it knows the file.
    QImageReader sampleReader(QStringLiteral(":/sample_graph.bmp"), "BMP");
    sampleReader.setAutoDetectImageFormat(false);
    const QImage sample = sampleReader.read();
    if (!sample.isNull())
        controls_.canvas->setPicture(sample);

    // Timer1 ticks but nothing listens to it.
    controls_.idleTimer = new QTimer(this);
    controls_.idleTimer->setObjectName(QStringLiteral("Timer1"));
    controls_.idleTimer->setInterval(kTimerIntervalMs);
    controls_.idleTimer->start();

    connect(controls_.exitButton, &QPushButton::clicked, this, &DigitizerWindow::exitProgram);

    // The owners of the run's data, then each subsystem with what it uses.
    recorder_ = new PointRecorder(*controls_.canvas, state_, this);
    values_ = new ValuesList(windows_, *this, *recorder_);
    selection_ = new GraphSelection(*controls_.canvas, state_, this);
    continuity_ = new WorkContinuity(state_, calibration_, platform_, *this, *recorder_, *values_);

    registerWindowFactories();
    connectSubsystems();
}

// Each subsystem once. A command that several parts follow calls them itself in the order its
// steps need (the work file last), so no handler depends on when it was connected.
void DigitizerWindow::connectSubsystems()
{
    // The controls write into the calibration first: whatever their change sets off reads it.
    connectCalibrationBinding(*this);
    PatternSwitch &digits = connectPatternSwitch(*this);
    WorkContinuity &work = *continuity_;
    connectWindowPlacement(*this);
    connectPointCapture(*this, digits);
    connectLiveReadout(*this);
    connectCanvasZoom(*this);
    connectCanvasKeys(*this);
    connectAccessKeys(*this);
    connectMarkerStylePickers(*this);
    connectReferenceAssignment(*this, digits, work);
    connectCalibrationScale(*this);
    connectPlanePoints(*this, work);
    connectLineCommands(*this, *values_, digits, work);
    connectDifferentAxis(*this, work);
    connectFormatSettingButtons(*this);
    connectGraphChooser(*this);
    connectGraphDropAndPaste(*this);
    connectToolCommands(*this);
    connectAutomaticExtraction(*this);
    axesRecognition_ = &connectAxesRecognition(*this, digits, work);
    connectWorkContinuity(*this, work, digits);
}

DigitizerWindow::~DigitizerWindow() = default;

void DigitizerWindow::registerWindowFactories()
{
    windows_.registerFactory(SecondaryWindow::ValuesWindow,
                             [this] { return values_->createWindow(); });
    windows_.registerFactory(SecondaryWindow::PointerSelectionWindow, [this] {
        auto pointerWindow = std::make_unique<PointerSelectionWindow>();
        connect(pointerWindow.get(), &PointerSelectionWindow::mainWindowRequested, this,
                &DigitizerWindow::bringToFront);
        return std::unique_ptr<QWidget>(std::move(pointerWindow));
    });
}

void DigitizerWindow::bringToFront()
{
    show();
    raise();
    activateWindow();
}

} // namespace tarlen
