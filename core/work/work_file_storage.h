#pragma once

#include "core/files/io_status.h"
#include "core/work/work_file_format.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarlen {

// A work file larger than this is refused, and no more than this is read of it: about two
// million points.
inline constexpr std::size_t kWorkFileReadLimit = 64 * 1024 * 1024;

// Writes the text as the whole work file, all or nothing: a new file renamed over the old,
// under the file's lock, as every file of the program is rewritten, but not flushed to the disk.
IoStatus saveWorkFile(const std::string &path, std::string_view text);

// Reads the work file at the path, no further than kWorkFileReadLimit, for the picture of base
// name `graphBaseName`: one that names points files other than that picture's own (see
// foreignPointsFile) is refused as Corrupt with the reason.
WorkFileReading readWorkFile(const std::string &path, std::string_view graphBaseName);

// Gives a work file that is not taken up a new name beside it (path + ".1", ".2"...), never
// over another file, so nothing of it is lost; the new name, or absent when it could not move.
std::optional<std::string> moveWorkFileAside(const std::string &path);

} // namespace tarlen
