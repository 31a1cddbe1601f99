#pragma once

#include <string>
#include <vector>

namespace tarlen {

// Run at start-up on the working folder: every rewrite or batch append of a file in it that a
// kill cut off is finished (see settleInterruptedRewrite), also of a file that a link in the
// folder names in another folder. Only the names this program gives its own side files are
// touched; a file another running window holds locked is left to that window. Gives, in
// Turkish, what was cut back and why a side file was left (a journal too large to be one).
std::vector<std::string> recoverInterruptedRewrites(const std::string &folder);

} // namespace tarlen
