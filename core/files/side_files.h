#pragma once

#include "core/files/io_status.h"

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
// note is then left).
int writeAppendNote(const std::string &target, const struct stat &info);

} // namespace tarlen
