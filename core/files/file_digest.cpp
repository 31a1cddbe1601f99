/*
 * Hashes a regular file's bytes with SHA-256 as 64 KiB reads arrive and returns the hex digest. It
 * returns nothing when the file cannot be opened, is not a regular file, fails to read, or passes
 * the byte limit.
 */
#include "core/files/file_digest.h"

#include "core/files/sha256.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarlen {

std::optional<std::string> fileDigest(const std::string &path, std::size_t limit)
{
    // Opened without waiting, so a FIFO without a writer does not hold the program.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    // The check is made on the open descriptor, so the file judged is the one that is read, even
    // if the name changes meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    Sha256 hash;
    std::array<char, 1 << 16> buffer{};
    std::size_t total = 0;
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        total += static_cast<std::size_t>(count);
        // A file of exactly limit bytes passes; with limit 0, only an empty file gets a digest.
        if (total > limit) {
            ::close(fd);
            return std::nullopt;
        }
        hash.update(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
    }
    ::close(fd);
    return digestHex(hash.finish());
}

} // namespace tarlen
