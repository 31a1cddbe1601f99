#include "core/extraction/line_tracker.h"
#include "core/extraction/mark_coverage.h"
#include "tests/core/drawn_picture.h"
#include "tests/core/line_style_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

// Curves that share their colour with something else drawn beside, across or under them, and
// curves drawn in broken strokes: each traced whole, none of the rest taken.
namespace tarlen {
namespace {

using testing::dashedBesideSolid;
using testing::dashedCrossedAt;
using testing::DrawnPicture;
using testing::gentleWave;
using testing::markedBarsTurning;
using testing::nearestOn;
using testing::onSecondStretch;
using testing::sampledCurve;
using testing::steepRise;
using testing::withErrorBarsWhereSteep;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{31, 119, 180};

struct StyleCase {
    std::string name;
    // Draws the picture and gives the true centre line of the curve pressed.
    std::function<std::vector<PicturePoint>(DrawnPicture &)> draw;
    PicturePoint press;
    // The longest stretch of the curve between two points taken as covered (a dash's gap), and
    // how much of the curve must be covered so.
    double gapBridged = 8;
    double leastCovered = 0.97;
};

void PrintTo(const StyleCase &c, std::ostream *out)
{
    *out << c.name;
}

class LineStyleTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(LineStyleTest, TracesTheWholeCurveAndNothingElse)
{
    const StyleCase &c = GetParam();
    DrawnPicture picture(400, 300, kWhite);
    const std::vector<PicturePoint> truth = c.draw(picture);
    const std::optional<Rgb> mark = sampleMarkColour(picture.view(), c.press);
    ASSERT_TRUE(mark);
    const CoverageField field(picture.view(), *mark);
    const LineTrace trace = traceLine(field, c.press);
    ASSERT_EQ(trace.outcome, TraceOutcome::Traced);

