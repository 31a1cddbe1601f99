#include "core/calibration/calibration_grid.h"
#include "core/calibration/calibration_model.h"
#include "core/calibration/canvas_point.h"
#include "core/calibration/plane_calibration.h"
#include "core/calibration/plane_map.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace tarlen {
namespace {

// A plot printed on paper and photographed: the paper tilted toward the camera about its
// horizontal middle line (its top nearer), turned in the picture, seen from a distance.
struct View {
    std::string name;
    double tiltDegrees;
    double turnDegrees;
    double distance; // from the camera, in plot widths
};

void PrintTo(const View &v, std::ostream *out)
{
    *out << v.name;
}

// The plot's plane coordinates span 0..50 across and 0..8 up (x linear, y linear or the log10
// of the value); the plot is 400 pixels wide on a 640 x 480 picture.
constexpr double kPlaneWidth = 50;
constexpr double kPlaneHeight = 8;

struct TrueView {
    View view;

    // The canvas position (twips) of a plane coordinate.
    PlaneXY canvasOf(double planeX, double planeY) const
    {
        const double width = 1.0;
        const double height = 0.6;
        // Paper coordinates, centred, y up.
        const double px = (planeX / kPlaneWidth - 0.5) * width;
        const double py = (planeY / kPlaneHeight - 0.5) * height;
        const double tilt = view.tiltDegrees * std::numbers::pi / 180;
        const double turn = view.turnDegrees * std::numbers::pi / 180;
        // Tilting toward the camera brings the top nearer (smaller depth).
        const double y = py * std::cos(tilt);
        const double z = view.distance - py * std::sin(tilt);
        const double focal = 400 * view.distance; // the untilted plot 400 pixels wide
        const double u = focal * px / z;
        const double v = focal * y / z;
        const double ur = u * std::cos(turn) - v * std::sin(turn);
        const double vr = u * std::sin(turn) + v * std::cos(turn);
        return {twipsUnrounded(320 + ur), twipsUnrounded(240 - vr)};
    }
};

// A press lands on a whole twip.
PlanePair pressAt(const TrueView &truth, double planeX, double planeY)
{
    const PlaneXY at = truth.canvasOf(planeX, planeY);
    return {std::round(at.x), std::round(at.y), planeX, planeY};
}

double pixelsApart(const PlaneXY &a, const PlaneXY &b)
{
    return pixelsOf(std::hypot(a.x - b.x, a.y - b.y));
}

class KnownView : public testing::TestWithParam<View> {};

// Four points at the plot's corners fix the map; five or more (corners, middles of the edges,
// the centre) fit it by least squares. Either way the map agrees with the true view to a tenth
// of a pixel at the plot's corners and the picture's, and a press anywhere reads the plane
// coordinate that the true view puts there to within a fifth of a pixel.
TEST_P(KnownView, RecoversTheTrueMap)
{
    const TrueView truth{GetParam()};
    const std::vector<std::vector<PlaneXY>> sets = {
        {{0, 0}, {50, 0}, {50, 8}, {0, 8}},
        {{0, 0}, {50, 0}, {50, 8}, {0, 8}, {25, 0}, {50, 4}, {25, 8}, {0, 4}, {25, 4}}};
    for (const auto &set : sets) {
        std::vector<PlanePair> pairs;
        for (const PlaneXY &p : set)
            pairs.push_back(pressAt(truth, p.x, p.y));
        const PlaneFitOutcome outcome = fitPlaneMap(pairs);
        ASSERT_TRUE(outcome.fit) << set.size() << " points";
        const PlaneMap &map = outcome.fit->map;
        for (const double r : outcome.fit->residualPixels)
            EXPECT_LT(r, 0.1) << set.size() << " points";

        const PlaneXY plotCorners[] = {{0, 0}, {50, 0}, {50, 8}, {0, 8}};
        for (const PlaneXY &corner : plotCorners) {
            const auto seen = map.toCanvas(corner.x, corner.y);
            ASSERT_TRUE(seen);
            EXPECT_LT(pixelsApart(*seen, truth.canvasOf(corner.x, corner.y)), 0.1)
                << set.size() << " points, corner " << corner.x << "," << corner.y;
        }
        // Presses over the whole plot and a little beyond it.
        for (double px = -5; px <= 55; px += 7.5)
            for (double py = -1; py <= 9; py += 1.25) {
                const PlaneXY press = truth.canvasOf(px, py);
                const auto read = map.toPlane(press.x, press.y);
                ASSERT_TRUE(read);
                EXPECT_LT(pixelsApart(truth.canvasOf(read->x, read->y), press), 0.2)
                    << set.size() << " points, press at " << px << "," << py;
            }
    }
}

// How much larger the picture shows the plane at one place than at another, as the true view's
// local scale gives it (the square root of a small plane square's area seen at each place):
// a marker far from the camera is matched at that size.
TEST_P(KnownView, TellsTheSizeOnePlaceShowsAgainstAnother)
{
    const TrueView truth{GetParam()};
    std::vector<PlanePair> pairs;
    for (const PlaneXY p : {PlaneXY{0, 0}, {50, 0}, {50, 8}, {0, 8}})
        pairs.push_back(pressAt(truth, p.x, p.y));
    const PlaneFitOutcome outcome = fitPlaneMap(pairs);
    ASSERT_TRUE(outcome.fit);
    auto trueSize = [&](double px, double py) {
        const double d = 0.01;
        const PlaneXY a = truth.canvasOf(px, py), b = truth.canvasOf(px + d, py),
                      c = truth.canvasOf(px, py + d);
        return std::sqrt(std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)));
    };
    const PlaneXY from = truth.canvasOf(25, 4);
    for (const PlaneXY to : {PlaneXY{0, 0}, {50, 8}, {10, 7}, {45, 1}}) {
        const PlaneXY at = truth.canvasOf(to.x, to.y);
        const std::optional<double> ratio = outcome.fit->map.sizeRatio(from.x, from.y, at.x, at.y);
        ASSERT_TRUE(ratio);
        EXPECT_NEAR(*ratio, trueSize(to.x, to.y) / trueSize(25, 4), 0.002)
            << "at " << to.x << "," << to.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Photos, KnownView,
                         testing::Values(View{"Flat", 0, 0, 3}, View{"Tilt2", 2, 0, 3},
                                         View{"Tilt10Turn5", 10, 5, 2}, View{"Tilt20", 20, 0, 1.5},
                                         View{"Tilt20TurnMinus12", 20, -12, 1.5},
                                         View{"Tilt15Turn90", 15, 90, 2}),
                         [](const auto &row) { return row.param.name; });

