#pragma once

#include "core/axes/axes_reading.h"
#include "core/vector/page_drawing.h"

#include <optional>

namespace tarlen {

// Reads the bottom and left axes from what a PDF page draws instead of from its pixels. The
// ticks are the page's own short strokes, of any grey, in rows beside an axis line or with none;
// their places are exact. The labels are the page's own text, in whichever direction it runs
// (labels turned 90° too), the text centred on a tick beyond its outer end. The page was drawn
// at `pixelsPerPoint` (resolution / 72): page point p is picture pixel p · pixelsPerPoint − 0.5,
// and so are the readout's places. With `pointedAt` (picture pixels), the plot holding it is
// read. A plot turned a quarter on the page (a figure placed at 90°, its labels running up or
// down) is read as it stands upright: x is its x axis, upright on the page, and y its y axis,
// level; their places are the page's. Nothing when the page draws no row of ticks with a label
// on one: a scan, or a plot drawn as a picture, is read from its pixels instead.
std::optional<AxesReadout> readPageAxes(const PageDrawing &page, double pixelsPerPoint,
                                        std::optional<PicturePoint> pointedAt = std::nullopt);

} // namespace tarlen
