#pragma once

#include "core/files/io_status.h"
#include "core/files/text_file.h"
#include "core/work/work_file_format.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarlen {

// A work file larger than this is refused, and no more than this is read of it: about two
// million points.
inline constexpr std::size_t kWorkFileReadLimit = 64 * 1024 * 1024;

// Writes the text as the whole work file, all or nothing: a new file renamed over the old,
// under the file's lock, as every file of the program is rewritten, but not flushed to the disk.
IoStatus saveWorkFile(const std::string &path, std::string_view text);

// Keeps one picture's work file on disk so that a press costs the same however many points it
// holds: a structural change (the calibration, a new line, a point cleared, deleted or taken
// back) writes the whole file, as saveWorkFile does; the points of a press or batch are
// appended as lines. Once the appended lines outgrow the rest, or would carry the file past
// kWorkFileReadLimit, the next save writes the file whole again, so each point costs a bounded
// number of written bytes on average. Only the file this store itself last wrote is appended
// to: one replaced, changed or removed since is written whole. A file that would be larger than
// the next start could read is not written: the save fails with a reason naming it, and the
// file on disk stays as it was.
class WorkFileStore {
public:
    explicit WorkFileStore(std::string path) : path_(std::move(path)) {}

    const std::string &path() const { return path_; }

    // Writes the whole file: the lines' points as they hold them, or as `pointsOf` gives them.
    IoStatus saveWhole(const WorkFile &work);
    IoStatus saveWhole(const WorkFile &work, const WorkLinePoints &pointsOf);

    // Saves the points `first` on of the line work.lines[lineIndex], the only change since the
    // last save: appended when the file on disk is the one last saved and holds the line,
    // otherwise by writing the whole file.
    IoStatus savePointsAdded(const WorkFile &work, std::size_t lineIndex, std::size_t first);
    // The same for `added`, the last points of the line work.lines[lineIndex], with every
    // line's points (`added` among them) from `pointsOf` when the file is written whole.
    IoStatus savePointsAdded(const WorkFile &work, std::size_t lineIndex,
                             std::span<const WorkPoint> added, const WorkLinePoints &pointsOf);

    // Appends `added` to the line numbered `lineNumber` when the file on disk is the one last
    // saved, holds the line and may still grow by appending; absent when the file must be
    // written whole instead (nothing is written then).
    std::optional<IoStatus> appendPoints(std::int16_t lineNumber, std::span<const WorkPoint> added);

    // Takes the file as if this store had last written it, when it is still the one `read`
    // describes (same device, inode and length) and ends with a whole line; the caller knows it
    // holds exactly `work`, as right after a resume. The next press then appends. Whether it
    // was taken.
    bool adopt(const WorkFile &work, const FileState &read);

private:
    std::string path_;
    std::optional<FileState> written_; // the file as this store last left it
    std::uint64_t wholeLength_ = 0;    // the bytes written whole, before any appended line
    std::vector<std::int16_t> linesOnDisk_;
    std::uint64_t outgrown_ = 0; // the length of a whole file too large to write, last refused
};

// Reads the work file at the path, no further than kWorkFileReadLimit, for the picture of base
// name `graphBaseName`: one that names points files other than that picture's own (see
// foreignPointsFile) is refused as Corrupt with the reason.
WorkFileReading readWorkFile(const std::string &path, std::string_view graphBaseName);

// Gives a work file that is not taken up a new name beside it (path + ".1", ".2"...), never
// over another file, so nothing of it is lost; the new name, or absent when it could not move.
std::optional<std::string> moveWorkFileAside(const std::string &path);

} // namespace tarlen
