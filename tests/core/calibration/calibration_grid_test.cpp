/*
 * Checks the round-value generators and the grid builder that lays value lines across a visible
 * canvas rectangle. roundLinearValues and roundLogarithmicValues are run against tables of ranges.
 * The tables include empty, non-finite and unrepresentable ranges, which must give no values.
 * calibrationOf turns a GridCase into a Calibration, and calibrationGrid clips its lines to the
 * view. The parameterised test reads each line's two ends back through toReal and checks three
 * things: the ends read the line's value, they sit on the view's border, and the values rise. The
 * placement tests pin exact twip positions for one upright case and list settings that yield no
 * lines.
 */
#include "core/calibration/calibration_grid.h"
#include "core/calibration/calibration_model.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tarlen {
namespace {

void expectValues(const std::vector<double> &actual, const std::vector<double> &expected)
{
    // Asserting the size first stops the loop from indexing past the end of a shorter result.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The tolerance is relative, so an expected 0 allows no error at all: a zero line must
        // come out exactly zero.
        EXPECT_NEAR(actual[i], expected[i], std::fabs(expected[i]) * 1e-12) << "value " << i;
    }
}

// The widths and their steps are 100 with 10, 20 with 2, 0.46 with 0.05, and 1.5e6 with 2e5.
// Values start at the first multiple of the step at or above the low end, so 0.11..0.57 runs from
// 0.15 to 0.55. Near 1e20 adjacent doubles are 16384 apart, so no usable step fits inside a width
// of 1e5.
TEST(RoundValuesTest, LinearStepsAreOneTwoOrFiveTimesAPowerOfTen)
{
    struct Row {
        const char *name;
        double low;
        double high;
        std::vector<double> expected;
    };
    const Row rows[] = {
        {"tens", 0, 100, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {"twos across zero", -3, 17, {-2, 0, 2, 4, 6, 8, 10, 12, 14, 16}},
        {"fifths of a tenth", 0.11, 0.57, {0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55}},
        {"negative millions",
         -2.6e6,
         -1.1e6,
         {-2.6e6, -2.4e6, -2.2e6, -2e6, -1.8e6, -1.6e6, -1.4e6, -1.2e6}},
        {"empty range", 5, 5, {}},
        {"range past the double range", -1e308, 1e308, {}},
        {"not a number", NAN, 1, {}},
        {"steps too small to tell apart this far from zero", 1e20, 1e20 + 1e5, {}},
    };
    // SCOPED_TRACE tags each failure with the row's name, since every row runs through the same
    // assertion.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        expectValues(roundLinearValues(row.low, row.high), row.expected);
    }
    // Multiples of a fractional step are the nearest doubles to the round values themselves.
    EXPECT_EQ(roundLinearValues(0.11, 0.57)[3], 0.3);
    // The value at index 1 must be exactly 0.0 rather than a small residue left by stepping up
    // from -2.
    EXPECT_EQ(roundLinearValues(-3, 17)[1], 0.0);
}

