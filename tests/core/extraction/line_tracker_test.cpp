/*
 * Checks traceLine on drawn pictures. Each case draws a line on a 400 by 300 white DrawnPicture
 * and returns its true centre line. The test takes the ink colour under the press (or uses the
 * drawn colour), builds a CoverageField for it and starts traceLine at the press. The traced
 * centre points are then measured against the truth with nearestOn: distance from it, reach to
 * both ends, never turning back, the widest gap, and how many points placeAlongLine sets on them.
 * The parameter structs carry each case's drawing and limits. A staircase suite checks that
 * corners survive wide spacing, and single tests check the failing outcomes.
 */
#include "core/extraction/line_tracker.h"
#include "core/extraction/mark_coverage.h"
#include "core/extraction/point_placement.h"
#include "tests/core/drawn_picture.h"
#include "tests/core/jpeg_copy.h"

#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

using testing::DrawnPicture;
using testing::nearestOn;
using testing::sampledCurve;
using testing::turned;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{31, 119, 180};
constexpr Rgb kRed{214, 39, 40};
constexpr Rgb kGreen{44, 160, 44};
// kGrey is only ever drawn under the traced line, as grid rows and columns, and is never the
// colour a case traces.
constexpr Rgb kGrey{200, 200, 200};

// One period is 2π·45 ≈ 283 px, so between x = 10 and 390 the curve swings once up and down
// between y = 70 and 230.
double wave(double x)
{
    return 150 + 80 * std::sin(x / 45);
}
// Period 2π·30 ≈ 188 px, so the curve makes about two full swings between y = 90 and 210 across
// the picture.
double shortWave(double x)
{
    return 150 + 60 * std::sin(x / 30 + 1);
}
// Period 2π·50 ≈ 314 px, between y = 70 and 210: a gentle curve that suits a dashed stroke.
double slowWave(double x)
{
    return 140 + 70 * std::sin(x / 50);
}
// Swings between y = 60 and 240, so it crosses both straight lines of the CrossingOneColour case.
double crossingWave(double x)
{
    return 150 + 90 * std::sin(x / 60);
}
// Flat at y ≈ 50 and 250 away from x = 200 (at x = 100, tanh(-16.7) is -1 to many places), with
// all 200 px of rise packed into about 20 px around x = 200, where the slope reaches 100/6 ≈ 16.7.
double steepStep(double x)
{
    return 150 + 100 * std::tanh((x - 200) / 6);
}

// One row of the Lines and Plots suites: how to draw the picture, where to press, and the limits
// the trace must keep.
struct LineCase {
    std::string name;
    // Draws the picture and gives the true centre line of the line to trace.
    std::function<std::vector<PicturePoint>(DrawnPicture &)> draw;
    // Where traceLine starts and where sampleMarkColour takes the ink colour. It sits on or near
    // the stroke, but not always on its centre.
    PicturePoint press;
    // The sum takes only points away from open ends but is divided by every traced point.
    double rms;     // largest RMS distance of the points from the true centre line, pixels
    double largest; // largest distance of any point
    // Compared with trace.closed. It also makes nearestOn wrap round and adds the closing leg to
    // both lengths.
    bool closed = false;
    // Applied after drawing and before the colour is sampled, so sampling, coverage and tracing
    // all see the compression's artefacts.
    int jpegQuality = 0; // 0: no JPEG round trip
    // Added to the expected count of placed points. Only CrossesItselfInALoop and VerticalStep set
    // it, to 2.
    int corners = 0;     // the line's corners, each a placed point of its own
    // The longest stretch of the line left with no point; none asked where the line is hidden
    // in places (a dashed line, text over it).
    std::optional<double> widestGap = std::nullopt;
};

// GoogleTest finds this by argument-dependent lookup and prints only the name, not the bytes of
// the std::function.
void PrintTo(const LineCase &c, std::ostream *out)
{
    *out << c.name;
}

// 401 evenly spaced points, 400 steps. For the first case, from (15.3, 40.6) to (380.7, 210.2),
// the line is about 402.8 px long, so the points lie about 1 px apart.
std::vector<PicturePoint> straight(PicturePoint a, PicturePoint b)
{
    std::vector<PicturePoint> points;
    for (int i = 0; i <= 400; ++i) {
        points.push_back({a.x + (b.x - a.x) * i / 400, a.y + (b.y - a.y) * i / 400});
    }
    return points;
}

// A curve that crosses itself in a narrow loop: a trochoid, its two arms meeting at about 43
// degrees, running side by side into the crossing; the loop's end turns within two pixels, as
// sharply as two corners.
std::vector<PicturePoint> loopingCurve()
{
    // t runs from -3.5 to 3.5 in steps of 0.002, about 3500 points. x runs backward where 40 -
    // 49·cos t < 0, that is for |t| < 0.615, and that is the loop. The ends lie at x ≈ 43.1 and
    // 357.5, both at y ≈ 104.5.
    std::vector<PicturePoint> points;
    for (double t = -3.5; t <= 3.5; t += 0.002) {
        points.push_back({200.3 + 40 * t - 49 * std::sin(t), 150.4 + 49 * std::cos(t)});
    }
    return points;
}

