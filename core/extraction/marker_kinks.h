#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/picture_view.h"

#include <optional>
#include <vector>

namespace tarlen {

// How far a series' data points lie from its markers' centres, read from the line joining them:
// plotting programs join data points by straight lines, so each stretch of line between two
// markers runs through their data points, whatever point of the marker's shape the program put
// there (matplotlib a triangle's box centre, R its centroid). Each stretch, read across where it
// is inked, tells the shift across it; stretches at several slopes tell it whole, level ones its
// height only. Absent where too few stretches are read, where they disagree, or where the shift
// is within what reading a stroke's middle tells (the markers are centred on their data points).
std::optional<PicturePoint> dataPointShift(const CoverageField &field,
                                           const std::vector<PicturePoint> &centres,
                                           double halfSize);

} // namespace tarlen
