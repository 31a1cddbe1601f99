#include "ui/main/digitizer_window.h"

#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/handlers.h"
#include "ui/look/picture_store.h"
#include "ui/look/twips.h"
#include "ui/main/main_window_layout.h"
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

    registerWindowFactories();
    connectSubsystemHandlers(*this);
}

DigitizerWindow::~DigitizerWindow() = default;

void DigitizerWindow::registerWindowFactories()
{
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