// 1440 points a quarter degree apart, with the first not repeated at the end. The caller closes
// the ring, and the test adds the closing leg to the length.
std::vector<PicturePoint> circle(PicturePoint c, double r)
{
    std::vector<PicturePoint> points;
    for (int i = 0; i < 1440; ++i) {
        const double a = 2 * M_PI * i / 1440;
        points.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return points;
}

// Columns at x = 25, 75, …, 375 and rows at y = 25, 75, …, 275, each the full height or width of a
// 400 by 300 picture.
void greyGrid(DrawnPicture &p, Rgb colour)
{
    for (int x = 25; x < 400; x += 50) {
        p.fillPixels(x, 0, x, 299, colour);
    }
    for (int y = 25; y < 300; y += 50) {
        p.fillPixels(0, y, 399, y, colour);
    }
}

// A grid of thin anti-aliased lines of a grey, placed between pixels as a plotting program at
// another scale places them.
void antiAliasedGrid(DrawnPicture &p, Rgb colour, double width, double spacing,
                     double firstRow = 11.6)
{
    // With spacing 32 the columns lie at 17.35, 49.35, …, 305.35, … and the rows at 11.6, 43.6,
    // 75.6, 107.6, 139.6, …. The 139.6 row is the one the merging curves below are built around.
    for (double x = 17.35; x < 400; x += spacing) {
        p.strokePolyline({{x, 0}, {x, 299}}, width, colour);
    }
    for (double y = firstRow; y < 300; y += spacing) {
        p.strokePolyline({{0, y}, {399, y}}, width, colour);
    }
}

// Crosses the rows of a grid at 0 to 22 degrees and its columns nearly square.
double risingSlowly(double x)
{
    // Its slope is 0.2 + 0.2·cos(x/45), from 0 to 0.4, so it meets rows at up to atan 0.4 ≈ 22
    // degrees. At the press x = 200 it is at y ≈ 91.3.
    return 60 + 0.2 * x + 9 * std::sin(x / 45);
}

// A printed plot scanned askew: its frame and its curve, both black, the curve running from the
// left axis to the right side of the frame (clipped at their middles, as plotting programs clip),
// blurred and noisy.
std::vector<PicturePoint> scannedPlot(DrawnPicture &p, double degrees)
{
    // The frame spans x = 40 to 370, and the curve is sampled over the same range, so both its
    // ends lie on the frame's upright sides. Frame and curve are turned by the same angle, so the
    // returned truth matches the drawing.
    const std::vector<PicturePoint> frame{{40, 30}, {370, 30}, {370, 270}, {40, 270}};
    p.strokePolygon(turned(frame, degrees), 1.2, kBlack);
    const std::vector<PicturePoint> centre = turned(
        sampledCurve(40, 370, 0.25, [](double x) { return 150 + 90 * std::cos(x / 40); }), degrees);
    p.strokePolyline(centre, 1.5, kBlack);
    // Blur and noise come after both strokes are drawn, so frame and curve are spoiled alike, and
    // the press's colour is taken from the scanned picture.
    p.scan(0.8, 6);
    return centre;
}

// A 128-grey curve rising slowly across an anti-aliased grid every 32 px of the grey given,
// crossing its rows at shallow angles and merging with one of them for a stretch.
std::function<std::vector<PicturePoint>(DrawnPicture &)>
greyCurveOnAGrid(float gridGrey, double gridWidth, double curveWidth)
{
    // Captures by value, so the returned drawer can be kept in a LineCase and called long after
    // this function returns.
    return [=](DrawnPicture &p) {
        antiAliasedGrid(p, Rgb{gridGrey, gridGrey, gridGrey}, gridWidth, 32);
        auto centre = sampledCurve(10, 390, 0.25, risingSlowly);
        p.strokePolyline(centre, curveWidth, Rgb{128, 128, 128});
        return centre;
    };
}

// A nearly level curve, bending gently, crossing the grid row at y = `row` at x = 200 so slowly
// that a 1.5 px stroke and the 1 px row overlap for `merged` pixels: while its centre lies
// within their half widths' sum of the row's.
double mergingCurve(double merged, double x, double row = 139.6)
{
    // The stroke and row overlap while their centres lie within (1.5 + 1.0)/2 = 1.25 px, that is
    // over a height of 2.5 px, and the curve covers that height in `merged` px. For merged = 10
    // the slope is 0.25 and the overlap runs from x = 195 to 205. The quadratic term adds only
    // 0.0025 there.
    const double slope = (1.5 + 1.0) / merged;
    // For merged = 10 the press point x = 100 gives 139.6 - 25 + 1 = 115.6, well clear of the row.
    return row + slope * (x - 200) + 0.0001 * (x - 200) * (x - 200);
}

// A curve coming down at a slope of 0.2 that meets the grid row at y = 139.6 at x = 300, merged
// with it for about 10 px: drawn to end within that stretch, on the row or just past it.
double curveEndingAtARow(double x)
{
    // Its slope is 0.2 + 0.0008·(300 - x), and 0.2 at x = 300. With the 1.25 px overlap this gives
    // a merged stretch of roughly 12 px around x = 300. At the end values used below: y(294) ≈
    // 138.39, y(300) = 139.6, y(310) ≈ 141.56.
    return 139.6 - 0.2 * (300 - x) - 0.0004 * (300 - x) * (300 - x);
}

// A curve whose peak runs 1 px above the grid row at y = 139.6, merged with it for a stretch,
// and whose ends stop 4 px short of the next row down, heading for it.
double peakingCurve(double x)
{
    // In picture coordinates y grows downward, so the least y, 138.6 at x = 200, is the peak. It
    // stays within 1.25 px of the 139.6 row while |x - 200| ≤ 53. At x = 10 and 390 it reaches
    // 138.6 + 28.88 ≈ 167.5, about 4 px above the row at 171.6.
    return 138.6 + 0.0008 * (x - 200) * (x - 200);
}

// A curve in 128 grey, 1.5 px unless told, from x = 10 to `end` on a 1 px grid of 140 grey
// unless told, its rows from `firstRow` every 32 px.
struct CurveOnAGrid {
    // Only the curve has no default; the cases fill the other fields by designated initializers.
    std::function<double(double)> curve;
    float gridGrey = 140;
    double firstRow = 11.6;
    double curveWidth = 1.5;
    // The last sample x. Samples go from x = 10 in steps of 0.25 while x ≤ end, so end = 294 stops
    // before the merged stretch around x = 300, and end = 306 stops just past the column at
    // 305.35.
    double end = 390;
};

std::function<std::vector<PicturePoint>(DrawnPicture &)>
curveOnAGridOfNearlyItsShade(CurveOnAGrid c)
{
    // The grid is drawn first and the curve after it, and the returned centre is exactly the
    // sampled points the stroke was drawn through.
    return [=](DrawnPicture &p) {
        antiAliasedGrid(p, Rgb{c.gridGrey, c.gridGrey, c.gridGrey}, 1.0, 32, c.firstRow);
        std::vector<PicturePoint> centre;
        for (double x = 10; x <= c.end; x += 0.25) {
            centre.push_back({x, c.curve(x)});
        }
        p.strokePolyline(centre, c.curveWidth, Rgb{128, 128, 128});
        return centre;
    };
}

std::function<std::vector<PicturePoint>(DrawnPicture &)> curveMergedWithAGridRow(double merged)
{
    // Uses mergingCurve's default row, 139.6, which is the fifth grid row when the first is at
    // 11.6.
    return curveOnAGridOfNearlyItsShade({[=](double x) { return mergingCurve(merged, x); }});
}

// The 1.5 px curve on a 140-grey grid, and a 1.2 px one on a grid a shade nearer its own.
const auto greyCurveOnAGreyGrid = greyCurveOnAGrid(140, 1.0, 1.5);
// Built once and shared by several JPEG cases, so cases at qualities 85, 75, 60 and 50 differ only
// in the compression.
const auto thinGreyCurveOnAGreyGrid = greyCurveOnAGrid(135, 1.0, 1.2);

// Parameterised fixture shared by the Lines and Plots suites; the plain TESTs at the end reuse its
// name as their suite.
class TraceLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(TraceLineTest, FollowsTheCentreInDrawingOrder)
{
    const LineCase &c = GetParam();
    // The same size for every case, because the drawers and press points are laid out for 400 by
    // 300.
    DrawnPicture picture(400, 300, kWhite);
    const std::vector<PicturePoint> truth = c.draw(picture);
    if (c.jpegQuality > 0) {
        testing::compressAsJpeg(picture, c.jpegQuality);
    }
    // The colour is sampled at the press rather than taken from the drawing, so grey and
    // compressed cases use the ink actually found there.
    const std::optional<Rgb> mark = sampleMarkColour(picture.view(), c.press);
    ASSERT_TRUE(mark);
    const CoverageField field(picture.view(), *mark);
    const LineTrace trace = traceLine(field, c.press);
    ASSERT_EQ(trace.outcome, TraceOutcome::Traced);
    // More than 20 points rules out a trace that stops after a few pixels yet lies on the line.
    ASSERT_GT(trace.centre.size(), 20u);
    EXPECT_EQ(trace.closed, c.closed);

    double length = 0;
    for (std::size_t i = 1; i < truth.size(); ++i) {
        length += std::hypot(truth[i].x - truth[i - 1].x, truth[i].y - truth[i - 1].y);
    }
    // Within a few pixels of its ends a drawn line is rounded off, or touches what it ends on:
    // there a point need only lie on the line.
    constexpr double kCapReach = 3.0;
    // Points within kCapReach of an open end only need to lie within 1 px of the line. They are
    // left out of the sum and the largest distance but still count in the RMS divisor.
    double sum = 0;
    double largest = 0;
    std::vector<double> along;
    for (const PicturePoint &p : trace.centre) {
        const testing::Nearest n = nearestOn(truth, p, c.closed);
        along.push_back(n.along);
        if (!c.closed && (n.along < kCapReach || n.along > length - kCapReach)) {
            EXPECT_LE(n.distance, 1.0);
            continue;
        }
        sum += n.distance * n.distance;
        largest = std::max(largest, n.distance);
    }
    // Placed every 20 px, a point at each multiple of 20 px of its length, its end and each of
    // its corners: a curve's noise or bend makes no corner.
    double traced = 0;
    // Measured along the traced points, not the truth, because placeAlongLine spaces its points
    // along the trace.
    for (std::size_t i = 1; i < trace.centre.size(); ++i) {
        traced += std::hypot(trace.centre[i].x - trace.centre[i - 1].x,
                             trace.centre[i].y - trace.centre[i - 1].y);
    }
    // A closed trace has no end, so its closing leg from last point to first belongs to its
    // length.
    if (c.closed) {
        traced += std::hypot(trace.centre.back().x - trace.centre.front().x,
                             trace.centre.back().y - trace.centre.front().y);
    }
    // For an open trace 381 px long with no corners: ceil(19.05) = 20 spaced points plus the end,
    // 21 in all; at exactly 380 px the last spaced point is the end. The ring of radius 90.3,
    // about 567 px round, gives ceil(28.4) = 29 with nothing added.
    EXPECT_EQ(placeAlongLine(trace.centre, 20, c.closed).size(),
              std::size_t(std::ceil(traced / 20)) + (c.closed ? 0 : 1) + std::size_t(c.corners));
    // Divided by all points, including the end points left out of the sum above.
    const double rms = std::sqrt(sum / double(trace.centre.size()));
    EXPECT_LE(rms, c.rms);
    EXPECT_LE(largest, c.largest);

    if (c.closed) {
        // Adds the truth's closing leg, so `along` values near the join compare against the full
        // circumference.
        length += std::hypot(truth.back().x - truth.front().x, truth.back().y - truth.front().y);
        // Once round: the points go one way round and leave no stretch out.
        std::vector<double> sorted = along;
        std::sort(sorted.begin(), sorted.end());
        // Starts with the gap that wraps round the join: from the last sorted point to the end of
        // the loop, then on to the first.
        double widestGap = sorted.front() + length - sorted.back();
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            widestGap = std::max(widestGap, sorted[i] - sorted[i - 1]);
        }
        // With about a point every pixel, no more than 3 px of the ring may lack a point.
        EXPECT_LT(widestGap, 3.0);
        // Caps the count at 1.5 points per pixel: for the ring's 567 px, at most about 851, so a
        // trace that goes round twice fails.
        EXPECT_LT(trace.centre.size(), std::size_t(length * 1.5));
        // The trace must start at its leftmost point, which for the ring is near x = 110, not at
        // the press at its top.
        EXPECT_EQ(trace.centre.front().x,
                  std::min_element(trace.centre.begin(), trace.centre.end(), [](auto &a, auto &b) {
                      return a.x < b.x;
                  })->x);
        return;
    }
    // From one end to the other, never back.
    EXPECT_LT(along.front(), 3.0);
    EXPECT_GT(along.back(), length - 3.0);
    // A slip back of up to 0.5 px is allowed, so that nearby points projected onto a bend or a
    // crossing may swap a little.
    for (std::size_t i = 1; i < along.size(); ++i) {
        ASSERT_GE(along[i], along[i - 1] - 0.5) << "point " << i << " goes back";
        // Checked only where a case sets a limit. The merged-with-a-row cases ask for 8 px, so the
        // trace may not skip the stretch it shares with the row.
        if (c.widestGap) {
            EXPECT_LE(along[i] - along[i - 1], *c.widestGap)
                << "no point from " << trace.centre[i - 1].x << ", " << trace.centre[i - 1].y
                << " to " << trace.centre[i].x << ", " << trace.centre[i].y;
        }
    }
}

