#pragma once

#include <functional>

namespace tarlen::testing {

// How many file steps (each piece written, cut, rename, note) an action takes.
int fileStepsOf(const std::function<void()> &action);

// Runs the action in a child process that is killed just before its `step`-th file step; true
// when the child died by that kill.
bool killedBeforeStep(int step, const std::function<void()> &action);

} // namespace tarlen::testing
