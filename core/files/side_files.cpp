#include "core/files/side_files.h"

#include "core/files/file_steps.h"
#include "core/files/locked_file.h"
#include "core/files/rewrite_journal.h"
#include "core/files/text_file.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <optional>

namespace tarlen {

namespace {

// Bytes a kill may leave at the end of a file appended to: the longest a rewrite in place can
// make a file shorter than its journal's old contents (a kill after the cut, before the
// journal goes) is what delete-last or the withdrawal of a batch takes away.
constexpr std::uint64_t kLargestRewriteCut = 64ull * 1024 * 1024;

// Writes a whole journal of this very file back: the rewrite it guarded was cut off, so the
// old contents go back. A journal cut short was cut off before the file changed, and one of
// another file has nothing to give this one: both are removed. The journal is read in pieces,
// and one longer than any journal of the file could be is refused and left for the user.
IoStatus settleJournal(const std::string &shown, const std::string &target, int fd,
                       const struct stat &held)
{
    const std::string journal = journalNameOf(target);
    FileDescriptor file(openNow(journal, O_RDONLY | O_NOFOLLOW));
    if (!file.valid()) {
        return IoStatus::success(); // no journal: nothing was interrupted
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return IoStatus::success(); // not one this program wrote
    }
    const auto journalSize = static_cast<std::uint64_t>(info.st_size);
    const std::uint64_t longest = kLongestJournalHeader + kJournalTrailerSize +
                                  static_cast<std::uint64_t>(held.st_size) + kLargestRewriteCut;
    if (journalSize > longest) {
        return IoStatus::failure("\"" + journal + "\" \"" + shown +
                                 "\" dosyasının yeniden yazma günlüğü olamayacak kadar büyük (" +
                                 std::to_string(journalSize) +
                                 " bayt); dokunulmadı. Bu dosya, günlük silinene ya da başka "
                                 "bir yere taşınana kadar değiştirilmeyecek.");
    }
    std::string start;
    if (const int error = readUpTo(file.get(), kLongestJournalHeader, start)) {
        return fileFailure(shown, kCannotRead, error);
    }
    const std::optional<JournalHeader> header = parseJournalHeader(start);
    bool whole = header && header->headerSize + header->length + kJournalTrailerSize == journalSize;
    if (whole) {
        JournalHash hash;
        hash.add(std::string_view(start).substr(0, header->headerSize));
        std::array<char, 65536> buffer{};
        auto offset = static_cast<off_t>(header->headerSize);
        const auto end = static_cast<off_t>(header->headerSize + header->length);
        while (offset < end) {
            const auto wanted = static_cast<std::size_t>(
                std::min<off_t>(end - offset, static_cast<off_t>(buffer.size())));
            const ssize_t count = ::pread(file.get(), buffer.data(), wanted, offset);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                return fileFailure(shown, kCannotRead, count < 0 ? errno : EIO);
            }
            hash.add(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
            offset += count;
        }
        std::string trailer(kJournalTrailerSize, '\0');
        whole = ::pread(file.get(), trailer.data(), trailer.size(), end) ==
                    static_cast<ssize_t>(trailer.size()) &&
                trailer == hash.trailer();
    }
    if (whole && header->key == keyOf(held)) {
        std::array<char, 65536> buffer{};
        auto from = static_cast<off_t>(header->headerSize);
        off_t to = 0;
        int error = 0;
        while (error == 0 && to < static_cast<off_t>(header->length)) {
            const auto wanted = static_cast<std::size_t>(std::min<off_t>(
                static_cast<off_t>(header->length) - to, static_cast<off_t>(buffer.size())));
            const ssize_t count = ::pread(file.get(), buffer.data(), wanted, from);
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                return fileFailure(shown, kCannotRead, count < 0 ? errno : EIO);
            }
            error = writeAllAt(fd, std::string_view(buffer.data(), static_cast<std::size_t>(count)),
                               to);
            from += count;
            to += count;
        }
        if (error == 0) {
            error = truncateTo(fd, static_cast<off_t>(header->length));
        }
        if (error == 0 && ::fsync(fd) != 0) {
            error = errno;
        }
        if (error != 0) {
            return fileFailure(shown, kCannotWrite, error);
        }
    }
    file.reset(-1);
    (void)removeName(journal);
    return IoStatus::success();
}

// The name `name` in the folder of `path`.
std::string besideOf(const std::string &path, const std::string &name)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
}

