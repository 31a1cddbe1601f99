#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QTimer>
#include <optional>

namespace tarlen {

namespace {

// The key a caption's "&" marks, if any.
std::optional<QKeyCombination> accessKeyOf(const QString &caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    if (key.isEmpty())
        return std::nullopt;
    return key[0];
}

// Whether a control of the window itself (not of a window it owns) answers that key.
bool ownsAccessKey(const QWidget &window, QKeyCombination key)
{
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        if (button->window() == &window && accessKeyOf(button->text()) == key)
            return true;
    for (const QGroupBox *frame : window.findChildren<QGroupBox *>())
        if (frame->window() == &window && accessKeyOf(frame->title()) == key)
            return true;
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->window() == &window && label->buddy() && accessKeyOf(label->text()) == key)
            return true;
    return false;
}

// The main window's access keys work in the windows beside it too. Qt matches an access key
// only in the active window, and every other window is a top-level window of its own, so an
// Alt+letter that the window holding the keyboard does not use reaches its focused control
// unanswered: it is taken there and clicks the main window's control of that letter.
class AccessKeys : public QObject {
public:
    explicit AccessKeys(MainWindow &mainWindow)
        : QObject(&mainWindow.widget()), mainWindow_(mainWindow)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || key->key() < Qt::Key_A ||
            key->key() > Qt::Key_Z)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        // A message box or an open list holds the keyboard to itself.
        if (!widget || QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return false;
        QWidget *window = widget->window();
        if (!isBeside(*window))
            return false;
        const QKeyCombination pressed(Qt::AltModifier, Qt::Key(key->key()));
        if (ownsAccessKey(*window, pressed))
            return false;
        QAbstractButton *control = mainControlOf(pressed);
        if (!control || !control->isEnabled() || !control->isVisible())
            return false;
        // After the key is done with: the command may close the window the key came from.
        QTimer::singleShot(0, control, [control] {
            if (control->isEnabled())
                control->click();
        });
        return true;
    }

private:
    // One of this main window's own windows beside it, while the main window is there.
    bool isBeside(const QWidget &window) const
    {
        const QWidget &main = mainWindow_.widget();
        if (&window == &main || !main.isVisible())
            return false;
        const QWidget *owner = window.parentWidget();
        return (owner && owner->window() == &main) ||
               mainWindow_.windows().loadedWindows().contains(const_cast<QWidget *>(&window));
    }

    QAbstractButton *mainControlOf(QKeyCombination key) const
    {
        const QWidget &main = mainWindow_.widget();
        for (QAbstractButton *button : main.findChildren<QAbstractButton *>())
            if (button->window() == &main && accessKeyOf(button->text()) == key)
                return button;
        return nullptr;
    }

    MainWindow &mainWindow_;
};

} // namespace

void connectAccessKeys(MainWindow &mainWindow)
{
    new AccessKeys(mainWindow);
}

} // namespace tarlen
