#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/picture_view.h"

#include <vector>

namespace tarlen {

// Markers strung on a line, placed again by that line where the picture laid every marker on
// whole (or half) pixels: a renderer that snaps rectangles or markers to the pixel grid (a PDF
// page rendered for a scan, a plotting program's raster output) moves each marker by up to half a
// pixel, and its pixels then tell nothing finer, while the line joining the data points is drawn
// where they are. Each stretch of line between two neighbours is read across its length and
// fitted as a straight line; a marker is placed where the stretches on either side and its own
// centre agree best, each weighed by how surely it tells the place. Centres of a series not so
// laid, or with no straight stretch read, are returned as they are.
std::vector<PicturePoint> placedByTheirLine(const CoverageField &field,
                                            const std::vector<PicturePoint> &centres,
                                            double halfSize);

} // namespace tarlen
