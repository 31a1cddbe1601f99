#pragma once

#include "core/calibration/calibration.h"

#include <optional>
#include <string_view>

namespace tarlen {

enum class AxisRule { Linear, Logarithmic };

// The rule a check box value selects: 0 linear, 1 logarithmic, anything else none.
std::optional<AxisRule> axisRuleFromCheckBox(int checkBoxValue);

// One axis's values read along its line: the typed values of its two references in double
// precision and its rule, so a value follows from the fraction of the way from the first
// reference (0) to the second (1).
struct AxisScale {
    AxisRule rule = AxisRule::Linear;
    double value0 = 0;
    double value1 = 1;
};

// No scale when the box selects no rule, a typed value is past the double range, or a
// logarithmic axis has a value that is not positive or two values with the same logarithm.
std::optional<AxisScale> axisScale(int checkBoxValue, std::string_view text0,
                                   std::string_view text1, char decimalSeparator);
// The same from the two values already read.
std::optional<AxisScale> axisScale(int checkBoxValue, double value0, double value1);

// The value at a fraction of the way along the axis, in double precision; absent past the
// double range.
OptionalReal valueAtFraction(const AxisScale &scale, double fraction);

// The fraction at which the axis reads a value; absent where no position reads it (two equal
// linear values, a logarithmic value that is not positive).
std::optional<double> fractionOfValue(const AxisScale &scale, double value);

} // namespace tarlen
