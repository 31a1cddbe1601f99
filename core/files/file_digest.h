#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tarlen {

// The SHA-256 of a file's bytes as 64 lower-case hex digits, read piece by piece; absent when
// the path is no regular file, cannot be read, or is longer than `limit` bytes, in which case
// no more than the limit is read.
std::optional<std::string> fileDigest(const std::string &path, std::size_t limit);

} // namespace tarlen
