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
#include <QPushButton>
#include <QResource>
#include <QTimer>
#include <cstdint>
#include <cstring>

namespace tarlen {

namespace {
// The stored client area, in twips; the window opens maximized over it.
constexpr int kStoredLeft = 60;
constexpr int kStoredTop = 450;
constexpr int kStoredWidth = 10935;
constexpr int kStoredHeight = 8490;
constexpr int kTimerIntervalMs = 120;

// The sample graph as the canvas keeps it, stored uncompressed at build time (its width and
// height, then its 32-bit rows): shown straight from the program's image, nothing decoded.
QImage samplePicture()
{
    const QResource stored(QStringLiteral(":/sample_graph.rgb32"));
    constexpr qint64 kHeaderBytes = 2 * sizeof(std::uint32_t);
    if (stored.compressionAlgorithm() != QResource::NoCompression || stored.size() < kHeaderBytes)
        return {};
    std::uint32_t size[2] = {};
    std::memcpy(size, stored.data(), sizeof size);
    if (size[0] == 0 || size[1] == 0 || size[0] > 1u << 14 || size[1] > 1u << 14 ||
        stored.size() != kHeaderBytes + qint64(size[0]) * size[1] * 4)
        return {};
    const uchar *rows = stored.data() + kHeaderBytes;
    const QImage picture(rows, int(size[0]), int(size[1]), int(size[0]) * 4, QImage::Format_RGB32);
    // QImage reads its rows a 32-bit word at a time.
    if (reinterpret_cast<std::uintptr_t>(rows) % alignof(std::uint32_t) != 0)
        return picture.copy();
    return picture;
}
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

    if (const QImage sample = samplePicture(); !sample.isNull())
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
