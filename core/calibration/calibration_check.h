#pragma once

#include "core/calibration/calibration.h"

#include <optional>
#include <string>
#include <vector>

namespace tarlen {

enum class ReferenceName { X0, X1, Y0, Y1 };
enum class AxisName { X, Y };

// Why a calibration gives no values, or values that cannot be right.
enum class CalibrationGap {
    Unassigned,   // a reference: not set for the picture shown
    NoNumber,     // a reference: its box holds no number
    NotAllNumber, // a reference: its box holds more than a number ("0,5" under a full stop)
    TooLarge,     // a reference: its number is past the range its axis computes in
    NotPositive,  // a reference: a value of 0 or below on a logarithmic axis
    SamePlace,    // an axis: both references at one position
    SameValue,    // an axis: both references with one value, so every point would get it
    NoRule,       // an axis: its "Logaritmik" box in the third state
    ParallelAxes, // tilted axes: the x and y axes run parallel
    NoValues,     // an axis: its references give no value (a step past the number range)
};

struct CalibrationProblem {
    CalibrationGap gap = CalibrationGap::Unassigned;
    AxisName axis = AxisName::X;
    std::optional<ReferenceName> reference; // for the gaps of one reference
    std::string typedText; // NoNumber, NotAllNumber, TooLarge, NotPositive: the box's text
    std::string unread;    // NotAllNumber: what follows the number, which would be left unread

    bool operator==(const CalibrationProblem &) const = default;
};

// What keeps the calibration from giving a finite value to every point: unassigned references,
// boxes without a number, values out of range or not positive on a logarithmic axis, two
// references of an axis at one place or with one value. Empty when it is usable. The problems
// come reference by reference (x0, x1, y0, y1), then axis by axis.
std::vector<CalibrationProblem> calibrationProblems(const AxisReferences &references,
                                                    const AssignedReferences &assigned,
                                                    const CalibrationInputs &inputs);

// The problems in Turkish, one sentence a line, naming the reference or axis and what to do.
std::string calibrationProblemsText(const std::vector<CalibrationProblem> &problems);

} // namespace tarlen
