/*
 * Checks two ways of spacing points on a traced line: placeAlongLine by pixel length along its
 * segments, and placeAtRealXSteps at multiples of a step in a real x value that a callback
 * supplies. Results are compared in order, point by point, to within 1e-9.
 */
#include "core/extraction/point_placement.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

void expectNear(const std::vector<PicturePoint> &actual, const std::vector<PicturePoint> &expected)
{
    // A size mismatch stops the check before any index runs past the shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << "point " << i;
    }
}

struct AlongCase {
    std::string name;
    std::vector<PicturePoint> line;
    double spacing;
    bool closed;
    std::vector<PicturePoint> expected;
};

void PrintTo(const AlongCase &c, std::ostream *out)
{
    *out << c.name;
}

class PlaceAlongLineTest : public ::testing::TestWithParam<AlongCase> {};

TEST_P(PlaceAlongLineTest, PlacesByLengthAlongTheLine)
{
    expectNear(placeAlongLine(GetParam().line, GetParam().spacing, GetParam().closed),
               GetParam().expected);
}

// RoundACorner is 14 long: steps at 5 and 10 land at (5, 0) and at (6, 4), 4 along the second
// segment, and the open end (6, 8) is added though it is off a step. The closed square's 40-long
// loop does not repeat its start.
INSTANTIATE_TEST_SUITE_P(
    Spacing, PlaceAlongLineTest,
    ::testing::Values(
        AlongCase{
            "EveryTenAndTheEnd", {{0, 0}, {25, 0}}, 10, false, {{0, 0}, {10, 0}, {20, 0}, {25, 0}}},
        AlongCase{"EndFallsOnAStep", {{0, 0}, {20, 0}}, 10, false, {{0, 0}, {10, 0}, {20, 0}}},
        AlongCase{
            "RoundACorner", {{0, 0}, {6, 0}, {6, 8}}, 5, false, {{0, 0}, {5, 0}, {6, 4}, {6, 8}}},
        AlongCase{"ClosedSquareNotRepeatingItsStart",
                  {{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                  10,
                  true,
                  {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        AlongCase{"NoSpacingNoPoints", {{0, 0}, {10, 0}}, 0, false, {}},
        AlongCase{"OnePointLine", {{3, 4}}, 10, false, {{3, 4}}}),
    [](const ::testing::TestParamInfo<AlongCase> &row) { return row.param.name; });

TEST(PlaceAtRealXStepsTest, InterpolatesTheLineAtEachMultipleInDrawingOrder)
{
    // Real x is twice the pixel x; y runs along the line.
    const auto realX = [](PicturePoint p) { return std::optional<double>(2 * p.x); };
    // Real x runs 0, 20, 8 along the points. Multiples 0 to 20 fall on the first segment, then 15
    // and 10 on the way back, at (7.5, 11.25) and (5, 17.5). The end (4, 20), at real x 8, is
    // added to the list.
    expectNear(placeAtRealXSteps({{0, 0}, {10, 5}, {4, 20}}, 5, realX),
               {{0, 0}, {2.5, 1.25}, {5, 2.5}, {7.5, 3.75}, {10, 5}, {7.5, 11.25}, {5, 17.5}});
}

TEST(PlaceAtRealXStepsTest, LogarithmicXStepsLandOnTheirValue)
{
    // A logarithmic axis: 10 at x = 0 and 1000 at x = 100.
    const auto realX = [](PicturePoint p) {
        return std::optional<double>(std::pow(10.0, 1 + p.x / 50));
    };
    std::vector<PicturePoint> line;
    for (int x = 0; x <= 100; ++x) {
        line.push_back({double(x), 3.0});
    }
    // Real x runs from 10 to 1000, so the multiples 100 to 1000 give ten points. Each point's real
    // x must match its multiple to within 1e-9.
    const std::vector<PicturePoint> placed = placeAtRealXSteps(line, 100, realX);
    ASSERT_EQ(placed.size(), 10u); // 100, 200, ..., 1000
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_NEAR(realX(placed[i]).value(), 100.0 * double(i + 1), 1e-9) << "point " << i;
    }
}

TEST(PlaceAtRealXStepsTest, SkipsWhereTheXValueIsAbsentAndRefusesABadStep)
{
    const auto leftHalfOnly = [](PicturePoint p) {
        return p.x <= 5 ? std::optional<double>(p.x) : std::nullopt;
    };
    // Past x = 5 the callback gives no value, so the steps end at 4. A step of zero, below zero or
    // NaN gives no points.
    expectNear(placeAtRealXSteps({{0, 0}, {5, 0}, {10, 0}}, 2, leftHalfOnly),
               {{0, 0}, {2, 0}, {4, 0}});
    const auto identity = [](PicturePoint p) { return std::optional<double>(p.x); };
    EXPECT_TRUE(placeAtRealXSteps({{0, 0}, {10, 0}}, 0, identity).empty());
    EXPECT_TRUE(placeAtRealXSteps({{0, 0}, {10, 0}}, -1, identity).empty());
    EXPECT_TRUE(placeAtRealXSteps({{0, 0}, {10, 0}}, NAN, identity).empty());
}

} // namespace
} // namespace tarlen
