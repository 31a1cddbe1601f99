#pragma once

#include <cstddef>

namespace tarlen::clumps {

// The separation of touching markers' tuning, in one place. Coverages run from 0 (background) to
// 1 (the mark's full colour), misfits and fits in parts of the template's mass.
struct ClumpTuning {
    float ink = 0.35f; // a pixel at least this covered belongs to a mark's shape
    // A colour this near the mark's direction from the background is of its hue (cosine).
    double sameHue = 0.95;
    // Ink this much farther from the background than the mark's colour is a fuller ink of it, no
    // JPEG's noise.
    double fuller = 1.04;
    float faintInk = 0.15f; // on a soft picture, a pixel this covered joins two marks
    // Marks this close are one clump: a neighbour nearer than that lies in a marker's footprint.
    int join = 2;
    double tolerated = 0.25;   // a difference of coverage this small is no misfit
    float stray = 0.1f;        // ink at the footprint's edge: the marker is not alone
    std::size_t thickMark = 4; // pixels inked all round, in a mark thicker than a line
    double claimed = 0.02;     // a pixel a found marker covers this much is its own
    // A marker of the shape fits at least this well: the middle one of three small hollow markers
    // in a row, its neighbours' outlines in the ring round it, fits by 0.79.
    double bestFit = 0.75;
    double firstFit = 0.5; // and at the nearest whole-pixel shift, at least this
    // A marker of another shape differs from the template by more than this, in parts of its mass:
    // a circle in a triangle's place lacks its corners, a triangle in a circle's lacks its sides
    // (0.11 and more, on a JPEG copy too). A marker of the shape differs by under 0.06, crossed by
    // a faint grid line included.
    double largestMisfit = 0.08;
    // On a soft picture the blur spreads those differences below the tolerance: there the squared
    // differences tell, in parts of the mass they are read over: a marker of the shape under 0.008
    // (on a JPEG copy too), a marker of another shape 0.034 and more.
    double largestSoftMisfit = 0.015;
    // A clump this many times a marker's ink, or reaching this much further across or down (a
    // share of its width, and at least so many pixels), holds more than one marker: two
    // see-through discs half their radius apart add under a third to one's ink, a quarter to its
    // width.
    double clearlyLarger = 1.35;
    // Where see-through markers overlap, at least so many pixels under a footprint are darker
    // than the marker's most covered by this factor (1.5 where two of alpha 0.5 overlap, read in
    // one's ink).
    double darkerBy = 1.2;
    int fewestDarker = 3;
    double clearlyFurther = 0.2;
    double furtherAtLeast = 2;
    double samePlace = 0.5;       // markers taken apart closer than this (pixels) are one
    double mostUnexplained = 0.1; // of a clump's ink, what its markers may leave
    double mostlyOpen = 0.6;      // of a marker's ink, left uncovered by its neighbours
    // A centroid over a marker's open pixels that moves further than this (pixels) when a pixel
    // more round its neighbours is left out depends on where the cut falls.
    double steadyCentroid = 0.08;
    int rounds = 3;        // of fitting each marker of a clump again, its neighbours known
    double leastOwn = 0.6; // a marker in a clump shows this much of its ink uncovered
    // and one of two overlapping by most of their width this much (a third, half a radius apart)
    double leastOwnSplit = 0.2;

    float blank = 0.02f; // a pixel this little covered parts two marks in a template
    // A marker drawn without anti-aliasing has at most this share of its touched cells partly
    // covered (an anti-aliased one a third and more, even a large square).
    double partlyCovered = 0.05;
    // Drawn without anti-aliasing, a marker's edges lie up to this far (pixels) from where the
    // picked marker's put them; beyond them, a marker of the shape inks one pixel otherwise, or
    // this share of the picked marker's ink cells on a large one (a fax's ragged edge), a disc in
    // a square's place of its width two pixels and more at its corners.
    double edgeSlack = 0.5;
    double mostStray = 0.02;
    // A marker drawn without anti-aliasing at least this many pixels across and down fills its
    // box of pixels when square and never when of another shape (a disc from 6 on).
    int boxesTold = 7;
    double momentStep = 0.05; // the step by which a fit by moments reads its slopes
    // A lone marker like a pressed clump: as far as a pick looks for its mark (a press in a large
    // hollow marker's hole lies several pixels from its outline), the largest clump taken, the
    // least ink a marker holds, and how many of the nearest marks are tried in each window.
    int pickReach = 10;
    std::size_t largestClump = 4000;
    std::size_t smallestMarker = 8;
    std::size_t marksTried = 8;
};

inline constexpr ClumpTuning kClumpTuning{};

} // namespace tarlen::clumps