// What a kill left of a batch whose companion (see NoteCompanion) was to hold it too.
enum class CompanionState {
    Untouched, // as before the batch: the batch never reached it
    Holds,     // written whole since (a new file under its name): it holds the batch
    Appended,  // the same file, longer: part or all of the batch was appended to it
};

CompanionState companionStateOf(const NoteCompanion &companion, const struct stat *now)
{
    if (now == nullptr) {
        return CompanionState::Untouched;
    }
    if (!companion.existed || !(keyOf(*now) == companion.key)) {
        return CompanionState::Holds;
    }
    return static_cast<std::uint64_t>(now->st_size) > companion.length ? CompanionState::Appended
                                                                       : CompanionState::Untouched;
}

// Cuts the file back to a length, synced: 0, or the error number.
int cutBackTo(int fd, std::uint64_t length)
{
    int error = truncateTo(fd, static_cast<off_t>(length));
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    return error;
}

// Settles a batch's companion: cut back to its length before the batch when part or all of the
// batch was appended to it. Whether the batch stays in the file the note is beside (the
// companion holds it), or why the note must stay (the companion is locked by a live writer or
// cannot be cut). Adds what was cut to the notice.
struct CompanionSettlement {
    IoStatus status;
    bool batchStays = false;
};

CompanionSettlement settleCompanion(const std::string &shown, const std::string &target,
                                    const NoteCompanion &companion, std::string &notice)
{
    const std::string path = besideOf(target, companion.name);
    struct stat now {};
    const bool exists = ::stat(path.c_str(), &now) == 0 && S_ISREG(now.st_mode);
    switch (companionStateOf(companion, exists ? &now : nullptr)) {
    case CompanionState::Untouched:
        return {IoStatus::success(), false};
    case CompanionState::Holds:
        return {IoStatus::success(), true};
    case CompanionState::Appended:
        break;
    }
    const std::string shownCompanion = besideOf(shown, companion.name);
    LockedFileOpening opening = openLockedFile(path, O_RDWR, 0, std::chrono::milliseconds(0));
    if (!opening.file) {
        return {opening.status, false};
    }
    struct stat held {};
    if (::fstat(opening.file->descriptor(), &held) != 0 ||
        companionStateOf(companion, &held) != CompanionState::Appended) {
        return {fileFailure(shownCompanion, kCannotWrite, ESTALE), false};
    }
    if (const int error = cutBackTo(opening.file->descriptor(), companion.length)) {
        return {fileFailure(shownCompanion, kCannotWrite, error), false};
    }
    notice = "\"" + shownCompanion + "\" dosyasına aynı noktalar eklenirken kesildiği için " +
             "onlar da (" +
             std::to_string(static_cast<std::uint64_t>(held.st_size) - companion.length) +
             " bayt) geri alındı.";
    return {IoStatus::success(), false};
}

// Cuts the file back to the length a batch's note gives, when a kill left the note: the batch
// was cut off, and none of it stays. A batch whose companion holds it already stays whole; one
// part of which reached the companion is cut back from both.
Settlement settleAppendNote(const std::string &shown, const std::string &target, int fd,
                            const struct stat &held)
{
    const std::string notePath = appendNoteNameOf(target);
    FileDescriptor file(openNow(notePath, O_RDONLY | O_NOFOLLOW));
    if (!file.valid()) {
        return {IoStatus::success(), {}};
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {IoStatus::success(), {}};
    }
    // The longest note: its numbers and a companion's name of at most 255 bytes.
    constexpr std::size_t kLongestNote = 512;
    std::string bytes;
    if (const int error = readUpTo(file.get(), kLongestNote, bytes)) {
        return {fileFailure(shown, kCannotRead, error), {}};
    }
    file.reset(-1);
    std::string companionNotice;
    const std::optional<AppendNote> note = parseAppendNote(bytes);
    const bool ours =
        note && note->key == keyOf(held) && note->length < static_cast<std::uint64_t>(held.st_size);
    if (ours && note->companion) {
        const CompanionSettlement companion =
            settleCompanion(shown, target, *note->companion, companionNotice);
        if (!companion.status) {
            return {companion.status, {}}; // the note stays for a later settling
        }
        if (companion.batchStays) {
            (void)removeName(notePath);
            return {IoStatus::success(), {}};
        }
    }
    std::string notice;
    if (ours) {
        const std::uint64_t cut = static_cast<std::uint64_t>(held.st_size) - note->length;
        if (const int error = cutBackTo(fd, note->length)) {
            return {fileFailure(shown, kCannotWrite, error), {}};
        }
        notice = "\"" + shown + "\" dosyasına eklenirken kesilen noktalar (" + std::to_string(cut) +
                 " bayt) geri alındı; dosya eklemeden önceki hâlinde.";
        if (!companionNotice.empty()) {
            notice += ' ' + companionNotice;
        }
    }
    (void)removeName(notePath);
    return {IoStatus::success(), std::move(notice)};
}

} // namespace

