/*
 * Names a line's points file, checks that such names fit the folder's limit, and formats and
 * appends single points records.
 */
#include "core/files/points_file.h"

#include "core/files/delete_last.h"
#include "core/files/text_file.h"

#include <limits>
#include <unistd.h>

namespace tarlen {

std::string makePointsFileName(std::string_view graphBaseName, std::int16_t lineNumber)
{
    std::string name(graphBaseName);
    name += '_';
    name += std::to_string(lineNumber);
    name += ".txt";
    return name;
}

std::size_t longestFileName(const std::string &folder)
{
    constexpr std::size_t kUsual = 255;
    // pathconf gives -1 when it fails or sets no limit, and 255 is used then.
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    return longest > 0 ? static_cast<std::size_t>(longest) : kUsual;
}

bool pointsFileNamesFit(std::string_view graphBaseName, std::size_t longestName)
{
    // 32767 is the widest positive line number, so this checks the longest name a positive line
    // can get.
    return makePointsFileName(graphBaseName, std::numeric_limits<std::int16_t>::max()).size() <=
           longestName;
}

std::string pointsRecordText(std::string_view xText, std::string_view yText)
{
    std::string record(xText);
    // Example: ("12.5", "3") gives "12.5  3\r\n".
    record += "  ";
    record += yText;
    record += "\r\n";
    return record;
}

AppendOutcome appendPointsRecord(const std::string &fileName, std::string_view xText,
                                 std::string_view yText)
{
    // NoteLength::No: a single record is written without the length note a batch gets.
    return appendFileBytes(fileName, pointsRecordText(xText, yText), NoteLength::No,
                           kMaxPointsFileBytes);
}

} // namespace tarlen
