#pragma once

#include <cmath>

namespace tarlen {

// The canvas has two measures of one position. Picture pixels with fractions, pixel k centred on
// k, are what the canvas takes and reports. Twips (1/1440 inch) in single precision are what the
// user reads and keeps: the references, the readouts, the records' values, the marker sizes and
// the work file. The conversions between them are these, and only these.
inline constexpr int kTwipsPerPixel = 15;

// A canvas position in twips.
struct CanvasPoint {
    float x = 0;
    float y = 0;

    bool operator==(const CanvasPoint &) const = default;
};

// A position in twips as picture pixels, unrounded: exact for every whole twip.
constexpr double pixelsOf(double twips)
{
    return twips / kTwipsPerPixel;
}

// A position or length in picture pixels as twips, unrounded: for what is worked out in twips
// and never kept (the extent of the calibrated grid).
constexpr double twipsUnrounded(double pixels)
{
    return pixels * kTwipsPerPixel;
}

// A position in picture pixels as twips in single precision, its fraction of a twip kept: the
// twips a position of pixelsOf gives back are the twips it came from.
constexpr float twipsOf(double pixels)
{
    return static_cast<float>(twipsUnrounded(pixels));
}

constexpr CanvasPoint canvasPointAt(double xPixels, double yPixels)
{
    return {twipsOf(xPixels), twipsOf(yPixels)};
}

// The rules that make a picture pixel of a position with fractions.

// The pixel whose centre lies nearest; a position halfway between two centres goes to the
// right or lower one, on both sides of 0. Shapes are drawn around it.
inline int nearestPixel(double pixels)
{
    return static_cast<int>(std::floor(pixels + 0.5));
}

// The pixel at or before a position, rounded down so that a negative position stays outside the
// picture: where the crosshair's arms end.
inline int pixelAtOrBefore(double pixels)
{
    return static_cast<int>(std::floor(pixels));
}

// A stored window position or size in whole twips as the nearest whole pixel, halves away from
// zero, as a window laid out in twips is shown.
constexpr int storedPixels(int twips)
{
    return (twips >= 0 ? twips + kTwipsPerPixel / 2 : twips - kTwipsPerPixel / 2) / kTwipsPerPixel;
}

} // namespace tarlen
