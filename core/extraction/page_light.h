#pragma once

#include "core/extraction/picture_view.h"

#include <vector>

namespace tarlen {

// The paper's colour across a photographed page, where the light falls unevenly (a shadow, a
// lamp to one side): the median colour of each 16 × 16 block, a block whose median stands apart
// from its neighbours' (one filled by ink) replaced by theirs, and bilinear between block
// centres, so a soft shadow's edge reads as the gradient it is.
class PageLight {
public:
    explicit PageLight(const PictureView &view);

    // The paper's colour at a pixel.
    Rgb paperAt(int x, int y) const;

    // A colour seen where the paper shows `seenOn`, as the same ink shows under the light of a
    // place whose paper shows `paperThere`: each channel scaled by the light's ratio.
    static Rgb underLight(Rgb colour, Rgb seenOn, Rgb paperThere);

    static constexpr int kBlockShift = 4;

private:
    Rgb block(int bx, int by) const;

    int across_ = 0;
    int down_ = 0;
    std::vector<Rgb> blocks_;
};

} // namespace tarlen
