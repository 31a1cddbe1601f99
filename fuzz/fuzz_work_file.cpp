// The reader of work files: any text is read whole or refused, and whatever it reads, written
// again, reads back the same; the points of a line appended to that text read back as that
// line's, after its own.
#include "core/work/work_file_format.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const tarlen::WorkFileReading reading = tarlen::parseWorkFile(text);
    if (reading.result != tarlen::WorkFileReadResult::Read) {
        if (reading.work || reading.reason.empty())
            __builtin_trap();
        return 0;
    }
    const std::string whole = tarlen::workFileText(*reading.work);
    const tarlen::WorkFileReading again = tarlen::parseWorkFile(whole);
    if (again.result != tarlen::WorkFileReadResult::Read || !(*again.work == *reading.work))
        __builtin_trap();

    if (reading.work->lines.empty())
        return 0;
    tarlen::WorkFile expected = *reading.work;
    tarlen::WorkLine &line = expected.lines.front();
    const std::size_t first = line.points.size();
    for (std::size_t i = 0; i < first; ++i) {
        tarlen::WorkPoint point = line.points[i];
        point.state = tarlen::WorkPointState::Marked;
        line.points.push_back(point);
    }
    const tarlen::WorkFileReading appended =
        tarlen::parseWorkFile(whole + tarlen::workPointsAddedText(line, first));
    if (appended.result != tarlen::WorkFileReadResult::Read || !(*appended.work == expected))
        __builtin_trap();
    return 0;
}
