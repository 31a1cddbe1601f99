#include "core/calibration/calibration.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>
#include <string>
#include <tuple>

namespace tarlen {
namespace {

// How the plotted graph lies on the canvas: turned by an angle, sheared along each axis and
// scaled unevenly. Canvas y grows downwards, so plotted y is flipped.
struct Geometry {
    std::string name;
    double degrees;
    double shearX; // plotted x moves by this much of plotted y
    double shearY; // plotted y moves by this much of plotted x
};

// Which rule each axis follows, with the texts typed for its references.
struct AxisModes {
    std::string name;
    int xMode;
    int yMode;
};

void PrintTo(const Geometry &g, std::ostream *out)
{
    *out << g.name;
}
void PrintTo(const AxisModes &m, std::ostream *out)
{
    *out << m.name;
}

// The picture's own coordinates: p along x, q along y. The x references sit at p 10 and 60 and
// the y references at q -4 and 20, all four on the axes, which cross at (10, -4).
constexpr double kP0 = 10, kP1 = 60, kQ0 = -4, kQ1 = 20;

// The value a picture coordinate stands for on each kind of axis, and the texts typed for the
// references: linear x is p itself, logarithmic x one decade per 10 units from 1 at p 10;
// linear y is q itself, logarithmic y one decade per 4 units from 0.1 at q -4.
double xValue(int mode, double p)
{
    return mode == 0 ? p : std::pow(10.0, (p - kP0) / 10);
}
double yValue(int mode, double q)
{
    return mode == 0 ? q : std::pow(10.0, q / 4);
}
const char *xText0(int mode)
{
    return mode == 0 ? "10" : "1";
}
const char *xText1(int mode)
{
    return mode == 0 ? "60" : "1e5";
}
const char *yText0(int mode)
{
    return mode == 0 ? "-4" : "0.1";
}
const char *yText1(int mode)
{
    return mode == 0 ? "20" : "1e5";
}

// The map from picture coordinates to canvas twips. Its entries are cut to 1/256 of a twip, so
// every canvas position below is exactly a float and the exact value at it is the picture
// coordinate it was made from.
class CanvasMap {
public:
    explicit CanvasMap(const Geometry &g)
    {
        const double a = g.degrees * std::numbers::pi / 180;
        const double c = std::cos(a), s = std::sin(a);
        // Twips per unit: 90 along p, 180 along q (up the canvas, so negative).
        const double sx = 90, sy = -180;
        // R(a) · [[1, shearX], [shearY, 1]] · diag(sx, sy)
        const double s00 = 1 * sx, s01 = g.shearX * sy, s10 = g.shearY * sx, s11 = 1 * sy;
        m00 = cut(c * s00 - s * s10);
        m01 = cut(c * s01 - s * s11);
        m10 = cut(s * s00 + c * s10);
        m11 = cut(s * s01 + c * s11);
    }

