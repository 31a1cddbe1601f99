#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/picture_view.h"

#include <optional>
#include <vector>

namespace tarlen {

// A straight axis line found in the picture. A level one runs y = offset + slope · x, an upright
// one x = offset + slope · y; `along` is the coordinate that runs along it (x for a level line,
// y for an upright one), from `start` to `end`.
struct FoundLine {
    bool level = true;
    double offset = 0;
    double slope = 0;
    double start = 0;
    double end = 0;
    double thickness = 1; // pixels of ink across the line

    PicturePoint at(double along) const
    {
        return level ? PicturePoint{along, offset + slope * along}
                     : PicturePoint{offset + slope * along, along};
    }
    // The turn from level or upright, in degrees (positive turns clockwise on screen).
    double turnDegrees() const;
    // Where a point lies along the line, and how far from it: below a level line and left of an
    // upright one count positive, the sides where their labels stand.
    double alongOf(double x, double y) const;
    double outsideOf(double x, double y) const;
};

// The ink colour of the axes and the bottom and left axes drawn in it: the lowest and the
// leftmost long straight runs of dark, colourless ink, turned by up to 5°.
struct FoundAxes {
    Rgb ink;
    std::optional<FoundLine> bottom;
    std::optional<FoundLine> left;
};

// With `pointedAt`, the axes of the plot that holds that point, where a page shows several: the
// nearest lines below it and left of it, and the runs of them that pass it. Without it the
// bottom axis is the one that meets the left axis.
FoundAxes findAxisLines(const PictureView &view,
                        std::optional<PicturePoint> pointedAt = std::nullopt);

// Whether two found lines cross or meet within a few pixels of their runs: a bottom and a left
// axis of one plot do, those of two plots side by side or stacked do not.
bool linesMeet(const FoundLine &bottom, const FoundLine &left);

// A tick mark on an axis: its centre line's place along the axis, to a tenth of a pixel,
// whether it stands outside the axis, inside it (a grid line of the tick colour too), or both,
// and whether it is a long one or a short one between them.
struct FoundTick {
    double along = 0;
    bool outside = false;
    bool inside = false;
    bool major = false; // among the longest on its side, where labels stand
};

std::vector<FoundTick> findTicks(const CoverageField &field, const FoundLine &line);

} // namespace tarlen
