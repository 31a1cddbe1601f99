#pragma once

#include "core/calibration/calibration.h"

#include <string>

namespace tarlen {

// What a position on the canvas shows and records: its real values and their texts, and the
// typed reference values they were computed with.
struct PointReadout {
    RealPoint real;
    std::string xText;
    std::string yText;
    TypedValues typed;
};

// Converts a canvas position (twips) with canvasToReal and writes each value with the state's
// pattern for its axis, or with "0.000E+00" where that pattern would lose the value's digits
// (formatKeepingDigits). A press and a move show a position through this one function.
PointReadout readOutPoint(const DigitizerState &state, const CalibrationInputs &inputs, float x,
                          float y);

} // namespace tarlen
