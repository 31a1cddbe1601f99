#pragma once

#include <cstddef>

namespace tarlen::markers {

// The marker finder's tuning, in one place. Lengths are in pixels, coverages from 0 (background)
// to 1 (the mark's full colour).
struct MarkerTuning {
    // Picking the marker under a press.
    float ink = 0.35f;    // a pixel at least this covered belongs to a mark's shape
    int pickReach = 10;   // how far from the press the marker's ink is looked for
    int pickBox = 40;     // how far round that the marker's shape may reach
    int depthWindow = 12; // how far an ink cell's distance to the background is searched
    // A mark standing alone may still carry stubs of a dashed line of its colour this long.
    int stub = 3;

    // A picked marker covered at most this much anywhere is paler than the colour sampled under
    // the press: see-through markers overlapping there darkened it.
    float seeThroughAtMost = 0.85f;

    // Scanning the picture for candidates.
    int scanBand = 128; // rows a thread scans at a time
    // Candidates taken apart between two looks at progress and a stop.
    std::size_t candidatesBetweenChecks = 64;

    // Markers strung on a line, matched by their body.
    // A shape differing from the picked one in more than this share of its cells is another.
    double unlikeAtMost = 0.08;
    // Drawn without anti-aliasing, a marker of the series covering in part more than this share
    // of the picked one's wholly covered cells is an anti-aliased rule or line (an axis with its
    // tick below the first marker); one of the series does only where its line's soft edge falls.
    double softWhereHardAtMost = 0.5;
    // A rough centre or fit this far from its candidate has been drawn along the line.
    double drawnAlong = 2.0;
    // A placing by a marker's clear rows this far from the fit's is drawn off by a dash's end.
    double farthestFromFit = 0.2;

    // Whether markers stand on a line: ink leaving a circle round each.
    static constexpr int inkRoundSteps = 96; // samples round the circle
    double widestLine = 3.5;                 // pixels along the circle
    double fartherOut = 2;                   // pixels out, where a line is looked at again
    // Or along the ways between neighbours: those at least this long beyond the markers' edges,
    // inked along this share of them, read at this many points at most.
    double shortestWay = 4;
    double inkedShare = 0.35;
    double longestReading = 64;
    std::size_t waysRead = 64; // a few dozen ways spread over a long series tell as well as all
};

inline constexpr MarkerTuning kMarkerTuning{};

} // namespace tarlen::markers
