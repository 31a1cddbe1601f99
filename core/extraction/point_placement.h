#pragma once

#include "core/extraction/picture_view.h"

#include <functional>
#include <optional>
#include <vector>

namespace tarlen {

// Points every `spacing` pixels of length along a traced centre line, from its first point on,
// and its last point. A closed line is measured round to its start, which is not repeated.
// Corners are points too, wherever they fall between: the line turns there by more than 45
// degrees within 3 pixels either side, as a step curve does, so its numbers keep their steps.
std::vector<PicturePoint> placeAlongLine(const std::vector<PicturePoint> &line, double spacing,
                                         bool closed);

// Points where the line's real x is a whole multiple of `step`, in drawing order: the position is
// interpolated between the traced positions on either side, so the point's y is read from the
// centre line at exactly that x. `realX` gives a position's real x, or nothing where it has none.
std::vector<PicturePoint>
placeAtRealXSteps(const std::vector<PicturePoint> &line, double step,
                  const std::function<std::optional<double>(PicturePoint)> &realX);

} // namespace tarlen
