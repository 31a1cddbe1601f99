#include "ui/look/readout_box.h"

#include <QEvent>
#include <QLineEdit>

namespace tarlen {

// A box that echoes nothing keeps its text but lays out only the empty text it shows, and an
// empty text laid out again is left as it is: a new text costs no shaping. The box echoes its
// text again just before it paints.

ReadoutBox::ReadoutBox(QLineEdit &box) : QObject(&box), box_(box)
{
    box.installEventFilter(this);
}

void ReadoutBox::show(const QString &text)
{
    if (box_.text() == text)
        return;
    // Echoing nothing asks for the paint that will show the text; until then every text set,
    // here or by anyone, waits for it.
    if (!box_.hasFocus() && box_.echoMode() == QLineEdit::Normal)
        box_.setEchoMode(QLineEdit::NoEcho);
    box_.setText(text);
}

void ReadoutBox::layOut()
{
    if (box_.echoMode() != QLineEdit::NoEcho)
        return;
    // The box is about to paint (or to be edited) anyway: the request for a paint that echoing
    // makes is dropped.
    const bool held = box_.testAttribute(Qt::WA_UpdatesDisabled);
    box_.setAttribute(Qt::WA_UpdatesDisabled, true);
    box_.setEchoMode(QLineEdit::Normal);
    box_.setAttribute(Qt::WA_UpdatesDisabled, held);
}

bool ReadoutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &box_)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::Paint || type == QEvent::FocusIn || type == QEvent::DragEnter)
        layOut();
    return false;
}

} // namespace tarlen
