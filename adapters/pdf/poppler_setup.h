#pragma once

namespace tarlen {

// Makes Poppler's settings for the process once, when nothing has made them yet, and sends its
// complaints about broken files nowhere: the user is told in the program's own words.
void preparePoppler();

} // namespace tarlen
