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

// The curves of the page: every stroked subpath, cut where it leaves its clipping region, and
// joined to the pieces it continues (same colour and width, an end within kJoinDistance of an
// end). Filled paths and the strokes of forms (markers) are no curves.
std::vector<VectorCurve> pageCurves(const PageDrawing &page);

// The curve passing nearest the press, when one passes within the tolerance (points).
std::optional<VectorCurve> curveNear(const std::vector<VectorCurve> &curves, PagePoint press,
                                     double tolerance);

// The curve's vertices in order, its Bézier control points left out.
std::vector<PagePoint> curveVertices(const VectorCurve &curve);

// Points along the curve (its Bézier segments followed exactly) every `spacing` points of its
// length, from its first vertex; the last vertex ends it. At most a million points.
std::vector<PagePoint> pointsAlongCurve(const VectorCurve &curve, double spacing);

} // namespace tarlen
