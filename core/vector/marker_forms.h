#pragma once

#include "core/vector/page_drawing.h"

#include <vector>

namespace tarlen {

// The largest a marker may be across, in points: larger shapes are frames and areas.
inline constexpr double kMaxMarkerSize = 20;

// For each path of the page, the drawing of a form it is part of as a marker, or -1: the
// outermost drawing round it (forms drawn within forms) no larger than a marker. The paths of a
// larger form (a whole figure placed on the page) are curves and markers like any other.
std::vector<int> markerDrawingOfPaths(const PageDrawing &page);

} // namespace tarlen
