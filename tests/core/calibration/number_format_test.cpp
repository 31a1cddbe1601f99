/*
 * Checks how formatValue writes a value for each pattern index. Index 1 gives one decimal and
 * index 2 gives four. Index 3 gives a four-digit mantissa with an E exponent of at least two
 * digits. Any other index gives an empty text, and a value that is not finite gives "NaN". The
 * last two tests cover formatOptionalValue for an absent value, and how indexFromOptions turns
 * three option buttons into a pattern index.
 */
#include "core/calibration/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

// One value with its precision, the pattern index, the decimal separator, and the exact text
// expected.
struct FormatCase {
    std::string name;
    // Carries whether the number was held as a float or a double, which changes how halves round.
    RealValue value;
    NumberFormatIndex index;
    char separator;
    std::string expected;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const FormatCase &c, std::ostream *out) { *out << c.name; }

class FormatValueTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatValueTest, RendersThePattern)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(formatValue(c.value, c.index, c.separator), c.expected);
}

// Wraps a float as a single-precision value, which is then rounded from its own shortest decimal
// text.
RealValue single(float value) { return {value, Precision::Single}; }
// Wraps a double, which is rounded from its exact binary value.
RealValue dbl(double value) { return {value, Precision::Double}; }

// Halves round away from zero, not to even, so 2.25 gives 2.3. Under single precision, 2.35f gives
// 2.4 from its shortest text "2.35", while the same number as a double lies below 2.35 and gives
// 2.3. A negative value that rounds to zero, or a negative zero, is written without a sign. No
// digit grouping is written, and large floats show every integer digit.
INSTANTIATE_TEST_SUITE_P(
    OneDecimal, FormatValueTest,
    ::testing::Values(
        FormatCase{"Rounds", dbl(1234.56), 1, '.', "1234.6"},
        FormatCase{"RoundsSingle", single(1234.56f), 1, '.', "1234.6"},
        FormatCase{"SmallRoundsToZero", dbl(0.04), 1, '.', "0.0"},
        FormatCase{"Negative", dbl(-2.5), 1, '.', "-2.5"},
        FormatCase{"HalfGoesUp", dbl(0.05), 1, '.', "0.1"},
        FormatCase{"HalfGoesUpSingle", single(0.05f), 1, '.', "0.1"},
        FormatCase{"HalfAwayNotToEven", dbl(2.25), 1, '.', "2.3"},
        FormatCase{"NegativeHalfAway", dbl(-2.25), 1, '.', "-2.3"},
        // The float nearest 2.35 lies below it, but its own shortest text is 2.35.
        FormatCase{"SingleRoundsItsShortestText", single(2.35f), 1, '.', "2.4"},
        FormatCase{"SameNumberAsDoubleRoundsDown", dbl(static_cast<double>(2.35f)), 1, '.', "2.3"},
        FormatCase{"CarryIntoNewDigit", dbl(999.96), 1, '.', "1000.0"},
        FormatCase{"NegativeRoundingToZeroHasNoSign", dbl(-0.04), 1, '.', "0.0"},
        FormatCase{"NegativeZero", dbl(-0.0), 1, '.', "0.0"},
        FormatCase{"NegativeZeroSingle", single(-0.0f), 1, '.', "0.0"},
        FormatCase{"Zero", dbl(0.0), 1, '.', "0.0"},
        FormatCase{"CommaSeparator", single(15.0f), 1, ',', "15,0"},
        FormatCase{"CommaSeparatorBelowOne", dbl(0.2), 1, ',', "0,2"},
        FormatCase{"NoGrouping", dbl(1234567.0), 1, ',', "1234567,0"},
        FormatCase{"LargeSingleFullDigits", single(16777216.0f), 1, '.', "16777216.0"},
        FormatCase{"HugeSingleFullDigits", single(3e38f), 1, '.', "3" + std::string(38, '0') + ".0"},
        FormatCase{"TinyDouble", dbl(1e-300), 1, '.', "0.0"}),
    [](const ::testing::TestParamInfo<FormatCase> &row) { return row.param.name; });

