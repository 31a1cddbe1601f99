#include "core/files/text_file.h"

#include "core/files/file_steps.h"
#include "core/files/locked_file.h"
#include "core/files/shown_name.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarlen {

namespace {

// Rewrites a file that has other hard links where it stands, so every name keeps seeing it.
// A journal of the old contents is written first: a kill during the rewrite leaves it, and the
// next start, append or delete-last writes the old contents back. A write that fails puts the
// old bytes back at once.
IoStatus rewriteInPlace(const std::string &path, const std::string &target, int fd,
                        std::string_view old, std::string_view bytes)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return fileFailure(path, kCannotOpen, errno);
    }
    if (const int error = writeJournal(target, info, old)) {
        return fileFailure(path, kCannotWrite, error);
    }
    const auto oldSize = static_cast<off_t>(old.size());
    const auto newSize = static_cast<off_t>(bytes.size());
    int error = 0;
    if (newSize > oldSize) {
        // The space is taken before the first byte changes.
        beforeChange();
        error = ::posix_fallocate(fd, 0, newSize);
    }
    if (error == 0) {
        error = writeAllAt(fd, bytes, 0);
    }
    if (error == 0) {
        error = truncateTo(fd, newSize);
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (error != 0) {
        // Put back; if even that fails, the journal stays for the next attempt to put back.
        if (writeAllAt(fd, old, 0) == 0 && truncateTo(fd, oldSize) == 0 && ::fsync(fd) == 0) {
            removeName(journalNameOf(target));
        }
        return fileFailure(path, kCannotWrite, error);
    }
    removeName(journalNameOf(target));
    return IoStatus::success();
}

// Writes the bytes to a fresh file beside the target and renames it over the target, so the
// target either gets all the bytes or stays exactly as it was. `old` describes the file
// replaced (absent when there is none): the new one takes its permissions and owner. The
// fresh file has the one name beside the target that only this program uses; a kill leaves
// it, and the next start, append or rewrite removes it.
IoStatus replaceThroughTemporary(const std::string &shown, const std::string &target,
                                 std::string_view bytes, const struct stat *old, FlushToDisk flush)
{
    const std::string temporary = temporaryNameOf(target);
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;
    const mode_t mode = old != nullptr ? 0600 : 0666;
    FileDescriptor file(openNow(temporary, flags, mode));
    if (!file.valid() && errno == EEXIST) {
        // Left by a kill: under the lock (or for a file not there yet) it is nobody's work.
        (void)::unlink(temporary.c_str());
        file.reset(openNow(temporary, flags, mode));
    }
    if (!file.valid()) {
        return fileFailure(shown, kCannotWrite, errno);
    }
    int error = 0;
    if (old != nullptr) {
        // Only the owner's own change is possible for others than the superuser; a file
        // that stays with its writer is no loss.
        (void)::fchown(file.get(), old->st_uid, old->st_gid);
        if (::fchmod(file.get(), old->st_mode & 07777) != 0) {
            error = errno;
        }
    }
    if (error == 0) {
        error = writeAll(file.get(), bytes);
    }
    if (error == 0 && flush == FlushToDisk::Yes && ::fsync(file.get()) != 0) {
        error = errno;
    }
    if (const int closed = file.close(); error == 0) {
        error = closed;
    }
    if (error == 0) {
        beforeChange();
        if (::rename(temporary.c_str(), target.c_str()) != 0) {
            error = errno;
        }
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return fileFailure(shown, kCannotWrite, error);
    }
    if (flush == FlushToDisk::Yes) {
        syncFolderOf(target);
    }
    return IoStatus::success();
}

// The length of the file up to and with its last line feed (0 when it has none), found from
// the end backwards; the error number of a failed read otherwise.
struct WholeLength {
    int error = 0;
    off_t length = 0;
};

WholeLength wholeLengthOf(int fd, off_t size)
{
    std::array<char, 4096> buffer{};
    off_t end = size;
    while (end > 0) {
        const off_t start = std::max<off_t>(0, end - static_cast<off_t>(buffer.size()));
        const auto wanted = static_cast<std::size_t>(end - start);
        const ssize_t count = ::pread(fd, buffer.data(), wanted, start);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count != static_cast<ssize_t>(wanted)) {
            return {count < 0 ? errno : EIO, 0};
        }
        for (std::size_t i = wanted; i-- > 0;) {
            if (buffer[i] == '\n') {
                return {0, start + static_cast<off_t>(i) + 1};
            }
        }
        end = start;
    }
    return {0, 0};
}

