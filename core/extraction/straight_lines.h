#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/picture_view.h"

#include <optional>

namespace tarlen {

// A straight line of the field's colour through a point: its length and its direction.
struct StraightRun {
    double length = 0;
    double directionX = 1;
    double directionY = 0;
    // Its two ends, along the direction from the point it was found through: lengths back (<= 0)
    // and ahead (>= 0).
    double back = 0;
    double ahead = 0;
    PicturePoint through; // a point on the line: the middle of the points it was found from
};

// The straight line of the field's colour through a point, followed both ways from it in about
// the given direction (each step centred across the line again, so a scan turned a little is
// followed too), or nothing when what runs through the point bends away from a straight line by
// more than a pixel: a curve, not a rule.
std::optional<StraightRun> straightRunThrough(const CoverageField &field, PicturePoint point,
                                              double directionX, double directionY);

// The straight line through a point when it runs at least half the picture's width or height in
// about that direction, as a frame, an axis or a grid line does.
std::optional<StraightRun> fullLengthLineThrough(const CoverageField &field, PicturePoint point,
                                                 double directionX, double directionY);

} // namespace tarlen
