#pragma once

#include "core/extraction/picture_view.h"

#include <QImage>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarlen {

// A picture seen in place, with no copy, for the code that reads its pixels: 32-bit colour
// (with or without alpha), 24-bit RGB and 8-bit grey. None for any other layout (an indexed
// picture, say): ReadablePicture below reads that one through its colours, or converts it.
std::optional<PictureView> pictureViewOf(const QImage &picture);

// A picture kept for a reader that works apart from the window: seen in place where it can be,
// an indexed picture (a GIF) through its colour table rather than converted whole (at 57
// million pixels that would copy 228 MB), any other layout converted to 32-bit colour.
class ReadablePicture {
public:
    explicit ReadablePicture(const QImage &picture);

    // Valid while this object lives, copies of it included.
    PictureView view() const;

private:
    QImage picture_;
    std::vector<std::uint32_t> palette_; // 256 entries for an indexed picture, else none
};

} // namespace tarlen
