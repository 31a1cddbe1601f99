// The reader of work files: any text is read whole or refused, and whatever it reads, written
// again, reads back the same.
#include "core/work/work_file_format.h"

#include <cstddef>
#include <cstdint>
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
    const tarlen::WorkFileReading again = tarlen::parseWorkFile(tarlen::workFileText(*reading.work));
    if (again.result != tarlen::WorkFileReadResult::Read || !(*again.work == *reading.work))
        __builtin_trap();
    return 0;
}
