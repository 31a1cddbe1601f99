#include "core/files/rewrite_journal.h"

#include <array>
#include <charconv>

namespace tarlen {

namespace {

constexpr std::string_view kMagic = "TARLEN-ESKI 1\n";
constexpr std::size_t kHashDigits = 16;
constexpr std::size_t kTrailerSize = 1 + kHashDigits + 1;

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
    const auto [last, error] = std::from_chars(text.data(), text.data() + stop, value);
    if (error != std::errc() || last != text.data() + stop)
        return std::nullopt;
    text.remove_prefix(stop + 1);
    return value;
}

} // namespace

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

std::optional<JournalContents> parseJournal(std::string_view bytes)
{
    if (!bytes.starts_with(kMagic))
        return std::nullopt;
    std::string_view rest = bytes.substr(kMagic.size());
    const auto device = takeNumber(rest, ' ');
    const auto inode = device ? takeNumber(rest, ' ') : std::nullopt;
    const auto length = inode ? takeNumber(rest, '\n') : std::nullopt;
    if (!length || rest.size() < kTrailerSize || rest.size() - kTrailerSize != *length)
        return std::nullopt;
    const std::string_view header = bytes.substr(0, bytes.size() - rest.size());
    const std::string_view contents = rest.substr(0, *length);
    if (rest.substr(*length) != journalTrailer(header, contents))
        return std::nullopt;
    return JournalContents{{*device, *inode}, contents};
}

} // namespace tarlen
