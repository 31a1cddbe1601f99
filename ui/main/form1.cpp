/*
 * Sets up the main window: font substitutions, icon and geometry come first, then the controls
 * from the shared layout, a sample picture on the canvas, an idle timer, the exit button, the
 * factory for the Form6 window, and last the handlers of each subsystem, once controls_ is filled
 * in.
 */
#include "ui/main/form1.h"

#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/marker_drawing.h"
#include "ui/handlers/handlers.h"
#include "ui/look/picture_store.h"
#include "ui/look/twips.h"
#include "ui/main/main_window_layout.h"
#include "ui/windows/form6_pointer_selection.h"

#include <QIcon>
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

Form1::Form1(Platform &platform, QWidget *parent) : QWidget(parent), platform_(platform)
{
    setObjectName(QStringLiteral("Form1"));
    // The substitutions resolve the family that standardControlFont() names, so they go in before
    // the window's own font is taken from it.
    installFontSubstitutions();
    setFont(standardControlFont());
    setWindowIcon(QIcon(QPixmap::fromImage(drawWindowIcon())));
    setGeometry(twipsToPixels(kStoredLeft), twipsToPixels(kStoredTop), twipsToPixels(kStoredWidth),
                twipsToPixels(kStoredHeight));

    controls_ = buildMainWindowControls(*this);

    // A resource that fails to load gives a null image, and the canvas is then left without a
    // picture.
    const QImage sample(QStringLiteral(":/sample_graph.bmp"));
    if (!sample.isNull())
        controls_.Picture1->setPicture(sample);

    // Timer1 ticks but nothing listens to it.
    controls_.Timer1 = new QTimer(this);
    controls_.Timer1->setObjectName(QStringLiteral("Timer1"));
    controls_.Timer1->setInterval(kTimerIntervalMs);
    controls_.Timer1->start();

    connect(controls_.Command2, &QPushButton::clicked, this, &Form1::exitProgram);

    registerWindowFactories();
    connectSubsystemHandlers(*this);
}

Form1::~Form1() = default;

void Form1::registerWindowFactories()
{
    // Each Form6 this factory makes is wired so that its mainWindowRequested signal brings this
    // window back to the front.
    windows_.registerFactory(SecondaryWindow::Form6, [this] {
        auto form = std::make_unique<Form6>();
        connect(form.get(), &Form6::mainWindowRequested, this, &Form1::bringToFront);
        return std::unique_ptr<QWidget>(std::move(form));
    });
}

void Form1::simgebas(float &x, float &Y, std::int16_t &secim, std::int16_t &olcekk)
{
    // The marker goes onto the canvas in the marker colour held in state_, with the position,
    // choice and scale handed on as given.
    drawMarker(*controls_.Picture1, state_.markerColor, x, Y, secim, olcekk);
}

void Form1::bringToFront()
{
    show();
    raise();
    activateWindow();
}

} // namespace tarlen
