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

} // namespace tarlen
