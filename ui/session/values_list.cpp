#include "ui/session/values_list.h"

#include "ui/session/point_recorder.h"
#include "ui/windows/secondary_windows.h"
#include "ui/windows/values_window.h"

#include <QEvent>

namespace tarlen {

ValuesList::ValuesList(SecondaryWindows &windows, QWidget &mainWindow,
                       const PointRecorder &recorder)
    : QObject(&mainWindow), windows_(windows), mainWindow_(mainWindow), recorder_(recorder)
{
    connect(&recorder, &PointRecorder::rowsAdded, this, &ValuesList::rowsAdded);
    connect(&recorder, &PointRecorder::rowStruckOut, this, &ValuesList::rowStruckOut);
    connect(&recorder, &PointRecorder::rowsCleared, this, &ValuesList::rowsCleared);
}

std::unique_ptr<QWidget> ValuesList::createWindow()
{
    auto window = std::make_unique<ValuesWindow>();
    if (colour_)
        window->setListTextColor(*colour_);
    if (!recorder_.rows().empty())
        window->showRows(recorder_.rows());
    window->installEventFilter(this);
    return window;
}

ValuesWindow *ValuesList::loaded() const
{
    return qobject_cast<ValuesWindow *>(windows_.loaded(SecondaryWindow::ValuesWindow));
}

bool ValuesList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == handBackFrom_ && event->type() == QEvent::WindowActivate) {
        // Some platforms activate every window they map, whatever it asks for; the keyboard
        // goes back to the main window.
        handBackFrom_ = nullptr;
        mainWindow_.activateWindow();
    } else if (watched == handBackFrom_ && event->type() == QEvent::Paint) {
        // Once the window is on screen, an activation is the user's own.
        handBackFrom_ = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

void ValuesList::setColour(const QColor &colour)
{
    colour_ = colour;
    if (ValuesWindow *values = loaded())
        values->setListTextColor(colour);
}

void ValuesList::showWhenFilled()
{
    if (recorder_.rows().empty())
        return;
    // Shown without activation (ValuesWindow asks for it): the main window keeps the keyboard,
    // and the canvas goes on receiving presses and moves. A tool window of the main window, it
    // stays above it.
    auto *values = windows_.window<ValuesWindow>(SecondaryWindow::ValuesWindow);
    if (!values)
        return;
    if (values->parentWidget() != &mainWindow_)
        values->setParent(&mainWindow_, values->windowFlags() | Qt::Tool);
    // Shown again only when hidden or closed: a window request on every press would cost each
    // press a round trip to the window system.
    if (values->isVisible())
        return;
    if (mainWindow_.isActiveWindow())
        handBackFrom_ = values;
    windows_.placeBeforeFirstShow(SecondaryWindow::ValuesWindow);
    values->show();
    values->raise();
}

void ValuesList::rowsAdded()
{
    // A window made now lists every row already.
    if (ValuesWindow *values = loaded()) {
        if (values->showsRows())
            values->rowsAdded();
        else
            values->showRows(recorder_.rows());
    }
    showWhenFilled();
}

void ValuesList::rowStruckOut(std::size_t row)
{
    if (ValuesWindow *values = loaded())
        values->strikeOutEntry(static_cast<int>(row));
}

void ValuesList::rowsCleared()
{
    if (ValuesWindow *values = loaded())
        values->clearEntries();
}

} // namespace tarlen
