#include "core/files/locked_file.h"

#include "core/files/text_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace tarlen {

namespace {

constexpr std::string_view kCannotOpen = "açılamadı";

// A name replaced again and again while we wait is given up on at last rather than chased.
constexpr int kReopenAttempts = 100;
constexpr std::chrono::milliseconds kLockPoll{1};

int openNow(const std::string &path, int flags, mode_t mode)
{
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

struct Opened {
    int fd = -1;
    bool created = false;
    int error = 0;
};

// Opens the file, making it when missing and asked to, and says whether this opening made it.
Opened openFile(const std::string &path, int flags, mode_t mode)
{
    const bool create = (flags & O_CREAT) != 0;
    int fd = openNow(path, flags & ~O_CREAT, mode);
    if (fd >= 0 || errno != ENOENT || !create)
        return {fd, false, fd >= 0 ? 0 : errno};
    fd = openNow(path, flags | O_CREAT | O_EXCL, mode);
    // A link whose target is missing: the target comes into being.
    if (fd < 0 && errno == EEXIST)
        fd = openNow(path, flags | O_CREAT, mode);
    return {fd, fd >= 0, fd >= 0 ? 0 : errno};
}

// 0 once the lock is held, or the error number; a file system that keeps no locks is used
// without one, as before locks were taken at all, rather than refused.
int lockBy(int fd, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        switch (errno) {
        case EINTR:
            continue;
        case EWOULDBLOCK:
            if (std::chrono::steady_clock::now() >= deadline)
                return EWOULDBLOCK;
            std::this_thread::sleep_for(kLockPoll);
            continue;
        case ENOLCK:
        case EOPNOTSUPP:
        case ENOSYS:
        case EINVAL:
            return 0;
        default:
            return errno;
        }
    }
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

LockedFile::LockedFile(LockedFile &&other) noexcept
    : fd_(std::exchange(other.fd_, -1)), created_(other.created_)
{
}

LockedFile &LockedFile::operator=(LockedFile &&other) noexcept
{
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        created_ = other.created_;
    }
    return *this;
}

LockedFile::~LockedFile()
{
    close();
}

int LockedFile::close()
{
    if (fd_ < 0)
        return 0;
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0 ? 0 : errno;
}

LockedFileOpening openLockedFile(const std::string &path, int flags, mode_t mode,
                                 std::chrono::milliseconds wait)
{
    const auto failed = [&path](int error) {
        return LockedFileOpening{fileFailure(path, kCannotOpen, error), std::nullopt};
    };
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (int attempt = 0; attempt < kReopenAttempts; ++attempt) {
        // Folders, FIFOs and devices are refused before they are opened: a FIFO would wait
        // for a writer, a device never ends.
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0) {
            if (!S_ISREG(named.st_mode))
                return {notRegularFailure(path, kCannotOpen, named.st_mode), {}};
        } else if (errno != ENOENT) {
            return failed(errno);
        }
        if (IoStatus staying = linkStaysInFolder(path); !staying)
            return {std::move(staying), {}};

        const Opened opened = openFile(path, flags, mode);
        if (opened.fd < 0)
            return failed(opened.error);
        LockedFile file(opened.fd, opened.created);
        struct stat held {};
        if (::fstat(file.descriptor(), &held) != 0)
            return failed(errno);
        // The name may have been given to something else since the look above.
        if (!S_ISREG(held.st_mode))
            return {notRegularFailure(path, kCannotOpen, held.st_mode), {}};

        if (const int error = lockBy(file.descriptor(), deadline))
            return failed(error);

        // Whoever held the lock may have put another file under the name meanwhile.
        if (::stat(path.c_str(), &named) != 0) {
            if (errno == ENOENT)
                continue;
            return failed(errno);
        }
        if (!sameFile(named, held))
            continue;
        // A link put under the name meanwhile leads nowhere else either.
        if (IoStatus staying = linkStaysInFolder(path); !staying)
            return {std::move(staying), {}};
        // Made here, but someone else made and wrote it first: it is not ours to remove.
        if (file.created_ && named.st_size != 0)
            file.created_ = false;
        return {IoStatus::success(), std::move(file)};
    }
    return failed(EWOULDBLOCK);
}

} // namespace tarlen
