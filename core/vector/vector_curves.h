#pragma once

#include "core/vector/page_drawing.h"

#include <optional>
#include <vector>

namespace tarlen {

// A curve of the page: stroked pieces of one colour and width joined end to end, with the
// parts outside their clipping regions left out. Its points keep the Bézier control points.
struct VectorCurve {
    std::vector<PathPoint> points;
    DrawnColour colour;
    double lineWidth = 0;
};

// Pieces whose ends are within this distance continue one another.
inline constexpr double kJoinDistance = 0.5;

// The curves of the page: every stroked subpath, cut where it leaves its clipping region (a
// vertex within kCoordinatePrecision of it is inside), and joined to the pieces it continues
// (same colour and width, an end within kJoinDistance of an end). Filled paths and the strokes
// of forms drawn as markers are no curves. Within `frame`, only the pieces whose bounds meet it
// are taken.
std::vector<VectorCurve> pageCurves(const PageDrawing &page,
                                    const std::optional<PageRect> &frame = std::nullopt);

// Whether the curve is a rule: a grey or black line of at most four straight sides, each level
// or upright (a grid line, an axis, a tick, a plot's box).
bool isRule(const VectorCurve &curve);

// The curve passing nearest the press, when one passes within the tolerance (points). A curve
// that is no rule is taken before any rule within the tolerance, however near the rule passes.
std::optional<VectorCurve> curveNear(const std::vector<VectorCurve> &curves, PagePoint press,
                                     double tolerance);

// The curve the press picks: curveNear among the curves of the plot frame round the press.
// Where it is a straight piece of a line broken round its data points (R's type "b": each
// segment stops the same distance short of its two points), the pieces it continues across the
// gaps are joined to it, each gap and each end at the point where the pieces' lines meet, so
// its vertices are the data points.
std::optional<VectorCurve> curveAtPress(const PageDrawing &page, PagePoint press, double tolerance);

// The curve's vertices in order, its Bézier control points left out.
std::vector<PagePoint> curveVertices(const VectorCurve &curve);

// Points along the curve (its Bézier segments followed exactly) every `spacing` points of its
// length, from its first vertex; the last vertex ends it. At most a million points.
std::vector<PagePoint> pointsAlongCurve(const VectorCurve &curve, double spacing);

} // namespace tarlen
