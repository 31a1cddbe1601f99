#pragma once

#include "core/extraction/picture_view.h"
#include "tests/core/drawn_picture.h"

#include <cstdio>
#include <vector>

namespace tarlen::bench {

inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kBlue{31, 119, 180};
inline constexpr Rgb kBlack{0, 0, 0};

// A marker at a centre, turned `degrees` about it: 0 a filled circle, and the other shapes the
// accuracy table draws.
void drawMarker(testing::DrawnPicture &p, int shape, PicturePoint c, Rgb colour,
                double degrees = 0);

// Twenty markers along a gentle curve: each alone, or after four lone ones in pairs `apart` from
// centre to centre, each pair turned a further 30 degrees; `below` moves them all down.
std::vector<PicturePoint> seriesOf(double apart, double below);

// One row of the markers' table: the finder pressed on one marker, beside the mask's blobs.
void printMarkerRow(std::FILE *out, const char *name, const testing::DrawnPicture &picture,
                    const std::vector<PicturePoint> &truth, int pressed, Rgb colour);

// The accuracy table: how far the finder's points lie from the truth on pictures drawn with
// known curves and markers, beside the yes/no mask other digitizers use.
void printAccuracy(std::FILE *out);

} // namespace tarlen::bench
