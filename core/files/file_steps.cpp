#include "core/files/file_steps.h"

#include "core/files/system_error_text.h"
#include "core/files/text_file.h"

#include <algorithm>
#include <array>
#include <fcntl.h>

namespace tarlen {

namespace {

FileChangeHook fileChangeHook = nullptr;

// A write is made in pieces no larger than this, each one a step a kill may fall after.
constexpr std::size_t kWritePiece = 65536;

} // namespace

// Opens without waiting: a FIFO without a writer or a device must not hold the program.
int openNow(const std::string &path, int flags, mode_t mode)
{
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Every change to a file on disk passes here first, so that a test can end the process at any.
void beforeChange()
{
    if (fileChangeHook != nullptr) {
        fileChangeHook();
    }
}

// Writes all the bytes at the descriptor's position: 0, or the error number.
int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        beforeChange();
        const ssize_t written = ::write(fd, bytes.data(), std::min(bytes.size(), kWritePiece));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Writes all the bytes from the offset on: 0, or the error number.
int writeAllAt(int fd, std::string_view bytes, off_t offset)
{
    while (!bytes.empty()) {
        beforeChange();
        const ssize_t written =
            ::pwrite(fd, bytes.data(), std::min(bytes.size(), kWritePiece), offset);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += written;
    }
    return 0;
}

// Sets the file's length: 0, or the error number.
int truncateTo(int fd, off_t size)
{
    beforeChange();
    return ::ftruncate(fd, size) == 0 ? 0 : errno;
}

// Removes a name: 0, or the error number.
int removeName(const std::string &path)
{
    beforeChange();
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

// Makes a new name's entry in its folder last through a power cut as the file's data does.
void syncFolderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

JournalKey keyOf(const struct stat &info)
{
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// Reads up to `limit` bytes from the descriptor's position: 0, or the error number.
int readUpTo(int fd, std::size_t limit, std::string &text)
{
    std::array<char, 65536> buffer{};
    while (text.size() < limit) {
        const std::size_t wanted = std::min(buffer.size(), limit - text.size());
        const ssize_t count = ::read(fd, buffer.data(), wanted);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (count == 0) {
            break;
        }
        text.append(buffer.data(), static_cast<std::size_t>(count));
    }
    return 0;
}

IoStatus fileFailure(const std::string &path, std::string_view what, int error)
{
    return IoStatus::failure(
        "\"" + path + "\" " + std::string(what) + ": " + systemErrorText(error), error);
}

IoStatus notRegularFailure(const std::string &path, std::string_view what, unsigned mode)
{
    if (S_ISDIR(mode)) {
        return fileFailure(path, what, EISDIR);
    }
    return IoStatus::failure("\"" + path + "\" " + std::string(what) + ": normal bir dosya değil");
}

void setFileChangeHook(FileChangeHook hook)
{
    fileChangeHook = hook;
}

} // namespace tarlen
