#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace tarlen {

namespace {

bool isCanvasKey(int key)
{
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

// A control being typed into keeps its keys.
bool takesText(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) ||
           qobject_cast<const QComboBox *>(widget);
}

// While the pointer is over the canvas, Space and the arrow keys pressed anywhere in the main
// window go to the canvas (a press, a nudge of the pointer); elsewhere they do not reach it. A
// command button that kept the keyboard after a click is never activated by Space.
class CanvasKeys : public QObject {
public:
    explicit CanvasKeys(MainWindow &mainWindow)
        : QObject(&mainWindow.widget()), mainWindow_(mainWindow)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The canvas passes a key it does not take on to its parents: that is not sent again.
        if (forwarding_ ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
            return false;
        // Taken where the key first arrives, the focus widget; a key it passes on to its
        // parents is theirs.
        auto *widget = qobject_cast<QWidget *>(watched);
        GraphCanvas *canvas = mainWindow_.controls().canvas;
        if (!widget || widget != QApplication::focusWidget() || widget == canvas ||
            widget->window() != &mainWindow_.widget() || takesText(widget))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!isCanvasKey(key->key()))
            return false;
        // Off the canvas, Space is not a click on the command button that kept the keyboard:
        // after "Son Noktayı Sil" it would delete another record.
        if (!canvas->underMouse())
            return key->key() == Qt::Key_Space && qobject_cast<QPushButton *>(widget);
        if (event->type() == QEvent::KeyPress) {
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(),
                           key->isAutoRepeat(), static_cast<quint16>(key->count()));
            forwarding_ = true;
            QCoreApplication::sendEvent(canvas, &copy);
            forwarding_ = false;
        }
        return true;
    }

private:
    MainWindow &mainWindow_;
    bool forwarding_ = false;
};

} // namespace

void connectCanvasKeys(MainWindow &mainWindow)
{
    new CanvasKeys(mainWindow);
}

} // namespace tarlen
