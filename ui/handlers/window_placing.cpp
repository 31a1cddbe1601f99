#include "ui/handlers/window_placing.h"

#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/platform/platform.h"
#include "ui/windows/secondary_windows.h"
#include "ui/windows/window_placement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QWidget>
#include <vector>

namespace tarlen {

namespace {

// A window never shown has no frame yet; the title bar and borders a window manager adds.
constexpr QSize kFrameAllowance(8, 32);

QRect onScreen(const QWidget &widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

} // namespace

QRect canvasInView(const GraphCanvas &canvas, const QSize &screen)
{
    return onScreen(canvas).intersected(QRect(QPoint(0, 0), screen));
}

void placeWindowBesideCanvas(MainWindow &mainWindow, QWidget &window, const QList<QWidget *> &inUse)
{
    const QSize screen = mainWindow.platform().screenSize();
    const QRect frame = window.frameGeometry();
    const bool framed = frame.size() != window.size();
    const QSize size = framed ? frame.size() : window.size() + kFrameAllowance;
    std::vector<QRect> keepClear;
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other != &window && other != &mainWindow.widget() && other->isVisible() &&
            (other->windowType() == Qt::Window || other->windowType() == Qt::Tool ||
             other->windowType() == Qt::Dialog))
            keepClear.push_back(other->frameGeometry());
    std::vector<QRect> controls;
    for (const QWidget *control : inUse)
        if (control->isVisible())
            controls.push_back(onScreen(*control));
    const QPoint at = placeBesideCanvas(canvasInView(*mainWindow.controls().canvas, screen), size,
                                        QRect(QPoint(0, 0), screen), keepClear, controls);
    // A window's position is that of its frame.
    window.move(at);
}

void connectWindowPlacement(MainWindow &mainWindow)
{
    mainWindow.windows().setPlacer([&mainWindow](SecondaryWindow id, QWidget &window) {
        switch (id) {
        case SecondaryWindow::DifferentAxisWindow:
            // The calibration panel it unlocks stays in sight.
            placeWindowBesideCanvas(mainWindow, window,
                                    mainWindow.controls().visibleCalibrationPanel());
            return;
        case SecondaryWindow::ValuesWindow: {
            // Points come in while it shows: a click meant for a button must not land on it.
            QList<QWidget *> buttons;
            for (QAbstractButton *button : mainWindow.widget().findChildren<QAbstractButton *>())
                buttons.append(button);
            placeWindowBesideCanvas(mainWindow, window, buttons);
            return;
        }
        case SecondaryWindow::GraphChooserWindow:
        case SecondaryWindow::UserGuideWindow:
        case SecondaryWindow::AuthorAddressWindow:
            placeWindowBesideCanvas(mainWindow, window);
            return;
        case SecondaryWindow::PointerSelectionWindow:
            // It opens at the marker button pressed.
            return;
        }
    });
}

} // namespace tarlen
