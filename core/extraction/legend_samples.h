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

// A series' markers, and how far apart they stand.
class SeriesSpread {
public:
    explicit SeriesSpread(const std::vector<PicturePoint> &centres);
    // Whether a point lies apart from the series: no other of its markers within a marker's
    // width, nor within half as much again as the series' step from a marker to the next.
    bool apart(PicturePoint p, double halfSize) const;

private:
    std::vector<PicturePoint> centres_;
    double step_ = 0; // the middle one of the ways between markers neighbouring left to right
};

// Whether a mark at a centre is a legend's sample: a label written beside it, to its right, in
// any colour (the marker's own too): strokes no longer than a glyph, starting within about two
// ems of the mark's edge, with gaps no wider than between words. A legend's box, the plot's frame
// and a grid line behind it are long strokes and no label; the series' other markers (`others`)
// and the way to them are no label either. A label of a letter or two counts inside a box round
// sample and label; a word also beside a mark apart from the series' `spread`: beside one of its
// markers among the rest, it is a note on that data point. A series `strung` on a line takes no
// ink of its own colour for a label: the line on its way to a marker farther off, or a stub of it
// through the sample.
bool legendSample(const CoverageField &field, PicturePoint centre, double halfSize,
                  const std::vector<PicturePoint> &others, const SeriesSpread &spread, bool strung);

} // namespace tarlen
