#include "core/calibration/kept_digits.h"

#include "core/numbers/decimal_digits.h"
#include "core/numbers/single_precision.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarlen {

namespace {

constexpr NumberFormatIndex kScientific = 3;

// The power of ten of the value's first digit, read at the value's own precision.
int leadingPlace(RealValue value)
{
    switch (value.precision) {
    case Precision::Single:
        return detail::shortestDigits(detail::toSingle(value.value)).exponent;
    case Precision::Double:
        return detail::shortestDigits(value.value).exponent;
    }
    return 0;
}

// The power of ten of the last digit the pattern writes of the value.
std::optional<int> lastWrittenPlace(RealValue value, NumberFormatIndex index)
{
    switch (index) {
    case 1:
        return -1;
    case 2:
        return -4;
    case kScientific:
        return leadingPlace(value) - (kKeptDigits - 1);
    default:
        return std::nullopt;
    }
}

// The power of ten of the last digit the axis resolves at the value.
std::optional<int> lastResolvedPlace(RealValue value, const AxisSpan &span)
{
    if (span.logarithmic)
        return leadingPlace(value) - (kKeptDigits - 1);
    const double width = std::fabs(span.second - span.first);
    if (!(width > 0) || !std::isfinite(width))
        return std::nullopt;
    return leadingPlace({width, Precision::Double}) - (kKeptDigits - 1);
}

bool writable(RealValue value)
{
    return std::isfinite(value.value) && value.value != 0;
}

// The most digits the pattern leaves out at either end of the axis that is not zero.
int digitsLeftOutAtEnds(NumberFormatIndex index, const AxisSpan &span)
{
    int most = 0;
    for (const double end : {span.first, span.second})
        most = std::max(most, digitsLeftOut({end, Precision::Single}, index, span));
    return most;
}

// Whether the pattern writes a digit of each end of the axis that is not zero.
bool writesTheEnds(NumberFormatIndex index, const AxisSpan &span)
{
    for (const double end : {span.first, span.second})
        if (end != 0 && significantDigitsShown({end, Precision::Single}, index) == 0)
            return false;
    return true;
}

} // namespace

int significantDigitsShown(RealValue value, NumberFormatIndex index)
{
    const std::string text = formatValue(value, index, '.');
    int shown = 0;
    bool started = false;
    for (const char c : text) {
        if (c == 'E')
            break;
        if (c < '0' || c > '9')
            continue;
        started = started || c != '0';
        if (started)
            ++shown;
    }
    return shown;
}

int digitsLeftOut(RealValue value, NumberFormatIndex index, const AxisSpan &span)
{
    if (!writable(value))
        return 0;
    const std::optional<int> written = lastWrittenPlace(value, index);
    const std::optional<int> resolved = lastResolvedPlace(value, span);
    if (!written || !resolved)
        return 0;
    return std::max(0, *written - *resolved);
}

bool scientificHoldsAxisBetter(NumberFormatIndex index, const AxisSpan &span, PatternChoice choice)
{
    if (index != 1 && index != 2)
        return false;
    const int leftOut = digitsLeftOutAtEnds(index, span);
    int tolerated = 0;
    switch (choice) {
    case PatternChoice::Standing:
        tolerated = 0;
        break;
    case PatternChoice::Picked:
        tolerated = kKeptDigits - 1;
        break;
    }
    return leftOut > tolerated && leftOut > digitsLeftOutAtEnds(kScientific, span);
}

NumberFormatIndex patternKeepingDigits(RealValue value, NumberFormatIndex index,
                                       const AxisSpan &span)
{
    if (index != 1 && index != 2)
        return index;
    const int leftOut = digitsLeftOut(value, index, span);
    if (leftOut <= digitsLeftOut(value, kScientific, span))
        return index;
    // The user's pattern stands where it keeps as much of the value as it keeps of the axis's
    // ends (one decimal on an axis from 0.1 writes 0.2); a value beyond them, one it would
    // write as zero, and every value of an axis whose ends it writes as zero keep their digits
    // in the scientific pattern.
    const int leftOutAtEnds = writesTheEnds(index, span) ? digitsLeftOutAtEnds(index, span) : 0;
    const bool writtenAsZero = significantDigitsShown(value, index) == 0;
    return leftOut > leftOutAtEnds || writtenAsZero ? kScientific : index;
}

std::string formatKeepingDigits(const OptionalReal &value, NumberFormatIndex index,
                                const AxisSpan &span, char decimalSeparator)
{
    if (!value)
        return formatOptionalValue(value, index, decimalSeparator);
    return formatValue(*value, patternKeepingDigits(*value, index, span), decimalSeparator);
}

} // namespace tarlen
