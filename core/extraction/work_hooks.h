#pragma once

#include <functional>

namespace tarlen {

// Hooks of a long piece of work. Both may be called from worker threads, so what they touch
// must be safe to touch from there (an atomic flag, a queued signal).
struct WorkHooks {
    std::function<bool()> cancelled;      // asked now and then; true stops the work
    std::function<void(double)> progress; // the fraction done, 0 to 1

    bool stopRequested() const { return cancelled && cancelled(); }
    void report(double fraction) const
    {
        if (progress) {
            progress(fraction);
        }
    }
};

} // namespace tarlen
