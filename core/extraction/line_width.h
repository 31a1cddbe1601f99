#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "core/extraction/picture_view.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace tarlen {

// The width of a traced line at one of its points: its coverage summed across it (an
// anti-aliased line of width w sums to w), out to `reach` pixels either side. Nothing at a point
// without neighbours to give the line's direction.
std::optional<double> widthAcross(const CoverageField &field,
                                  const std::vector<PicturePoint> &centre, std::size_t at,
                                  double reach);

// The line's usual width over its points from `first` to `last` (either way round): the middle
// of the widths read every few points, so crossings and markers on it do not count.
std::optional<double> usualWidth(const CoverageField &field,
                                 const std::vector<PicturePoint> &centre, std::size_t first,
                                 std::size_t last);

// Whether a picked filled "marker" on a line is only a stretch of that line: the line is no
// wider across it than along the rest of the line.
bool onlyPartOfALine(const CoverageField &field, const MarkerShape &picked);

} // namespace tarlen
