#pragma once

#include "core/extraction/legend_samples.h"
#include "core/extraction/mark_coverage.h"
#include "core/extraction/picture_view.h"

#include <vector>

namespace tarlen::markers {

// Whether a match stands in a line of text: a legend's sample with its label to its right, or a
// glyph of the marker's colour with other glyphs close beside it. `spread` holds the series'
// markers: a word beside one of them among the rest is a note on it.
bool besideText(const CoverageField &field, PicturePoint centre, double halfSize,
                const std::vector<PicturePoint> &others, const SeriesSpread &spread, bool strung);

} // namespace tarlen::markers