int writeJournal(const std::string &target, const struct stat &info, std::string_view old)
{
    const std::string journal = journalNameOf(target);
    // The caller holds the file's lock and has settled any earlier journal: a file under the
    // name now is debris, not another window's journal.
    (void)::unlink(journal.c_str());
    FileDescriptor file(openNow(journal, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
    if (!file.valid()) {
        return errno;
    }
    const std::string header = journalHeader(keyOf(info), old.size());
    int error = writeAll(file.get(), header);
    if (error == 0) {
        error = writeAll(file.get(), old);
    }
    if (error == 0) {
        error = writeAll(file.get(), journalTrailer(header, old));
    }
    if (error == 0 && ::fsync(file.get()) != 0) {
        error = errno;
    }
    if (const int closed = file.close(); error == 0) {
        error = closed;
    }
    if (error != 0) {
        ::unlink(journal.c_str());
        return error;
    }
    syncFolderOf(journal);
    return 0;
}

int writeAppendNote(const std::string &target, const struct stat &info,
                    const std::string &companion)
{
    AppendNote note{keyOf(info), static_cast<std::uint64_t>(info.st_size), std::nullopt};
    if (!companion.empty()) {
        const auto slash = companion.rfind('/');
        NoteCompanion named;
        named.name = slash == std::string::npos ? companion : companion.substr(slash + 1);
        struct stat now {};
        if (::stat(companion.c_str(), &now) == 0) {
            named.existed = true;
            named.key = keyOf(now);
            named.length = static_cast<std::uint64_t>(now.st_size);
        }
        note.companion = std::move(named);
    }
    const std::string notePath = appendNoteNameOf(target);
    // The caller holds the file's lock and has settled any earlier note: one under the name
    // now is debris.
    (void)::unlink(notePath.c_str());
    FileDescriptor file(openNow(notePath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
    if (!file.valid()) {
        return errno;
    }
    int error = writeAll(file.get(), appendNoteText(note));
    if (error == 0 && ::fsync(file.get()) != 0) {
        error = errno;
    }
    if (const int closed = file.close(); error == 0) {
        error = closed;
    }
    if (error != 0) {
        ::unlink(notePath.c_str());
        return error;
    }
    syncFolderOf(notePath);
    return 0;
}

std::string temporaryNameOf(const std::string &target)
{
    return target + std::string(kTemporarySuffix);
}

std::string journalNameOf(const std::string &target)
{
    return target + std::string(kJournalSuffix);
}

std::string appendNoteNameOf(const std::string &target)
{
    return target + std::string(kAppendNoteSuffix);
}

Settlement settleInterruptedRewrite(const std::string &shown, const std::string &target, int fd)
{
    const std::string temporary = temporaryNameOf(target);
    struct stat side {};
    if (::lstat(temporary.c_str(), &side) == 0 && S_ISREG(side.st_mode)) {
        (void)removeName(temporary);
    }
    struct stat held {};
    if (::fstat(fd, &held) != 0) {
        return {fileFailure(shown, kCannotOpen, errno), {}};
    }
    if (IoStatus journal = settleJournal(shown, target, fd, held); !journal) {
        return {std::move(journal), {}};
    }
    return settleAppendNote(shown, target, fd, held);
}

KeptAppendNote::KeptAppendNote(LockedFile file, std::string notePath)
    : file_(std::move(file)), notePath_(std::move(notePath))
{
}

KeptAppendNote::KeptAppendNote(KeptAppendNote &&other) noexcept
    : file_(std::exchange(other.file_, std::nullopt)), notePath_(std::move(other.notePath_))
{
}

KeptAppendNote &KeptAppendNote::operator=(KeptAppendNote &&other) noexcept
{
    if (this != &other) {
        release();
        file_ = std::exchange(other.file_, std::nullopt);
        notePath_ = std::move(other.notePath_);
    }
    return *this;
}

KeptAppendNote::~KeptAppendNote()
{
    release();
}

void KeptAppendNote::release()
{
    if (file_) {
        (void)removeName(notePath_);
        file_.reset();
    }
}

} // namespace tarlen
