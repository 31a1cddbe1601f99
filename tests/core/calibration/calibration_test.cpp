/*
 * Checks canvasToReal, which turns a canvas position into real axis values from the axis
 * references and the box texts. Also covers typedValues and the value formatting. A fixture holds
 * the sample graph, and its at helper reads through canvasToReal on every call, so edits to inputs
 * between calls take effect at once. The linear rule yields Precision::Single values and the
 * logarithmic rule Precision::Double. AxisRuleTest runs each table row on x and on y, with decoy
 * numbers on the other axis and on tilted points, and lists the inputs that must give no value.
 */
#include "core/calibration/calibration.h"
#include "core/calibration/number_format.h"
#include "core/files/points_file.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

// The sample graph: x linear 1320 (10) to 6870 (60), y logarithmic 4170 (0.1) to 450 (1e5).
class WorkedExampleTest : public ::testing::Test {
protected:
    WorkedExampleTest()
    {
        state.x0Pos = 1320;
        state.x1Pos = 6870;
        state.y0Pos = 4170;
        state.y1Pos = 450;
    }

    RealPoint at(float x, float y) { return canvasToReal(state, inputs, x, y).real; }

    AxisReferences state;
    // The texts are x0, x1, y0 and y1. x uses mode 0 (linear), y uses mode 1 (logarithmic), and
    // the decimal separator is a comma.
    CalibrationInputs inputs{{"10", "60", "0.1", "1e5"}, 0, 1, ','};
};

TEST_F(WorkedExampleTest, GivesFifteenAndPointOneEightFourFiveSix)
{
    // x is 10 + 555 × 50 ÷ 5550 = 15. y spans six decades over 3720 twips, 620 per decade. The
    // point is 165 twips up, so y is 0.1 × 10^(165/620) ≈ 0.18456.
    const RealPoint point = at(1875, 4005);
    ASSERT_TRUE(point.x.has_value());
    ASSERT_TRUE(point.y.has_value());
    EXPECT_EQ(*point.x, (RealValue{15.0, Precision::Single}));
    EXPECT_EQ(point.y->precision, Precision::Double);
    EXPECT_NEAR(point.y->value, 0.18456, 5e-6);
}

TEST_F(WorkedExampleTest, RendersWithEachPattern)
{
    struct Row {
        NumberFormatIndex index;
        char separator;
        std::string x;
        std::string y;
    };
    // Pattern 1 shows one decimal and pattern 2 four. Pattern 3 is scientific with three decimals.
    // The separator replaces the decimal point, and 0.18456 rounds to 0.2 under pattern 1.
    const Row rows[] = {
        {1, ',', "15,0", "0,2"},
        {2, ',', "15,0000", "0,1846"},
        {3, ',', "1,500E+01", "1,846E-01"},
        {1, '.', "15.0", "0.2"},
    };
    const RealPoint point = at(1875, 4005);
    for (const Row &row : rows) {
        SCOPED_TRACE(::testing::Message()
                     << "pattern " << row.index << " separator " << row.separator);
        EXPECT_EQ(formatOptionalValue(point.x, row.index, row.separator), row.x);
        EXPECT_EQ(formatOptionalValue(point.y, row.index, row.separator), row.y);
    }
    // A points record joins the two texts with two spaces and ends in CR LF.
    EXPECT_EQ(pointsRecordText(formatOptionalValue(point.x, 1, ','),
                               formatOptionalValue(point.y, 3, ',')),
              "15,0  1,846E-01\r\n");
}

TEST_F(WorkedExampleTest, PositionOnTheFirstReferenceGivesItsTypedValue)
{
    // Exactly on the first references the rules add nothing to the typed values: linear gives 10 +
    // 0 and log gives 0.1 × 10^0.
    const RealPoint point = at(1320, 4170);
    ASSERT_TRUE(point.x.has_value());
    ASSERT_TRUE(point.y.has_value());
    EXPECT_EQ(point.x->value, 10.0);
    EXPECT_EQ(point.y->value, 0.1); // val0 itself, in double precision
}

// Nothing is cached between calls: the result follows each edit to the inputs.
TEST_F(WorkedExampleTest, ReadsTheBoxesAgainAtEveryCall)
{
    EXPECT_EQ(at(1875, 4005).x->value, 15.0);
    inputs.texts.x0 = "20"; // edited between two moves
    const Conversion edited = canvasToReal(state, inputs, 1875, 4005);
    EXPECT_EQ(edited.real.x->value, 24.0); // 20 + 555 × 40 ÷ 5550
    EXPECT_EQ(edited.typed.x0, 20.0f);
    inputs.texts.y0 = "1"; // the logarithmic rule reads its boxes itself
    EXPECT_NEAR(at(1875, 4170 - 744).y->value, 10.0, 1e-12); // one decade of 744 twips up
}

