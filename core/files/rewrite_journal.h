#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarlen {

// The journal of a file rewritten where it stands (one with other hard links): a copy of the
// old contents, written and synced before the first byte of the file changes and removed once
// the rewrite is done. One left behind by a kill is written back, so the file is as it was.
//
//   "TARLEN-ESKI 1\n"
//   "<device> <inode> <length>\n"   decimal: which file it belongs to and how long it was
//   <length bytes: the old contents>
//   "\n<16 hex digits>\n"           FNV-1a hash of everything before this line
//
// A journal cut short by a kill while it was written fails the length or the hash, and is
// removed: the file had not been touched yet.
struct JournalKey {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const JournalKey &) const = default;
};

std::string journalHeader(JournalKey key, std::size_t length);
std::string journalTrailer(std::string_view header, std::string_view contents);

struct JournalContents {
    JournalKey key;
    std::string_view contents; // a view into the bytes parsed
};

// The file and old contents a whole journal holds; absent when the bytes are no whole journal.
std::optional<JournalContents> parseJournal(std::string_view bytes);

// A journal is read in pieces, never whole: first its header, from the first bytes of the file
// (at least kLongestJournalHeader of them when the file has as many), then the contents and the
// trailer, whose hash is taken as they pass.
inline constexpr std::size_t kLongestJournalHeader = 14 + 3 * 21;
inline constexpr std::size_t kJournalTrailerSize = 18;
struct JournalHeader {
    JournalKey key;
    std::uint64_t length = 0;   // of the old contents
    std::size_t headerSize = 0; // bytes before the contents
};
std::optional<JournalHeader> parseJournalHeader(std::string_view start);

class JournalHash {
public:
    void add(std::string_view bytes);
    // The trailer a journal whose bytes before it were added must end with.
    std::string trailer() const;

private:
    std::uint64_t hash_ = 0xcbf29ce484222325;
};

// The note of a batch being appended to a file: the file's length before the first byte of
// the batch, written and synced beside the file first and removed once the batch is whole.
// One left behind by a kill cuts the file back to that length.
//
//   "TARLEN-EK 1\n"
//   "<device> <inode> <length>\n"
//   "<16 hex digits>\n"          FNV-1a hash of everything before this line
//
// A batch whose markers go to another file of the folder too (the picture's work file) names
// that companion and how it was before, and the note stays until the companion holds the batch:
//
//   "TARLEN-EK 2\n"
//   "<device> <inode> <length>\n"
//   "<existed 0|1> <device> <inode> <length> <bytes in the name>\n" the companion, then
//   "<its file name>\n"
//   "<16 hex digits>\n"
//
// A note cut short by a kill while it was written is no note: the batch had not begun.
struct NoteCompanion {
    std::string name; // a file name in the folder of the file appended to, without a folder
    bool existed = false;
    JournalKey key;
    std::uint64_t length = 0;

    bool operator==(const NoteCompanion &) const = default;
};

struct AppendNote {
    JournalKey key;
    std::uint64_t length = 0;
    std::optional<NoteCompanion> companion;

    bool operator==(const AppendNote &) const = default;
};
std::string appendNoteText(const AppendNote &note);
std::optional<AppendNote> parseAppendNote(std::string_view bytes);

} // namespace tarlen