    CanvasPoint at(double p, double q) const
    {
        const double x = 1500 + m00 * p + m01 * q;
        const double y = 6000 + m10 * p + m11 * q;
        const CanvasPoint point{static_cast<float>(x), static_cast<float>(y)};
        EXPECT_EQ(static_cast<double>(point.x), x) << "the fixture's position is not a float";
        EXPECT_EQ(static_cast<double>(point.y), y) << "the fixture's position is not a float";
        return point;
    }

private:
    static double cut(double v) { return std::round(v * 256) / 256; }
    double m00, m01, m10, m11;
};

// Recovered within 1e-9 of the exact value, relative to the larger of the value and the axis's
// reference values (a linear value near 0 has no relative size of its own).
void expectRecovered(const OptionalReal &value, double exact, double scale)
{
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->precision, Precision::Double);
    EXPECT_NEAR(value->value, exact, 1e-9 * std::max(std::fabs(exact), scale));
}

class TiltedPictureTest : public ::testing::TestWithParam<std::tuple<Geometry, AxisModes>> {};

TEST_P(TiltedPictureTest, RecoversThePlottedValues)
{
    const auto &[geometry, modes] = GetParam();
    const CanvasMap map(geometry);
    AxisReferences state;
    state.x0Point = map.at(kP0, kQ0);
    state.x1Point = map.at(kP1, kQ0);
    state.y0Point = map.at(kP0, kQ0);
    state.y1Point = map.at(kP0, kQ1);
    // The single coordinates the untilted rule reads are left at something else on purpose.
    state.x0Pos = 1;
    state.x1Pos = 2;
    const CalibrationInputs inputs{
        {xText0(modes.xMode), xText1(modes.xMode), yText0(modes.yMode), yText1(modes.yMode)},
        modes.xMode,
        modes.yMode,
        '.',
        true};
    const double xScale = std::max(std::fabs(xValue(modes.xMode, kP0)), xValue(modes.xMode, kP1));
    const double yScale = std::max(std::fabs(yValue(modes.yMode, kQ0)), yValue(modes.yMode, kQ1));

    // On the references, inside the plot, past both second references and before both first ones.
    const double picturePoints[][2] = {{10, -4}, {60, 20}, {15, 1},     {37.5, 13.5},
                                       {72, 25}, {-3, -6}, {59.5, 0.5}, {10, 20}};
    for (const auto &[p, q] : picturePoints) {
        SCOPED_TRACE(::testing::Message() << "picture point (" << p << ", " << q << ")");
        const CanvasPoint at = map.at(p, q);
        const RealPoint real = canvasToReal(state, inputs, at.x, at.y).real;
        expectRecovered(real.x, xValue(modes.xMode, p), xScale);
        expectRecovered(real.y, yValue(modes.yMode, q), yScale);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, TiltedPictureTest,
    ::testing::Combine(
        ::testing::Values(Geometry{"Upright", 0, 0, 0}, Geometry{"TurnedMinus5Degrees", -5, 0, 0},
                          Geometry{"TurnedMinus1p5Degrees", -1.5, 0, 0},
                          Geometry{"TurnedMinus0p1Degrees", -0.1, 0, 0},
                          Geometry{"Turned1p5Degrees", 1.5, 0, 0},
                          Geometry{"Turned5Degrees", 5, 0, 0},
                          Geometry{"ShearedAlongX", 0, 0.06, 0},
                          Geometry{"ShearedAlongY", 0, 0, -0.08},
                          Geometry{"TurnedAndShearedBothWays", 3, -0.04, 0.05},
                          Geometry{"OnItsSide", 90, 0, 0}, Geometry{"UpsideDown", 180, 0, 0}),
        ::testing::Values(AxisModes{"XLinearYLinear", 0, 0}, AxisModes{"XLinearYLog", 0, 1},
                          AxisModes{"XLogYLinear", 1, 0}, AxisModes{"XLogYLog", 1, 1})),
    [](const auto &row) {
        return std::get<0>(row.param).name + "_" + std::get<1>(row.param).name;
    });

// References that cannot span two axes give no values, wherever the position is.
struct DegenerateCase {
    std::string name;
    CanvasPoint x0, x1, y0, y1;
};

void PrintTo(const DegenerateCase &c, std::ostream *out)
{
    *out << c.name;
}

class DegenerateReferencesTest : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateReferencesTest, GiveNoValues)
{
    const DegenerateCase &c = GetParam();
    AxisReferences state;
    state.x0Point = c.x0;
    state.x1Point = c.x1;
    state.y0Point = c.y0;
    state.y1Point = c.y1;
    // Distinct single coordinates: the untilted rule would find a value here.
    state.x0Pos = 100;
    state.x1Pos = 900;
    state.y0Pos = 800;
    state.y1Pos = 50;
    for (const int mode : {0, 1}) {
        const CalibrationInputs inputs{{"1", "10", "1", "10"}, mode, mode, '.', true};
        for (const CanvasPoint at : {c.x0, c.y1, CanvasPoint{432, 187}}) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " at " << at.x << ", " << at.y);
            const RealPoint real = canvasToReal(state, inputs, at.x, at.y).real;
            EXPECT_FALSE(real.x.has_value()) << real.x->value;
            EXPECT_FALSE(real.y.has_value()) << real.y->value;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    References, DegenerateReferencesTest,
    ::testing::Values(
        DegenerateCase{"Unassigned", {0, 0}, {0, 0}, {0, 0}, {0, 0}},
        DegenerateCase{"XReferencesOnOnePoint", {100, 800}, {100, 800}, {100, 800}, {110, 50}},
        DegenerateCase{"YReferencesOnOnePoint", {100, 800}, {900, 790}, {100, 800}, {100, 800}},
        // The x references differ only in y and the y references lie on the same upright line.
        DegenerateCase{
            "XReferencesUprightAsTheYAxis", {100, 800}, {100, 300}, {100, 800}, {100, 50}},
        DegenerateCase{"ParallelAxesApart", {100, 800}, {900, 760}, {100, 500}, {300, 490}},
        DegenerateCase{"BothAxesOnOneLine", {0, 0}, {300, 100}, {600, 200}, {900, 300}}),
    [](const auto &row) { return row.param.name; });

// The worked example's references as whole points: the x references level at the foot of the
// y axis, the y references upright above it. Checked, the box reads as the untilted rule does.
TEST(TiltedAxesTest, UprightReferencesReadAsTheUntiltedRule)
{
    AxisReferences state;
    state.x0Pos = 1320;
    state.x1Pos = 6870;
    state.y0Pos = 4170;
    state.y1Pos = 450;
    state.x0Point = {1320, 4170};
    state.x1Point = {6870, 4170};
    state.y0Point = {1320, 4170};
    state.y1Point = {1320, 450};
    CalibrationInputs inputs{{"10", "60", "0.1", "1e5"}, 0, 1, ',', false};
    const RealPoint upright = canvasToReal(state, inputs, 1875, 4005).real;
    inputs.tiltedAxes = true;
    const Conversion conversion = canvasToReal(state, inputs, 1875, 4005);
    const RealPoint tilted = conversion.real;
    ASSERT_TRUE(upright.x && upright.y && tilted.x && tilted.y);
    EXPECT_EQ(tilted.x->value, 15.0);
    EXPECT_NEAR(tilted.y->value, upright.y->value, 1e-15);
    // The typed values are still given for the rest of the program.
    EXPECT_EQ(conversion.typed.x1, 60.0f);
    EXPECT_EQ(conversion.typed.y1, 1e5f);
}

// Each axis keeps its own failures: a bad box or bad typed values take only that axis's value.
TEST(TiltedAxesTest, AnAxisWithoutACalibrationLeavesTheOther)
{
    struct Row {
        const char *name;
        ReferenceTexts texts;
        int xMode;
        int yMode;
        bool xPresent;
        bool yPresent;
    };
    const Row rows[] = {
        {"x box neither linear nor log", {"10", "60", "0.1", "1e5"}, 2, 1, false, true},
        {"y box neither linear nor log", {"10", "60", "0.1", "1e5"}, 0, -1, true, false},
        {"log x with a zero value", {"0", "60", "0.1", "1e5"}, 1, 1, false, true},
        {"log y with equal values", {"10", "60", "5", "5.0"}, 0, 1, true, false},
        {"linear x past the double range", {"10", "1e400", "0.1", "1e5"}, 0, 1, false, true},
        {"linear y with equal values", {"10", "60", "3", "3"}, 0, 0, true, true},
    };
    AxisReferences state;
    state.x0Point = {1320, 4170};
    state.x1Point = {6870, 4070};
    state.y0Point = {1320, 4170};
    state.y1Point = {1400, 450};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const CalibrationInputs inputs{row.texts, row.xMode, row.yMode, '.', true};
        const RealPoint real = canvasToReal(state, inputs, 1875, 4005).real;
        EXPECT_EQ(real.x.has_value(), row.xPresent);
        EXPECT_EQ(real.y.has_value(), row.yPresent);
    }
    // Two equal linear values read as that value everywhere, as the untilted rule does.
    const RealPoint flat =
        canvasToReal(state, {{"10", "60", "3", "3"}, 0, 0, '.', true}, 10, 10).real;
    EXPECT_EQ(flat.y->value, 3.0);
}

} // namespace
} // namespace tarlen

