/*
 * Turns a check box value and two reference values into an AxisScale, then maps fractions along
 * the axis to values and values back to fractions. A linear rule interpolates values directly, and
 * a logarithmic rule interpolates decades. axisScale rejects the inputs the logarithmic formulas
 * cannot use, and any result outside the double range comes back absent.
 */
#include "core/calibration/axis_scale.h"

#include <cmath>

namespace tarlen {

std::optional<AxisRule> axisRuleFromCheckBox(int checkBoxValue)
{
    if (checkBoxValue == 0) {
        return AxisRule::Linear;
    }
    if (checkBoxValue == 1) {
        return AxisRule::Logarithmic;
    }
    return std::nullopt;
}

std::optional<AxisScale> axisScale(int checkBoxValue, std::string_view text0,
                                   std::string_view text1, char decimalSeparator)
{
    // leadingNumber yields 0 for a text with no leading digit, so a box without a number reads as
    // 0, and on a logarithmic axis it gives no scale.
    return axisScale(checkBoxValue, leadingNumber(text0, decimalSeparator),
                     leadingNumber(text1, decimalSeparator));
}

std::optional<AxisScale> axisScale(int checkBoxValue, double value0, double value1)
{
    const auto rule = axisRuleFromCheckBox(checkBoxValue);
    if (!rule) {
        return std::nullopt;
    }
    if (!std::isfinite(value0) || !std::isfinite(value1)) {
        return std::nullopt;
    }
    switch (*rule) {
    case AxisRule::Linear:
        break;
    case AxisRule::Logarithmic:
        // Equal values pass on a linear axis; fractionOfValue then finds no fraction for them.
        if (value0 <= 0 || value1 <= 0 || std::log10(value0) == std::log10(value1)) {
            return std::nullopt;
        }
        break;
    }
    return AxisScale{*rule, value0, value1};
}

OptionalReal valueAtFraction(const AxisScale &scale, double fraction)
{
    double value = 0;
    switch (scale.rule) {
    case AxisRule::Linear:
        value = scale.value0 + fraction * (scale.value1 - scale.value0);
        break;
    case AxisRule::Logarithmic: {
        const double decades = std::log10(scale.value1) - std::log10(scale.value0);
        // Values 1 and 1000 span 3 decades, so a fraction of 0.5 gives 1 · 10^1.5, about 31.6.
        value = scale.value0 * std::pow(10.0, fraction * decades);
        break;
    }
    }
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return RealValue{value, Precision::Double};
}

std::optional<double> fractionOfValue(const AxisScale &scale, double value)
{
    double fraction = 0;
    switch (scale.rule) {
    case AxisRule::Linear:
        // Equal reference values divide by zero here, and the finiteness check below turns that
        // result into nothing.
        fraction = (value - scale.value0) / (scale.value1 - scale.value0);
        break;
    case AxisRule::Logarithmic:
        if (value <= 0) {
            return std::nullopt;
        }
        fraction = (std::log10(value) - std::log10(scale.value0)) /
                   (std::log10(scale.value1) - std::log10(scale.value0));
        break;
    }
    if (!std::isfinite(fraction)) {
        return std::nullopt;
    }
    return fraction;
}

} // namespace tarlen
