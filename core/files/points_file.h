#pragma once

#include "core/files/io_status.h"
#include "core/files/text_file.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tarlen {

// graphBaseName + "_" + lineNumber + ".txt"; no folder, so the file lives in the working folder.
std::string makePointsFileName(std::string_view graphBaseName, std::int16_t lineNumber);

// The longest name a file in the folder may have, in bytes (255 on most file systems).
std::size_t longestFileName(const std::string &folder);

// Whether the points files of every line of the graph (up to line 32767) have names no longer
// than `longestName` bytes, so that no press on the canvas fails for its file's name.
bool pointsFileNamesFit(std::string_view graphBaseName, std::size_t longestName);

// One PointsRecord: x text, two blanks, y text, CR LF.
std::string pointsRecordText(std::string_view xText, std::string_view yText);

// Opens the file for appending (creating it), writes one record and closes it again. A failed
// write leaves the file as it was, ending on a whole record; part of a record that a kill left
// at its end is cut first and named in the notice (see appendFileBytes). A record that would
// take the file past kMaxPointsFileBytes, what is read back, is refused and nothing written.
AppendOutcome appendPointsRecord(const std::string &fileName, std::string_view xText,
                                 std::string_view yText);

} // namespace tarlen