namespace tarlen {
namespace {

// A 1600 × 1200 pixel scan lying 1.5° crooked (either way): the plot spans pixels 150 to 1500
// across for x 0 to 100 and 1050 up to 100 for y 0 to 50, turned about the scan's centre. The
// references and the plotted points are clicked on their nearest pixels, as a user can; each
// value must then be within one pixel's worth of the plotted one.
TEST(TiltedScanTest, ClicksOnPlottedPointsReadWithinOnePixel)
{
    constexpr double kLeft = 150, kRight = 1500, kBottom = 1050, kTop = 100;
    constexpr double kXPixelsPerUnit = (kRight - kLeft) / 100;
    constexpr double kYPixelsPerUnit = (kBottom - kTop) / 50;
    for (const double degrees : {1.5, -1.5}) {
        SCOPED_TRACE(::testing::Message() << degrees << "°");
        const double a = degrees * std::numbers::pi / 180;
        // The picture position of a plotted (x, y), turned, clicked on its nearest pixel (twips).
        const auto click = [a](double x, double y) {
            const double px = kLeft + x * kXPixelsPerUnit - 800;
            const double py = kBottom - y * kYPixelsPerUnit - 600;
            const double tx = 800 + px * std::cos(a) - py * std::sin(a);
            const double ty = 600 + px * std::sin(a) + py * std::cos(a);
            return CanvasPoint{static_cast<float>(std::round(tx) * 15),
                               static_cast<float>(std::round(ty) * 15)};
        };
        AxisReferences state;
        state.x0Point = click(0, 0);
        state.x1Point = click(100, 0);
        state.y0Point = click(0, 0);
        state.y1Point = click(0, 50);
        const CalibrationInputs inputs{{"0", "100", "0", "50"}, 0, 0, '.', true};
        for (double x = 0; x <= 100; x += 2.5) {
            for (const double y : {0.0, 50.0, 25 + 20 * std::sin(x / 15)}) {
                SCOPED_TRACE(::testing::Message() << "plotted (" << x << ", " << y << ")");
                const CanvasPoint at = click(x, y);
                const RealPoint real = canvasToReal(state, inputs, at.x, at.y).real;
                ASSERT_TRUE(real.x && real.y);
                EXPECT_LE(std::fabs(real.x->value - x) * kXPixelsPerUnit, 1.0);
                EXPECT_LE(std::fabs(real.y->value - y) * kYPixelsPerUnit, 1.0);
            }
        }
    }
}

} // namespace
} // namespace tarlen
