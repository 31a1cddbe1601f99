/*
 * Keeps the bookkeeping behind start(): the run counter that drops stale results, the worker
 * thread, and a timer that reports the shared percent.
 */
#include "ui/session/background_run.h"

namespace tarlen {

namespace {

// Work shorter than this shows no progress.
constexpr int kProgressDelayMs = 330;

} // namespace

BackgroundRun::BackgroundRun(QObject *parent) : QObject(parent)
{
    // The timer polls every 100 ms; tick emits only once kProgressDelayMs has passed.
    progressTimer_.setInterval(100);
    connect(&progressTimer_, &QTimer::timeout, this, &BackgroundRun::tick);
}

BackgroundRun::~BackgroundRun()
{
    stop();
}

void BackgroundRun::stop()
{
    requestStop();
    if (worker_) {
        worker_->wait();
        worker_ = nullptr;
    }
    // Bumping run_ makes finish refuse any result the stopped run has already queued.
    ++run_;
    progressTimer_.stop();
}

void BackgroundRun::requestStop()
{
    if (stop_)
        stop_->store(true);
}

void BackgroundRun::abandon()
{
    requestStop();
    // The worker deletes itself once it has ended.
    worker_ = nullptr;
    // As in stop, the result is dropped by the new run number, but the thread is not waited for.
    ++run_;
    progressTimer_.stop();
}

void BackgroundRun::launch(QThread *worker)
{
    worker_ = worker;
    // The thread object deletes itself once it ends, whether or not anyone still points at it.
    connect(worker_, &QThread::finished, worker_, &QObject::deleteLater);
    started_.start();
    progressTimer_.start();
    worker_->start();
}

bool BackgroundRun::finish(int run)
{
    // A result from a run overtaken by stop, abandon or a newer start ends here.
    if (run != run_)
        return false;
    worker_ = nullptr;
    progressTimer_.stop();
    return true;
}

void BackgroundRun::tick()
{
    if (percent_ && started_.elapsed() >= kProgressDelayMs)
        emit progressed(percent_->load());
}

} // namespace tarlen
