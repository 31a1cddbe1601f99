#pragma once

#include "core/vector/page_drawing.h"

#include <optional>
#include <vector>

namespace tarlen {

// The largest a marker may be across, in points: larger shapes are frames and areas.
inline constexpr double kMaxMarkerSize = 20;

// The centres of every marker of the series the press picks: the small shape under the press (a
// path of its own, or the drawing of a form) and every other of the same shape, size and colour,
// each at the centre of its drawn shape, from left to right. A marker inside a legend box (a
// stroked rectangle that also holds text) is left out. None when no marker is under the press.
std::optional<std::vector<PagePoint>> markerSeries(const PageDrawing &page, PagePoint press,
                                                   double tolerance);

} // namespace tarlen
