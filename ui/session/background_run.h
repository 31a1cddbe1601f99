#pragma once

#include "core/extraction/work_hooks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <memory>
#include <utility>

namespace tarlen {

// One long piece of work at a time, run off the event loop. Its result comes back on the event
// loop unless the run was stopped or overtaken by a newer one meanwhile; past a third of a
// second it reports its progress every tenth of a second, for a progress bar with "Durdur".
class BackgroundRun : public QObject {
    Q_OBJECT

public:
    explicit BackgroundRun(QObject *parent);
    ~BackgroundRun() override;

    // Stops any run in progress and starts `work(hooks, stop)` on a worker thread, `stop` the
    // flag that asks it to end; `done(result)` follows on the event loop once it has ended.
    template <typename Work, typename Done> void start(Work work, Done done);
    // Asks the run to end and waits for it; its result is dropped.
    void stop();
    // Asks the run to end; what the work gives back then still comes to `done`.
    void requestStop();
    // Asks the run to end and drops its result without waiting for it: work that cannot stop
    // at once (a picture being decoded) ends on its own, and the runner may go meanwhile.
    void abandon();

signals:
    // The share of the work done, in percent.
    void progressed(int percent);

private:
    void launch(QThread *worker);
    bool finish(int run);
    void tick();

    int run_ = 0; // the run in progress: results of older ones are dropped
    QThread *worker_ = nullptr;
    std::shared_ptr<std::atomic_bool> stop_;
    std::shared_ptr<std::atomic<int>> percent_;
    QElapsedTimer started_;
    QTimer progressTimer_;
};

template <typename Work, typename Done> void BackgroundRun::start(Work work, Done done)
{
    stop();
    const int run = ++run_;
    auto stopFlag = stop_ = std::make_shared<std::atomic_bool>(false);
    auto percent = percent_ = std::make_shared<std::atomic<int>>(0);
    QPointer<BackgroundRun> self(this);
    launch(QThread::create([=, work = std::move(work), done = std::move(done)] {
        WorkHooks hooks;
        hooks.cancelled = [stopFlag] { return stopFlag->load(); };
        hooks.progress = [percent](double f) { percent->store(int(std::lround(100 * f))); };
        auto result = work(hooks, *stopFlag);
        // Sent to the application, which outlives the runner: an abandoned run's runner may be
        // gone by now.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, run, done, result = std::move(result)] {
                if (self && self->finish(run))
                    done(result);
            },
            Qt::QueuedConnection);
    }));
}

} // namespace tarlen
