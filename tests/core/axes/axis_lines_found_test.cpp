#include "core/axes/axis_lines_found.h"
#include "tests/core/drawn_picture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarlen {
namespace {

using testing::DrawnPicture;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kGrey{200, 200, 200};
constexpr Rgb kBlue{31, 119, 180};

// A plot's frame: its bottom axis at y = bottom from x = left to right, its left axis at x = left
// from y = top to bottom, ticks outside every `step` pixels, a grid of light grey inside and a
// blue curve across; all turned by `degrees` about the middle of the picture.
struct Plot {
    double left = 60.4;
    double right = 360.4;
    double top = 30.3;
    double bottom = 250.3;
    double degrees = 0;
};

void drawPlot(DrawnPicture &p, const Plot &plot, double width)
{
    const auto turned = [&](std::vector<PicturePoint> points) {
        return testing::turned(std::move(points), plot.degrees,
                               {p.width() / 2.0, p.height() / 2.0});
    };
    for (double x = plot.left + 50; x < plot.right; x += 50) {
        p.strokePolyline(turned({{x, plot.top}, {x, plot.bottom}}), 1, kGrey);
        p.strokePolyline(turned({{x, plot.bottom}, {x, plot.bottom + 6}}), width, kBlack);
    }
    for (double y = plot.bottom - 50; y > plot.top; y -= 50) {
        p.strokePolyline(turned({{plot.left, y}, {plot.right, y}}), 1, kGrey);
        p.strokePolyline(turned({{plot.left - 6, y}, {plot.left, y}}), width, kBlack);
    }
    std::vector<PicturePoint> curve;
    for (double x = plot.left + 5; x < plot.right - 5; x += 2) {
        curve.push_back({x, plot.top + 60 + 40 * std::sin(x / 40)});
    }
    p.strokePolyline(turned(curve), 1.5, kBlue);
    p.strokePolyline(
        turned({{plot.left, plot.top}, {plot.left, plot.bottom}, {plot.right, plot.bottom}}), width,
        kBlack);
}

struct AxesCase {
    std::string name;
    Plot plot;
    double width;
};

void PrintTo(const AxesCase &c, std::ostream *out)
{
    *out << c.name;
}

class FindAxisLinesTest : public ::testing::TestWithParam<AxesCase> {};

TEST_P(FindAxisLinesTest, FindsTheBottomAndLeftAxesAndTheirTicks)
{
    const AxesCase &c = GetParam();
    DrawnPicture picture(420, 300, kWhite);
    drawPlot(picture, c.plot, c.width);
    const FoundAxes axes = findAxisLines(picture.view());
    ASSERT_TRUE(axes.bottom);
    ASSERT_TRUE(axes.left);
    // The axes' dark, colourless ink (a thin line's pixels paler than its black), not the grid's
    // light grey nor the curve's blue.
    EXPECT_LT(axes.ink.r + axes.ink.g + axes.ink.b, 3 * 120.0f);
    EXPECT_NEAR(axes.ink.r, axes.ink.b, 10.0f);
    const PicturePoint middle{picture.width() / 2.0, picture.height() / 2.0};
    const std::vector<PicturePoint> corner =
        testing::turned({{c.plot.left, c.plot.bottom}}, c.plot.degrees, middle);
    // Both axes run through the frame's corner, turned as the plot is.
    EXPECT_NEAR(axes.bottom->outsideOf(corner[0].x, corner[0].y), 0.0, 0.3);
    EXPECT_NEAR(axes.left->outsideOf(corner[0].x, corner[0].y), 0.0, 0.3);
    EXPECT_NEAR(axes.bottom->turnDegrees(), c.plot.degrees, 0.1);
    EXPECT_NEAR(axes.left->turnDegrees(), c.plot.degrees, 0.1);
    EXPECT_TRUE(linesMeet(*axes.bottom, *axes.left));
    // The bottom axis's ticks: the left axis rising inside the frame at the corner, then every
    // 50 px outside it; the light grey grid lines are none.
    const CoverageField field(picture.view(), axes.ink);
    const std::vector<FoundTick> ticks = findTicks(field, *axes.bottom);
    const double cornerAlong = axes.bottom->alongOf(corner[0].x, corner[0].y);
    ASSERT_EQ(ticks.size(), 6u);
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        EXPECT_NEAR(ticks[k].along - cornerAlong, 50.0 * double(k), 0.15) << "tick " << k;
        EXPECT_EQ(ticks[k].outside, k > 0) << "tick " << k;
        EXPECT_EQ(ticks[k].inside, k == 0) << "tick " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plots, FindAxisLinesTest,
    ::testing::Values(AxesCase{"Thin", {}, 1.0}, AxesCase{"Thick", {}, 2.5},
                      AxesCase{"ScannedAskew", {60.4, 360.4, 30.3, 250.3, 1.5}, 1.2}),
    [](const ::testing::TestParamInfo<AxesCase> &row) { return row.param.name; });

// Two plots side by side: a point in one of them gives that plot's axes.
struct PointedCase {
    std::string name;
    PicturePoint pointedAt;
    double left;
};

void PrintTo(const PointedCase &c, std::ostream *out)
{
    *out << c.name;
}

class PointedAxesTest : public ::testing::TestWithParam<PointedCase> {};

TEST_P(PointedAxesTest, GivesTheAxesOfThePlotPointedAt)
{
    DrawnPicture picture(620, 300, kWhite);
    drawPlot(picture, {40.4, 290.4, 30.3, 250.3, 0}, 1.2);
    drawPlot(picture, {340.6, 590.6, 30.3, 250.3, 0}, 1.2);
    const FoundAxes axes = findAxisLines(picture.view(), GetParam().pointedAt);
    ASSERT_TRUE(axes.left);
    ASSERT_TRUE(axes.bottom);
    EXPECT_NEAR(axes.left->offset, GetParam().left, 0.3);
    EXPECT_TRUE(linesMeet(*axes.bottom, *axes.left));
}

INSTANTIATE_TEST_SUITE_P(Plots, PointedAxesTest,
                         ::testing::Values(PointedCase{"InTheLeftPlot", {150, 120}, 40.4},
                                           PointedCase{"InTheRightPlot", {450, 120}, 340.6}),
                         [](const ::testing::TestParamInfo<PointedCase> &row) {
                             return row.param.name;
                         });

} // namespace
} // namespace tarlen