// Positional fields follow LineCase's order: name, draw, press, rms, largest, then closed,
// jpegQuality and corners where a case needs them.
INSTANTIATE_TEST_SUITE_P(
    Lines, TraceLineTest,
    ::testing::Values(LineCase{"Straight1px",
                               [](DrawnPicture &p) {
                                   // Pressed at (200, 128): the line crosses x = 200 at y ≈ 126.6,
                                   // so the press lies 1.4 px below its centre, just off the 1 px
                                   // stroke.
                                   auto centre = straight({15.3, 40.6}, {380.7, 210.2});
                                   p.strokePolyline(centre, 1.0, kBlue);
                                   return centre;
                               },
                               {200, 128},
                               0.06,
                               0.3},
                      LineCase{"Straight2pxFromTheRight",
                               [](DrawnPicture &p) {
                                   // Runs from lower left to upper right. Pressed at x = 300,
                                   // where the centre lies at y ≈ 107.2, about 1 px off.
                                   auto centre = straight({10.0, 250.25}, {390.0, 60.6});
                                   p.strokePolyline(centre, 2.0, kRed);
                                   return centre;
                               },
                               {300, 106},
                               0.06,
                               0.3},
                      LineCase{"Curve3px",
                               [](DrawnPicture &p) {
                                   // Pressed 1 px off the centre, still inside the 3 px stroke's
                                   // 1.5 px half width.
                                   auto centre = sampledCurve(10, 390, 0.25, wave);
                                   p.strokePolyline(centre, 3.0, kBlack);
                                   return centre;
                               },
                               {120, wave(120) + 1},
                               0.06,
                               0.3},
                      LineCase{"Curve1_5px",
                               [](DrawnPicture &p) {
                                   auto centre = sampledCurve(10, 390, 0.25, shortWave);
                                   p.strokePolyline(centre, 1.5, kGreen);
                                   return centre;
                               },
                               {200, shortWave(200)},
                               0.08,
                               0.5},
                      LineCase{"Dashed",
                               [](DrawnPicture &p) {
                                   // No widestGap is set, since the gaps between dashes leave
                                   // stretches with no ink to place points on.
                                   auto centre = sampledCurve(10, 390, 0.25, slowWave);
                                   p.strokeDashed(centre, 1.5, 9, 5, kBlue);
                                   return centre;
                               },
                               {52, slowWave(52)},
                               0.1,
                               0.5},
                      LineCase{"CrossingOneColour",
                               [](DrawnPicture &p) {
                                   // Both straight lines are the curve's own black and 1.5 px
                                   // wide, so only direction can carry the trace through each
                                   // crossing without turning off.
                                   auto centre = sampledCurve(10, 390, 0.25, crossingWave);
                                   p.strokePolyline(centre, 1.5, kBlack);
                                   p.strokePolyline(straight({50, 40}, {350, 270}), 1.5, kBlack);
                                   p.strokePolyline(straight({20, 280}, {390, 30}), 1.5, kBlack);
                                   return centre;
                               },
                               {30, crossingWave(30)},
                               0.1,
                               0.5},
                      LineCase{"Loop",
                               [](DrawnPicture &p) {
                                   // Stroked closed (last argument), and pressed on the top of the
                                   // ring, at the centre's y minus the radius.
                                   auto centre = circle({200.3, 150.6}, 90.3);
                                   p.strokePolyline(centre, 2.0, kRed, true);
                                   return centre;
                               },
                               {200.3, 60.3},
                               0.06,
                               0.3,
                               true},
                      LineCase{"CrossesItselfInALoop",
                               [](DrawnPicture &p) {
                                   // Pressed at t = -2.5 on the left arm: x = 200.3 - 100 + 49·sin
                                   // 2.5 and y = 150.4 + 49·cos 2.5. The loop's tight end counts
                                   // as the case's two corners.
                                   auto centre = loopingCurve();
                                   p.strokePolyline(centre, 1.5, kRed);
                                   return centre;
                               },
                               {200.3 - 100 + 49 * std::sin(2.5), 150.4 + 49 * std::cos(2.5)},
                               0.06,
                               0.25,
                               false,
                               0,
                               2},
                      LineCase{"VerticalStep",
                               [](DrawnPicture &p) {
                                   // Two right-angle corners at (180.4, 200.3) and (180.4, 80.6)
                                   // joined by a riser 119.7 px tall. The press at (60, 200) lies
                                   // 0.3 px off the centre.
                                   std::vector<PicturePoint> centre{
                                       {10, 200.3}, {180.4, 200.3}, {180.4, 80.6}, {390, 80.6}};
                                   p.strokePolyline(centre, 1.5, kBlue);
                                   return centre;
                               },
                               {60, 200},
                               0.1,
                               0.5,
                               false,
                               0,
                               2},
                      LineCase{"SteepCurve",
                               [](DrawnPicture &p) {
                                   // The finer step of 0.05 keeps samples close where the curve is
                                   // nearly upright: at slope 16.7 an x step of 0.25 would move y
                                   // about 4 px.
                                   auto centre = sampledCurve(10, 390, 0.05, steepStep);
                                   p.strokePolyline(centre, 1.5, kBlack);
                                   return centre;
                               },
                               {100, steepStep(100)},
                               0.1,
                               0.5},
                      LineCase{"OverGridAndText",
                               [](DrawnPicture &p) {
                                   // The same grid as greyGrid, drawn inline in kGrey before the
                                   // line, so the blue stroke lies over it.
                                   for (int x = 25; x < 400; x += 50) {
                                       p.fillPixels(x, 0, x, 299, kGrey);
                                   }
                                   for (int y = 25; y < 300; y += 50) {
                                       p.fillPixels(0, y, 399, y, kGrey);
                                   }
                                   auto centre = sampledCurve(10, 390, 0.25, wave);
                                   p.strokePolyline(centre, 1.5, kBlue);
                                   // Black text written over the line.
                                   p.fillPixels(150, int(wave(150)) - 6, 151, int(wave(150)) + 6,
                                                kBlack);
                                   p.fillPixels(146, int(wave(150)) - 6, 156, int(wave(150)) - 5,
                                                kBlack);
                                   return centre;
                               },
                               {300, wave(300)},
                               0.08,
                               0.5},
                      LineCase{"EndsAtAFrameOfItsColour",
                               [](DrawnPicture &p) {
                                   // A black frame of the curve's own colour on all four sides.
                                   // The curve runs from x = 31 to 369, so both ends meet its
                                   // sides, where kCapReach allows them to touch.
                                   p.fillPixels(30, 30, 30, 270, kBlack);
                                   p.fillPixels(370, 30, 370, 270, kBlack);
                                   p.fillPixels(30, 30, 370, 30, kBlack);
                                   p.fillPixels(30, 270, 370, 270, kBlack);
                                   auto centre = sampledCurve(31, 369, 0.25, wave);
                                   p.strokePolyline(centre, 1.5, kBlack);
                                   return centre;
                               },
                               {200, wave(200)},
                               0.1,
                               0.5},
                      LineCase{"JpegCopy",
                               [](DrawnPicture &p) {
                                   // The same curve as Curve1_5px but 2 px wide and round-tripped
                                   // at quality 85, with looser limits of 0.15 RMS and 0.8
                                   // largest.
                                   auto centre = sampledCurve(10, 390, 0.25, shortWave);
                                   p.strokePolyline(centre, 2.0, kBlue);
                                   return centre;
                               },
                               {200, shortWave(200)},
                               0.15,
                               0.8,
                               false,
                               85}),
    [](const ::testing::TestParamInfo<LineCase> &row) { return row.param.name; });