// What follows a file's last line end: whether it holds whole records and ends in a carriage
// return.
struct Tail {
    int error = 0;
    bool wholeRecords = false;
    bool endsInReturn = false;
};

Tail tailOf(int fd, off_t from, off_t size)
{
    // A record is far shorter than this; a longer tail is no record this program wrote.
    constexpr off_t kLongestTail = 4096;
    if (size - from > kLongestTail) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(size - from), '\0');
    const ssize_t count = ::pread(fd, bytes.data(), bytes.size(), from);
    if (count != static_cast<ssize_t>(bytes.size())) {
        return {count < 0 ? errno : EIO};
    }
    return {0, holdsWholeRecords(bytes), bytes.back() == '\r'};
}

// How an append meets the file's end: the length up to its last line feed, and the line end a
// whole last record that lacks one gets first; the error number of a failed read otherwise.
struct TailPlan {
    int error = 0;
    off_t wholeLength = 0;
    std::string lineEnd;
};

TailPlan planTail(int fd, off_t size)
{
    const WholeLength whole = wholeLengthOf(fd, size);
    if (whole.error != 0 || whole.length == size) {
        return {whole.error, whole.length, {}};
    }
    const Tail tail = tailOf(fd, whole.length, size);
    if (tail.error != 0) {
        return {tail.error, 0, {}};
    }
    return {0, whole.length, tail.wholeRecords ? (tail.endsInReturn ? "\n" : "\r\n") : ""};
}

// Cuts the part of a record that a kill left after the last line feed, naming it in the notice:
// 0, or the error number.
int cutPartRecord(int fd, const std::string &path, off_t whole, off_t size, std::string &notice)
{
    std::string part(static_cast<std::size_t>(std::min<off_t>(size - whole, 40)), '\0');
    const ssize_t count = ::pread(fd, part.data(), part.size(), whole);
    part.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    if (const int error = truncateTo(fd, whole)) {
        return error;
    }
    if (!notice.empty()) {
        notice += '\n';
    }
    notice += "\"" + path +
              "\" bir kesintiden kalan yarım bir kayıtla bitiyordu; bu yarım kayıt (\"" +
              shownName(part) + (size - whole > 40 ? "..." : "") + "\", " +
              std::to_string(size - whole) + " bayt) silindi.";
    return 0;
}

// Why an append that would make the file longer than `limit` was refused: the file would be
// longer than what reads it back takes.
IoStatus tooLongFailure(const std::string &path, std::uint64_t length, std::uint64_t limit)
{
    constexpr std::uint64_t kMegabyte = 1 << 20;
    const auto megabytes = [](std::uint64_t bytes) {
        return std::to_string((bytes + kMegabyte - 1) / kMegabyte);
    };
    return IoStatus::failure("\"" + path + "\" bu eklemeyle " + megabytes(length) +
                                 " MB olurdu; Tarlen " + megabytes(limit) +
                                 " MB sınırından büyük bir dosyayı geri okuyamaz. Hiçbir şey "
                                 "yazılmadı, dosya olduğu gibi.",
                             EFBIG);
}

} // namespace

bool holdsWholeRecords(std::string_view tail)
{
    std::size_t fields = 0;
    bool inField = false;
    for (const char c : tail) {
        const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        fields += !blank && !inField ? 1 : 0;
        inField = !blank;
    }
    return fields >= 2 && fields % 2 == 0;
}

std::string_view recordedPart(std::string_view text)
{
    const std::size_t lastLineEnd = text.rfind('\n');
    const std::size_t whole = lastLineEnd == std::string_view::npos ? 0 : lastLineEnd + 1;
    return whole == text.size() || holdsWholeRecords(text.substr(whole)) ? text
                                                                         : text.substr(0, whole);
}

