#pragma once

#include <QObject>

class QLineEdit;
class QString;

namespace tarlen {

// Gives a text box a new text at every pointer move without laying the text out each time: the
// box holds the new text at once (its text() is exact right after), and lays it out and paints it
// when it next paints, at most once a display frame however many moves came meanwhile. It looks
// exactly as before, painted by the box itself. While the box has the keyboard, or when a drag
// comes over it, it is an ordinary text box, laid out at every change.
class ReadoutBox : public QObject {
public:
    // Lives as long as the box.
    explicit ReadoutBox(QLineEdit &box);

    // The box's new text; an unchanged text changes nothing.
    void show(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Lays out the text the box holds, if it waits, without asking for another paint.
    void layOut();

    QLineEdit &box_;
};

} // namespace tarlen
