#pragma once

#include "core/files/file_links.h"
#include "core/files/io_status.h"
#include "core/files/side_files.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tarlen {

// Called before every change to a file on disk (each write of at most 64 KiB, a truncation, a
// rename or a removal); none by default. Tests end the process there to show that a kill at any
// step leaves every file whole.
using FileChangeHook = void (*)();
void setFileChangeHook(FileChangeHook hook);

// A file's bytes, or the reason it could not be read (text then empty).
struct FileText {
    IoStatus status;
    std::string text;
};

// "\"<path>\" <what>: <the Turkish reason for error>".
IoStatus fileFailure(const std::string &path, std::string_view what, int error);

// "\"<path>\" <what>: " and why a folder, FIFO or device (of that mode) is no file to use.
IoStatus notRegularFailure(const std::string &path, std::string_view what, unsigned mode);

// Reads a regular file, or a link to one. A folder, FIFO or device is refused without being
// opened, so nothing waits for a writer or reads without end. At most `limit` bytes are read:
// the start of the file.
FileText readRegularFile(const std::string &path,
                         std::size_t limit = std::numeric_limits<std::size_t>::max());

// The outcome of an append: on success the file's length after it, and a notice (see
// Settlement) when the file ended in part of a record that a kill had left, cut before the
// append.
struct AppendOutcome {
    IoStatus status;
    std::string notice;
    std::uint64_t length = 0;
    // Of a batch with a companion: its note, kept until the companion holds the batch.
    std::optional<KeptAppendNote> kept = std::nullopt;
};

// Whether the length of the file before an append is noted in a synced side file first, so
// that a kill part-way through the append is cut back by the next start, append or rewrite.
// A single record is written in one call; a batch is written in pieces and needs the note.
enum class NoteLength { No, Yes };

// Writes the bytes after the end of a regular file, creating it when missing, under the file's
// lock (see LockedFile), so that no other Tarlen window changes it meanwhile. Past the last
// line feed, whole records (as an editor leaves the last one, without its line end) get their
// line end before the bytes; anything else there is part of a record that a kill left: it is
// cut first and named in the notice. On any failure the file is cut back to its size before (a file
// this call created is removed again), so it never ends in a part of the bytes. An append that
// would make the file longer than `largestLength` is refused (EFBIG) before anything is written.
// A batch's note may name a `companion`, a file of the same folder that is to hold the batch too
// (see NoteCompanion): the note is then kept, and the file locked, in the outcome's `kept`.
AppendOutcome
appendFileBytes(const std::string &path, std::string_view bytes, NoteLength note = NoteLength::No,
                std::uint64_t largestLength = std::numeric_limits<std::uint64_t>::max(),
                const std::string &companion = {});

// Whether text after a file's last line feed holds whole records: an even number of
// blank-separated fields, at least two, as a reader pairs them.
bool holdsWholeRecords(std::string_view tail);

// The part of a file's text that an append keeps: all of it, or all up to the last line feed
// when what follows is no whole records (part of one that a kill left, which the next append
// cuts).
std::string_view recordedPart(std::string_view text);

// Which file a name stood for and how long it was: its device, inode and length.
struct FileState {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t length = 0;

    bool operator==(const FileState &) const = default;
};

// The state of the regular file at the path now (a link is followed); absent when there is none.
std::optional<FileState> fileStateOf(const std::string &path);

// Appends the bytes under the file's lock as appendFileBytes does, but only to the very file
// `expected` describes, at the length it gives: a file replaced, cut or grown since, or gone,
// is left as it is, and the failure's error() is ESTALE (ENOENT when gone). Nothing is created.
// A failed write is cut back. The outcome's length is the file's after the append.
AppendOutcome appendToUnchangedFile(const std::string &path, std::string_view bytes,
                                    const FileState &expected);

// Makes the bytes the whole contents of the file, creating it when missing, all or nothing: a
// failure or a kill leaves the file as it was (see settleInterruptedRewrite). A link is followed
// and its target rewritten when it lies in the same folder, refused otherwise; a file without any
// write permission is refused; the rewritten file keeps its permissions, owner and hard links.
//
// Flushed (the default), the new contents are on the disk when it returns, so even a power
// failure finds the old or the new file. Not flushed, a kill still does, and nothing waits for
// the disk; a file with other hard links is always flushed.
enum class FlushToDisk { Yes, No };
IoStatus replaceFileBytes(const std::string &path, std::string_view bytes,
                          FlushToDisk flush = FlushToDisk::Yes);

// The new contents of a file made from its old ones, or why there are none (nothing is then
// written).
struct EditedText {
    IoStatus status;
    std::string text;
};

// Reads a regular file and replaces its contents with what `edit` makes of them, as
// replaceFileBytes does, all under the file's lock: no other Tarlen window appends to the
// file between the read and the write, so nothing it adds is lost. A missing file fails with
// ENOENT and is not made.
IoStatus editFile(const std::string &path,
                  const std::function<EditedText(const std::string &)> &edit,
                  FlushToDisk flush = FlushToDisk::Yes);

} // namespace tarlen
