#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"

#include <optional>

namespace tarlen::markers {

// How far a pixel's mirror image through a centre is covered, as a weight: 0 where a line leaves
// the marker on one side only.
double mirrorWeight(const CoverageField &field, PicturePoint centre, int x, int y);

// The centre of symmetry of the coverage near a start point, searched over half a pixel round it.
PicturePoint symmetryCentre(const CoverageField &field, PicturePoint start, double halfSize);

// The centroid of the coverage seen through the picked marker's footprint laid on the current
// estimate; the footprint follows the estimate until it settles. Lines that leave the marker
// lie outside the footprint and do not pull the centre.
// Plain: the footprint's centroid alone, enough to compare a candidate with the picked marker.
// Refined: a marker strung on a line or crossed by one is then centred by its symmetry.
enum class Centring { Plain, Refined };

std::optional<PicturePoint> centroid(const CoverageField &field, const MarkerShape &shape,
                                     PicturePoint start, Centring centring = Centring::Refined);

} // namespace tarlen::markers
