#pragma once

#include "core/extraction/legend_samples.h"
#include "core/extraction/mark_coverage.h"
#include "core/extraction/picture_view.h"
#include "core/extraction/work_hooks.h"

#include <functional>
#include <optional>
#include <vector>

namespace tarlen {

struct MarkerOptions {
    unsigned threads = 2; // threads that scan the picture
    // On a photo taken at an angle: how many times larger than at the press the picture shows
    // the page at a place (lengths), so markers far from the camera are matched at their size.
    std::function<double(PicturePoint)> sizeAt;
};

enum class MarkerOutcome {
    Found,
    NoMarkerAtPress, // nothing marker-like of the mark's colour under the press
    Cancelled,
};

// The picked marker: its centre, half its size, and its footprint (the pixels of the marker
// itself, without any line it is strung on), which weighs the coverage when centring a match.
struct MarkerShape {
    PicturePoint centre;
    double halfSize = 0;
    int footprintX0 = 0; // picture position of the footprint's first cell
    int footprintY0 = 0;
    int footprintSide = 0;
    std::vector<float> footprint; // 1 on the marker and round it, 0 off it, row after row
    std::vector<float> ring;      // 1 where the footprint held no ink of the picked marker
    // Strung on a line of its colour: a pixel then counts only where its mirror image through
    // the centre is covered too, so a line leaving one side does not pull the centre.
    bool strung = false;
    bool hollow = false; // an outline round a hole
    // Its line seen leaving it (running on far, or in a dash's stubs), not merely taken as strung
    // with its series, as touching markers may be.
    bool lineSeen = false;
};

struct MarkerSearch {
    MarkerOutcome outcome = MarkerOutcome::NoMarkerAtPress;
    MarkerShape picked;
    std::vector<PicturePoint> centres; // every match, the picked marker too, left to right
};

// The marker under a press, told apart from a line of its own colour that it may be strung on:
// an isolated mark is taken whole; on a line, a hollow marker is found by its hole and a filled
// one by what is left when everything as thin as the line is taken away.
std::optional<MarkerShape> pickMarker(const CoverageField &field, PicturePoint press);

// Whether a mark of a series' colour at a centre stands in a line of text: a legend's sample with
// its label to its right, or a glyph with other glyphs close beside it; `others`, the series'
// markers near it, are no text, and `spread` holds all of them: a word beside a mark among them
// is a note on a data point.
bool markBesideText(const CoverageField &field, PicturePoint centre, double halfSize,
                    const std::vector<PicturePoint> &others, const SeriesSpread &spread);

// Every mark of the picked marker's colour, shape and size in the picture, each centre the
// centroid of its coverage; markers that touch or overlap are taken apart by the picked marker's
// shape and centred by a fit of it. A press on a marker in such a clump picks a lone marker of the
// same shape nearby. Estimates the whole field's background first.
MarkerSearch findMarkers(CoverageField &field, PicturePoint press,
                         const MarkerOptions &options = {}, const WorkHooks &hooks = {});

} // namespace tarlen
