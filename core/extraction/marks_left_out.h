#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "core/extraction/picture_view.h"

#include <vector>

namespace tarlen {

// Marks of a found series' colour, about its picked marker's size, fill and hole, standing alone
// (no text beside them) that the search did not match: markers drawn a pixel wider or narrower,
// aliased at another fraction of a pixel, or thresholded as a fax is. Each is given by the
// centroid of its coverage, left to right. None for markers strung on a line, whose line joins
// each to the next.
std::vector<PicturePoint> marksLeftOut(const CoverageField &field, const MarkerSearch &search);

} // namespace tarlen
