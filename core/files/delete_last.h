#pragma once

#include "core/files/io_status.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarlen {

struct FieldPair {
    std::string xText;
    std::string yText;

    bool operator==(const FieldPair &) const = default;
};

// Points files larger than this are not read back (about 1.6 million records of the usual
// width); reading one takes at most about four times its size in memory.
inline constexpr std::uint64_t kMaxPointsFileBytes = std::uint64_t{32} << 20;

// "\"<shown>\" <size> MB; <limit> MB sınırından büyük olduğundan okunmadı", for a points file
// past kMaxPointsFileBytes.
std::string pointsFileTooLargeMessage(const std::string &shown, std::uint64_t size);

// The records of a points file as blank-separated field pairs (a comma belongs to its field);
// absent when the last record has only one field. Only the records are held besides the text.
std::optional<std::vector<FieldPair>> parsePointsRecords(std::string_view contents);

// The records written back: x text, blanks up to the next 14-column print zone, y text, CR LF.
std::string printPointsRecords(const std::vector<FieldPair> &records);

enum class DeleteLastResult {
    Deleted,      // the file holds all records but the last (an empty file stays empty)
    NoRecord,     // no file of that name in its folder: no value was entered yet
    NotShownLast, // the file's last record is not the one the window shows: nothing was deleted
    Failed,       // the file could not be read or written; the reason says why
};

struct DeleteLastOutcome {
    DeleteLastResult result;
    IoStatus status;          // the reason when Failed or NotShownLast
    std::uint64_t length = 0; // the file's length after the deletion, when Deleted
};

// The record a window shows as the last of a file, and the file's length right after the
// window's last change to it (an append's or delete-last's length), when it knows it.
struct ShownLastRecord {
    FieldPair record;
    std::optional<std::uint64_t> fileLength;
};

// Reads the records of the file and writes all but the last back to that same file, all or
// nothing, under the file's lock (see editFile): a failure leaves the file as it was, and a
// record another window appends meanwhile waits and lands after the rewrite. A kill at any
// moment leaves all the old records or all but the last once the next start, append or
// delete-last has finished what it cut off: a plain file is replaced by a rename, one with
// other hard links is rewritten where it stands behind a journal of its old contents.
DeleteLastOutcome deleteLastRecord(const std::string &path);

// The same, but only when the file's last record is the one the window shows and the file has
// the length it knows: when another window or program appended or deleted meanwhile, nothing
// is deleted and the result is NotShownLast, with a reason naming the file.
DeleteLastOutcome deleteLastRecord(const std::string &path, const ShownLastRecord &shown);

} // namespace tarlen
