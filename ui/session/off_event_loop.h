#pragma once

#include "ui/session/background_run.h"
#include "ui/session/input_hold.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>
#include <utility>

namespace tarlen {

// While it lives the pointer shows the program busy and the user's input is held back
// (InputHold): the window still paints and answers, and refuses presses and keys politely.
class BusyWindow {
public:
    // The busy pointer by default; a wait that lets nothing go on meanwhile shows the wait one.
    explicit BusyWindow(Qt::CursorShape pointer = Qt::BusyCursor);
    ~BusyWindow();
    BusyWindow(const BusyWindow &) = delete;
    BusyWindow &operator=(const BusyWindow &) = delete;
    // A window that keeps its input (one that reports the wait and can end it).
    void allow(QWidget *window) { input_.allow(window); }

private:
    InputHold input_;
};

// Long work of the run done aside, one piece at a time, without a loop of its own: the event
// loop goes on and the piece's result comes back on it, with the window busy until then. Small
// work is not worth a thread and runs where it stands, leaving the order of events as it was.
class AsideRun : public QObject {
    Q_OBJECT

public:
    explicit AsideRun(QObject *parent);

    // Gives `work()`'s result to `done`: at once when `large` is false; otherwise `work` runs on
    // a worker thread and `done` follows on the event loop.
    template <typename Work, typename Done> void start(bool large, Work work, Done done);
    // Calls `step` until it says it has finished, then `done`: the first call where it stands,
    // the others from the event loop, so that the window answers between them.
    void startSteps(std::function<bool()> step, std::function<void()> done);
    bool busy() const { return busy_.has_value(); }

signals:
    // Nothing more runs aside: the window takes input again.
    void idle();

private:
    // The piece's result has come: `done` runs with the window free, and may start another.
    template <typename Done> void ended(Done &&done);
    void nextStep();

    BackgroundRun thread_;
    QTimer steps_;
    std::function<bool()> step_;
    std::function<void()> stepsDone_;
    std::optional<BusyWindow> busy_;
};

template <typename Work, typename Done> void AsideRun::start(bool large, Work work, Done done)
{
    if (!large) {
        done(work());
        return;
    }
    busy_.emplace();
    thread_.start(
        [work = std::move(work)](const WorkHooks &, const std::atomic_bool &) { return work(); },
        [this, done = std::move(done)](const auto &result) { this->ended([&] { done(result); }); });
}

template <typename Done> void AsideRun::ended(Done &&done)
{
    busy_.reset();
    done();
    if (!busy_)
        emit idle();
}

} // namespace tarlen
