#include "ui/session/input_hold.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace tarlen {

namespace {

bool isUserInput(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick || type == QEvent::KeyPress ||
           type == QEvent::KeyRelease || type == QEvent::ShortcutOverride ||
           type == QEvent::Shortcut || type == QEvent::Wheel || type == QEvent::Drop;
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
    // A shortcut's or an action's window is its parent's.
    const auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        widget = qobject_cast<QWidget *>(watched->parent());
    if (allowed_ && widget && widget->window() == allowed_)
        return false;
    // A key held here is taken, so that no shortcut (an access key) acts on it either.
    if (event->type() == QEvent::ShortcutOverride)
        event->accept();
    return true;
}

} // namespace tarlen
