// Axes read from what a hand-written PDF page draws: its tick paths and its text.
#include "adapters/pdf/pdf_page_drawing.h"
#include "core/axes/page_axes.h"
#include "tests/support/hand_pdf.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

using testing::HandAxesPlot;

constexpr double kPixelsPerPoint = 2; // drawn at 144 dpi

double pixel(double points)
{
    return points * kPixelsPerPoint - 0.5;
}

struct PageAxesRow {
    std::string name;
    HandAxesPlot plot;
};

void PrintTo(const PageAxesRow &row, std::ostream *os)
{
    *os << row.name;
}

class PageAxesTest : public ::testing::TestWithParam<PageAxesRow> {};

// Each axis is calibrated at its outer labelled ticks, exactly where the page's tick paths
// stand (to a millionth of the span), on the axis line or where the ticks start without one.
TEST_P(PageAxesTest, CalibratesAtThePagesOwnTicks)
{
    const std::string bytes = testing::handWrittenPdf({testing::handAxesPage(GetParam().plot)});
    const PageDrawingReading reading = readPageDrawing(bytes, 1);
    ASSERT_EQ(reading.status, PageDrawingStatus::Read);
    const std::optional<AxesReadout> readout = readPageAxes(reading.drawing, kPixelsPerPoint);
    ASSERT_TRUE(readout);
    const testing::HandAxesTicks ticks = testing::handAxesTicks();

    const std::optional<AxisCalibration> &x = readout->x.calibration;
    ASSERT_TRUE(x) << "x declined: " << int(readout->x.decline) << " " << readout->x.labelsRead;
    const double xSpan = pixel(ticks.x.back()) - pixel(ticks.x.front());
    EXPECT_NEAR(x->first.x, pixel(ticks.x.front()), 1e-6 * xSpan);
    EXPECT_NEAR(x->second.x, pixel(ticks.x.back()), 1e-6 * xSpan);
    EXPECT_NEAR(x->first.y, pixel(ticks.bottom), 1e-6 * xSpan);
    EXPECT_EQ(x->firstValue, ticks.xValues.front());
    EXPECT_EQ(x->secondValue, ticks.xValues.back());
    EXPECT_EQ(x->rule, AxisRule::Linear);

    const std::optional<AxisCalibration> &y = readout->y.calibration;
    ASSERT_TRUE(y) << "y declined: " << int(readout->y.decline) << " " << readout->y.labelsRead;
    const double ySpan = pixel(ticks.y.front()) - pixel(ticks.y.back());
    // The first reference is the upper one.
    EXPECT_NEAR(y->first.y, pixel(ticks.y.back()), 1e-6 * ySpan);
    EXPECT_NEAR(y->second.y, pixel(ticks.y.front()), 1e-6 * ySpan);
    EXPECT_NEAR(y->first.x, pixel(ticks.left), 1e-6 * ySpan);
    EXPECT_EQ(y->firstValue, ticks.yValues.back());
    EXPECT_EQ(y->secondValue, ticks.yValues.front());
    EXPECT_NEAR(readout->x.line->turnDegrees(), 0, 1e-9);
    EXPECT_NEAR(readout->y.line->turnDegrees(), 0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    WrittenPlots, PageAxesTest,
    ::testing::Values(
        // R's black axes, ticks at places between pixels.
        PageAxesRow{"BlackAxesTicksOffThePixelGrid", {}},
        // LibreOffice's light-grey axes and ticks.
        PageAxesRow{"LightGreyAxes", {.grey = 0.702}},
        // ggplot2: a grey panel, white grid lines, dark grey ticks and no axis line.
        PageAxesRow{"TicksWithNoAxisLine", {.grey = 0.2, .axisLines = false}},
        // R's default y labels, turned 90° and reading upwards.
        PageAxesRow{"UprightYLabels", {.uprightYLabels = true}},
        // x labels turned 90° to fit (matplotlib's rotation=90), and both turned (R's las=3):
        // the plot stands upright all the same.
        PageAxesRow{"UprightXLabels", {.uprightXLabels = true}},
        PageAxesRow{"UprightXAndYLabels", {.uprightYLabels = true, .uprightXLabels = true}},
        // A page turned sideways when shown, its plot upright on the screen.
        PageAxesRow{"SidewaysPage", {.uprightYLabels = true, .sideways = true}},
        // Ticks filled as thin bars, beside an axis line and on a panel with none.
        PageAxesRow{"TicksFilledAsBars", {.filledTicks = true}},
        PageAxesRow{"GreyTicksFilledAsBarsWithNoAxisLine",
                    {.grey = 0.3, .axisLines = false, .filledTicks = true}}),
    [](const ::testing::TestParamInfo<PageAxesRow> &row) { return row.param.name; });

// A plot placed on a page turned a quarter to the left (its x axis upright at its right, its
// labels reading upwards) or to the right, as \includegraphics[angle=90] and angle=-90 place a
// figure, on a page of 300 × 400 points.
struct TurnedPlotRow {
    std::string name;
    std::string placing; // the PDF's transform placing the 400 × 300 plot
    // Where a point of the plot's page as shown (from its top-left corner) stands on this one.
    PagePoint (*turned)(PagePoint);
    bool uprightYLabels;
};

void PrintTo(const TurnedPlotRow &row, std::ostream *os)
{
    *os << row.name;
}

PagePoint turnedLeft(PagePoint p)
{
    return {p.y, 400 - p.x};
}
PagePoint turnedRight(PagePoint p)
{
    return {300 - p.y, p.x};
}

class TurnedPlotTest : public ::testing::TestWithParam<TurnedPlotRow> {};

// The plot's x axis is read as x, upright on the page, and its y axis as y, each calibrated at
// the page's own outer labelled ticks where they stand on the page.
TEST_P(TurnedPlotTest, ReadsTheXAxisAsX)
{
    const TurnedPlotRow &row = GetParam();
    const std::string plot = testing::handAxesPage({.uprightYLabels = row.uprightYLabels}).content;
    const std::string bytes = testing::handWrittenPdf(
        {testing::handPdfPage(300, 400, "q " + row.placing + " cm " + plot + "Q\n")});
    const PageDrawingReading reading = readPageDrawing(bytes, 1);
    ASSERT_EQ(reading.status, PageDrawingStatus::Read);
    const std::optional<AxesReadout> readout = readPageAxes(reading.drawing, kPixelsPerPoint);
    ASSERT_TRUE(readout);
    const testing::HandAxesTicks ticks = testing::handAxesTicks();
    const auto expectAt = [&](PicturePoint read, PagePoint onPlot) {
        const PagePoint on = row.turned(onPlot);
        EXPECT_NEAR(read.x, pixel(on.x), 1e-6 * 600);
        EXPECT_NEAR(read.y, pixel(on.y), 1e-6 * 600);
    };

    const std::optional<AxisCalibration> &x = readout->x.calibration;
    ASSERT_TRUE(x) << "x declined: " << int(readout->x.decline) << " " << readout->x.labelsRead;
    EXPECT_FALSE(readout->x.line->level);
    expectAt(x->first, {ticks.x.front(), ticks.bottom});
    expectAt(x->second, {ticks.x.back(), ticks.bottom});
    EXPECT_EQ(x->firstValue, ticks.xValues.front());
    EXPECT_EQ(x->secondValue, ticks.xValues.back());

    const std::optional<AxisCalibration> &y = readout->y.calibration;
    ASSERT_TRUE(y) << "y declined: " << int(readout->y.decline) << " " << readout->y.labelsRead;
    EXPECT_TRUE(readout->y.line->level);
    expectAt(y->first, {ticks.left, ticks.y.back()});
    expectAt(y->second, {ticks.left, ticks.y.front()});
    EXPECT_EQ(y->firstValue, ticks.yValues.back());
    EXPECT_EQ(y->secondValue, ticks.yValues.front());
}

INSTANTIATE_TEST_SUITE_P(
    PlacedTurned, TurnedPlotTest,
    ::testing::Values(
        TurnedPlotRow{"TurnedLeft", "0 1 -1 0 300 0", turnedLeft, false},
        TurnedPlotRow{"TurnedLeftWithUprightYLabels", "0 1 -1 0 300 0", turnedLeft, true},
        TurnedPlotRow{"TurnedRight", "0 -1 1 0 0 400", turnedRight, false},
        TurnedPlotRow{"TurnedRightWithUprightYLabels", "0 -1 1 0 0 400", turnedRight, true}),
    [](const ::testing::TestParamInfo<TurnedPlotRow> &row) { return row.param.name; });

// A page that draws no row of ticks with labels (a scan, a drawing with no axes) is left to
// the picture's pixels.
TEST(PageAxes, PageWithNoTickedAxisIsLeftToThePixels)
{
    const std::string bytes = testing::handWrittenPdf({testing::handPdfPage(
        400, 300,
        "0 G 1 w 60 50 m 380 50 l S 60 50 m 60 270 l S BT /F1 10 Tf 100 30 Td (12) Tj ET\n")});
    const PageDrawingReading reading = readPageDrawing(bytes, 1);
    ASSERT_EQ(reading.status, PageDrawingStatus::Read);
    EXPECT_FALSE(readPageAxes(reading.drawing, kPixelsPerPoint));
}

struct AxisTextRow {
    std::string name;
    std::string text;          // drawn above the left axis's top end, beside the plot's corner
    std::optional<double> top; // the value read at the top y tick; none where y is declined
};

void PrintTo(const AxisTextRow &row, std::ostream *os)
{
    *os << row.name;
}

class PageAxisTextTest : public ::testing::TestWithParam<AxisTextRow> {};

// A text by the left axis's end is applied exactly as a factor, passed over as a title, or
// declines the axis where it may change the labels but reads as nothing sure.
TEST_P(PageAxisTextTest, FactorIsAppliedTitlePassedOverAndUnreadTextDeclines)
{
    testing::HandPdfPage page = testing::handAxesPage({});
    page.content += GetParam().text;
    const PageDrawingReading reading = readPageDrawing(testing::handWrittenPdf({page}), 1);
    ASSERT_EQ(reading.status, PageDrawingStatus::Read);
    const std::optional<AxesReadout> readout = readPageAxes(reading.drawing, kPixelsPerPoint);
    ASSERT_TRUE(readout);
    ASSERT_TRUE(readout->x.calibration);
    EXPECT_EQ(readout->x.calibration->secondValue, 100);
    if (GetParam().top) {
        ASSERT_TRUE(readout->y.calibration) << int(readout->y.decline);
        EXPECT_EQ(readout->y.calibration->firstValue, *GetParam().top);
    } else {
        EXPECT_FALSE(readout->y.calibration);
        EXPECT_EQ(readout->y.decline, AxisDecline::ModifierUnreadable);
    }
}

INSTANTIATE_TEST_SUITE_P(
    TextsByTheAxis, PageAxisTextTest,
    ::testing::Values(
        AxisTextRow{"FactorAsPowerOfTen", "BT /F1 10 Tf 62 274 Td (1e6) Tj ET\n", 3e6},
        // x10 and a smaller raised 3 after it: ×10³.
        AxisTextRow{"FactorWithRaisedExponent",
                    "BT /F1 10 Tf 62 274 Td (x10) Tj ET BT /F1 7 Tf 78.12 278 Td (3) Tj ET\n", 3e3},
        AxisTextRow{"TitleIsNoFactor", "BT /F1 10 Tf 62 274 Td (Voltage) Tj ET\n", 3},
        AxisTextRow{"UnreadableFactorDeclines", "BT /F1 10 Tf 62 274 Td (2.5e) Tj ET\n",
                    std::nullopt}),
    [](const ::testing::TestParamInfo<AxisTextRow> &row) { return row.param.name; });

struct TwoPlotsRow {
    std::string name;
    std::optional<PicturePoint> pointedAt; // picture pixels
    double shift;                          // points right of the left plot the read one stands
};

void PrintTo(const TwoPlotsRow &row, std::ostream *os)
{
    *os << row.name;
}

class TwoPlotsTest : public ::testing::TestWithParam<TwoPlotsRow> {};

// Two plots side by side: the one pointed at is read, its own x with its own y; without a point,
// the first plot with its own axes, never one plot's x with the other's y.
TEST_P(TwoPlotsTest, ReadsOnePlotsAxesTogether)
{
    const std::string plot = testing::handAxesPage({}).content;
    const std::string bytes = testing::handWrittenPdf(
        {testing::handPdfPage(800, 300, "q " + plot + "Q q 1 0 0 1 400 0 cm " + plot + "Q\n")});
    const PageDrawingReading reading = readPageDrawing(bytes, 1);
    ASSERT_EQ(reading.status, PageDrawingStatus::Read);
    const std::optional<AxesReadout> readout =
        readPageAxes(reading.drawing, kPixelsPerPoint, GetParam().pointedAt);
    ASSERT_TRUE(readout);
    ASSERT_TRUE(readout->x.calibration);
    ASSERT_TRUE(readout->y.calibration);
    const testing::HandAxesTicks ticks = testing::handAxesTicks();
    EXPECT_NEAR(readout->x.calibration->first.x, pixel(ticks.x.front() + GetParam().shift), 1e-9);
    EXPECT_NEAR(readout->y.calibration->first.x, pixel(ticks.left + GetParam().shift), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    PageOfTwoPlots, TwoPlotsTest,
    ::testing::Values(TwoPlotsRow{"NoPoint", std::nullopt, 0},
                      TwoPlotsRow{"PointInTheLeftPlot", PicturePoint{400, 300}, 0},
                      TwoPlotsRow{"PointInTheRightPlot", PicturePoint{1200, 300}, 400}),
    [](const ::testing::TestParamInfo<TwoPlotsRow> &row) { return row.param.name; });

} // namespace
} // namespace tarlen
