#pragma once

#include "core/files/io_status.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>

namespace tarlen {

// How long a file operation waits for the lock that another Tarlen window holds on the same
// file (the longest rewrite of a points file takes a fraction of a second) before it gives up
// and says so, instead of freezing the window.
inline constexpr std::chrono::milliseconds kFileLockWait{10'000};

// A regular file open under an exclusive advisory lock, so that two Tarlen windows never
// change one file at the same time. The lock is flock's: it belongs to this one opening of
// the file (an fcntl lock belongs to the process and would be dropped when any other
// descriptor of the same file closes), it is released when the file is closed, and the
// system releases it when the process dies, so a kill never leaves a file locked.
//
// A file may be replaced under its name (delete-last renames a new file over the old one)
// while a caller waits for the lock: once the lock is held, the name is checked to still
// refer to the file opened, and the file is opened and locked again when it does not. So the
// holder always has the file the name stands for, and nobody else changes it.
struct LockedFileOpening;

class LockedFile {
public:
    LockedFile(LockedFile &&other) noexcept;
    LockedFile &operator=(LockedFile &&other) noexcept;
    LockedFile(const LockedFile &) = delete;
    LockedFile &operator=(const LockedFile &) = delete;
    ~LockedFile();

    int descriptor() const { return fd_; }
    // Whether this opening made the file (it was missing and O_CREAT was asked).
    bool created() const { return created_; }

    // Closes the file, which releases the lock: 0, or the error number of the close.
    int close();

private:
    friend LockedFileOpening openLockedFile(const std::string &, int, mode_t,
                                            std::chrono::milliseconds);
    LockedFile(int fd, bool created) : fd_(fd), created_(created) {}

    int fd_ = -1;
    bool created_ = false;
};

struct LockedFileOpening {
    IoStatus status;                // why the file could not be opened and locked
    std::optional<LockedFile> file; // set on success
};

// Opens the regular file at `path` (a link is followed within the folder, and refused when it
// leads to another: see linkStaysInFolder) with the open flags (O_RDONLY,
// O_WRONLY or O_RDWR, with O_APPEND or O_CREAT as wanted; a created file gets `mode`), and
// takes the exclusive lock, waiting at most `wait` for another holder. A folder, FIFO or
// device is refused without waiting on it. Failure messages name `path` and say why in
// Turkish; a lock still held by someone else after the wait fails with EWOULDBLOCK.
LockedFileOpening openLockedFile(const std::string &path, int flags, mode_t mode = 0666,
                                 std::chrono::milliseconds wait = kFileLockWait);

} // namespace tarlen
