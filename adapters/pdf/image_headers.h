#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarlen {

// The size a picture's coded data declares in its headers, read before anything is decoded:
// what its decoder would allocate for.
struct DeclaredImageSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t components = 1; // samples a pixel

    bool operator==(const DeclaredImageSize &) const = default;
};

// The samples of the size (width × height × components), saturated at the largest number.
std::uint64_t samplesOf(const DeclaredImageSize &size);

// JPEG 2000, a bare codestream or one in a JP2 file: the image area and components of its SIZ
// marker segment; none when the bytes hold none.
std::optional<DeclaredImageSize> jpeg2000Size(std::string_view bytes);

// JPEG: the size of its first frame header; none when the bytes hold none.
std::optional<DeclaredImageSize> jpegSize(std::string_view bytes);

// JBIG2 as a PDF embeds it (its segments one after another, no file header): the largest
// bitmap, by pixels, that its page information, region and pattern dictionary segments
// declare; none when they declare none.
std::optional<DeclaredImageSize> largestJbig2Bitmap(std::string_view bytes);

} // namespace tarlen
