#include "core/calibration/kept_digits.h"
#include "core/calibration/point_readout.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

// An x axis whose references stand at 0 and 6000 twips with the typed values given, and the
// pattern chosen for it; a position on it and the text its readout (and so its record) carries.
struct ReadoutCase {
    std::string name;
    const char *first;
    const char *second;
    bool logarithmic;
    NumberFormatIndex index;
    float x;
    std::string expected;
};

void PrintTo(const ReadoutCase &c, std::ostream *out)
{
    *out << c.name;
}

class KeptDigitsReadoutTest : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(KeptDigitsReadoutTest, WritesTheValueWithItsDigits)
{
    const ReadoutCase &c = GetParam();
    CalibrationSetting setting;
    setting.references.x1Pos = 6000;
    setting.references.y0Pos = 6000;
    setting.texts = {c.first, c.second, "0", "1"};
    setting.xAxisMode = c.logarithmic ? 1 : 0;
    setting.decimalSeparator = ',';
    EXPECT_EQ(readOutPoint(Calibration(setting), c.index, 2, c.x, 3000).xText, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Readouts, KeptDigitsReadoutTest,
    ::testing::Values(
        // Six decades from 1e-9 to 1e-3, 1000 twips each: "0.0000" would write most as 0,0000.
        ReadoutCase{"NanoToMilliAtTheLowEnd", "1e-9", "1e-3", true, 2, 0, "1,000E-09"},
        ReadoutCase{"NanoToMilliInTheMiddle", "1e-9", "1e-3", true, 2, 3000, "1,000E-06"},
        ReadoutCase{"NanoToMilliOneDecimal", "1e-9", "1e-3", true, 1, 1500, "3,162E-08"},
        ReadoutCase{"NanoToMilliAtTheHighEnd", "1e-9", "1e-3", true, 2, 6000, "1,000E-03"},
        // 1 to 1000 over the 6000 twips: "0.0000" holds the span, so its points keep it...
        ReadoutCase{"DecadesKeepFourDecimals", "1", "1000", true, 2, 3000, "31,6228"},
        // ...but a single point far below the span would keep one digit, or none.
        ReadoutCase{"FarBelowTheSpan", "1", "1000", true, 2, -6000, "1,000E-03"},
        ReadoutCase{"FarBelowTheSpanWouldBeZero", "1", "1000", true, 2, -12000, "1,000E-06"},
        // "0.0" on the sample's y axis keeps 0,3 as at its low end 0,1; below that end it no
        // longer writes a digit of the value.
        ReadoutCase{"OneDecimalAtTheLowEnd", "0.1", "1e5", true, 1, 500, "0,3"},
        ReadoutCase{"OneDecimalBelowTheLowEnd", "0.1", "1e5", true, 1, -1000, "1,000E-02"},
        // A linear axis resolves every value alike: 0,0000 near its zero is as exact as it is.
        ReadoutCase{"LinearNearZero", "0", "10", false, 2, 0.01f, "0,0000"},
        ReadoutCase{"LinearSmallValue", "0", "10", false, 2, 30, "0,0500"},
        ReadoutCase{"LinearOneDecimal", "10", "60", false, 1, 600, "15,0"},
        // A span narrower than the pattern's last place.
        ReadoutCase{"LinearMicroSpan", "0", "1e-6", false, 2, 3000, "5,000E-07"},
        // 1000 to 1001: "0.000E+00" would keep less than "0.0" does.
        ReadoutCase{"LinearFarFromZero", "1000", "1001", false, 1, 3000, "1000,5"}),
    [](const ::testing::TestParamInfo<ReadoutCase> &row) { return row.param.name; });

// Whether a calibration's span makes the selected pattern give way to "0.000E+00", as it stood
// from the start and as the user picked it.
struct AxisCase {
    std::string name;
    AxisSpan span;
    NumberFormatIndex index;
    bool standingSwitches;
    bool pickedSwitches;
};

void PrintTo(const AxisCase &c, std::ostream *out)
{
    *out << c.name;
}

class ScientificHoldsAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(ScientificHoldsAxisTest, SwitchesOnlyWhereThePatternCannotHoldTheSpan)
{
    const AxisCase &c = GetParam();
    EXPECT_EQ(scientificHoldsAxisBetter(c.index, c.span, PatternChoice::Standing),
              c.standingSwitches);
    EXPECT_EQ(scientificHoldsAxisBetter(c.index, c.span, PatternChoice::Picked), c.pickedSwitches);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, ScientificHoldsAxisTest,
    ::testing::Values(AxisCase{"NanoToMilliLog", {1e-9f, 1e-3f, true}, 2, true, true},
                      AxisCase{"MilliToOneLog", {1e-3f, 1, true}, 2, true, false},
                      AxisCase{"SampleYLog", {0.1f, 1e5f, true}, 2, false, false},
                      AxisCase{"SampleYLogOneDecimal", {0.1f, 1e5f, true}, 1, true, false},
                      AxisCase{"ZeroToTenLinear", {0, 10, false}, 2, false, false},
                      AxisCase{"ZeroToEightOneDecimal", {0, 8, false}, 1, true, false},
                      AxisCase{"ZeroToThousandOneDecimal", {0, 1000, false}, 1, false, false},
                      AxisCase{"HundredthsOneDecimal", {0, 0.05f, false}, 1, true, true},
                      AxisCase{"MicroSpanLinear", {0, 1e-6f, false}, 2, true, true},
                      AxisCase{"FarFromZeroLinear", {1000, 1001, false}, 1, false, false},
                      AxisCase{"NoSpanYet", {0, 0, false}, 2, false, false},
                      AxisCase{"AlreadyScientific", {1e-9f, 1e-3f, true}, 3, false, false}),
    [](const ::testing::TestParamInfo<AxisCase> &row) { return row.param.name; });

// The significant digits a written value keeps.
struct DigitsCase {
    std::string name;
    double value;
    NumberFormatIndex index;
    int shown;
};

void PrintTo(const DigitsCase &c, std::ostream *out)
{
    *out << c.name;
}

class SignificantDigitsTest : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(SignificantDigitsTest, CountsFromTheFirstDigitThatIsNotZero)
{
    const DigitsCase &c = GetParam();
    EXPECT_EQ(significantDigitsShown({c.value, Precision::Double}, c.index), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Values, SignificantDigitsTest,
                         ::testing::Values(DigitsCase{"NanoAsFourDecimals", 1e-9, 2, 0},
                                           DigitsCase{"NanoAsScientific", 1e-9, 3, 4},
                                           DigitsCase{"HalfTheLastPlace", 5e-5, 2, 1},
                                           DigitsCase{"SampleYOneDecimal", 0.18456, 1, 1},
                                           DigitsCase{"FifteenOneDecimal", 15, 1, 3},
                                           DigitsCase{"ZerosAfterTheFirstDigitCount", 0.05, 2, 3},
                                           DigitsCase{"NegativeFourDecimals", -0.0123, 2, 3},
                                           DigitsCase{"CarryIntoTheExponent", 0.00099996, 3, 4},
                                           DigitsCase{"WholeNumberFourDecimals", 250, 2, 7}),
                         [](const ::testing::TestParamInfo<DigitsCase> &row) {
                             return row.param.name;
                         });

} // namespace
} // namespace tarlen