TEST(TypedValuesTest, FillsEachTypedValueFromItsBox)
{
    // The list fills x0, x1, y0 and y1 in that order.
    const TypedValues typed = typedValues({"1.5", "2.5", "3.5", "4.5"}, '.');
    EXPECT_EQ(typed.x0, 1.5f);
    EXPECT_EQ(typed.x1, 2.5f);
    EXPECT_EQ(typed.y0, 3.5f);
    EXPECT_EQ(typed.y1, 4.5f);
}

TEST(TypedValuesTest, RoundsToSinglePrecision)
{
    struct Row {
        const char *text;
        char separator;
        float expected;
    };
    // A comma text read with '.' comes out as 0. 16777217 rounds to 16777216, because a float
    // holds 24 significant bits. ±1e39 exceeds the float range and becomes a signed infinity,
    // while 3.4028235e38, the largest float, stays finite.
    const Row rows[] = {
        {"0.1", '.', 0.1f},
        {"1e5", '.', 1e5f},
        {"0,1", '.', 0.0f},
        {"0,1", ',', 0.1f},
        {"16777217", '.', 16777216.0f},
        {"1e39", '.', INFINITY},
        {"-1e39", '.', -INFINITY},
        {"3.4028235e38", '.', 3.4028235e38f},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        // Only the y1 box holds text, so each row tests a single conversion.
        EXPECT_EQ(typedValues({"", "", "", row.text}, row.separator).y1, row.expected);
    }
}

// One axis of a calibration: the reference texts, positions, the check box and the position.
// The y axis with the same numbers must give the same value: its log rule flips both signs.
struct AxisCase {
    std::string name;
    int mode;
    std::string text0;
    std::string text1;
    float position0;
    float position1;
    // The canvas coordinate along the tested axis; the other coordinate is 0.
    float at;
    std::optional<double> expected; // absent: no value
    // Linear rows expect Single and logarithmic rows Double.
    Precision precision;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const AxisCase &c, std::ostream *out)
{
    *out << c.name;
}

// These tables run with "Eğik eksenler" cleared.
class AxisRuleTest : public ::testing::TestWithParam<AxisCase> {
protected:
    // Whole reference points that span two tilted axes well: the cleared box must not read them.
    static void tiltElsewhere(AxisReferences &state)
    {
        // The points are spread so that they span two tilted axes. With tilted reading off, a
        // result that used them would differ from the scalar-position answer.
        state.x0Point = {300, 5000};
        state.x1Point = {4000, 4700};
        state.y0Point = {310, 4990};
        state.y1Point = {600, 800};
    }

    static void expectValue(const OptionalReal &value, const AxisCase &c)
    {
        if (!c.expected) {
            EXPECT_FALSE(value.has_value()) << "value " << value->value;
            return;
        }
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(value->precision, c.precision);
        // A single-precision result widens exactly to double, so it is compared exactly; double
        // results get a relative 1e-12.
        if (c.precision == Precision::Single) {
            EXPECT_EQ(value->value, *c.expected);
        } else {
            EXPECT_NEAR(value->value, *c.expected, std::fabs(*c.expected) * 1e-12);
        }
    }
};

TEST_P(AxisRuleTest, XAxis)
{
    const AxisCase &c = GetParam();
    AxisReferences state;
    state.x0Pos = c.position0;
    state.x1Pos = c.position1;
    // The other axis holds different numbers, so reading the wrong boxes shows.
    state.y0Pos = 11;
    state.y1Pos = 22;
    tiltElsewhere(state);
    // The last field false clears tilted reading, so only the scalar positions may be used.
    const CalibrationInputs inputs{{c.text0, c.text1, "7", "700"}, c.mode, 0, '.', false};
    expectValue(canvasToReal(state, inputs, c.at, 0).real.x, c);
}

TEST_P(AxisRuleTest, YAxis)
{
    const AxisCase &c = GetParam();
    AxisReferences state;
    state.y0Pos = c.position0;
    state.y1Pos = c.position1;
    state.x0Pos = 11;
    state.x1Pos = 22;
    tiltElsewhere(state);
    const CalibrationInputs inputs{{"7", "700", c.text0, c.text1}, 0, c.mode, '.', false};
    expectValue(canvasToReal(state, inputs, 0, c.at).real.y, c);
}

// Short aliases keep each table row on one line.
constexpr auto S = Precision::Single;
constexpr auto D = Precision::Double;