// The number of decades in view picks the subdivision. Two decades get every digit from 1 to 9.
// Three get 1, 2 and 5. Six get only the decade values, and sixty get every tenth decade. Under
// one decade the rule falls back to linear steps, here 0.5. A low end of zero or below gives
// nothing. 35..420 starts at 40, the first digit step at or above 35.
TEST(RoundValuesTest, LogarithmicStepsFollowTheDecadesInView)
{
    struct Row {
        const char *name;
        double low;
        double high;
        std::vector<double> expected;
    };
    const Row rows[] = {
        {"two decades: every step",
         1,
         100,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
        {"three decades: one, two and five", 1, 1000, {1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}},
        {"six decades: the decades alone", 0.1, 1e5, {0.1, 1, 10, 100, 1e3, 1e4, 1e5}},
        {"sixty decades: every tenth decade",
         1e-30,
         1e30,
         {1e-30, 1e-20, 1e-10, 1, 1e10, 1e20, 1e30}},
        {"under a decade: linear steps", 2, 7, {2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6, 6.5, 7}},
        {"over a decade, not starting on one",
         35,
         420,
         {40, 50, 60, 70, 80, 90, 100, 200, 300, 400}},
        {"zero low end", 0, 10, {}},
        {"negative low end", -1, 10, {}},
        {"empty range", 10, 10, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        expectValues(roundLogarithmicValues(row.low, row.high), row.expected);
    }
}

// A calibration and the part of the canvas in view.
struct GridCase {
    std::string name;
    bool tilted;
    // In calibrationOf, 0 selects linear texts and 1 logarithmic ones; the no-lines test also uses
    // 2, which the calibration refuses.
    int xMode;
    int yMode;
    // calibrationOf takes the x scalar positions from the x coordinates of x0 and x1, and the y
    // scalar positions from the y coordinates of y0 and y1.
    CanvasPoint x0, x1, y0, y1;
    // In the cases below it is given as left, top, right, bottom, matching the members that onEdge
    // reads.
    CanvasRect visible;
};

// gtest calls this to print a parameter, so failure messages show only the case name.
void PrintTo(const GridCase &c, std::ostream *out)
{
    *out << c.name;
}

// The reference values depend on the mode: linear x runs 10..60, log x 1..1e3, linear y -5..25,
// log y 0.1..1e5. Every case uses '.' as separator to match these texts.
Calibration calibrationOf(const GridCase &c)
{
    CalibrationSetting s;
    // The four scalar positions come first and the four points follow. Deriving the scalars from
    // the points keeps the upright and tilted readings of a case on the same references.
    s.references = {c.x0.x, c.x1.x, c.y0.y, c.y1.y, c.x0, c.x1, c.y0, c.y1};
    s.texts = {c.xMode == 0 ? "10" : "1", c.xMode == 0 ? "60" : "1e3", c.yMode == 0 ? "-5" : "0.1",
               c.yMode == 0 ? "25" : "1e5"};
    s.xAxisMode = c.xMode;
    s.yAxisMode = c.yMode;
    s.decimalSeparator = '.';
    s.tiltedAxes = c.tilted;
    return Calibration(s);
}

class CalibrationGridTest : public ::testing::TestWithParam<GridCase> {};

// Every line reads its own value wherever the transform reads it, runs from edge to edge of the
// view, and the lines come in increasing value.
TEST_P(CalibrationGridTest, EveryLineReadsItsValueFromEdgeToEdge)
{
    const GridCase &c = GetParam();
    const Calibration calibration = calibrationOf(c);
    const CalibrationGrid grid = calibrationGrid(calibration, c.visible);
    const CanvasRect &r = c.visible;

    // A point counts only if it is within 1e-6 of the rectangle and within 1e-6 of at least one
    // side, so it lies on the border.
    const auto onEdge = [&r](double x, double y) {
        const double e = 1e-6;
        const bool inside =
            x >= r.left - e && x <= r.right + e && y >= r.top - e && y <= r.bottom + e;
        const bool edge = std::fabs(x - r.left) < e || std::fabs(x - r.right) < e ||
                          std::fabs(y - r.top) < e || std::fabs(y - r.bottom) < e;
        return inside && edge;
    };
    // The untilted linear rule works in single precision: its reading is that close.
    const auto tolerance = [&c](int mode, double value, double step) {
        // Scaling by the larger of |value| and the step keeps a line at value 0 from getting zero
        // tolerance. On a linear axis with step 10, that line may be off by 1e-4.
        return !c.tilted && mode == 0 ? 1e-5 * std::max(std::fabs(value), step)
                                      : 1e-9 * std::max(std::fabs(value), step);
    };
    // The references bind to the grid's own vectors, so one loop checks both axes; isX chooses
    // which reading of toReal to compare.
    const struct {
        const char *name;
        const std::vector<GridLine> &lines;
        int mode;
        bool isX;
    } axes[] = {{"x", grid.xLines, c.xMode, true}, {"y", grid.yLines, c.yMode, false}};
    for (const auto &axis : axes) {
        SCOPED_TRACE(axis.name);
        // The lower bound also guarantees that lines[1] exists for the step below.
        ASSERT_GE(axis.lines.size(), 3u);
        ASSERT_LE(axis.lines.size(), 40u);
        // On a logarithmic axis the gaps are not equal, so this is only the first gap, used to
        // scale tolerances.
        const double step = std::fabs(axis.lines[1].value - axis.lines[0].value);
        for (std::size_t i = 0; i < axis.lines.size(); ++i) {
            const GridLine &line = axis.lines[i];
            SCOPED_TRACE(::testing::Message() << "line " << line.value);
            if (i > 0) {
                // A strict comparison, so a repeated value fails as well as a falling one.
                EXPECT_GT(line.value, axis.lines[i - 1].value);
            }
            EXPECT_TRUE(onEdge(line.x1, line.y1)) << line.x1 << ", " << line.y1;
            EXPECT_TRUE(onEdge(line.x2, line.y2)) << line.x2 << ", " << line.y2;
            for (const auto &[x, y] : {std::pair{line.x1, line.y1}, std::pair{line.x2, line.y2}}) {
                const RealPoint real =
                    toReal(calibration, static_cast<float>(x), static_cast<float>(y));
                const OptionalReal &read = axis.isX ? real.x : real.y;
                // Each end of a line must give a reading on its own axis; a missing one would make
                // the comparison meaningless, so the test stops.
                ASSERT_TRUE(read.has_value());
                // The end is rounded to a float position: allow for a thousandth of a twip.
                const double slack = axis.mode == 0 ? step * 1e-6 : std::fabs(line.value) * 1e-5;
                EXPECT_NEAR(read->value, line.value,
                            tolerance(axis.mode, line.value, step) + slack);
            }
        }
    }
}

// The cases cover an upright linear graph, an upright one with log y, and a scrolled view showing
// only part of the canvas. The tilted cases are a slightly turned graph, a sheared one with both
// axes logarithmic, and one whose x axis runs down the canvas and whose y axis runs across it.
INSTANTIATE_TEST_SUITE_P(Calibrations, CalibrationGridTest,
                         ::testing::Values(GridCase{"UprightLinear",
                                                    false,
                                                    0,
                                                    0,
                                                    {1000, 5000},
                                                    {6000, 5000},
                                                    {1000, 5000},
                                                    {1000, 500},
                                                    {0, 0, 7000, 5500}},
                                           GridCase{"UprightLogY",
                                                    false,
                                                    0,
                                                    1,
                                                    {1320, 4170},
                                                    {6870, 4170},
                                                    {1320, 4170},
                                                    {1320, 450},
                                                    {0, 0, 7605, 4725}},
                                           GridCase{"UprightScrolledPart",
                                                    false,
                                                    1,
                                                    0,
                                                    {1000, 5000},
                                                    {6000, 5000},
                                                    {1000, 5000},
                                                    {1000, 500},
                                                    {2500, 1000, 4000, 2500}},
                                           GridCase{"TiltedTurnedLinear",
                                                    true,
                                                    0,
                                                    0,
                                                    {1000, 5000},
                                                    {5990, 4738},
                                                    {1000, 5000},
                                                    {764, 509},
                                                    {0, 0, 7000, 5500}},
                                           GridCase{"TiltedShearedLogBoth",
                                                    true,
                                                    1,
                                                    1,
                                                    {1000, 5000},
                                                    {6000, 5000},
                                                    {1000, 5000},
                                                    {1400, 500},
                                                    {0, 0, 7000, 5500}},
                                           GridCase{"TiltedOnItsSide",
                                                    true,
                                                    0,
                                                    1,
                                                    {5000, 1000},
                                                    {5000, 6000},
                                                    {5000, 1000},
                                                    {500, 1000},
                                                    {0, 0, 7000, 7000}}),
                         [](const auto &row) { return row.param.name; });

// On a known upright calibration the lines fall where the values are: x 10 at 1000 twips and 60
// at 6000, so each ten is 1000 twips; y -5 at 5000 and 25 at 500, so each five is 750 twips up.
TEST(CalibrationGridPlacementTest, UprightLinesFallOnTheirValues)
{
    const GridCase c{
        "", false, 0, 0, {1000, 5000}, {6000, 5000}, {1000, 5000}, {1000, 500}, {0, 0, 7000, 5500}};
    const CalibrationGrid grid = calibrationGrid(calibrationOf(c), c.visible);
    // x reads 0 at the left edge and 70 at the right: tens from 0 to 70.
    ASSERT_EQ(grid.xLines.size(), 8u);
    for (std::size_t i = 0; i < grid.xLines.size(); ++i) {
        const GridLine &line = grid.xLines[i];
        EXPECT_EQ(line.value, 10.0 * static_cast<double>(i));
        // x reads 10 at 1000 twips at 100 twips per unit, so each value v sits at 100 × v; 30 lies
        // at 3000.
        EXPECT_DOUBLE_EQ(line.x1, 100.0 * line.value);
        EXPECT_DOUBLE_EQ(line.x2, line.x1);
        // A vertical line spans the whole view from top 0 to bottom 5500, in either direction.
        EXPECT_DOUBLE_EQ(std::min(line.y1, line.y2), 0);
        EXPECT_DOUBLE_EQ(std::max(line.y1, line.y2), 5500);
    }
    // y reads 28.33 at the top and -8.33 at the bottom: fives from -5 to 25.
    ASSERT_EQ(grid.yLines.size(), 7u);
    for (std::size_t i = 0; i < grid.yLines.size(); ++i) {
        const GridLine &line = grid.yLines[i];
        EXPECT_EQ(line.value, -5 + 5.0 * static_cast<double>(i));
        // 750 twips per five is 150 per unit, upward from -5 at 5000; 25 lies at 5000 − 150 × 30 =
        // 500.
        EXPECT_DOUBLE_EQ(line.y1, 5000 - 150 * (line.value + 5));
        EXPECT_DOUBLE_EQ(line.y2, line.y1);
    }
}

// In the tilted row, both reference pairs lie on horizontal lines, so the axes are parallel. The
// unassigned row leaves every position at zero, so each axis spans no distance. Check box value 2
// refuses only x. The zero-sized view gives nothing on either axis, even with a valid calibration.
TEST(CalibrationGridPlacementTest, AxesWithoutValuesGetNoLines)
{
    struct Row {
        const char *name;
        GridCase c;
        bool xLines;
        bool yLines;
    };
    const Row rows[] = {
        {"tilted, parallel axes",
         {"",
          true,
          0,
          0,
          {1000, 5000},
          {6000, 5000},
          {1000, 4000},
          {3000, 4000},
          {0, 0, 7000, 5500}},
         false,
         false},
        {"upright, unassigned",
         {"", false, 0, 0, {}, {}, {}, {}, {0, 0, 7000, 5500}},
         false,
         false},
        {"x box neither linear nor log",
         {"",
          false,
          2,
          0,
          {1000, 5000},
          {6000, 5000},
          {1000, 5000},
          {1000, 500},
          {0, 0, 7000, 5500}},
         false,
         true},
        {"view outside the picture's range: nothing to clip",
         {"", false, 0, 1, {1000, 5000}, {6000, 5000}, {1000, 5000}, {1000, 500}, {0, 0, 0, 0}},
         false,
         false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const CalibrationGrid grid = calibrationGrid(calibrationOf(row.c), row.c.visible);
        // Only whether lines exist is compared, not how many.
        EXPECT_EQ(!grid.xLines.empty(), row.xLines);
        EXPECT_EQ(!grid.yLines.empty(), row.yLines);
    }
}

} // namespace
} // namespace tarlen
