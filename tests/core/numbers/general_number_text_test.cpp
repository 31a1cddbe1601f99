/*
 * Checks generalNumberText against a table of floats, where each row gives the decimal separator
 * and the exact text expected. As the rows show, mid-range values are written as plain digits, and
 * 1e7 and above or anything under 1e-5 use E notation with a signed two-digit exponent. Output has
 * at most seven significant digits, and zero of either sign is written as 0.
 */
#include "core/numbers/general_number_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tarlen {
namespace {

// In each row, `name` becomes the test's name, `value` and `separator` are the inputs, and
// `expected` is the exact text.
struct GeneralCase {
    std::string name;
    float value;
    char separator;
    std::string expected;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const GeneralCase &c, std::ostream *out) { *out << c.name; }

class GeneralNumberTextTest : public ::testing::TestWithParam<GeneralCase> {};

TEST_P(GeneralNumberTextTest, WritesAtMostSevenSignificantDigits)
{
    const GeneralCase &c = GetParam();
    // Compares whole strings, so a stray trailing zero or separator fails the row.
    EXPECT_EQ(generalNumberText(c.value, c.separator), c.expected);
}

// 99999.997f rounds up to 100000 at seven digits, with no separator left behind. 12345678 becomes
// 1,234568E+07, using the chosen separator inside the mantissa. 1e-40f is subnormal and stored as
// about 9.999946e-41, yet it still gets seven digits.
INSTANTIATE_TEST_SUITE_P(
    Values, GeneralNumberTextTest,
    ::testing::Values(GeneralCase{"Integer", 1875.0f, ',', "1875"},
                      GeneralCase{"Fraction", 1875.5f, ',', "1875,5"},
                      GeneralCase{"BelowOne", 0.5f, ',', "0,5"},
                      GeneralCase{"NegativeFullStop", -12.25f, '.', "-12.25"},
                      GeneralCase{"SevenDigitsHideFloatNoise", 123.456f, '.', "123.456"},
                      GeneralCase{"OneTenth", 0.1f, '.', "0.1"},
                      GeneralCase{"Third", 1.0f / 3.0f, '.', "0.3333333"},
                      GeneralCase{"RoundingCarries", 99999.997f, '.', "100000"},
                      GeneralCase{"TrailingZerosOfInteger", 2000000.0f, '.', "2000000"},
                      GeneralCase{"LargestPlain", 9999999.0f, '.', "9999999"},
                      GeneralCase{"TenMillion", 1e7f, '.', "1E+07"},
                      GeneralCase{"LargeRounded", 12345678.0f, ',', "1,234568E+07"},
                      GeneralCase{"LargestFloat", 3e38f, '.', "3E+38"},
                      GeneralCase{"SmallestPlain", 1e-5f, ',', "0,00001"},
                      GeneralCase{"SmallPlainDigits", 0.0001234f, '.', "0.0001234"},
                      GeneralCase{"Small", 1.5e-6f, ',', "1,5E-06"},
                      GeneralCase{"SubnormalStillSevenDigits", 1e-40f, '.', "9.999946E-41"},
                      GeneralCase{"Zero", 0.0f, '.', "0"},
                      GeneralCase{"NegativeZero", -0.0f, '.', "0"}),
    [](const ::testing::TestParamInfo<GeneralCase> &row) { return row.param.name; });

} // namespace
} // namespace tarlen
