/*
 * Blocks user input for as long as an InputHold lives: construction installs an application-wide
 * event filter, destruction removes it, and the filter swallows clicks, keys, wheel turns and
 * drops except those aimed at a widget in the allowed_ window.
 */
#include "ui/handlers/input_hold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tarlen {

namespace {

bool isUserInput(QEvent::Type type)
{
    // Mouse moves and other events are not listed, so they still reach every widget.
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress ||
           type == QEvent::KeyRelease || type == QEvent::ShortcutOverride ||
           type == QEvent::Wheel || type == QEvent::Drop;
}

} // namespace

InputHold::InputHold()
{
    qApp->installEventFilter(this);
}

InputHold::~InputHold()
{
    qApp->removeEventFilter(this);
}

bool InputHold::eventFilter(QObject *watched, QEvent *event)
{
    if (!isUserInput(event->type()))
        return false;
    const auto *widget = qobject_cast<QWidget *>(watched);
    // Also swallowed when allowed_ is unset or the target is not a widget; otherwise only input
    // inside that top-level window gets through.
    return !(allowed_ && widget && widget->window() == allowed_);
}

} // namespace tarlen
