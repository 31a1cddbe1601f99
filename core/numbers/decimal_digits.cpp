/*
 * Turns floats and doubles into DecimalDigits by printing them with std::to_chars in scientific
 * form and reading the sign, digits and exponent back out of that text. It also rounds such digits
 * half away from zero, reads typed decimal text as a double and caps exponent digits. Each
 * DecimalDigits made here has its trailing zeros dropped, and zero always comes back as the
 * default "0" with exponent 0 and no sign.
 */
#include "core/numbers/decimal_digits.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string_view>
#include <system_error>

namespace tarlen::detail {

namespace {

// The exponent belongs to the first digit, so cutting zeros off the end leaves it as it is: "1200"
// with exponent 3 becomes "12" with exponent 3. A run of nothing but zeros, or no digits at all,
// becomes the default zero, so a negative zero never stays negative.
void dropTrailingZeros(DecimalDigits &number)
{
    const auto last = number.digits.find_last_not_of('0');
    if (last == std::string::npos) {
        number = DecimalDigits{}; // zero carries no sign
    } else {
        number.digits.erase(last + 1);
    }
}

// Reads the scientific text of std::to_chars: "-d.ddde+xx" or "de-xx".
DecimalDigits fromScientificText(std::string_view text)
{
    DecimalDigits number;
    std::size_t at = 0;
    if (text[at] == '-') {
        number.negative = true;
        ++at;
    }
    // The default digits are "0", which would otherwise stand before every number read.
    number.digits.clear();
    for (; at < text.size() && text[at] != 'e'; ++at) {
        if (text[at] != '.') {
            number.digits.push_back(text[at]);
        }
    }
    ++at; // the 'e'
    if (text[at] == '+') {
        ++at;
    }
    int exponent = 0;
    // from_chars takes a leading '-' but not a '+', hence the skip above. For example,
    // "-1.250e-03" gives negative, digits "1250" (then "125") and exponent -3.
    std::from_chars(text.data() + at, text.data() + text.size(), exponent);
    number.exponent = exponent;
    dropTrailingZeros(number);
    return number;
}

// Without a precision, to_chars in scientific form writes the fewest digits that read back as the
// same value.
template <typename Number> DecimalDigits shortestOf(Number value)
{
    std::array<char, 64> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific);
    return fromScientificText(
        std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())));
}

} // namespace

DecimalDigits shortestDigits(float value) { return shortestOf(value); }

DecimalDigits shortestDigits(double value) { return shortestOf(value); }

DecimalDigits significantDigits(float value, int significant)
{
    std::array<char, 64> buffer{};
    // The precision counts digits after the point, so 7 significant digits are asked for as 6.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific, significant - 1);
    return fromScientificText(
        std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())));
}

DecimalDigits roundHalfAwayFromZero(const DecimalDigits &number, int count)
{
    if (count >= static_cast<int>(number.digits.size())) {
        return number;
    }
    if (count < 0) {
        return DecimalDigits{}; // every kept place lies above the first digit: the value rounds to zero
    }
    const auto kept = static_cast<std::size_t>(count);
    // Only the first dropped digit decides. At '5' or more the kept digits round up whatever
    // follows, so the magnitude rounds half away from zero with the sign kept apart. For example,
    // "995" with count 2 keeps "99", carries to "1" and raises the exponent by one.
    const bool up = number.digits[kept] >= '5';
    std::string digits = number.digits.substr(0, kept);
    int exponent = number.exponent;
    if (up) {
        std::size_t place = kept;
        while (place > 0 && digits[place - 1] == '9') {
            digits[place - 1] = '0';
            --place;
        }
        if (place == 0) {
            // All kept digits were nines (or none was kept): the carry leaves a 1 one place higher.
            digits.assign(1, '1');
            ++exponent;
        } else {
            ++digits[place - 1];
        }
    }
    // A count of zero with no carry keeps nothing: "4" rounds to zero.
    if (digits.empty()) {
        return DecimalDigits{};
    }
    DecimalDigits rounded{number.negative, std::move(digits), exponent};
    dropTrailingZeros(rounded);
    return rounded;
}

double decimalMagnitude(std::string_view mantissa, long exponent)
{
    const auto point = mantissa.find('.');
    const std::string_view whole = mantissa.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    // Builds "0<whole>.<fraction>0e<exponent>", so that from_chars always sees digits on both
    // sides of the point even when a part is empty. For example, "12." with exponent 3 becomes
    // "012.0e3", which is 12000.
    std::string canonical = "0";
    canonical.append(whole);
    canonical.push_back('.');
    canonical.append(fraction);
    canonical += "0e" + std::to_string(exponent);

    double magnitude = 0.0;
    const auto result =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), magnitude, std::chars_format::general);
    if (result.ec != std::errc::result_out_of_range) {
        return magnitude;
    }
    // Out of range: the power of ten of the first non-zero digit tells too large from too small.
    long firstDigitPower = 0;
    // For example, whole "00123" puts its first digit at power 5 - 2 - 1 = 2, plus the exponent.
    // Fraction "0045" puts it at the exponent minus 3.
    if (const auto first = whole.find_first_not_of('0'); first != std::string_view::npos) {
        firstDigitPower = static_cast<long>(whole.size() - first) - 1 + exponent;
    } else if (const auto firstFraction = fraction.find_first_not_of('0'); firstFraction != std::string_view::npos) {
        firstDigitPower = exponent - static_cast<long>(firstFraction) - 1;
    } else {
        // No non-zero digit: the value is zero.
        return 0.0;
    }
    return firstDigitPower > 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

long cappedExponent(std::string_view digits)
{
    constexpr long kCap = 1'000'000;
    long value = 0;
    for (const char c : digits) {
        // Each step stays at most 10,000,009, so the long never overflows. For example, "99999999"
        // gives 1,000,000.
        value = std::min(kCap, value * 10 + (c - '0'));
    }
    return value;
}

} // namespace tarlen::detail
