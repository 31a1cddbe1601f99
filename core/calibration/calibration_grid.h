#pragma once

#include "core/calibration/calibration.h"

#include <vector>

namespace tarlen {

class Calibration;

// A rectangle of the canvas in twips (y downwards).
struct CanvasRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// One line of the calibrated grid: the round value it stands for and its two ends, where it
// leaves the rectangle it was drawn for (canvas twips).
struct GridLine {
    double value = 0;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

// The lines of constant x value and the lines of constant y value.
struct CalibrationGrid {
    std::vector<GridLine> xLines;
    std::vector<GridLine> yLines;
};

// The calibration drawn back onto the canvas: for the part of the canvas in view, the lines
// where each axis reads a round value (1, 2 or 5 times a power of ten on a linear axis; the
// decades, with their steps between when there are few, on a logarithmic one), upright and level
// or, with tilted axes, parallel to the other axis. An axis that gives no values gets no lines.
// Reads the calibration as the transform does and changes nothing.
CalibrationGrid calibrationGrid(const Calibration &calibration, const CanvasRect &visible);

// The round values from low to high (inclusive) for an axis of the given kind, in increasing
// order; none when the range is empty or not finite.
std::vector<double> roundLinearValues(double low, double high);
std::vector<double> roundLogarithmicValues(double low, double high);

} // namespace tarlen
