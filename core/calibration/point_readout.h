#pragma once

#include "core/calibration/calibration.h"

#include <string>

namespace tarlen {

// What a position on the canvas shows and records: its real values and their texts.
struct PointReadout {
    RealPoint real;
    std::string xText;
    std::string yText;
};

// Converts a canvas position (twips) with canvasToReal, which refreshes the typed reference
// values first, and writes each value with the state's pattern for its axis. A press and a
// move show a position through this one function.
PointReadout readOutPoint(DigitizerState &state, const CalibrationInputs &inputs, float x, float y);

} // namespace tarlen
