#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace tarlen {

// A point of the plot's plane seen on the canvas: where it was pressed (canvas twips) and the
// plane coordinates it stands for (on a logarithmic axis, the value's log10).
struct PlanePair {
    double canvasX = 0;
    double canvasY = 0;
    double planeX = 0;
    double planeY = 0;
};

struct PlaneXY {
    double x = 0;
    double y = 0;
};

// A projective map between the canvas and the plot's plane: a photo taken at an angle shows
// the plane's straight lines straight, but parallel ones meet. Each way is a 3 x 3 matrix in
// rows, scaled so that the points it was fitted on lie on its positive side.
struct PlaneMap {
    std::array<double, 9> toPlaneMatrix{};
    std::array<double, 9> toCanvasMatrix{};

    // Absent at and beyond the horizon, where the picture shows no part of the plane.
    std::optional<PlaneXY> toPlane(double canvasX, double canvasY) const;
    std::optional<PlaneXY> toCanvas(double planeX, double planeY) const;
    // How many times larger (lengths) the canvas shows the plane at one canvas point than at
    // another: a photo shows the side far from the camera smaller. Absent where either lies at
    // or beyond the horizon.
    std::optional<double> sizeRatio(double fromX, double fromY, double toX, double toY) const;
};

// Why no map could be fitted.
enum class PlaneRefusal {
    TooFewPoints,  // fewer than four points
    SamePlace,     // two points pressed at one place
    SameValues,    // two points given the same pair of values
    PlacesOnALine, // of four points, three pressed on one line
    ValuesOnALine, // of four points, three given values on one line of the plane
    NoFourApart,   // of five or more, no four lie apart (no three of them on a line) both ways
    NotFinite,     // a value past the number range
    NoSingleView,  // the points do not lie on one side of a single view's horizon
    // From the typed values: a log box in its third state, a value not above 0 on a log axis, a
    // text that is no number or more than one ("0,5" under a full stop would be read as 0).
    NoAxisRule,
    NotPositive,
    NotANumber,
};

struct PlaneFit {
    PlaneMap map;
    // Per point, in canvas pixels: how far from its press its values map back.
    std::vector<double> residualPixels;
};

// A fit, or the refusal and the points (indices into the pairs) it concerns.
struct PlaneFitOutcome {
    std::optional<PlaneFit> fit;
    PlaneRefusal refusal = PlaneRefusal::TooFewPoints;
    std::vector<std::size_t> points;
};

// Fits the map from canvas positions to plane coordinates: exactly through four points, by
// least squares through five or more (the normalised direct linear transform, in double).
PlaneFitOutcome fitPlaneMap(const std::vector<PlanePair> &pairs);

} // namespace tarlen
