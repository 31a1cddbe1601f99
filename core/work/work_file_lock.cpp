/*
 * Tries once, without waiting, to lock the side file beside a work file, and sorts the outcome
 * into owned, owned elsewhere or unlockable.
 */
#include "core/work/work_file_lock.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>

namespace tarlen {

std::string workLockFileName(const std::string &workPath)
{
    return workPath + "-kilit";
}

WorkFileLock lockWorkFile(const std::string &workPath)
{
    LockedFileOpening opening = openLockedFile(workLockFileName(workPath), O_RDWR | O_CREAT, 0666,
                                               std::chrono::milliseconds{0});
    if (opening.file) {
        return {WorkFileOwnership::Owned, std::move(opening.file)};
    }
    // Only a lock already held by another opening counts as elsewhere; any other failure of the
    // opening is unlockable.
    if (opening.status.error() == EWOULDBLOCK) {
        return {WorkFileOwnership::OwnedElsewhere, std::nullopt};
    }
    return {WorkFileOwnership::Unlockable, std::nullopt};
}

} // namespace tarlen
