#pragma once

#include "core/extraction/picture_view.h"
#include "tests/core/drawn_picture.h"

#include <cstdio>

namespace tarlen::bench {

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlue{31, 119, 180};
inline constexpr Rgb kBlack{0, 0, 0};

// A marker at a centre, turned `degrees` about it: 0 a filled circle, and the other shapes the
// accuracy table draws.
void drawMarker(testing::DrawnPicture &p, int shape, PicturePoint c, Rgb colour,
                double degrees = 0);

// The accuracy table: how far the finder's points lie from the truth on pictures drawn with
// known curves and markers, beside the yes/no mask other digitizers use.
void printAccuracy(std::FILE *out);

} // namespace tarlen::bench