// A press the user misplaced shows: its residual stands out, the others stay small.
TEST(PlaneResiduals, AMisplacedPointStandsOut)
{
    const TrueView truth{{"Tilt10", 10, 3, 2}};
    std::vector<PlanePair> pairs;
    for (const PlaneXY p : {PlaneXY{0, 0}, {50, 0}, {50, 8}, {0, 8}, {25, 4}, {10, 2}})
        pairs.push_back(pressAt(truth, p.x, p.y));
    pairs[4].canvasX += twipsUnrounded(4); // four pixels to the right
    const PlaneFitOutcome outcome = fitPlaneMap(pairs);
    ASSERT_TRUE(outcome.fit);
    const std::vector<double> &r = outcome.fit->residualPixels;
    ASSERT_EQ(r.size(), pairs.size());
    for (std::size_t i = 0; i < r.size(); ++i) {
        if (i != 4) {
            EXPECT_LT(r[i], r[4]) << i;
        }
    }
    EXPECT_GT(r[4], 1.0);
}

struct RefusedSet {
    std::string name;
    std::vector<PlanePair> pairs;
    PlaneRefusal refusal;
    std::vector<std::size_t> points;
};

void PrintTo(const RefusedSet &s, std::ostream *out)
{
    *out << s.name;
}

class RefusedPlaneSet : public testing::TestWithParam<RefusedSet> {};

TEST_P(RefusedPlaneSet, IsRefusedWithItsReason)
{
    const RefusedSet &set = GetParam();
    const PlaneFitOutcome outcome = fitPlaneMap(set.pairs);
    EXPECT_FALSE(outcome.fit);
    EXPECT_EQ(outcome.refusal, set.refusal);
    EXPECT_EQ(outcome.points, set.points);
}

