#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "core/extraction/marker_matching.h"

#include <optional>

namespace tarlen::markers {

// Under a photo's perspective the markers of one series show larger near the camera and smaller
// far from it. Below this change of size a candidate is compared with the picked marker as it is.
inline constexpr double kLargestUnscaled = 0.04;

// The picked marker as it shows `scale` times larger (lengths): its footprint and ring resampled
// about its centre, its half size scaled.
MarkerShape scaledShape(const MarkerShape &picked, double scale);

// A candidate compared with the picked marker shown at the size the picture's perspective gives
// it there: centred through the scaled footprint, its coverage correlated with the picked one's
// resampled to that size, its mass against the resampled mass.
std::optional<Match> matchAtScale(const CoverageField &field, const MarkerShape &picked,
                                  Candidate candidate, double scale);

} // namespace tarlen::markers
