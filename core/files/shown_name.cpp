/*
 * Checks one UTF-8 character at the front of a byte string, and uses that check to show a file
 * name. Valid characters are copied as they stand, and each other byte becomes \xHH in upper-case
 * hex.
 */
#include "core/files/shown_name.h"

#include <cstdint>

namespace tarlen {

std::size_t utf8CharacterLength(std::string_view bytes)
{
    // The bytes must not be empty, since byte(0) is read before any size check.
    const auto byte = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    // C0 and C1 are refused as leads because they could only start overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 the next byte must be A0 or more, which refuses overlong forms. After ED it
        // must be 9F or less, which refuses surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // F0 needs 90 or more to refuse overlong forms, and F4 allows up to 8F, which caps
        // characters at U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes counts as invalid.
    if (bytes.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

std::string shownName(std::string_view bytes)
{
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(bytes.size());
    while (!bytes.empty()) {
        if (const std::size_t length = utf8CharacterLength(bytes)) {
            shown.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
            continue;
        }
        // Only one byte is escaped before the check runs again. So "\xE2A" shows as "\xE2"
        // followed by "A", and "a\xFDb" as "a\xFDb" with the FD escaped.
        const auto byte = static_cast<std::uint8_t>(bytes.front());
        shown += "\\x";
        shown += kHex[byte >> 4];
        shown += kHex[byte & 0xF];
        bytes.remove_prefix(1);
    }
    return shown;
}

} // namespace tarlen
