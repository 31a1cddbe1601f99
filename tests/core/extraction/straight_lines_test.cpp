#include "core/extraction/straight_lines.h"
#include "tests/core/drawn_picture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarlen {
namespace {

using testing::DrawnPicture;
using testing::sampledCurve;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

double gentleWave(double x)
{
    return 150 + 6 * std::sin(x / 25);
}

// What lies through the point, and what the straight run found there should be: its drawn
// length and its angle from level, in degrees.
struct StraightCase {
    std::string name;
    std::vector<PicturePoint> drawn;
    double width;
    PicturePoint through;
    double directionX;
    double directionY;
    double length;
    double degrees;
};

void PrintTo(const StraightCase &c, std::ostream *out)
{
    *out << c.name;
}

class StraightRunTest : public ::testing::TestWithParam<StraightCase> {};

TEST_P(StraightRunTest, FollowsARuleFromEndToEnd)
{
    const StraightCase &c = GetParam();
    DrawnPicture picture(400, 300, kWhite);
    picture.strokePolyline(c.drawn, c.width, kBlack);
    const CoverageField field(picture.view(), kBlack);
    const std::optional<StraightRun> run =
        straightRunThrough(field, c.through, c.directionX, c.directionY);
    ASSERT_TRUE(run);
    // The run reaches the drawn ends, to the pixel, or their round caps.
    EXPECT_GE(run->length, c.length - 1);
    EXPECT_LE(run->length, c.length + c.width + 1);
    EXPECT_NEAR(run->ahead - run->back, run->length, 1e-9);
    const double degrees = std::atan2(run->directionY, run->directionX) * 180 / std::numbers::pi;
    EXPECT_NEAR(std::remainder(degrees - c.degrees, 180.0), 0.0, 0.2);
    // Its middle line runs through the drawn one.
    const double off =
        (run->through.y - c.drawn.front().y) * std::cos(c.degrees * std::numbers::pi / 180) -
        (run->through.x - c.drawn.front().x) * std::sin(c.degrees * std::numbers::pi / 180);
    EXPECT_NEAR(off, 0.0, 0.15);
}

std::vector<PicturePoint> at(double x0, double y0, double degrees, double length)
{
    const double a = degrees * std::numbers::pi / 180;
    return {{x0, y0}, {x0 + length * std::cos(a), y0 + length * std::sin(a)}};
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StraightRunTest,
    ::testing::Values(
        StraightCase{"Level", at(40, 120.3, 0, 320), 1.5, {200, 120.3}, 1, 0, 320, 0},
        StraightCase{
            "LevelFoundAgainstTheHint", at(40, 120.3, 0, 320), 1.5, {200, 120.3}, -1, 0, 320, 0},
        StraightCase{"Upright", at(61.6, 20, 90, 250), 1.0, {61.6, 150}, 0, 1, 250, 90},
        // A scan fed in a little askew: each step centred across the line again.
        StraightCase{"TurnedTwoDegrees",
                     at(30, 100, 2, 340),
                     2.0,
                     {200, 100 + 170 * std::tan(2 * std::numbers::pi / 180)},
                     1,
                     0.03,
                     340,
                     2}),
    [](const ::testing::TestParamInfo<StraightCase> &row) { return row.param.name; });

// A rule runs at least half across the picture, as a frame, an axis or a grid line does; a
// shorter straight stroke is none.
struct FullLengthCase {
    std::string name;
    std::vector<PicturePoint> drawn;
    PicturePoint through;
    bool rule;
};

void PrintTo(const FullLengthCase &c, std::ostream *out)
{
    *out << c.name;
}

class FullLengthLineTest : public ::testing::TestWithParam<FullLengthCase> {};

TEST_P(FullLengthLineTest, TakesOnlyLinesHalfAcrossThePicture)
{
    const FullLengthCase &c = GetParam();
    DrawnPicture picture(400, 300, kWhite);
    picture.strokePolyline(c.drawn, 1.2, kBlack);
    const CoverageField field(picture.view(), kBlack);
    EXPECT_EQ(fullLengthLineThrough(field, c.through, 1, 0).has_value(), c.rule);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, FullLengthLineTest,
    ::testing::Values(FullLengthCase{"AStrokeOfText", at(40, 200, 0, 30), {60, 200}, false},
                      FullLengthCase{"AThirdAcross", at(40, 200, 0, 133), {60, 200}, false},
                      FullLengthCase{"AnAxisMostOfTheWay", at(40, 200, 0, 320), {60, 200}, true},
                      // Only its nearly straight stretch is followed: no rule.
                      FullLengthCase{"AGentleCurveAcross",
                                     sampledCurve(20, 380, 0.5, gentleWave),
                                     {200, gentleWave(200)},
                                     false}),
    [](const ::testing::TestParamInfo<FullLengthCase> &row) { return row.param.name; });

} // namespace
} // namespace tarlen