    double length = 0;
    for (std::size_t i = 1; i < truth.size(); ++i) {
        length += std::hypot(truth[i].x - truth[i - 1].x, truth[i].y - truth[i - 1].y);
    }
    // Every point on the curve, none on what else is drawn; within a few pixels of its ends a
    // drawn line is rounded off, so there a point need only lie near it.
    constexpr double kCapReach = 3.0;
    double sum = 0;
    PicturePoint farthest = trace.centre.front();
    double farthestDistance = 0;
    std::vector<double> along;
    for (const PicturePoint &p : trace.centre) {
        const testing::Nearest n = nearestOn(truth, p);
        along.push_back(n.along);
        if (n.distance > farthestDistance) {
            farthestDistance = n.distance;
            farthest = p;
        }
        if (n.along >= kCapReach && n.along <= length - kCapReach) {
            sum += n.distance * n.distance;
        }
    }
    EXPECT_LE(farthestDistance, 1.0)
        << "a point off the curve at " << farthest.x << ", " << farthest.y;
    EXPECT_LE(std::sqrt(sum / double(trace.centre.size())), 0.25);
    // The whole curve: from one end to the other, no stretch longer than a gap left out.
    std::sort(along.begin(), along.end());
    double covered = 0;
    for (std::size_t i = 1; i < along.size(); ++i) {
        const double step = along[i] - along[i - 1];
        covered += step <= c.gapBridged ? step : 0;
    }
    EXPECT_GE(covered / length, c.leastCovered)
        << "from " << along.front() << " to " << along.back() << " of " << length;
}

// Two curves of one colour, 1.5 px wide, touching almost tangentially: the pressed one's centre
// `apart` px from the other's where they are nearest, at x = 200, parting as parabolas.
std::vector<PicturePoint> touchingAnother(DrawnPicture &p, double apart)
{
    std::vector<PicturePoint> pressed;
    std::vector<PicturePoint> other;
    for (double x = 10; x <= 390; x += 0.25) {
        pressed.push_back({x, 150.3 + 0.004 * (x - 200) * (x - 200)});
        other.push_back({x, 150.3 - apart - 0.003 * (x - 200) * (x - 200)});
    }
    p.strokePolyline(pressed, 1.5, kBlack);
    p.strokePolyline(other, 1.5, kBlack);
    return pressed;
}

INSTANTIATE_TEST_SUITE_P(
    OneColour, LineStyleTest,
    ::testing::Values(
        StyleCase{"DashedBesideASolidCurve",
                  [](DrawnPicture &p) { return dashedBesideSolid(p, kBlack, 4, 0); },
                  {30, gentleWave(30)},
                  14},
        // Crossed at 22 degrees: the solid curve runs on straight where the dashed one has gaps.
        StyleCase{"DashedCrossedByASolidCurve",
                  [](DrawnPicture &p) { return dashedBesideSolid(p, kBlack, 0, 0.4); },
                  {30, gentleWave(30)},
                  14},
        // Crossed at a shallow angle the two share their ink for 15 to 40 px, where the solid
        // one runs on nearly the dashed one's way: the dashes' rhythm tells which is which. Where
        // they share it (about 20 px at 10 degrees) no point is measured. Not yet: at 6 degrees,
        // and pressed past the crossing at 10, the trace still goes on along the solid one.
        StyleCase{"DashedCrossedAt15Degrees",
                  [](DrawnPicture &p) { return dashedCrossedAt(p, kBlack, 15); },
                  {30, gentleWave(30)},
                  24},
        StyleCase{"DashedCrossedAt10Degrees",
                  [](DrawnPicture &p) { return dashedCrossedAt(p, kBlack, 10); },
                  {30, gentleWave(30)},
                  24},
        StyleCase{"DashedCrossedAt10DegreesTheOtherWay",
                  [](DrawnPicture &p) { return dashedCrossedAt(p, kBlack, -10); },
                  {30, gentleWave(30)},
                  24},
        // Their inks merge over about 30 px, with and without a trace of paper between them.
        StyleCase{"TouchingAnotherTangentially",
                  [](DrawnPicture &p) { return touchingAnother(p, 2); },
                  {60, 150.3 + 0.004 * 140 * 140}},
        StyleCase{"TouchingAnotherTangentiallyCloser",
                  [](DrawnPicture &p) { return touchingAnother(p, 1.6); },
                  {60, 150.3 + 0.004 * 140 * 140}}),
    [](const ::testing::TestParamInfo<StyleCase> &row) { return row.param.name; });

INSTANTIATE_TEST_SUITE_P(BrokenStrokes, LineStyleTest,
                         ::testing::Values(
                             // Dots as a plotting program lays them for a dotted line a pixel and a
                             // half wide: a point at least every three dots, where a dot shorter
                             // than a pixel is too faint to measure.
                             StyleCase{"Dotted",
                                       [](DrawnPicture &p) {
                                           auto centre = sampledCurve(10, 390, 0.25, gentleWave);
                                           p.strokeDashed(centre, 1.5, 1.5, 2.5, kBlue);
                                           return centre;
                                       },
                                       {100.5, gentleWave(100.5)},
                                       12,
                                       0.9},
                             // Sparse small dots on a thinner line.
                             StyleCase{"DottedThin",
                                       [](DrawnPicture &p) {
                                           auto centre = sampledCurve(10, 390, 0.25, gentleWave);
                                           p.strokeDashed(centre, 1.0, 1.0, 3.0, kBlack);
                                           return centre;
                                       },
                                       {100.5, gentleWave(100.5)},
                                       12,
                                       0.9}),
                         [](const ::testing::TestParamInfo<StyleCase> &row) {
                             return row.param.name;
                         });

// Error bars never take the trace: not where the curve runs flat across them, nor where it
// climbs nearly along them, with bars as wide as the line or wider. Where a bar crosses the line
// at under 30 degrees the two share their ink for a stretch, and no point is measured there.
INSTANTIATE_TEST_SUITE_P(
    ErrorBars, LineStyleTest,
    ::testing::Values(
        StyleCase{"BarsAsWideAsTheLine",
                  [](DrawnPicture &p) { return withErrorBarsWhereSteep(p, kBlack, 1.5, 1.5, 25); },
                  {32.8, steepRise(32.8)},
                  20},
        StyleCase{"BarsWiderThanTheLine",
                  [](DrawnPicture &p) { return withErrorBarsWhereSteep(p, kBlack, 1.5, 2.0, 25); },
                  {32.8, steepRise(32.8)},
                  20},
        StyleCase{"BarsPressedWhereSteep",
                  [](DrawnPicture &p) { return withErrorBarsWhereSteep(p, kBlack, 1.5, 1.5, 25); },
                  {207.8, steepRise(207.8)},
                  20},
        // A marker at each data point, where its bar crosses the line.
        StyleCase{
            "BarsThroughMarkers",
            [](DrawnPicture &p) { return withErrorBarsWhereSteep(p, kBlack, 1.5, 1.5, 25, 3); },
            {32.8, steepRise(32.8)},
            20},
        // A line 1 px wide with bars twice as wide every 20 px (rules or ticks
        // across it): where it climbs steeply they run nearly along it, and a bar
        // with its caps shares every cut with the line for up to its length.
        StyleCase{"ThinLineWideBarsEvery20",
                  [](DrawnPicture &p) { return withErrorBarsWhereSteep(p, kBlack, 1.0, 2.0, 20); },
                  {32.8, steepRise(32.8)},
                  24},
        StyleCase{"ThinLineWideBarsEvery20PressedWhereSteep",
                  [](DrawnPicture &p) { return withErrorBarsWhereSteep(p, kBlack, 1.0, 2.0, 20); },
                  {207.8, steepRise(207.8)},
                  24},
        // The line turns by more than a corner's least angle exactly at a marker
        // on its bar: up then down, down then up, and from level steeply up with
        // the bars 30 degrees off it, hugging it with their caps for most of each
        // stretch (and the last bar going on past the line's end nearly its way).
        StyleCase{"CornerOf40DegreesAtAMarkerOnItsBar",
                  [](DrawnPicture &p) { return markedBarsTurning(p, kBlack, 210, -20, 40); },
                  onSecondStretch(210, -20, 40), 20},
        StyleCase{"CornerOf35DegreesTheOtherWay",
                  [](DrawnPicture &p) { return markedBarsTurning(p, kBlack, 90, 17, -35); },
                  onSecondStretch(90, 17, -35), 20},
        StyleCase{"CornerOf50DegreesOntoASteepStretch",
                  [](DrawnPicture &p) { return markedBarsTurning(p, kBlack, 250, -10, -50); },
                  onSecondStretch(250, -10, -50), 24}),
    [](const ::testing::TestParamInfo<StyleCase> &row) { return row.param.name; });

// A mean line inside its confidence band, a lighter fill of its colour: the fill beside the
// line is no part of its cuts.
INSTANTIATE_TEST_SUITE_P(
    Bands, LineStyleTest,
    ::testing::Values(StyleCase{"InsideItsBand",
                                [](DrawnPicture &p) { return testing::inABand(p, kBlue, -15, 15); },
                                {30, gentleWave(30)}},
                      // The band fills whole blocks of the picture below the curve in places,
                      // where it is taken for the paper, and beside them it is not.
                      StyleCase{"OnTheUpperEdgeOfItsBand",
                                [](DrawnPicture &p) { return testing::inABand(p, kBlue, 0, 25); },
                                {30, gentleWave(30)}},
                      StyleCase{"OnTheLowerEdgeOfItsBand",
                                [](DrawnPicture &p) { return testing::inABand(p, kBlue, -25, 0); },
                                {30, gentleWave(30)}}),
    [](const ::testing::TestParamInfo<StyleCase> &row) { return row.param.name; });

// A thin curve that starts on its axis ends there: neither along a tick nor into its label.
INSTANTIATE_TEST_SUITE_P(
    FromAnAxis, LineStyleTest,
    ::testing::Values(
        StyleCase{"HairlineLeavingATick",
                  [](DrawnPicture &p) { return testing::hairlineFromAnAxis(p, kBlack, 0, 0.5); },
                  {100, 150 + 80 * std::sin(59.5 / 60)}},
        StyleCase{"OnePixelLeavingATick",
                  [](DrawnPicture &p) { return testing::hairlineFromAnAxis(p, kBlack, 0, 1.0); },
                  {100, 150 + 80 * std::sin(59.5 / 60)}},
        StyleCase{"HairlineBetweenTicks",
                  [](DrawnPicture &p) { return testing::hairlineFromAnAxis(p, kBlack, 17, 0.5); },
                  {100, 167 + 80 * std::sin(59.5 / 60)}}),
    [](const ::testing::TestParamInfo<StyleCase> &row) { return row.param.name; });

} // namespace
} // namespace tarlen
