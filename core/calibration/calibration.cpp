#include "core/calibration/calibration.h"

#include "core/calibration/axis_lines.h"
#include "core/calibration/axis_scale.h"
#include "core/numbers/decimal_digits.h"
#include "core/numbers/single_precision.h"

#include <cmath>
#include <optional>
#include <string>

namespace tarlen {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isPositiveFinite(double value)
{
    return std::isfinite(value) && value > 0;
}

struct LinearAxis {
    float value0;
    float value1;
    float position0;
    float position1;
};

// The six single-precision steps as one unit: any division by zero or non-finite step result
// makes the whole value absent.
OptionalReal linearValue(const LinearAxis &axis, float position)
{
    const float dv = axis.value1 - axis.value0;
    const float dp = axis.position1 - axis.position0;
    float t = position - axis.position0;
    if (!std::isfinite(dv) || !std::isfinite(dp) || !std::isfinite(t)) {
        return std::nullopt;
    }
    t = t * dv;
    if (!std::isfinite(t) || dp == 0) {
        return std::nullopt;
    }
    t = t / dp;
    if (!std::isfinite(t)) {
        return std::nullopt;
    }
    const float real = axis.value0 + t;
    if (!std::isfinite(real)) {
        return std::nullopt;
    }
    return RealValue{real, Precision::Single};
}

struct LogarithmicAxis {
    float positionSpan;   // step 1, already formed in single precision
    float positionOffset; // the difference of step 8, formed in single precision
    double val1;          // the second reference's box, read in double precision
    double val0;          // the first reference's box
};

// The ten steps in their order, which decides the rounding. Where there is no calibration to
// speak of the value is absent rather than a plausible number: equal or unassigned positions,
// a typed value that is missing, zero, negative or past the double range, two typed values with
// the same logarithm, or a power past the double range.
OptionalReal logarithmicValue(const LogarithmicAxis &axis)
{
    const double dp = axis.positionSpan;
    const double val1 = axis.val1;
    const double val0 = axis.val0;
    if (!std::isfinite(dp) || dp == 0 || !isPositiveFinite(val1) || !isPositiveFinite(val0)) {
        return std::nullopt;
    }
    const double l1 = std::log(val1) / std::log(10.0);
    const double l0 = std::log(val0) / std::log(10.0);
    const double dl = l1 - l0;
    if (dl == 0) {
        return std::nullopt;
    }
    const double perDecade = dp / dl;
    const double e = static_cast<double>(axis.positionOffset) / perDecade;
    const double p = std::pow(10.0, e);
    const double real = val0 * p;
    if (!std::isfinite(e) || !std::isfinite(p) || !std::isfinite(real)) {
        return std::nullopt;
    }
    return RealValue{real, Precision::Double};
}

// Tilted axes: each position reads along the lines through the reference points, in double
// precision; references that span no two axes give no values.
RealPoint tiltedCanvasToReal(const AxisReferences &references, const CalibrationInputs &inputs,
                             const ReferenceNumbers &numbers, float x, float y)
{
    const auto fractions = axisFractions(tiltedAxisLines(references), x, y);
    if (!fractions) {
        return {};
    }
    RealPoint point;
    if (const auto scale = axisScale(inputs.xAxisMode, numbers.x0, numbers.x1)) {
        point.x = valueAtFraction(*scale, fractions->x);
    }
    if (const auto scale = axisScale(inputs.yAxisMode, numbers.y0, numbers.y1)) {
        point.y = valueAtFraction(*scale, fractions->y);
    }
    return point;
}

} // namespace