// Pictures as plotting programs draw them: a press where the curve meets a grid line, an axis
// of its colour on a turned, blurred scan.
INSTANTIATE_TEST_SUITE_P(
    Plots, TraceLineTest,
    ::testing::Values(LineCase{"PressOnAGreyGridLineBesideTheCurve",
                               [](DrawnPicture &p) {
                                   // x = 175 is a grid column, and the press sits there 5 px below
                                   // the curve at y ≈ 95.7.
                                   greyGrid(p, kGrey);
                                   auto centre = sampledCurve(10, 390, 0.25, wave);
                                   p.strokePolyline(centre, 1.5, kBlue);
                                   return centre;
                               },
                               {175, wave(175) + 5},
                               0.1,
                               0.5},
                      // Pressed right where a grid column crosses the curve near its trough.
                      LineCase{"PressWhereAGridLineCrossesTheCurve",
                               [](DrawnPicture &p) {
                                   // x = 75 is a grid column, and the curve crosses it near y ≈
                                   // 229.6.
                                   greyGrid(p, kGrey);
                                   auto centre = sampledCurve(10, 390, 0.25, wave);
                                   p.strokePolyline(centre, 1.5, kBlack);
                                   return centre;
                               },
                               {75, wave(75)},
                               0.1,
                               0.5},
                      LineCase{"GreyCurveOnAGreyGrid",
                               greyCurveOnAGrid(150, 1.0, 1.2),
                               {200, risingSlowly(200)},
                               0.25,
                               1.0},
                      LineCase{"GreyCurveOnAGridOfItsOwnShade",
                               greyCurveOnAGrid(135, 1.2, 1.2),
                               {200, risingSlowly(200)},
                               0.25,
                               1.0},
                      LineCase{"GreyCurveOnAGreyGridJpeg",
                               greyCurveOnAGreyGrid,
                               {200, risingSlowly(200)},
                               0.25,
                               1.0,
                               false,
                               75},
                      LineCase{"ThinGreyCurveOnAGreyGridJpeg",
                               thinGreyCurveOnAGreyGrid,
                               {200, risingSlowly(200)},
                               0.25,
                               1.0,
                               false,
                               85},
                      LineCase{"GreyCurveOnAGreyGridCoarseJpeg",
                               greyCurveOnAGreyGrid,
                               {200, risingSlowly(200)},
                               0.25,
                               1.0,
                               false,
                               60},
                      LineCase{"GreyCurveOnAGreyGridCoarserJpeg",
                               greyCurveOnAGreyGrid,
                               {200, risingSlowly(200)},
                               0.25,
                               1.0,
                               false,
                               50},
                      LineCase{"ThinGreyCurveOnAGreyGridCoarserJpeg",
                               thinGreyCurveOnAGreyGrid,
                               {200, risingSlowly(200)},
                               0.25,
                               1.0,
                               false,
                               50},
                      LineCase{"MeetsAnAxisOfItsColourTurnedLeft",
                               [](DrawnPicture &p) { return scannedPlot(p, -1); },
                               {200, 150 + 90 * std::cos(200.0 / 40)},
                               0.25,
                               1.0},
                      LineCase{"MeetsAnAxisOfItsColourTurnedRight",
                               [](DrawnPicture &p) { return scannedPlot(p, 1); },
                               {200, 150 + 90 * std::cos(200.0 / 40)},
                               0.25,
                               1.0},
                      LineCase{.name = "MergedWithAGridRowFor10px",
                               .draw = curveMergedWithAGridRow(10),
                               .press = {100, mergingCurve(10, 100)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 0,
                               .widestGap = 8.0},
                      LineCase{.name = "MergedWithAGridRowFor10pxJpeg",
                               .draw = curveMergedWithAGridRow(10),
                               .press = {100, mergingCurve(10, 100)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 75,
                               .widestGap = 8.0},
                      LineCase{.name = "MergedWithAGridRowFor25px",
                               .draw = curveMergedWithAGridRow(25),
                               .press = {100, mergingCurve(25, 100)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 0,
                               .widestGap = 8.0},
                      LineCase{.name = "MergedWithAGridRowFor25pxJpeg",
                               .draw = curveMergedWithAGridRow(25),
                               .press = {100, mergingCurve(25, 100)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 75,
                               .widestGap = 8.0},
                      LineCase{.name = "MergedWithAGridRowFor40px",
                               .draw = curveMergedWithAGridRow(40),
                               .press = {100, mergingCurve(40, 100)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 0,
                               .widestGap = 8.0},
                      LineCase{.name = "MergedWithAGridRowFor40pxJpeg",
                               .draw = curveMergedWithAGridRow(40),
                               .press = {100, mergingCurve(40, 100)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 75,
                               .widestGap = 8.0},
                      LineCase{.name = "PeakAlongAGridRowEndsShortOfTheNext",
                               .draw = curveOnAGridOfNearlyItsShade({peakingCurve}),
                               .press = {100, peakingCurve(100)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .widestGap = 8.0},
                      LineCase{.name = "MergedFor40pxWithARowOfItsOwnShadeJpeg",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = [](double x) { return mergingCurve(40, x, 140.0); },
                                    .gridGrey = 128,
                                    .firstRow = 12.0}),
                               .press = {100, mergingCurve(40, 100, 140.0)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 75,
                               .widestGap = 8.0},
                      LineCase{.name = "CurveEndingWhereItRunsMergedWithARowJpeg",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.5, .end = 294}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 75,
                               .widestGap = 8.0},
                      LineCase{.name = "ThinCurveEndingWhereItRunsMergedWithARow",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.0, .end = 294}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .widestGap = 8.0},
                      LineCase{.name = "ThinCurveEndingJustShortOfARowItMeets",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.0, .end = 297}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .widestGap = 8.0},
                      LineCase{.name = "ThinCurveEndingStillMergedPastARowItCrosses",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.0, .end = 303}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .widestGap = 8.0},
                      LineCase{.name = "ThinCurveEndingPastARowAtAColumn",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.0, .end = 306}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .widestGap = 8.0},
                      LineCase{.name = "ThinCurveEndingWhereItRunsMergedWithARowJpeg",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.0, .end = 294}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 75,
                               .widestGap = 8.0},
                      LineCase{.name = "ThinCurveEndingJustShortOfARowItMeetsJpeg",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.0, .end = 297}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 75,
                               .widestGap = 8.0},
                      LineCase{.name = "ThinCurveEndingStillMergedPastARowItCrossesJpeg",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.0, .end = 303}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 75,
                               .widestGap = 8.0},
                      LineCase{.name = "ThinCurveEndingPastARowAtAColumnJpeg",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.0, .end = 306}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 75,
                               .widestGap = 8.0},
                      LineCase{.name = "CurveEndingWhereItRunsMergedWithARow",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.5, .end = 294}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 0,
                               .widestGap = 8.0},
                      LineCase{.name = "CurveEndingJustShortOfARowItMeets",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.5, .end = 297}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 0,
                               .widestGap = 8.0},
                      LineCase{.name = "CurveEndingPastARowAtAColumn",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.5, .end = 306}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 0,
                               .widestGap = 8.0},
                      LineCase{.name = "ThinCurveEndingOnARowItMeets",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.0, .end = 300}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .widestGap = 8.0},
                      LineCase{.name = "ThinCurveEndingJustPastARowItCrosses",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.0, .end = 310}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .widestGap = 8.0},
                      LineCase{.name = "ThinCurveEndingJustPastARowItCrossesJpeg",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.0, .end = 310}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .jpegQuality = 75,
                               .widestGap = 8.0},
                      LineCase{.name = "ThinCurveEndingFurtherPastARowItCrosses",
                               .draw = curveOnAGridOfNearlyItsShade(
                                   {.curve = curveEndingAtARow, .curveWidth = 1.0, .end = 315}),
                               .press = {200, curveEndingAtARow(200)},
                               .rms = 0.25,
                               .largest = 1.0,
                               .widestGap = 8.0}),
    [](const ::testing::TestParamInfo<LineCase> &row) { return row.param.name; });

