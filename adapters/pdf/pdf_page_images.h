#pragma once

#include "adapters/pdf/image_headers.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarlen {

// The most samples one picture on a PDF page may declare, as many as a picture file may have
// pixels: decoding one takes up to four bytes a sample, and a single picture is decoded whole,
// without a check for "Durdur" inside it.
inline constexpr std::uint64_t kMaxPdfImageSamples = 150'000'000;

// The first picture that page `page` (1 the first) of the PDF in `bytes` draws whose declared
// size is past kMaxPdfImageSamples: in its dictionary, and for JPEG 2000, JBIG2 and JPEG also in
// the headers of its data, which their decoders go by. The page's resources are followed
// through forms, patterns, soft masks, Type 3 fonts and its annotations' appearances. None
// when every picture is within the limit, or the page cannot be read (drawing it then fails
// on its own).
std::optional<DeclaredImageSize> oversizedPageImage(std::string_view bytes, int page);

} // namespace tarlen
