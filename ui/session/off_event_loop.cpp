/*
 * BusyWindow sets the override cursor for its lifetime, and AsideRun calls its step once per pass
 * of the event loop through a zero-interval timer.
 */
#include "ui/session/off_event_loop.h"

#include <QCursor>
#include <QGuiApplication>

namespace tarlen {

BusyWindow::BusyWindow(Qt::CursorShape pointer)
{
    QGuiApplication::setOverrideCursor(pointer);
}

BusyWindow::~BusyWindow()
{
    QGuiApplication::restoreOverrideCursor();
}

AsideRun::AsideRun(QObject *parent) : QObject(parent), thread_(this)
{
    steps_.setInterval(0);
    connect(&steps_, &QTimer::timeout, this, &AsideRun::nextStep);
}

void AsideRun::startSteps(std::function<bool()> step, std::function<void()> done)
{
    // A step that finishes at once calls done directly, with no busy window and no idle signal.
    if (step()) {
        done();
        return;
    }
    step_ = std::move(step);
    stepsDone_ = std::move(done);
    busy_.emplace();
    steps_.start();
}

void AsideRun::nextStep()
{
    if (!step_())
        return;
    steps_.stop();
    // done is moved out and the members are cleared before ended runs it, so done may start new
    // steps.
    const std::function<void()> done = std::move(stepsDone_);
    step_ = nullptr;
    stepsDone_ = nullptr;
    ended(done);
}

} // namespace tarlen
