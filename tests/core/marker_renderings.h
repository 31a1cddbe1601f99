#pragma once

#include "tests/core/drawn_picture.h"

#include <functional>
#include <vector>

namespace tarlen::testing {

// Markers as other programs and devices render them, for the finder's tests and benchmark.

// Ten data points at fractions of a pixel along a gentle wave whose middle is near `top`.
std::vector<PicturePoint> tenAlongAWave(double top);

// A square drawn without anti-aliasing, as a plotting program's bitmap output draws it: every
// pixel whose centre lies inside it filled whole; outlined only, one pixel wide, when hollow.
// Gives the centre of the pixels drawn, all a picture of it can tell.
PicturePoint drawAliasedSquare(DrawnPicture &p, PicturePoint c, double half, bool hollow,
                               Rgb colour);

// A disc drawn without anti-aliasing: every pixel whose centre lies inside it. Gives the centroid
// of the pixels drawn, all a picture of it can tell.
PicturePoint drawAliasedDisc(DrawnPicture &p, PicturePoint c, double radius, Rgb colour);

// What a fax machine makes of a picture: a little blur, then every pixel black or white.
void toOneBit(DrawnPicture &p, double blur);

// A shape laid over the picture at partial opacity, as a plot of markers with alpha draws it:
// where two overlap, the later one darkens the earlier. `shape` draws it in black on white.
void drawSeeThrough(DrawnPicture &p, Rgb colour, double alpha,
                    const std::function<void(DrawnPicture &)> &shape);

} // namespace tarlen::testing