FileText readRegularFile(const std::string &path, std::size_t limit)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return {fileFailure(path, kCannotOpen, errno), {}};
    }
    if (!S_ISREG(info.st_mode)) {
        return {notRegularFailure(path, kCannotOpen, info.st_mode), {}};
    }
    FileDescriptor file(openNow(path, O_RDONLY));
    if (!file.valid()) {
        return {fileFailure(path, kCannotOpen, errno), {}};
    }
    // The name may have been given to something else since the look above.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {notRegularFailure(path, kCannotOpen, info.st_mode), {}};
    }
    std::string text;
    if (const int error = readUpTo(file.get(), limit, text)) {
        return {fileFailure(path, kCannotRead, error), {}};
    }
    return {IoStatus::success(), std::move(text)};
}

AppendOutcome appendFileBytes(const std::string &path, std::string_view bytes, NoteLength note,
                              std::uint64_t largestLength, const std::string &companion)
{
    const ResolvedPath target = followLinks(path);
    if (!target.status) {
        return {target.status, {}, 0};
    }
    LockedFileOpening opening = openLockedFile(path, O_RDWR | O_APPEND | O_CREAT);
    if (!opening.file) {
        return {opening.status, {}, 0};
    }
    LockedFile &file = *opening.file;
    // A rewrite or batch cut off by a kill is finished first, so the record follows whole records.
    Settlement settled = settleInterruptedRewrite(path, target.path, file.descriptor());
    if (!settled.status) {
        return {std::move(settled.status), {}, 0};
    }
    std::string notice = std::move(settled.notice);
    struct stat info {};
    if (::fstat(file.descriptor(), &info) != 0) {
        return {fileFailure(path, kCannotOpen, errno), std::move(notice), 0};
    }
    // What follows the last line end: a whole record that only lacks its line end (as an
    // editor saves a file) gets it before the bytes; a part that a kill left is cut.
    const TailPlan tail = planTail(file.descriptor(), info.st_size);
    if (tail.error != 0) {
        return {fileFailure(path, kCannotRead, tail.error), std::move(notice), 0};
    }
    const std::string &lineEnd = tail.lineEnd;
    const bool cutsPart = tail.wholeLength < info.st_size && lineEnd.empty();
    const auto after = static_cast<std::uint64_t>(cutsPart ? tail.wholeLength : info.st_size) +
                       lineEnd.size() + bytes.size();
    if (after > largestLength) {
        if (file.created()) {
            ::unlink(path.c_str());
        }
        return {tooLongFailure(path, after, largestLength), std::move(notice), 0};
    }
    if (cutsPart) {
        if (const int error =
                cutPartRecord(file.descriptor(), path, tail.wholeLength, info.st_size, notice)) {
            return {fileFailure(path, kCannotWrite, error), std::move(notice), 0};
        }
        info.st_size = tail.wholeLength;
    }
    const off_t before = info.st_size;

    if (note == NoteLength::Yes) {
        if (const int error = writeAppendNote(target.path, info, companion)) {
            if (file.created()) {
                ::unlink(path.c_str());
            }
            return {fileFailure(path, kCannotWrite, error), std::move(notice), 0};
        }
    }
    // Cut back to the last whole record; a file made only for these bytes goes again. The
    // lock is still held, so the name still refers to this file and nobody has added to it.
    const auto undo = [&] {
        if (file.created()) {
            ::unlink(path.c_str());
        } else {
            ::ftruncate(file.descriptor(), before);
        }
        if (note == NoteLength::Yes) {
            ::unlink(appendNoteNameOf(target.path).c_str());
        }
    };
    int error = writeAll(file.descriptor(), lineEnd.empty() ? bytes : lineEnd + std::string(bytes));
    // The batch is on the disk before its note goes, so not even a power cut leaves a part.
    if (error == 0 && note == NoteLength::Yes && ::fsync(file.descriptor()) != 0) {
        error = errno;
    }
    if (error != 0) {
        undo();
        return {fileFailure(path, kCannotWrite, error), std::move(notice), 0};
    }
    const auto length = static_cast<std::uint64_t>(before) + lineEnd.size() + bytes.size();
    if (note == NoteLength::Yes && !companion.empty()) {
        // Synced above; the note and the lock stay until the companion holds the batch.
        AppendOutcome outcome{IoStatus::success(), std::move(notice), length};
        outcome.kept.emplace(std::move(file), appendNoteNameOf(target.path));
        return outcome;
    }
    if (note == NoteLength::Yes) {
        (void)removeName(appendNoteNameOf(target.path));
    }
    // A close that fails may have lost the bytes (a network file system writes them only
    // then): they are taken back by name, as the descriptor is gone.
    const bool created = file.created();
    if (const int closeError = file.close()) {
        if (created) {
            ::unlink(path.c_str());
        } else {
            ::truncate(path.c_str(), before);
        }
        return {fileFailure(path, kCannotWrite, closeError), std::move(notice), 0};
    }
    return {IoStatus::success(), std::move(notice), length};
}

