/*
 * Writes and parses two small text formats: the rewrite journal and the append note. Each ends
 * with a 16-digit FNV-1a hash of everything before it. The parsers accept bytes only when they
 * rebuild that exact text and hash, so a piece cut short is refused. JournalHash hashes a journal
 * fed in pieces and gives the same trailer journalTrailer makes from the whole.
 */
#include "core/files/rewrite_journal.h"

#include <array>
#include <charconv>

namespace tarlen {

namespace {

constexpr std::string_view kMagic = "TARLEN-ESKI 1\n";
constexpr std::string_view kNoteMagic = "TARLEN-EK 1\n";
constexpr std::string_view kCompanionNoteMagic = "TARLEN-EK 2\n";
constexpr std::size_t kHashDigits = 16;
// Newline, 16 hex digits, newline: 18 bytes, held equal to the size the header file gives.
constexpr std::size_t kTrailerSize = 1 + kHashDigits + 1;
static_assert(kTrailerSize == kJournalTrailerSize);

// One FNV-1a step per byte. Hashing a and then b from the result equals hashing a followed by b,
// which the trailer code and JournalHash rely on.
std::uint64_t fnv1a(std::uint64_t hash, std::string_view bytes)
{
    constexpr std::uint64_t kPrime = 0x100000001b3;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= kPrime;
    }
    return hash;
}

constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325;

std::string hashText(std::uint64_t hash)
{
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text(kHashDigits, '0');
    // Fills from the right, one nibble at a time, so 0x1f gives "000000000000001f".
    for (std::size_t i = kHashDigits; i-- > 0; hash >>= 4)
        text[i] = kDigits[hash & 0xF];
    return text;
}

// A decimal number of digits only, followed by `end`; the view moves past it.
std::optional<std::uint64_t> takeNumber(std::string_view &text, char end)
{
    const std::size_t stop = text.find(end);
    // Digits only, and no leading zero: each number has one spelling.
    if (stop == 0 || stop == std::string_view::npos || (stop > 1 && text.front() == '0'))
        return std::nullopt;
    std::uint64_t value = 0;
    // A '-', '+' or other non-digit stops from_chars short of `end` and is refused, and so is a
    // value too big for 64 bits.
    const auto [last, error] = std::from_chars(text.data(), text.data() + stop, value);
    if (error != std::errc() || last != text.data() + stop)
        return std::nullopt;
    // The +1 steps past `end` too. For "12 34" with ' ' the result is 12 and the view is left at
    // "34".
    text.remove_prefix(stop + 1);
    return value;
}

} // namespace

// Example: key {2049, 131} and length 5 give "TARLEN-ESKI 1\n2049 131 5\n".
std::string journalHeader(JournalKey key, std::size_t length)
{
    std::string header(kMagic);
    header += std::to_string(key.device);
    header += ' ';
    header += std::to_string(key.inode);
    header += ' ';
    header += std::to_string(length);
    header += '\n';
    return header;
}

std::string journalTrailer(std::string_view header, std::string_view contents)
{
    std::string trailer = "\n";
    trailer += hashText(fnv1a(fnv1a(kFnvOffset, header), contents));
    trailer += '\n';
    return trailer;
}

std::optional<JournalHeader> parseJournalHeader(std::string_view start)
{
    if (!start.starts_with(kMagic))
        return std::nullopt;
    std::string_view rest = start.substr(kMagic.size());
    const auto device = takeNumber(rest, ' ');
    // Each field is read only when the one before it parsed, so the first failure leaves `length`
    // empty.
    const auto inode = device ? takeNumber(rest, ' ') : std::nullopt;
    const auto length = inode ? takeNumber(rest, '\n') : std::nullopt;
    if (!length)
        return std::nullopt;
    // headerSize is the count of bytes consumed, from the magic to the newline after the length.
    return JournalHeader{{*device, *inode}, *length, start.size() - rest.size()};
}