// Canvas positions in twips; a square of 3000 twips with its values 0..10.
INSTANTIATE_TEST_SUITE_P(
    Degenerate, RefusedPlaneSet,
    testing::Values(
        RefusedSet{"ThreePoints",
                   {{0, 0, 0, 0}, {3000, 0, 10, 0}, {3000, 3000, 10, 10}},
                   PlaneRefusal::TooFewPoints,
                   {}},
        RefusedSet{"ThreePressesOnALine",
                   {{0, 0, 0, 0}, {1500, 1500, 5, 0}, {3000, 3000, 10, 10}, {0, 3000, 0, 10}},
                   PlaneRefusal::PlacesOnALine,
                   {0, 1, 2}},
        RefusedSet{"ThreeNearlyOnALine",
                   {{0, 0, 0, 0}, {3000, 0, 10, 0}, {3000, 3000, 10, 10}, {1500, 1505, 0, 10}},
                   PlaneRefusal::PlacesOnALine,
                   {0, 2, 3}},
        RefusedSet{"ThreeValuesOnALine",
                   {{0, 0, 0, 0}, {3000, 0, 5, 0}, {3000, 3000, 10, 0}, {0, 3000, 0, 10}},
                   PlaneRefusal::ValuesOnALine,
                   {0, 1, 2}},
        RefusedSet{"TwoPressesAtOnePlace",
                   {{0, 0, 0, 0}, {3000, 0, 10, 0}, {3000, 3000, 10, 10}, {3000, 0, 0, 10}},
                   PlaneRefusal::SamePlace,
                   {1, 3}},
        RefusedSet{"TwoPointsOneValuePair",
                   {{0, 0, 0, 0}, {3000, 0, 10, 0}, {3000, 3000, 10, 10}, {0, 3000, 10, 10}},
                   PlaneRefusal::SameValues,
                   {2, 3}},
        RefusedSet{
            "FiveOfWhichFourOnALine",
            {{0, 0, 0, 0}, {1000, 0, 3, 0}, {2000, 0, 6, 0}, {3000, 0, 10, 0}, {1500, 3000, 5, 10}},
            PlaneRefusal::NoFourApart,
            {}},
        RefusedSet{"ValuePastTheRange",
                   {{0, 0, 0, 0}, {3000, 0, HUGE_VAL, 0}, {3000, 3000, 10, 10}, {0, 3000, 0, 10}},
                   PlaneRefusal::NotFinite,
                   {1}},
        RefusedSet{"FoldedAcrossTheHorizon",
                   // The values of the two right corners swapped with a far one: no single
                   // view shows the plane this way round.
                   {{0, 0, 0, 0}, {3000, 0, 10, 0}, {3000, 3000, 0, 10}, {0, 3000, 10, 10}},
                   PlaneRefusal::NoSingleView,
                   {}}),
    [](const auto &row) { return row.param.name; });

// Typed texts: a logarithmic axis is straight in log10 units, so a photographed log plot reads
// its values between decades as the paper has them.
struct TypedCase {
    std::string name;
    int xMode;
    int yMode;
};

void PrintTo(const TypedCase &c, std::ostream *out)
{
    *out << c.name;
}

class TypedPlanePoints : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedPlanePoints, ReadValuesThroughThePlane)
{
    const TypedCase &c = GetParam();
    const TrueView truth{{"Tilt12", 12, 4, 2}};
    // Plane x 0..50 is x itself (linear) or the decades 10^0..10^5 at 10 per decade; plane y
    // 0..8 is y itself or 10^-1..10^7 at one per decade.
    const auto xText = [&](double px) {
        return c.xMode == 0 ? std::to_string(px) : "1e" + std::to_string(int(px / 10));
    };
    const auto yText = [&](double py) {
        return c.yMode == 0 ? std::to_string(py) : "1e" + std::to_string(int(py) - 1);
    };
    std::vector<PlanePoint> points;
    for (const PlaneXY p : {PlaneXY{0, 0}, {50, 0}, {50, 8}, {0, 8}, {20, 3}}) {
        const PlaneXY at = truth.canvasOf(p.x, p.y);
        points.push_back(
            {{float(std::round(at.x)), float(std::round(at.y))}, xText(p.x), yText(p.y)});
    }
    const PlaneCalibrationOutcome outcome = planeCalibration(points, c.xMode, c.yMode, '.');
    ASSERT_TRUE(outcome.calibration);
    // Plane (35, 5.5): x 35 or 10^3.5, y 5.5 or 10^4.5.
    const PlaneXY press = truth.canvasOf(35, 5.5);
    const RealPoint real = planeCanvasToReal(*outcome.calibration, press.x, press.y);
    ASSERT_TRUE(real.x && real.y);
    const double wantX = c.xMode == 0 ? 35 : std::pow(10.0, 3.5);
    const double wantY = c.yMode == 0 ? 5.5 : std::pow(10.0, 4.5);
    // A press's worth of rounding: well under a thousandth of the value or span.
    EXPECT_NEAR(real.x->value, wantX, 1e-3 * (c.xMode == 0 ? 50 : wantX));
    EXPECT_NEAR(real.y->value, wantY, 1e-3 * (c.yMode == 0 ? 8 : wantY));
    EXPECT_EQ(real.x->precision, Precision::Double);
}

INSTANTIATE_TEST_SUITE_P(Axes, TypedPlanePoints,
                         testing::Values(TypedCase{"Linear", 0, 0}, TypedCase{"LogY", 0, 1},
                                         TypedCase{"LogBoth", 1, 1}),
                         [](const auto &row) { return row.param.name; });

