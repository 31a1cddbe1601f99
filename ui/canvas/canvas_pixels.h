#pragma once

#include "ui/look/twips.h"

#include <QPoint>
#include <QPointF>
#include <cmath>

namespace tarlen {

// The picture pixel that holds a position in twips: rounded down, so that negative positions
// stay outside the picture.
inline int pixelHolding(double twips)
{
    return static_cast<int>(std::floor(twips / kTwipsPerPixel));
}

inline QPoint pixelHolding(const QPointF &twips)
{
    return {pixelHolding(twips.x()), pixelHolding(twips.y())};
}

// The picture pixel whose centre lies nearest a position in twips. A pressed pixel reports the
// twips of its corner, so drawing around a pressed position rounds to keep shapes centred on
// that pixel.
inline int nearestPixel(double twips)
{
    return static_cast<int>(std::floor(twips / kTwipsPerPixel + 0.5));
}

inline QPoint nearestPixel(const QPointF &twips)
{
    return {nearestPixel(twips.x()), nearestPixel(twips.y())};
}

} // namespace tarlen
