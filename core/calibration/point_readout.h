#pragma once

#include "core/calibration/calibration_model.h"
#include "core/calibration/number_format.h"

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

// Converts a canvas position (twips) with toReal and writes each value with its axis's pattern,
// or with "0.000E+00" where that pattern would lose the value's digits (formatKeepingDigits).
// A press and a move show a position through this one function.
PointReadout readOutPoint(const Calibration &calibration, NumberFormatIndex xIndex,
                          NumberFormatIndex yIndex, float x, float y);

} // namespace tarlen
