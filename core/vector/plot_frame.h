#pragma once

#include "core/vector/page_drawing.h"

#include <optional>

namespace tarlen {

// The bounds of a subpath that draws an upright rectangle: four corners (a fifth closing it).
std::optional<PageRect> rectangleOf(const DrawnSubpath &subpath);

// The frame of the plot holding `at`: the smallest upright rectangle larger than a marker that
// holds it (within the coordinates' precision), among the rectangles the page strokes (a plot's
// box; not a box that text fills, round a note or a legend) and the clipping regions it draws in
// (a plot's data area, a placed figure). None when no such rectangle holds it. A page of several
// plots is searched one plot at a time through it.
std::optional<PageRect> plotFrameAround(const PageDrawing &page, PagePoint at);

} // namespace tarlen
