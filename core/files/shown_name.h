#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tarlen {

// A file name's bytes as the user is shown them: valid UTF-8 as it stands, and every byte that
// is no part of a valid UTF-8 character as \xHH (a Latin-5 "ı" read as UTF-8 is \xFD), so that a
// name in another encoding is shown distinctly and never with replacement characters.
std::string shownName(std::string_view bytes);

// The length of the valid UTF-8 character the bytes start with, or 0 when they start with none
// (no overlong form, no surrogate, nothing above U+10FFFF; the bytes are not empty).
std::size_t utf8CharacterLength(std::string_view bytes);

} // namespace tarlen