std::optional<FileState> fileStateOf(const std::string &path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return FileState{static_cast<std::uint64_t>(info.st_dev),
                     static_cast<std::uint64_t>(info.st_ino),
                     static_cast<std::uint64_t>(info.st_size)};
}

AppendOutcome appendToUnchangedFile(const std::string &path, std::string_view bytes,
                                    const FileState &expected)
{
    LockedFileOpening opening = openLockedFile(path, O_WRONLY | O_APPEND);
    if (!opening.file) {
        return {opening.status, {}, 0};
    }
    const int fd = opening.file->descriptor();
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return {fileFailure(path, kCannotOpen, errno), {}, 0};
    }
    const FileState now{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino),
                        static_cast<std::uint64_t>(info.st_size)};
    if (!(now == expected)) {
        return {
            IoStatus::failure("\"" + path + "\" son yazıldığından beri değişmiş", ESTALE), {}, 0};
    }
    if (const int error = writeAll(fd, bytes)) {
        ::ftruncate(fd, info.st_size);
        return {fileFailure(path, kCannotWrite, error), {}, 0};
    }
    if (const int error = opening.file->close()) {
        ::truncate(path.c_str(), info.st_size);
        return {fileFailure(path, kCannotWrite, error), {}, 0};
    }
    return {IoStatus::success(), {}, now.length + bytes.size()};
}

IoStatus editFile(const std::string &path,
                  const std::function<EditedText(const std::string &)> &edit, FlushToDisk flush)
{
    const ResolvedPath target = followLinks(path);
    if (!target.status) {
        return target.status;
    }
    // A file without any write permission was made read-only on purpose, also for the
    // superuser, whom the permission bits do not stop. A missing or irregular file is left to
    // the opening, which names what it is.
    struct stat info {};
    if (::stat(target.path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
        if ((info.st_mode & kAnyWrite) == 0 ||
            ::faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
            return fileFailure(path, kCannotWrite, EACCES);
        }
    }
    LockedFileOpening opening = openLockedFile(path, O_RDWR);
    if (!opening.file) {
        return opening.status;
    }
    const int fd = opening.file->descriptor();
    if (Settlement settled = settleInterruptedRewrite(path, target.path, fd); !settled.status) {
        return settled.status;
    }
    std::string old;
    if (const int error = readUpTo(fd, std::numeric_limits<std::size_t>::max(), old)) {
        return fileFailure(path, kCannotRead, error);
    }
    const EditedText edited = edit(old);
    if (!edited.status) {
        return edited.status;
    }
    if (::fstat(fd, &info) != 0) {
        return fileFailure(path, kCannotOpen, errno);
    }
    IoStatus written = info.st_nlink > 1
                           ? rewriteInPlace(path, target.path, fd, old, edited.text)
                           : replaceThroughTemporary(path, target.path, edited.text, &info, flush);
    if (!written) {
        return written;
    }
    // Rename or rewrite done: only now may another window's append or rewrite go on.
    if (const int closed = opening.file->close()) {
        return fileFailure(path, kCannotWrite, closed);
    }
    return IoStatus::success();
}

IoStatus replaceFileBytes(const std::string &path, std::string_view bytes, FlushToDisk flush)
{
    const ResolvedPath target = followLinks(path);
    if (!target.status) {
        return target.status;
    }
    struct stat info {};
    if (::stat(target.path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            return fileFailure(path, kCannotOpen, errno);
        }
        if (IoStatus staying = linkStaysInFolder(path); !staying) {
            return staying;
        }
        return replaceThroughTemporary(path, target.path, bytes, nullptr, flush);
    }
    if (!S_ISREG(info.st_mode)) {
        return notRegularFailure(path, kCannotWrite, info.st_mode);
    }
    return editFile(
        path,
        [bytes](const std::string &) {
            return EditedText{IoStatus::success(), std::string(bytes)};
        },
        flush);
}

} // namespace tarlen
