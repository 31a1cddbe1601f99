#pragma once

#include <string>
#include <string_view>

namespace tarlen {

// A file name's bytes as the user is shown them: valid UTF-8 as it stands, and every byte that
// is no part of a valid UTF-8 character as \xHH (a Latin-5 "ı" read as UTF-8 is \xFD), so that a
// name in another encoding is shown distinctly and never with replacement characters.
std::string shownName(std::string_view bytes);

} // namespace tarlen
