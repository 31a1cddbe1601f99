/*
 * Creates Poppler's global settings if none exist yet, under a lock so concurrent calls cannot
 * both make them, and silences Poppler's error reports.
 */
#include "adapters/pdf/poppler_setup.h"

#include <Error.h>
#include <GlobalParams.h>
#include <memory>
#include <mutex>

namespace tarlen {

namespace {

void ignoreError(ErrorCategory, Goffset, const char *) {}

} // namespace

void preparePoppler()
{
    static std::mutex made;
    const std::lock_guard lock(made);
    if (!globalParams)
        globalParams = std::make_unique<GlobalParams>();
    // Set on every call, even when the settings already existed.
    setErrorCallback(ignoreError);
}

} // namespace tarlen