// What the log boxes cannot take is refused, naming the point.
TEST(TypedPlanePoints, RefusesWhatTheAxisCannotRead)
{
    const std::vector<PlanePoint> points = {{{0, 0}, "0", "1"},
                                            {{3000, 0}, "10", "1"},
                                            {{3000, 3000}, "10", "100"},
                                            {{0, 3000}, "0", "100"}};
    const PlaneCalibrationOutcome logX = planeCalibration(points, 1, 1, '.');
    EXPECT_FALSE(logX.calibration);
    EXPECT_EQ(logX.refusal, PlaneRefusal::NotPositive);
    EXPECT_EQ(logX.points, std::vector<std::size_t>{0});
    const PlaneCalibrationOutcome thirdState = planeCalibration(points, 0, 2, '.');
    EXPECT_EQ(thirdState.refusal, PlaneRefusal::NoAxisRule);
    EXPECT_TRUE(planeCalibration(points, 0, 1, '.').calibration);
}

// A value box holding more than a number, or none, is refused: its leading number alone
// ("0,5" read as 0 under a full stop, "1.000,5" as 1) would give the point a wrong value.
TEST(TypedPlanePoints, RefusesTextThatIsNotWhollyANumber)
{
    const struct {
        const char *text;
        char separator;
    } rows[] = {{"0,5", '.'}, {"1.000,5", ','}, {"60 mm", '.'}, {"abc", '.'}, {" ", '.'}};
    for (const auto &row : rows) {
        const std::vector<PlanePoint> points = {{{0, 0}, "0", "1"},
                                                {{3000, 0}, "10", "1"},
                                                {{3000, 3000}, "10", row.text},
                                                {{0, 3000}, "0", "100"}};
        const PlaneCalibrationOutcome outcome = planeCalibration(points, 0, 0, row.separator);
        EXPECT_FALSE(outcome.calibration) << row.text;
        EXPECT_EQ(outcome.refusal, PlaneRefusal::NotANumber) << row.text;
        EXPECT_EQ(outcome.points, std::vector<std::size_t>{2}) << row.text;
    }
}

// "Ölçeği göster" follows the perspective: each round value's line runs through the canvas
// positions the true view gives that value at the plot's bottom and top (and none is drawn
// straight up while the paper's verticals lean).
TEST(PlaneGrid, LinesFollowThePerspective)
{
    const TrueView truth{{"Tilt15", 15, 3, 1.5}};
    CalibrationSetting setting;
    setting.perspective = true;
    for (const PlaneXY p : {PlaneXY{0, 0}, {50, 0}, {50, 8}, {0, 8}}) {
        const PlaneXY at = truth.canvasOf(p.x, p.y);
        setting.planePoints.push_back({{float(std::round(at.x)), float(std::round(at.y))},
                                       std::to_string(int(p.x)),
                                       std::to_string(int(p.y))});
    }
    const CalibrationGrid grid = calibrationGrid(Calibration(setting), {0, 0, 640 * 15, 480 * 15});
    ASSERT_FALSE(grid.xLines.empty());
    ASSERT_FALSE(grid.yLines.empty());
    const auto offLine = [](const GridLine &line, const PlaneXY &p) {
        const double dx = line.x2 - line.x1;
        const double dy = line.y2 - line.y1;
        return pixelsOf(std::fabs(dx * (p.y - line.y1) - dy * (p.x - line.x1)) /
                        std::hypot(dx, dy));
    };
    // Within the plot, where the marked points hold the map.
    for (const GridLine &line : grid.xLines) {
        if (line.value < 0 || line.value > 50)
            continue;
        EXPECT_LT(offLine(line, truth.canvasOf(line.value, 0)), 0.1) << line.value;
        EXPECT_LT(offLine(line, truth.canvasOf(line.value, 8)), 0.1) << line.value;
    }
    for (const GridLine &line : grid.yLines) {
        if (line.value < 0 || line.value > 8)
            continue;
        EXPECT_LT(offLine(line, truth.canvasOf(0, line.value)), 0.1) << line.value;
        EXPECT_LT(offLine(line, truth.canvasOf(50, line.value)), 0.1) << line.value;
    }
    // Without a fit (three points) there is no grid rather than a wrong one.
    setting.planePoints.pop_back();
    const CalibrationGrid none = calibrationGrid(Calibration(setting), {0, 0, 640 * 15, 480 * 15});
    EXPECT_TRUE(none.xLines.empty() && none.yLines.empty());
}

} // namespace
} // namespace tarlen
