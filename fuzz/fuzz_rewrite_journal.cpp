// The readers of rewrite journals and of batches' notes: any bytes. A journal it accepts is
// exactly the journal that its file and contents make again, so nothing but a whole journal is
// ever written back; a note it accepts is exactly the note its fields make again, so nothing
// is cut back on the word of a note cut short or changed.
#include "core/files/rewrite_journal.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    if (const auto note = tarlen::parseAppendNote(bytes);
        note && tarlen::appendNoteText(*note) != bytes)
        __builtin_trap();
    const auto journal = tarlen::parseJournal(bytes);
    if (!journal)
        return 0;
    const std::string header = tarlen::journalHeader(journal->key, journal->contents.size());
    if (header + std::string(journal->contents) +
            tarlen::journalTrailer(header, journal->contents) !=
        bytes)
        __builtin_trap();
    return 0;
}
