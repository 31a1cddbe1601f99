/*
 * Ignores SIGXFSZ wherever the platform defines that signal.
 */
#include "core/files/file_size_signal.h"

#include <csignal>

namespace tarlen {

void ignoreFileSizeSignal()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace tarlen
