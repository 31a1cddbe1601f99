#pragma once

#include "core/extraction/picture_view.h"

#include <optional>

class QImage;

namespace tarlen {

// A picture seen in place, with no copy, for the code that reads its pixels: 32-bit colour
// (with or without alpha), 24-bit RGB and 8-bit grey. None for any other layout (an indexed
// picture, say), which the reader converts first.
std::optional<PictureView> pictureViewOf(const QImage &picture);

} // namespace tarlen
