#pragma once

#include "ui/handlers/input_hold.h"

#include <QEventLoop>
#include <QMetaObject>
#include <functional>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace tarlen {

// While it lives the pointer shows the program busy and the user's input is held back
// (InputHold): the window still paints and answers, and refuses presses and keys politely.
class BusyWindow {
public:
    BusyWindow();
    ~BusyWindow();
    BusyWindow(const BusyWindow &) = delete;
    BusyWindow &operator=(const BusyWindow &) = delete;

private:
    InputHold input_;
};

// Runs `work` on a worker thread and gives back its result, the event loop going on meanwhile
// with the window busy; `large` false runs it at once where it stands (small work is not worth a
// thread, and leaves the order of events as it was).
template <typename Work> std::invoke_result_t<Work &> runOffEventLoop(bool large, Work work)
{
    if (!large)
        return work();
    std::optional<std::invoke_result_t<Work &>> result;
    QEventLoop loop;
    std::thread worker([&] {
        result.emplace(work());
        // Queued: the loop quits once it runs, even if the work ends before it starts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    {
        BusyWindow busy;
        loop.exec();
    }
    // The loop also ends when the program is leaving; the work is waited for either way.
    worker.join();
    return std::move(*result);
}

// Calls `step` until it says it has finished: the first call where it stands, the others from
// the event loop with the window busy, so that long work in short steps leaves the window
// answering between them.
void runInSteps(const std::function<bool()> &step);

} // namespace tarlen
