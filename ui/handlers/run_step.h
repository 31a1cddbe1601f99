#pragma once

#include <exception>

namespace tarlen {

// Runs one step of a handler that runs each step on its own (start-up, a mouse move): a step
// that fails is skipped and the next one runs.
template <class Step> void runStep(Step &&step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

} // namespace tarlen
