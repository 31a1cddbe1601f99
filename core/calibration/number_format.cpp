/*
 * Writes a value as text in one of three patterns: one decimal, four decimals, or a scientific
 * form with three mantissa decimals and an exponent of at least two digits. formatValue takes the
 * shortest decimal digits that identify the value at its own precision. fixedText or
 * scientificText then rounds those digits half away from zero and lays them out digit by digit
 * through digitAtPower. An unknown index gives an empty text, and a value that is not finite gives
 * the absent text. indexFromOptions turns an option group's buttons into the index.
 */
#include "core/calibration/number_format.h"

#include "core/numbers/decimal_digits.h"
#include "core/numbers/single_precision.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace tarlen {

namespace {

enum class Pattern { OneDecimal, FourDecimals, Scientific };

std::optional<Pattern> patternOf(NumberFormatIndex index)
{
    switch (index) {
    case 1:
        return Pattern::OneDecimal;
    case 2:
        return Pattern::FourDecimals;
    case 3:
        return Pattern::Scientific;
    default:
        return std::nullopt;
    }
}

// The digit at place 10^power of the number, '0' where the digit string has none.
char digitAtPower(const detail::DecimalDigits &number, int power)
{
    // digits[0] sits at 10^exponent, so 12.5 (digits "125", exponent 1) gives '5' for power -1 and
    // '0' for power 2.
    const int index = number.exponent - power;
    if (index < 0 || index >= static_cast<int>(number.digits.size())) {
        return '0';
    }
    return number.digits[static_cast<std::size_t>(index)];
}

std::string fixedText(const detail::DecimalDigits &value, int decimals, char decimalSeparator)
{
    // Keeping exponent + 1 + decimals significant digits rounds at the place 10^-decimals. For
    // 12.345 with one decimal it keeps 3 digits, "123", and writes "12.3".
    const detail::DecimalDigits rounded = detail::roundHalfAwayFromZero(value, value.exponent + 1 + decimals);
    std::string text = rounded.negative ? "-" : "";
    // A value below 1 gets a single leading zero before the separator.
    if (rounded.exponent < 0) {
        text.push_back('0');
    } else {
        // The whole part is read from the rounded digits' exponent down to 10^0.
        for (int power = rounded.exponent; power >= 0; --power) {
            text.push_back(digitAtPower(rounded, power));
        }
    }
    text.push_back(decimalSeparator);
    for (int power = -1; power >= -decimals; --power) {
        text.push_back(digitAtPower(rounded, power));
    }
    return text;
}

std::string scientificText(const detail::DecimalDigits &value, char decimalSeparator)
{
    constexpr int kMantissaDecimals = 3;
    // Four significant digits: 12345 becomes "1235" with exponent 4 and is written "1.235E+04".
    const detail::DecimalDigits rounded = detail::roundHalfAwayFromZero(value, 1 + kMantissaDecimals);
    std::string text = rounded.negative ? "-" : "";
    text.push_back(rounded.digits[0]);
    text.push_back(decimalSeparator);
    for (std::size_t place = 1; place <= kMantissaDecimals; ++place) {
        // Places the digit string does not reach are written as zeros, so the mantissa always has
        // three decimals.
        text.push_back(place < rounded.digits.size() ? rounded.digits[place] : '0');
    }
    text += rounded.exponent < 0 ? "E-" : "E+";
    const std::string exponentDigits = std::to_string(std::abs(rounded.exponent));
    // A one-digit exponent gets a leading zero, so 10^-5 is written "E-05".
    if (exponentDigits.size() < 2) {
        text.push_back('0');
    }
    text += exponentDigits;
    return text;
}

} // namespace

std::string formatValue(RealValue value, NumberFormatIndex index, char decimalSeparator)
{
    const auto pattern = patternOf(index);
    if (!pattern) {
        return {};
    }
    if (!std::isfinite(value.value)) {
        return std::string(kAbsentValueText); // nothing a pattern can show
    }
    // The shortest decimal text that identifies the number at its own precision is what gets rounded.
    detail::DecimalDigits digits;
    switch (value.precision) {
    case Precision::Single:
        // A single-precision value is first brought to float, so its digits are the float's: 0.1f
        // held in a double gives the digit 1, not 100000001490116….
        digits = detail::shortestDigits(detail::toSingle(value.value));
        break;
    case Precision::Double:
        digits = detail::shortestDigits(value.value);
        break;
    }
    switch (*pattern) {
    case Pattern::OneDecimal:
        return fixedText(digits, 1, decimalSeparator);
    case Pattern::FourDecimals:
        return fixedText(digits, 4, decimalSeparator);
    case Pattern::Scientific:
        return scientificText(digits, decimalSeparator);
    }
    return {};
}

std::string formatOptionalValue(const OptionalReal &value, NumberFormatIndex index, char decimalSeparator)
{
    if (!value) {
        return std::string(kAbsentValueText);
    }
    return formatValue(*value, index, decimalSeparator);
}

NumberFormatIndex indexFromOptions(bool first, bool second, bool third, NumberFormatIndex previous)
{
    // Each set button overwrites the index in turn, so when several are set the last one wins:
    // first and third together give 3.
    NumberFormatIndex index = previous;
    if (first) {
        index = 1;
    }
    if (second) {
        index = 2;
    }
    if (third) {
        index = 3;
    }
    return index;
}

} // namespace tarlen
