#pragma once

#include "core/calibration/number_format.h"

#include <string>

namespace tarlen {

// An axis as its references span it: the typed values at its two ends and its rule.
struct AxisSpan {
    double first = 0;
    double second = 0;
    bool logarithmic = false;
};

// The significant digits a written value must keep of what its axis resolves there: of the
// value itself on a logarithmic axis, of the span between the ends on a linear one, where every
// value is resolved alike.
inline constexpr int kKeptDigits = 4;

// The significant digits of the value that its text under the pattern shows: from the first
// digit that is not zero to the last one written (0,0500 shows 3; a value written as 0,0000
// shows none). An index with no pattern shows none.
int significantDigitsShown(RealValue value, NumberFormatIndex index);

// How many of the kKeptDigits digits the axis resolves at the value the pattern leaves out;
// 0 where it keeps them all, for zero, for a value that cannot be written, and on a linear axis
// whose ends do not differ.
int digitsLeftOut(RealValue value, NumberFormatIndex index, const AxisSpan &span);

// How the axis's pattern came to be selected: standing from the start (the window's or the
// saved choice), or picked by the user in this run.
enum class PatternChoice { Standing, Picked };

// Whether the pattern cannot hold the values the calibration spans, so that "0.000E+00" is
// selected instead: it leaves out digits at an end of the axis that "0.000E+00" would keep,
// any of the four for a standing pattern, all of them (an end written without one digit the
// axis resolves) for a picked one.
bool scientificHoldsAxisBetter(NumberFormatIndex index, const AxisSpan &span, PatternChoice choice);

// The pattern a value on the axis is written with: the chosen one, or "0.000E+00" where the
// chosen one would keep fewer of the value's digits than "0.000E+00" and either fewer than it
// keeps at the axis's ends (a point beyond the span), or none at all, or the pattern writes an
// end of the axis as zero.
NumberFormatIndex patternKeepingDigits(RealValue value, NumberFormatIndex index,
                                       const AxisSpan &span);

// formatOptionalValue with the pattern patternKeepingDigits chooses for the value.
std::string formatKeepingDigits(const OptionalReal &value, NumberFormatIndex index,
                                const AxisSpan &span, char decimalSeparator);

} // namespace tarlen
