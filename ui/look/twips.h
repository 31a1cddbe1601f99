#pragma once

#include <QRect>

namespace tarlen {

// Stored positions and sizes are in twips: 15 to the pixel at 96 dpi.
inline constexpr int kTwipsPerPixel = 15;

// A stored position or size in pixels: the nearest pixel, halves away from zero.
constexpr int twipsToPixels(int twips)
{
    return (twips >= 0 ? twips + kTwipsPerPixel / 2 : twips - kTwipsPerPixel / 2) / kTwipsPerPixel;
}

constexpr QRect twipsToPixels(const QRect &twips)
{
    return {twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
            twipsToPixels(twips.height())};
}

} // namespace tarlen
