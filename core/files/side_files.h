#pragma once

#include "core/files/io_status.h"
#include "core/files/locked_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace tarlen {

// The names beside a file that only this program gives, to files of its own: the new contents
// of a rewrite before they are renamed over the file, the journal of the old contents of a
// file rewritten where it stands, and the note of the length a file had before a batch was
// appended. A kill may leave any; settleInterruptedRewrite clears them.
inline constexpr std::string_view kTemporarySuffix = ".tarlen-yeni";
inline constexpr std::string_view kJournalSuffix = ".tarlen-eski";
inline constexpr std::string_view kAppendNoteSuffix = ".tarlen-ek";
std::string temporaryNameOf(const std::string &target);
std::string journalNameOf(const std::string &target);
std::string appendNoteNameOf(const std::string &target);

// What settling a file did: a failure leaves the file and its side files as they were; the
// notice, when not empty, tells the user in Turkish which bytes a kill had left and were cut.
struct Settlement {
    IoStatus status;
    std::string notice;
};

// Finishes what a kill cut off in a rewrite or a batch append of `target` (a regular file, no
// link), whose lock the caller holds on `fd`: a journal of this file is written back, so the
// file holds its old contents again; a batch's note cuts the file back to its length before the
// batch; the journal, the note and any new contents not yet renamed are removed. Messages name
// `shown`.
Settlement settleInterruptedRewrite(const std::string &shown, const std::string &target, int fd);

// Writes the journal of a rewrite in place: the old contents, synced, under the name beside
// the target that only this program uses. 0, or the error number (no journal is then left).
int writeJournal(const std::string &target, const struct stat &info, std::string_view old);

// Writes the note of a batch's start beside the file, synced: 0, or the error number (no
// note is then left). A `companion` path (in the same folder; empty for none) is named in the
// note with its state now: the file that is to hold the batch too (see NoteCompanion).
int writeAppendNote(const std::string &target, const struct stat &info,
                    const std::string &companion);

// A batch's note kept beside its file, and the file kept locked so that no other window settles
// the note meanwhile, until the batch's companion holds the batch too: release() (or the end of
// this object) removes the note and then releases the lock. A kill before leaves the note, and
// the next settling cuts the batch back from both files unless the companion holds it whole.
class KeptAppendNote {
public:
    KeptAppendNote(LockedFile file, std::string notePath);
    KeptAppendNote(KeptAppendNote &&other) noexcept;
    KeptAppendNote &operator=(KeptAppendNote &&other) noexcept;
    KeptAppendNote(const KeptAppendNote &) = delete;
    KeptAppendNote &operator=(const KeptAppendNote &) = delete;
    ~KeptAppendNote();

    void release();

private:
    std::optional<LockedFile> file_;
    std::string notePath_;
};

} // namespace tarlen
