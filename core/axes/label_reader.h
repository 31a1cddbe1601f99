#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarlen {

// A box of picture pixels: columns left to right - 1, rows top to bottom - 1.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const PixelBox &) const = default;
};

// The ink of one piece of a label, cut clean out of the picture: grey 0 where the label's own
// strokes cover a pixel whole, 255 for paper and for everything that is not the label.
struct LabelPatch {
    PixelBox box; // where the patch lies in the picture
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> grey; // row after row, width × height bytes
};

// Reads the text of a label piece: an OCR engine on a raster picture, or the page's own text on
// a page that has it. Nothing when no text can be read there.
class LabelReader {
public:
    virtual std::optional<std::string> read(const LabelPatch &patch) = 0;
    // Reads any text there, words too: what tells an axis title from a factor by the axis's end.
    virtual std::optional<std::string> readWords(const LabelPatch &patch) { return read(patch); }

protected:
    LabelReader() = default;
    LabelReader(const LabelReader &) = default;
    LabelReader &operator=(const LabelReader &) = default;
    ~LabelReader() = default;
};

} // namespace tarlen