// One staircase: level height and length, stroke width, and how the picture is spoiled or turned.
struct StepCase {
    std::string name;
    double rise;                 // pixels from one level to the next
    double run;                  // pixels along each level
    double width;                // of the stroke
    // Draws greyGrid in kGrey before the staircase, so the blue stroke lies over it.
    bool overGrid;               // a light grey grid under the curve
    double degrees = 0;          // turned this far, as a print fed in askew
    bool scanned = false;        // blurred (sigma 0.8) and noisy, as a scanner leaves a print
    // Every scanned case here loosens it from 0.5 to 1.0 px.
    double cornerReach = 0.5;    // how near a placed point comes to each corner
    bool pressedOnRiser = false; // pressed halfway up the riser after the fourth level
};

// Prints the name only, as for LineCase.
void PrintTo(const StepCase &c, std::ostream *out)
{
    *out << c.name;
}

// A step curve as plotting programs draw one: levels joined by upright risers, up twice then down
// twice, from the left of the picture to the right.
std::vector<PicturePoint> staircase(const StepCase &c)
{
    // Starts at (20.2, 150.3). Each pass adds a level's end, then the riser's top. i % 4 < 2 sends
    // the first two risers up (y falls) and the next two down, so y stays between 150.3 - 2·rise
    // and 150.3.
    std::vector<PicturePoint> corners;
    double y = 150.3;
    double x = 20.2;
    corners.push_back({x, y});
    // With run 24 the loop makes 14 passes, x ends at 356.2 and the last level reaches 380.2,
    // giving 30 corners. corners[7]–[8] is the riser after the fourth level and corners[8]–[9] the
    // fifth level.
    for (int i = 0; x + c.run < 380; ++i) {
        x += c.run;
        corners.push_back({x, y});
        y += (i % 4 < 2 ? -1 : 1) * c.rise;
        corners.push_back({x, y});
    }
    corners.push_back({x + c.run, y});
    return corners;
}

class StepCurveTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepCurveTest, FollowsEveryStepAndPlacesAPointAtEachCorner)
{
    const StepCase &c = GetParam();
    DrawnPicture picture(400, 300, kWhite);
    // Drawn before the staircase, so the stroke lies over the grid.
    if (c.overGrid) {
        greyGrid(picture, kGrey);
    }
    // Both the drawing and the truth use the turned corners, so distances are measured in the
    // turned picture.
    const std::vector<PicturePoint> corners =
        c.degrees == 0 ? staircase(c) : turned(staircase(c), c.degrees);
    picture.strokePolyline(corners, c.width, kBlue);
    // Pressed on the middle of the fifth level, or of the riser before it.
    const PicturePoint press =
        c.pressedOnRiser
            ? PicturePoint{(corners[7].x + corners[8].x) / 2, (corners[7].y + corners[8].y) / 2}
            : PicturePoint{(corners[8].x + corners[9].x) / 2, (corners[8].y + corners[9].y) / 2};
    // Unscanned pictures hold the exact drawn blue, so the colour is used directly.
    std::optional<Rgb> mark = kBlue;
    if (c.scanned) {
        // Blurring changes the stroke's colour, so the press's colour is sampled only after the
        // scan.
        picture.scan(0.8, 6);
        mark = sampleMarkColour(picture.view(), press); // the scan's colour, as the press picks it
        ASSERT_TRUE(mark);
    }
    const CoverageField field(picture.view(), *mark);
    const LineTrace trace = traceLine(field, press);
    ASSERT_EQ(trace.outcome, TraceOutcome::Traced);

