#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace tarlen {

// While it lives, the user's presses, keys (and the shortcuts they make), wheel and drops are
// held back from every window but the one allowed, so nothing acts on the graph while the program
// is busy with it; painting, pointer moves and timers go on.
class InputHold : public QObject {
public:
    InputHold();
    ~InputHold() override;
    // A window that keeps its input (a window that reports the progress and can stop it).
    void allow(QWidget *window) { allowed_ = window; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> allowed_;
};

} // namespace tarlen