// The same rounding rules at four decimals, including a carry through all the nines that adds an
// integer digit.
INSTANTIATE_TEST_SUITE_P(
    FourDecimals, FormatValueTest,
    ::testing::Values(
        FormatCase{"WholeNumber", dbl(250.0), 2, '.', "250.0000"},
        FormatCase{"SingleShowsItsOwnDigits", single(0.1f), 2, '.', "0.1000"},
        FormatCase{"HalfGoesUp", dbl(0.00005), 2, '.', "0.0001"},
        FormatCase{"BelowHalfGoesDown", dbl(0.00004999), 2, '.', "0.0000"},
        FormatCase{"CarryThroughNines", dbl(99999.99995), 2, '.', "100000.0000"},
        FormatCase{"NegativeRoundingToZeroHasNoSign", dbl(-0.00004), 2, ',', "0,0000"},
        FormatCase{"Negative", single(-12.34567f), 2, ',', "-12,3457"}),
    [](const ::testing::TestParamInfo<FormatCase> &row) { return row.param.name; });

INSTANTIATE_TEST_SUITE_P(
    Scientific, FormatValueTest,
    ::testing::Values(
        FormatCase{"Thousands", dbl(1234.7), 3, '.', "1.235E+03"},
        FormatCase{"SmallValue", dbl(0.000123), 3, '.', "1.230E-04"},
        FormatCase{"Negative", dbl(-45.0), 3, '.', "-4.500E+01"},
        FormatCase{"One", dbl(1.0), 3, '.', "1.000E+00"},
        FormatCase{"Zero", dbl(0.0), 3, '.', "0.000E+00"},
        FormatCase{"NegativeZero", single(-0.0f), 3, '.', "0.000E+00"},
        FormatCase{"CarryIntoExponent", dbl(9.9996), 3, '.', "1.000E+01"},
        FormatCase{"CarryIntoNegativeExponent", dbl(0.00099996), 3, '.', "1.000E-03"},
        FormatCase{"HalfAwayNotToEven", dbl(12345.0), 3, '.', "1.235E+04"},
        FormatCase{"ThreeDigitExponent", dbl(1e100), 3, '.', "1.000E+100"},
        FormatCase{"ThreeDigitNegativeExponent", dbl(1.5e-300), 3, '.', "1.500E-300"},
        FormatCase{"SingleShortestText", single(2.35f), 3, '.', "2.350E+00"},
        FormatCase{"CommaSeparatorOnly", dbl(0.18456), 3, ',', "1,846E-01"}),
    [](const ::testing::TestParamInfo<FormatCase> &row) { return row.param.name; });

// Indexes 0 and 4 and below 0 have no pattern, and an infinity is written as "NaN" rather than as
// digits.
INSTANTIATE_TEST_SUITE_P(
    NoPattern, FormatValueTest,
    ::testing::Values(FormatCase{"IndexZero", dbl(1.5), 0, '.', ""},
                      FormatCase{"IndexFour", dbl(1.5), 4, '.', ""},
                      FormatCase{"IndexNegative", dbl(1.5), -1, '.', ""},
                      FormatCase{"NotFinite", dbl(std::numeric_limits<double>::infinity()), 1, '.', "NaN"}),
    [](const ::testing::TestParamInfo<FormatCase> &row) { return row.param.name; });

// An absent value gives the shared absent text whatever the pattern and separator are.
TEST(FormatOptionalValueTest, AbsentGivesTheAbsentText)
{
    EXPECT_EQ(formatOptionalValue(std::nullopt, 1, ','), kAbsentValueText);
    EXPECT_EQ(formatOptionalValue(std::nullopt, 3, '.'), kAbsentValueText);
    // A present zero is formatted normally and is not confused with an absent value.
    EXPECT_EQ(formatOptionalValue(RealValue{0.0, Precision::Double}, 1, ','), "0,0");
}

// When several options are selected, the later one wins. When none is selected, the previous index
// is kept unchanged, even 7, which has no pattern.
TEST(IndexFromOptionsTest, TakesTheLastSelectedPositionOrKeepsThePrevious)
{
    // The three option buttons' states, the index in force before, and the index expected after.
    struct Row {
        bool first;
        bool second;
        bool third;
        NumberFormatIndex previous;
        NumberFormatIndex expected;
    };
    const Row rows[] = {
        {true, false, false, 0, 1},  {false, true, false, 0, 2}, {false, false, true, 2, 3},
        {false, false, false, 7, 7}, {false, false, false, 0, 0}, {true, true, false, 0, 2},
        {true, true, true, 0, 3},
    };
    // The message prints the three states as 0/1 digits along with the previous index.
    for (const Row &row : rows) {
        EXPECT_EQ(indexFromOptions(row.first, row.second, row.third, row.previous), row.expected)
            << row.first << row.second << row.third << " previous " << row.previous;
    }
}

} // namespace
} // namespace tarlen
