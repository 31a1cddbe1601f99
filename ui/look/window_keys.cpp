/*
 * Gives an ordinary window the Esc and Enter answers of a dialog. giveWindowKeys marks the default
 * button and attaches a WindowKeys filter, parented to the window so that it dies with it. The
 * filter watches only the key presses that reach the window itself. Buttons are held by QPointer,
 * so a button deleted before the window simply counts as absent.
 */
#include "ui/look/window_keys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace tarlen {

namespace {

// Sees the keys the window's controls left unanswered, which Qt passes on to the window.
class WindowKeys : public QObject {
public:
    WindowKeys(QWidget &window, QPushButton *defaultButton, QAbstractButton *cancelButton)
        : QObject(&window), window_(window), default_(defaultButton), cancel_(cancelButton)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &window_ || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Any modifier other than the keypad one lets the key pass, so Ctrl+Enter or Shift+Esc are
        // left alone, while keypad Enter still counts.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Escape:
            // Esc is always consumed, either by the enabled cancel button or by hiding the window.
            if (cancel_ && cancel_->isEnabled())
                cancel_->click();
            else
                window_.hide();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A button that has the keyboard is pressed itself, as in a dialog.
            if (auto *focused = qobject_cast<QPushButton *>(window_.focusWidget());
                focused && focused->isEnabled()) {
                focused->click();
                return true;
            }
            // An absent, disabled or hidden default button leaves Enter unanswered, so it passes
            // on as usual.
            if (!default_ || !default_->isEnabled() || !default_->isVisible())
                return false;
            default_->click();
            return true;
        default:
            return false;
        }
    }

private:
    QWidget &window_;
    QPointer<QPushButton> default_;
    QPointer<QAbstractButton> cancel_;
};

} // namespace

void giveWindowKeys(QWidget &window, QPushButton *defaultButton, QAbstractButton *cancelButton)
{
    if (defaultButton)
        defaultButton->setDefault(true);
    new WindowKeys(window, defaultButton, cancelButton);
}

} // namespace tarlen