    double length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += std::hypot(corners[i].x - corners[i - 1].x, corners[i].y - corners[i - 1].y);
    }
    double sum = 0;
    double largest = 0;
    std::vector<double> along;
    // Unlike the LineCase test, no points near the ends are left out: every point counts toward
    // both the RMS and the largest distance.
    for (const PicturePoint &p : trace.centre) {
        const testing::Nearest n = nearestOn(corners, p);
        along.push_back(n.along);
        sum += n.distance * n.distance;
        largest = std::max(largest, n.distance);
    }
    EXPECT_LE(std::sqrt(sum / double(trace.centre.size())), 0.25);
    EXPECT_LE(largest, 1.0);
    // The whole curve, from one end to the other, never back.
    EXPECT_LT(along.front(), 3.0);
    EXPECT_GT(along.back(), length - 3.0);
    for (std::size_t i = 1; i < along.size(); ++i) {
        ASSERT_GE(along[i], along[i - 1] - 0.5) << "point " << i << " goes back";
    }

    // Placed at a spacing wider than the levels, the points still hold every corner, well within
    // the pixel a reader can tell.
    const std::vector<PicturePoint> placed = placeAlongLine(trace.centre, 40, false);
    // Only inner corners are checked, skipping the two ends: 28 of the 30 corners with run 24.
    for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
        // 1e9 exceeds any distance in the picture, so the first placed point always replaces it.
        double nearest = 1e9;
        for (const PicturePoint &p : placed) {
            nearest = std::min(nearest, std::hypot(p.x - corners[i].x, p.y - corners[i].y));
        }
        EXPECT_LE(nearest, c.cornerReach)
            << "corner " << i << " at " << corners[i].x << ", " << corners[i].y;
    }
}

