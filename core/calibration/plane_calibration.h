#pragma once

#include "core/calibration/axis_scale.h"
#include "core/calibration/calibration.h"
#include "core/calibration/digitizer_state.h"
#include "core/calibration/plane_map.h"

#include <optional>
#include <vector>

namespace tarlen {

// "Perspektif": the plot's plane fitted through the marked points, each axis by its log box
// (on a logarithmic axis the plane holds the value's log10), and the span of the values typed,
// which tells how many digits a value keeps.
struct PlaneCalibration {
    PlaneFit fit;
    AxisRule xRule = AxisRule::Linear;
    AxisRule yRule = AxisRule::Linear;
    double xLow = 0;
    double xHigh = 0;
    double yLow = 0;
    double yHigh = 0;
};

struct PlaneCalibrationOutcome {
    std::optional<PlaneCalibration> calibration;
    PlaneRefusal refusal = PlaneRefusal::TooFewPoints;
    std::vector<std::size_t> points; // the points the refusal concerns, indices from 0
};

// Reads each point's two texts with leadingNumber and fits the map; refuses what fitPlaneMap
// refuses, a log box in its third state and a value not above 0 on a logarithmic axis.
PlaneCalibrationOutcome planeCalibration(const std::vector<PlanePoint> &points, int xAxisMode,
                                         int yAxisMode, char decimalSeparator);

// A canvas position's values through the plane, in double precision; absent beyond the horizon
// or past the number range.
RealPoint planeCanvasToReal(const PlaneCalibration &plane, double x, double y);

// Where the plane coordinate of a value lies: the value itself, or its log10.
std::optional<double> planeCoordinate(AxisRule rule, double value);

} // namespace tarlen
