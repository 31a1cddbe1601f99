#pragma once

#include "core/calibration/canvas_point.h"

#include <QPoint>
#include <QPointF>
#include <cmath>

namespace tarlen {

// A canvas position as the twips it is kept in, and twips as the canvas's picture pixels.
inline CanvasPoint canvasPointAt(const QPointF &pixels)
{
    return canvasPointAt(pixels.x(), pixels.y());
}

inline QPointF picturePosition(CanvasPoint twips)
{
    return {pixelsOf(twips.x), pixelsOf(twips.y)};
}

// The picture pixel at or before a position in picture pixels, on both axes.
inline QPoint pixelAtOrBefore(const QPointF &pixels)
{
    return {pixelAtOrBefore(pixels.x()), pixelAtOrBefore(pixels.y())};
}

// The picture pixel whose centre lies nearest a position, on both axes.
inline QPoint nearestPixel(const QPointF &pixels)
{
    return {nearestPixel(pixels.x()), nearestPixel(pixels.y())};
}

// The screen pixel of the picture zoomed (the content, from its top-left corner) that holds a
// position in picture pixels: picture pixel k covers the content from k * zoom to (k + 1) * zoom.
inline QPoint contentPixelAt(const QPointF &pixels, double zoom)
{
    return {static_cast<int>(std::floor((pixels.x() + 0.5) * zoom)),
            static_cast<int>(std::floor((pixels.y() + 0.5) * zoom))};
}

} // namespace tarlen
