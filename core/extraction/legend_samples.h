#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/picture_view.h"

#include <vector>

namespace tarlen {

// Whether a point lies on one of a series' markers (within `halfSize` and a pixel and a half of
// its centre along either axis), or within two pixels of the straight way from `centre` to one:
// the line or the dashes the series is strung on.
bool onOrTowardsAnother(PicturePoint centre, double halfSize,
                        const std::vector<PicturePoint> &others, double x, double y);

// How far right of a mark's centre its label is looked for, in pixels: the series' markers that
// far off are no label.
double labelReach(double halfSize);

// Whether a mark at a centre is a legend's sample: a label written beside it, to its right, in
// any colour (the marker's own too): strokes no longer than a glyph, starting within about two
// ems of the mark's edge, running on across at least twice the mark's width, with gaps no wider
// than between words. A legend's box, the plot's frame and a grid line behind it are long strokes
// and no label; the series' other markers (`others`) and the way to them are no label either.
// A series `strung` on a line takes no ink of its own colour for a label: the line on its way to
// a marker farther off, or a stub of it through the sample.
bool legendSample(const CoverageField &field, PicturePoint centre, double halfSize,
                  const std::vector<PicturePoint> &others, bool strung);

} // namespace tarlen