std::optional<JournalContents> parseJournal(std::string_view bytes)
{
    const std::optional<JournalHeader> header = parseJournalHeader(bytes);
    if (!header)
        return std::nullopt;
    const std::string_view rest = bytes.substr(header->headerSize);
    // The rest must be exactly length + 18 bytes, so a journal with bytes missing or added is
    // refused.
    if (rest.size() < kTrailerSize || rest.size() - kTrailerSize != header->length)
        return std::nullopt;
    const std::string_view contents = rest.substr(0, header->length);
    if (rest.substr(header->length) !=
        journalTrailer(bytes.substr(0, header->headerSize), contents))
        return std::nullopt;
    // `contents` views into `bytes`, which must outlive the result.
    return JournalContents{header->key, contents};
}

void JournalHash::add(std::string_view bytes)
{
    // Starting from the offset basis set in the class, successive calls chain the hash as if the
    // pieces were one string.
    hash_ = fnv1a(hash_, bytes);
}

std::string JournalHash::trailer() const
{
    // Same layout as journalTrailer, so adding the header and then the contents yields that
    // function's trailer.
    std::string trailer = "\n";
    trailer += hashText(hash_);
    trailer += '\n';
    return trailer;
}

std::string appendNoteText(const AppendNote &note)
{
    std::string text(note.companion ? kCompanionNoteMagic : kNoteMagic);
    text += std::to_string(note.key.device);
    text += ' ';
    text += std::to_string(note.key.inode);
    text += ' ';
    text += std::to_string(note.length);
    text += '\n';
    if (const auto &companion = note.companion) {
        text += companion->existed ? "1 " : "0 ";
        text += std::to_string(companion->key.device);
        text += ' ';
        text += std::to_string(companion->key.inode);
        text += ' ';
        text += std::to_string(companion->length);
        text += ' ';
        // The name's byte count comes before the name, so the parser takes exactly that many bytes
        // even when the name holds spaces.
        text += std::to_string(companion->name.size());
        text += '\n';
        text += companion->name;
        text += '\n';
    }
    // The hash covers everything before it, magic included, so a note of one kind cannot parse as
    // the other.
    text += hashText(fnv1a(kFnvOffset, text));
    text += '\n';
    return text;
}

std::optional<AppendNote> parseAppendNote(std::string_view bytes)
{
    const bool withCompanion = bytes.starts_with(kCompanionNoteMagic);
    if (!withCompanion && !bytes.starts_with(kNoteMagic))
        return std::nullopt;
    // Both magics have the same length, so one size skips either.
    std::string_view rest = bytes.substr(kNoteMagic.size());
    const auto device = takeNumber(rest, ' ');
    const auto inode = device ? takeNumber(rest, ' ') : std::nullopt;
    const auto length = inode ? takeNumber(rest, '\n') : std::nullopt;
    if (!length)
        return std::nullopt;
    AppendNote note{{*device, *inode}, *length, std::nullopt};
    if (withCompanion) {
        const auto existed = takeNumber(rest, ' ');
        const auto companionDevice = existed ? takeNumber(rest, ' ') : std::nullopt;
        const auto companionInode = companionDevice ? takeNumber(rest, ' ') : std::nullopt;
        const auto companionLength = companionInode ? takeNumber(rest, ' ') : std::nullopt;
        const auto nameSize = companionLength ? takeNumber(rest, '\n') : std::nullopt;
        // The existed flag must be 0 or 1, and the name must not be empty and must be followed
        // directly by its newline.
        if (!nameSize || *existed > 1 || *nameSize == 0 || rest.size() <= *nameSize ||
            rest[*nameSize] != '\n')
            return std::nullopt;
        note.companion = NoteCompanion{std::string(rest.substr(0, *nameSize)),
                                       *existed == 1,
                                       {*companionDevice, *companionInode},
                                       *companionLength};
        rest.remove_prefix(*nameSize + 1);
    }
    // Exactly 16 digits and a newline may remain; any extra byte refuses the note.
    if (rest.size() != kHashDigits + 1 || rest.back() != '\n')
        return std::nullopt;
    const std::string_view hashed = bytes.substr(0, bytes.size() - rest.size());
    if (rest.substr(0, kHashDigits) != hashText(fnv1a(kFnvOffset, hashed)))
        return std::nullopt;
    return note;
}

} // namespace tarlen
