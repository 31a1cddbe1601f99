#pragma once

namespace tarlen::strung {

// The tuning of the match of markers strung on a line, in one place. Coverages run from 0
// (background) to 1 (the mark's full colour), lengths are in pixels.
struct StrungTuning {
    // Differences of coverage up to this are the soft edge read at another fraction of a pixel;
    // the line's ink differs by far more.
    double agreement = 0.2;
    // How far, in whole pixels, the fit looks round the rough centre for where the body agrees
    // best; round a hollow marker's with its line farther, as a line wider than its outline draws
    // the rough centre more.
    int search = 1;
    int hollowSearch = 2;
    // Coverage differing from the picked marker's by this much: ink one has and the other lacks.
    double missing = 0.35;
    // A marker differing from its mirror image through its centre by less than this share of its
    // ink is symmetric through it.
    double mirrorDifference = 0.4;
    // A line at least this wide, met by a hollow marker's outline, spreads its soft edge along it.
    double wideLine = 2.25;
    // Markers differing by more than this at a cell: the line passes there at some of them.
    double lineSpread = 0.3;
    // Markers reading within this of the least at such a cell are those without the line there.
    double withoutLine = 0.12;
    // Coverage above this in a marker's outer band is a line's or another mark's.
    double strayInk = 0.05;
    // The least share of a marker's ink its clear rows must hold to place it: fewer rows, each read
    // at its own fraction of a pixel, place it less surely than the fit.
    double clearShare = 0.2;
    // How far the middle of a marker's clear row may lie from the others': a pixel's soft edge at
    // either end moves it by a few hundredths, a dash's end beside it by a tenth or more.
    double chordSpread = 0.1;

    // A cell covered this much is inked, as a line's root inside the picked marker's footprint.
    double rootInk = 0.25;
    // Markers of at least this half size have a line's root told from their edge.
    double rootsFrom = 2.5;
    // A cell of the marker's edge covered less than this is soft: inked line beside it, outward
    // within about 50 degrees of straight out (this cosine), makes it the line's soft edge.
    float softRoot = 0.95f;
    double rootSlant = 0.64;

    // Differences of coverage up to this at a cell are what any reading does to a soft edge.
    double softEdge = 0.1;

    // A fit may lie this far off, in pixels: a cell differs by up to this times its slope then.
    double fitSlack = 0.25;

    // A line at least this wide lays a faint edge (up to half a pixel's coverage) on the cells
    // beside its core, too faint to tell from an outline read at another fraction of a pixel.
    double faintEdgedLine = 1.75;
    // The width of the line leaving the picked marker is read this far past the marker's edge,
    // this far either side of the line (wider than any line), at this step.
    double widthBeyond = 2.5;
    double widthAcross = 4;
    double widthStep = 0.5;
};

inline constexpr StrungTuning kStrungTuning{};

} // namespace tarlen::strung
