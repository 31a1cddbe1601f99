#pragma once

#include <string>

namespace tarlen {

// Run at start-up on the working folder: every rewrite of a file in it that a kill cut off is
// finished (see settleInterruptedRewrite), also of a file that a link in the folder names in
// another folder. Only the names this program gives its own side files are touched; a file
// another running window holds locked is left to that window.
void recoverInterruptedRewrites(const std::string &folder);

} // namespace tarlen
