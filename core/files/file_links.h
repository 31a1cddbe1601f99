#pragma once

#include "core/files/io_status.h"

#include <optional>
#include <string>

namespace tarlen {

// The file a chain of links ends at (the path itself when it is no link); absent when a link
// cannot be read or the chain does not end.
std::optional<std::string> resolveLinks(const std::string &path);

// Refuses a name that is a link whose chain ends in another folder (or in none): the files
// this program writes, and those it keeps beside them, stay in the folder of their names. The
// failure (EXDEV) names `path` and where the link leads.
IoStatus linkStaysInFolder(const std::string &path);

// The end of a name's chain of links, or why it has none (a link that cannot be read, a chain
// that does not end).
struct ResolvedPath {
    IoStatus status;
    std::string path;
};

// The file a chain of links ends at (the path itself when it is no link), so that the file
// rewritten is the one the link names, in its own folder.
ResolvedPath followLinks(const std::string &path);

} // namespace tarlen