// Some rows worked through: LinearDescending runs 100 to 0 over 400 twips, so at 100 it reads 75.
// LinearSinglePrecisionResult expects 1/3 rounded to float. LogOneDecadePerFiftyTwips reads 10 at
// 50. LogTenDecadesPastTheSecondReference is at 1000 twips, ten decades, giving 1e10.
// LogPowerPastDoubleRange needs 3e600, past the double range, so it gives no value.
// LogEqualValuesTypedTwoWays types the same number two ways and is refused.
INSTANTIATE_TEST_SUITE_P(
    Calibrations, AxisRuleTest,
    ::testing::Values(
        // Linear rule.
        AxisCase{"LinearWorkedExample", 0, "10", "60", 1320, 6870, 1875, 15.0, S},
        AxisCase{"LinearOnFirstReference", 0, "10", "60", 1320, 6870, 1320, 10.0, S},
        AxisCase{"LinearDescending", 0, "100", "0", 0, 400, 100, 75.0, S},
        AxisCase{"LinearSinglePrecisionResult", 0, "0", "1", 0, 3, 1,
                 static_cast<double>(1.0f / 3.0f), S},
        AxisCase{"LinearEqualPositions", 0, "1", "2", 500, 500, 700, std::nullopt, S},
        AxisCase{"LinearUnassignedPositions", 0, "1", "2", 0, 0, 700, std::nullopt, S},
        AxisCase{"LinearZeroOverZero", 0, "1", "2", 500, 500, 500, std::nullopt, S},
        AxisCase{"LinearTypedValuePastSingleRange", 0, "1e39", "2", 0, 100, 50, std::nullopt, S},
        AxisCase{"LinearDifferenceOverflows", 0, "-3e38", "3e38", 0, 100, 50, std::nullopt, S},
        // The product overflows in single precision before the division could shrink it.
        AxisCase{"LinearProductOverflows", 0, "0", "3e38", 0, 100, 10, std::nullopt, S},
        // Check box values other than 0 and 1.
        AxisCase{"CheckBoxTwo", 2, "10", "60", 1320, 6870, 1875, std::nullopt, S},
        AxisCase{"CheckBoxMinusOne", -1, "10", "60", 1320, 6870, 1875, std::nullopt, S},
        // Logarithmic rule, calibrated.
        AxisCase{"LogOneDecadePerFiftyTwips", 1, "1", "100", 0, 100, 50, 10.0, D},
        AxisCase{"LogOnFirstReference", 1, "0.1", "1e5", 4170, 450, 4170, 0.1, D},
        AxisCase{"LogTenDecadesPastTheSecondReference", 1, "1", "10", 0, 100, 1000, 1e10, D},
        // Logarithmic rule with no calibration to speak of: no value rather than a plausible one.
        AxisCase{"LogSecondValueZero", 1, "0.01", "0", 0, 100, 50, std::nullopt, D},
        AxisCase{"LogSecondValueNegative", 1, "0.01", "-5", 0, 100, 50, std::nullopt, D},
        AxisCase{"LogSecondValueNoNumber", 1, "0.01", "abc", 0, 100, 50, std::nullopt, D},
        AxisCase{"LogSecondValueEmpty", 1, "0.01", "", 0, 100, 50, std::nullopt, D},
        AxisCase{"LogFirstValueZero", 1, "0", "100", 0, 100, 50, std::nullopt, D},
        AxisCase{"LogFirstValueNegative", 1, "-2", "100", 0, 100, 50, std::nullopt, D},
        AxisCase{"LogFirstValueEmpty", 1, "", "100", 0, 100, 50, std::nullopt, D},
        AxisCase{"LogEqualValues", 1, "5", "5", 0, 100, 73, std::nullopt, D},
        AxisCase{"LogEqualValuesTypedTwoWays", 1, "1e5", "100000.0", 0, 100, 73, std::nullopt, D},
        AxisCase{"LogBothValuesNotPositive", 1, "-4", "0", 0, 100, 73, std::nullopt, D},
        AxisCase{"LogEqualPositions", 1, "2", "200", 300, 300, 1000, std::nullopt, D},
        AxisCase{"LogEqualPositionsOnTheReference", 1, "2", "200", 300, 300, 300, std::nullopt, D},
        AxisCase{"LogUnassignedPositions", 1, "2", "200", 0, 0, 1000, std::nullopt, D},
        AxisCase{"LogPowerPastDoubleRange", 1, "3", "3e300", 0, 1, 2, std::nullopt, D},
        AxisCase{"LogProductPastDoubleRange", 1, "1e300", "1e301", 0, 100, 900, std::nullopt, D},
        AxisCase{"LogSecondValuePastDoubleRange", 1, "0.01", "1e400", 0, 100, 50, std::nullopt, D},
        AxisCase{"LogFirstValuePastDoubleRange", 1, "1e400", "10", 0, 100, 50, std::nullopt, D}),
    [](const ::testing::TestParamInfo<AxisCase> &row) { return row.param.name; });

} // namespace
} // namespace tarlen