namespace {

// A typed text's leading number and what follows it, blanks left out.
struct LeadingNumberRead {
    double value = 0.0;
    std::string rest;
};

LeadingNumberRead readLeadingNumber(std::string_view text, char decimalSeparator)
{
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') {
            compact.push_back(c);
        }
    }

    std::size_t at = 0;
    bool negative = false;
    if (at < compact.size() && (compact[at] == '+' || compact[at] == '-')) {
        negative = compact[at] == '-';
        ++at;
    }

    std::string mantissa;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; at < compact.size(); ++at) {
        const char c = compact[at];
        if (isDigit(c)) {
            mantissa.push_back(c);
            seenDigit = true;
        } else if (!seenPoint && (c == '.' || (c == ',' && decimalSeparator == ','))) {
            mantissa.push_back('.');
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit) {
        return {0.0, compact};
    }

    // An exponent counts only with at least one digit after the letter and its sign.
    long exponent = 0;
    if (at < compact.size()) {
        const char letter = compact[at];
        if (letter == 'e' || letter == 'E' || letter == 'd' || letter == 'D') {
            std::size_t digitsAt = at + 1;
            bool negativeExponent = false;
            if (digitsAt < compact.size() &&
                (compact[digitsAt] == '+' || compact[digitsAt] == '-')) {
                negativeExponent = compact[digitsAt] == '-';
                ++digitsAt;
            }
            std::size_t afterDigits = digitsAt;
            while (afterDigits < compact.size() && isDigit(compact[afterDigits])) {
                ++afterDigits;
            }
            if (afterDigits > digitsAt) {
                exponent = detail::cappedExponent(
                    std::string_view(compact).substr(digitsAt, afterDigits - digitsAt));
                if (negativeExponent) {
                    exponent = -exponent;
                }
                at = afterDigits;
            }
        }
    }

    const double magnitude = detail::decimalMagnitude(mantissa, exponent);
    return {negative ? -magnitude : magnitude, compact.substr(at)};
}

} // namespace

double leadingNumber(std::string_view text, char decimalSeparator)
{
    return readLeadingNumber(text, decimalSeparator).value;
}

std::string textAfterLeadingNumber(std::string_view text, char decimalSeparator)
{
    return readLeadingNumber(text, decimalSeparator).rest;
}

ReferenceNumbers referenceNumbers(const ReferenceTexts &texts, char decimalSeparator)
{
    return {leadingNumber(texts.x0, decimalSeparator), leadingNumber(texts.x1, decimalSeparator),
            leadingNumber(texts.y0, decimalSeparator), leadingNumber(texts.y1, decimalSeparator)};
}

namespace {

TypedValues singlesOf(const ReferenceNumbers &numbers)
{
    return {detail::toSingle(numbers.x0), detail::toSingle(numbers.x1),
            detail::toSingle(numbers.y0), detail::toSingle(numbers.y1)};
}

} // namespace

TypedValues typedValues(const ReferenceTexts &texts, char decimalSeparator)
{
    return singlesOf(referenceNumbers(texts, decimalSeparator));
}

Conversion canvasToReal(const AxisReferences &references, const CalibrationInputs &inputs, float x,
                        float y)
{
    return canvasToReal(references, inputs, referenceNumbers(inputs.texts, inputs.decimalSeparator),
                        x, y);
}

Conversion canvasToReal(const AxisReferences &references, const CalibrationInputs &inputs,
                        const ReferenceNumbers &numbers, float x, float y)
{
    const TypedValues typed = singlesOf(numbers);
    if (inputs.tiltedAxes) {
        return {tiltedCanvasToReal(references, inputs, numbers, x, y), typed};
    }

    const AxisReferences &r = references;
    RealPoint point;
    if (const auto rule = axisRuleFromCheckBox(inputs.xAxisMode)) {
        switch (*rule) {
        case AxisRule::Linear:
            point.x = linearValue({typed.x0, typed.x1, r.x0Pos, r.x1Pos}, x);
            break;
        case AxisRule::Logarithmic:
            point.x = logarithmicValue({r.x1Pos - r.x0Pos, x - r.x0Pos, numbers.x1, numbers.x0});
            break;
        }
    }
    if (const auto rule = axisRuleFromCheckBox(inputs.yAxisMode)) {
        switch (*rule) {
        case AxisRule::Linear:
            point.y = linearValue({typed.y0, typed.y1, r.y0Pos, r.y1Pos}, y);
            break;
        case AxisRule::Logarithmic:
            // y grows downwards: both differences are taken the other way round.
            point.y = logarithmicValue({r.y0Pos - r.y1Pos, r.y0Pos - y, numbers.y1, numbers.y0});
            break;
        }
    }
    return {point, typed};
}

} // namespace tarlen
