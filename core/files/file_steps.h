#pragma once

// The steps every change to a file on disk is made of, shared by the writers of this folder:
// each change passes the file change hook first, so that a test can end the process there.

#include "core/files/io_status.h"
#include "core/files/rewrite_journal.h"

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace tarlen {

inline constexpr std::string_view kCannotOpen = "açılamadı";
inline constexpr std::string_view kCannotRead = "okunamadı";
inline constexpr std::string_view kCannotWrite = "yazılamadı";

// A file descriptor that is closed on every path out of the scope that holds it.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    bool valid() const { return fd_ >= 0; }
    int get() const { return fd_; }
    void reset(int fd)
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }
    // Closes now, so that a failure of the close can be reported: 0 or the error number.
    int close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Opens without waiting: a FIFO without a writer or a device must not hold the program.
int openNow(const std::string &path, int flags, mode_t mode = 0);

// Every change to a file on disk passes here first, so that a test can end the process at any.
void beforeChange();

// Writes all the bytes at the descriptor's position: 0, or the error number.
int writeAll(int fd, std::string_view bytes);

// Writes all the bytes from the offset on: 0, or the error number.
int writeAllAt(int fd, std::string_view bytes, off_t offset);

// Sets the file's length: 0, or the error number.
int truncateTo(int fd, off_t size);

// Removes a name: 0, or the error number.
int removeName(const std::string &path);

// Makes a new name's entry in its folder last through a power cut as the file's data does.
void syncFolderOf(const std::string &path);

JournalKey keyOf(const struct stat &info);

// Reads up to `limit` bytes from the descriptor's position: 0, or the error number.
int readUpTo(int fd, std::size_t limit, std::string &text);

} // namespace tarlen
