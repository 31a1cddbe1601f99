#pragma once

#include "core/files/io_status.h"
#include "core/files/locked_file.h"

#include <optional>
#include <string>

namespace tarlen {

// Whether this window may write a picture's work file.
enum class WorkFileOwnership {
    Owned,          // the lock is held: this window writes the work file
    OwnedElsewhere, // another window or Tarlen process has the picture open and writes it
    Unlockable,     // the side file cannot be made (a read-only folder): written as before
};

struct WorkFileLock {
    WorkFileOwnership ownership = WorkFileOwnership::Unlockable;
    std::optional<LockedFile> held; // kept open while the picture is open; closing releases it
};

// The side file whose lock stands for the work file at `workPath` while a window has its
// picture open.
std::string workLockFileName(const std::string &workPath);

// Takes the lock of the work file at `workPath` without waiting: a lock that another opening
// holds (another window, in this process or another) means the work file is theirs. The lock
// lives as long as the returned file stays open and goes with the process, so a kill never
// leaves a picture taken.
WorkFileLock lockWorkFile(const std::string &workPath);

} // namespace tarlen