// Positional fields follow StepCase's order: name, rise, run, width, overGrid, then degrees,
// scanned and cornerReach. Positive degrees are the TurnedRight cases, negative ones TurnedLeft.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepCurveTest,
    ::testing::Values(
        StepCase{"Rise3", 3, 24, 1.5, false}, StepCase{"Rise6", 6, 24, 1.5, false},
        StepCase{"Rise6Under1px", 6, 20, 1.0, false}, StepCase{"Rise12", 12, 30, 1.5, false},
        StepCase{"Rise30", 30, 24, 1.5, false}, StepCase{"Rise30Thick", 30, 24, 3.0, false},
        StepCase{"ShortLevels", 10, 8, 1.5, false}, StepCase{"Rise6OverAGrid", 6, 24, 1.5, true},
        StepCase{"Rise20OverAGrid", 20, 30, 1.5, true},
        StepCase{"Rise20TurnedRight", 20, 24, 1.5, false, 1},
        StepCase{"Rise6TurnedLeft", 6, 24, 1.5, false, -1},
        StepCase{"Rise6ScannedTurnedRight", 6, 24, 1.5, false, 0.7, true, 1.0},
        StepCase{"Rise6Scanned", 6, 24, 1.5, false, 0, true, 1.0},
        StepCase{"Rise3Scanned", 3, 24, 1.5, false, 0, true, 1.0},
        StepCase{"Rise4ScannedTurnedRight", 4, 24, 1.5, false, 0.5, true, 1.0},
        StepCase{"Rise3Under1pxScannedTurnedLeft", 3, 24, 1.0, false, -1, true, 1.0},
        StepCase{"Rise10ScannedTurnedLeft", 10, 24, 1.5, false, -0.5, true, 1.0},
        StepCase{"Rise12ScannedTurnedRight", 12, 24, 1.5, false, 0.5, true, 1.0},
        StepCase{"Rise10TurnedRight", 10, 24, 1.5, false, 1},
        StepCase{"Rise12ScannedOverAGrid", 12, 30, 1.5, true, 0.5, true, 1.0},
        StepCase{"Rise6ShortLevels", 6, 12, 1.5, false},
        StepCase{"Rise6ShortLevelsScanned", 6, 12, 1.5, false, 0, true, 1.0},
        StepCase{"Rise6Under1pxShortLevelsScanned", 6, 12, 1.0, false, 0, true, 1.0},
        StepCase{"Rise10ShortLevelsScanned", 10, 12, 1.5, false, 0, true, 1.0},
        StepCase{"Rise10Under1pxShortLevelsScanned", 10, 12, 1.0, false, 0, true, 1.0},
        StepCase{"Rise16Under1pxShortLevelsScanned", 16, 12, 1.0, false, 0, true, 1.0},
        StepCase{"Rise3ThickShortLevelsScannedTurnedLeft", 3, 12, 2.0, false, -0.8, true, 1.0},
        StepCase{"Rise6ShortLevelsScannedTurnedRight", 6, 12, 1.5, false, 0.9, true, 1.0},
        StepCase{"Rise10Under1pxShortLevelsScannedTurnedLeft", 10, 12, 1.0, false, -0.3, true, 1.0},
        StepCase{"Rise3Under1pxShortLevelsScanned", 3, 12, 1.0, false, 0, true, 1.0},
        StepCase{"Rise3Under1pxShortLevelsScannedTurnedRight", 3, 12, 1.0, false, 0.5, true, 1.0},
        StepCase{"Rise16ShortLevelsScannedTurnedRight", 16, 12, 1.5, false, 0.5, true, 1.0},
        StepCase{"Rise16Under1pxShortLevelsScannedTurnedRight", 16, 12, 1.0, false, 0.9, true, 1.0},
        StepCase{"Rise25Under1pxShortLevelsScannedTurnedRight", 25, 12, 1.0, false, 0.9, true, 1.0},
        StepCase{"Rise6ThickShortLevelsScannedTurnedLeft", 6, 12, 2.0, false, -0.7, true, 1.0},
        StepCase{"Rise6ThickShortLevelsScannedTurnedFurtherLeft", 6, 12, 2.0, false, -0.9, true,
                 1.0},
        StepCase{"Rise6ThickerShortLevelsScannedTurnedRight", 6, 12, 2.2, false, 0.7, true, 1.0},
        StepCase{"Rise6ThickerShortLevelsScannedTurnedFurtherRight", 6, 12, 2.2, false, 0.9, true,
                 1.0},
        StepCase{.name = "Rise5PressedOnARiser",
                 .rise = 5,
                 .run = 24,
                 .width = 1.5,
                 .overGrid = false,
                 .pressedOnRiser = true},
        StepCase{.name = "Rise6PressedOnARiser",
                 .rise = 6,
                 .run = 24,
                 .width = 1.5,
                 .overGrid = false,
                 .pressedOnRiser = true},
        StepCase{.name = "Rise6ScannedPressedOnARiser",
                 .rise = 6,
                 .run = 24,
                 .width = 1.5,
                 .overGrid = false,
                 .scanned = true,
                 .cornerReach = 1.0,
                 .pressedOnRiser = true}),
    [](const ::testing::TestParamInfo<StepCase> &row) { return row.param.name; });

// The press lies 40 px below a 1 px line, so there is no ink at it to start from.
TEST(TraceLineTest, NothingUnderAPressFarFromAnyLine)
{
    DrawnPicture picture(200, 100, kWhite);
    picture.strokePolyline(straight({10, 20}, {190, 20}), 1.0, kBlack);
    // The field is built from the known colour, since there is no ink under the press to sample.
    const CoverageField field(picture.view(), kBlack);
    EXPECT_EQ(traceLine(field, {100, 60}).outcome, TraceOutcome::NoLineAtPress);
}

// Ink lies under the press, but too little to follow, so the outcome differs from NoLineAtPress.
TEST(TraceLineTest, AMarkTooSmallToFollowIsNoLine)
{
    DrawnPicture picture(200, 100, kWhite);
    // The long line keeps the picture's ink away from the press, so only the dot is under it.
    picture.strokePolyline(straight({10, 20}, {190, 20}), 1.0, kBlack);
    // A full stop of a label, round and two pixels wide.
    picture.fillDisk({100.3, 60.2}, 1.1, kBlack);
    const CoverageField field(picture.view(), kBlack);
    const LineTrace trace = traceLine(field, {100, 60});
    EXPECT_EQ(trace.outcome, TraceOutcome::TooShort);
    // A TooShort trace also gives no points, so callers get nothing to place.
    EXPECT_TRUE(trace.centre.empty());
}

TEST(TraceLineTest, TheOutlineOfASmallHollowMarkerIsNotFollowedRoundAndRound)
{
    // The program's own sample graph: curve 1's marker at x = 30, a crisp black ring 7 pixels
    // across with the blue curve drawn through it, pressed on its inside edge.
    const DrawnPicture picture =
        testing::readPictureFile(TARLEN_SOURCE_DIR "/resources/sample_graph.bmp");
    // A fatal check, so the presses below never run on a picture that failed to load.
    ASSERT_GT(picture.width(), 300);
    // Black is the ring's colour, not the blue curve's, so only the marker's outline counts as
    // ink.
    const CoverageField field(picture.view(), kBlack);
    const LineTrace trace = traceLine(field, {236, 211});
    // Round it once at most: about a point a pixel of its 20-pixel outline, each near it.
    EXPECT_LE(trace.centre.size(), 30u);
    // Every point stays within 6 px of the press, so the trace never leaves the marker along the
    // curve or anything else black.
    for (const PicturePoint &p : trace.centre) {
        EXPECT_LT(std::hypot(p.x - 236, p.y - 211), 6.0);
    }
}

TEST(TraceLineTest, CancelledWorkSaysSo)
{
    DrawnPicture picture(400, 300, kWhite);
    picture.strokePolyline(sampledCurve(10, 390, 0.25, wave), 1.5, kBlack);
    const CoverageField field(picture.view(), kBlack);
    WorkHooks hooks;
    // Reports cancelled from its first call, so traceLine must stop with Cancelled before
    // finishing. The third argument is left at its default.
    hooks.cancelled = [] { return true; };
    EXPECT_EQ(traceLine(field, {100, wave(100)}, {}, hooks).outcome, TraceOutcome::Cancelled);
}

} // namespace
} // namespace tarlen
