#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tarlen {

// Plotting programs round the numbers they write: R to 0.01 pt, gnuplot to 0.001, TeX to
// 0.00001, LibreOffice to 0.01 mm (0.028 pt). Positions this close may be one.
inline constexpr double kCoordinatePrecision = 0.03;

// A position on a PDF page in points (1/72 inch), from the page's top-left corner, y downwards,
// as the page is shown.
struct PagePoint {
    double x = 0;
    double y = 0;

    bool operator==(const PagePoint &) const = default;
};

struct PageRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    bool contains(PagePoint p) const
    {
        return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
    }
    // Whether p lies inside or within `margin` of the rectangle.
    bool reaches(PagePoint p, double margin) const
    {
        return p.x >= left - margin && p.x <= right + margin && p.y >= top - margin &&
               p.y <= bottom + margin;
    }
    double width() const { return right - left; }
    double height() const { return bottom - top; }
    bool operator==(const PageRect &) const = default;
};

// One point of a path as the page draws it: an end of a segment (a vertex, the data point a
// plotting program drew), or one of the two control points of a Bézier segment before it.
struct PathPoint {
    PagePoint at;
    bool control = false;

    bool operator==(const PathPoint &) const = default;
};

struct DrawnSubpath {
    std::vector<PathPoint> points;
    bool closed = false;

    bool operator==(const DrawnSubpath &) const = default;
};

// A colour as eight-bit red, green and blue.
struct DrawnColour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const DrawnColour &) const = default;
};

// One stroke or fill of a page, everything in page points after the page's transforms.
struct DrawnPath {
    std::vector<DrawnSubpath> subpaths;
    bool stroked = false; // false: filled
    DrawnColour colour;
    double lineWidth = 0;
    std::vector<double> dash; // the dash pattern's lengths; empty for a solid line
    PageRect clip;            // the bounds of the clipping region it was drawn in
    int formInstance = -1;    // the innermost drawing of a form it belongs to; -1 for none

    bool operator==(const DrawnPath &) const = default;
};

// One character the page draws: what it reads as (UTF-8) and the middle of its box, half an
// advance along from its origin and about half a digit's height up from its baseline; where its
// baseline starts and ends (the direction its text runs, upwards for a label turned 90°), and
// its size.
struct DrawnCharacter {
    std::string text;
    PagePoint middle;
    PagePoint origin;
    PagePoint end;
    double size = 0;

    bool operator==(const DrawnCharacter &) const = default;
};

// What a page draws that the finder uses: its paths and where its text stands.
struct PageDrawing {
    double width = 0;
    double height = 0;
    std::vector<DrawnPath> paths;
    std::vector<PagePoint> text;            // the origin and the end of every character drawn
    std::vector<DrawnCharacter> characters; // every character drawn, in drawing order
    // For each drawing of a form, the drawing of a form it was drawn in; -1 for the page.
    std::vector<int> formParents;
    bool cut = false; // the page drew more than the reader keeps; the rest is left out
};

} // namespace tarlen
