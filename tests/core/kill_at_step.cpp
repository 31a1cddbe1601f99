/*
 * Counts the file steps an action takes through the file-change hook, then replays the action in a
 * forked child that sends itself SIGKILL from the hook at a chosen step. A test can then see the
 * files as a crash at that point leaves them.
 */
#include "tests/core/kill_at_step.h"

#include "core/files/text_file.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace tarlen::testing {

namespace {

int stepsTaken = 0;
int killAtStep = 0;

void countStep()
{
    ++stepsTaken;
}

void killAtChosenStep()
{
    // Calls are counted from 1: with `step` 3, the third hook call kills the child.
    if (++stepsTaken == killAtStep)
        ::kill(::getpid(), SIGKILL);
}

} // namespace

int fileStepsOf(const std::function<void()> &action)
{
    stepsTaken = 0;
    setFileChangeHook(countStep);
    action();
    setFileChangeHook(nullptr);
    return stepsTaken;
}

bool killedBeforeStep(int step, const std::function<void()> &action)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        stepsTaken = 0;
        killAtStep = step;
        setFileChangeHook(killAtChosenStep);
        action();
        // If the action takes fewer steps than `step`, the child exits normally and the parent
        // returns false.
        _exit(0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}

} // namespace tarlen::testing
