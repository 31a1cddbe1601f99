#include "core/extraction/marker_finder.h"
#include "core/extraction/marker_separation.h"
#include "tests/core/drawn_picture.h"

#include <algorithm>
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
constexpr Rgb kBlue{31, 119, 180};
constexpr PicturePoint kLone{60.37, 60.81}; // a marker standing alone, the picked one

void drawSquare(DrawnPicture &p, PicturePoint c, double half, Rgb colour)
{
    p.fillPolygon({{c.x - half, c.y - half},
                   {c.x + half, c.y - half},
                   {c.x + half, c.y + half},
                   {c.x - half, c.y + half}},
                  colour);
}

// Markers of one series drawn touching or overlapping, beside a lone one of theirs.
struct ClumpCase {
    std::string name;
    bool squares; // else disks
    std::vector<PicturePoint> clump;
};

void PrintTo(const ClumpCase &c, std::ostream *out)
{
    *out << c.name;
}

class ClumpSeparationTest : public ::testing::TestWithParam<ClumpCase> {
protected:
    ClumpSeparationTest()
    {
        const ClumpCase &c = GetParam();
        for (const PicturePoint &at : c.clump) {
            draw(at);
        }
        draw(kLone);
    }
    void draw(PicturePoint at)
    {
        if (GetParam().squares) {
            drawSquare(picture, at, 4, kBlue);
        } else {
            picture.fillDisk(at, 4.5, kBlue);
        }
    }

    DrawnPicture picture{240, 160, kWhite};
    CoverageField field{picture.view(), kBlue};
};

TEST_P(ClumpSeparationTest, TakesTheClumpApartIntoItsMarkersOnce)
{
    const std::vector<PicturePoint> &truth = GetParam().clump;
    const std::optional<MarkerShape> picked = pickMarker(field, kLone);
    ASSERT_TRUE(picked);
    ClumpSeparation separation(field, *picked);
    const int x = int(std::lround(truth.front().x));
    const int y = int(std::lround(truth.front().y));
    const std::optional<std::vector<PicturePoint>> apart = separation.separate(x, y);
    ASSERT_TRUE(apart);
    ASSERT_EQ(apart->size(), truth.size());
    for (const PicturePoint &t : truth) {
        const auto nearest = std::min_element(apart->begin(), apart->end(), [&](auto a, auto b) {
            return std::hypot(a.x - t.x, a.y - t.y) < std::hypot(b.x - t.x, b.y - t.y);
        });
        EXPECT_LT(std::hypot(nearest->x - t.x, nearest->y - t.y), 0.15)
            << "marker at " << t.x << ", " << t.y;
    }
    // Reached again from another of its pixels, the clump has been taken apart already.
    const PicturePoint &last = truth.back();
    const std::optional<std::vector<PicturePoint>> again =
        separation.separate(int(std::lround(last.x)), int(std::lround(last.y)));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->empty());
    // The lone marker is one marker, centred as such.
    EXPECT_FALSE(separation.separate(int(std::lround(kLone.x)), int(std::lround(kLone.y))));
}

INSTANTIATE_TEST_SUITE_P(
    Clumps, ClumpSeparationTest,
    ::testing::Values(ClumpCase{"TwoDisksTouching", false, {{120.2, 80.4}, {128.9, 80.7}}},
                      ClumpCase{"TwoDisksOverlapping", false, {{120.2, 80.4}, {126.6, 83.1}}},
                      ClumpCase{
                          "ThreeDisksInARow", false, {{110.6, 90.3}, {119.1, 90.5}, {127.8, 90.2}}},
                      ClumpCase{"TwoSquaresCornerToCorner", true, {{120.3, 80.6}, {127.1, 87.2}}},
                      ClumpCase{"TwoSquaresSideBySide", true, {{120.3, 80.6}, {128.4, 80.9}}}),
    [](const ::testing::TestParamInfo<ClumpCase> &row) { return row.param.name; });

TEST(ClumpSeparationTest, AMarkerOfAnotherShapeIsNotOfTheShape)
{
    DrawnPicture picture(160, 120, kWhite);
    picture.fillDisk(kLone, 4.5, kBlue);
    picture.fillPolygon({{110.4, 64.2}, {115.6, 73.2}, {105.2, 73.2}}, kBlue); // a triangle
    picture.fillDisk({80.6, 90.3}, 4.5, kBlue);
    const CoverageField field(picture.view(), kBlue);
    const std::optional<MarkerShape> picked = pickMarker(field, kLone);
    ASSERT_TRUE(picked);
    const ClumpSeparation separation(field, *picked);
    EXPECT_TRUE(separation.ofTheShape({80.6, 90.3}));
    EXPECT_FALSE(separation.ofTheShape({110.4, 70.2}));
}

// A press on a pair of touching markers picks a lone marker of their shape near it, one that
// takes the pair apart; a press on a lone marker, or beside a pair with none like them near,
// picks nothing else.
struct LoneCase {
    std::string name;
    PicturePoint press;
    std::optional<PicturePoint> lone;
};

void PrintTo(const LoneCase &c, std::ostream *out)
{
    *out << c.name;
}

class LoneMarkerLikeTest : public ::testing::TestWithParam<LoneCase> {};

TEST_P(LoneMarkerLikeTest, PicksALoneMarkerOfTheClumpsShape)
{
    DrawnPicture picture(240, 160, kWhite);
    picture.fillDisk(kLone, 4.5, kBlue);
    picture.fillDisk({120.2, 80.4}, 4.5, kBlue); // a pair touching
    picture.fillDisk({128.9, 80.7}, 4.5, kBlue);
    drawSquare(picture, {200.5, 120.5}, 4, kBlue); // a pair of squares, no lone square
    drawSquare(picture, {208.4, 120.5}, 4, kBlue);
    const CoverageField field(picture.view(), kBlue);
    const std::optional<PicturePoint> lone = loneMarkerLike(field, GetParam().press);
    ASSERT_EQ(lone.has_value(), GetParam().lone.has_value());
    if (lone) {
        EXPECT_LT(std::hypot(lone->x - GetParam().lone->x, lone->y - GetParam().lone->y), 0.3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Presses, LoneMarkerLikeTest,
    ::testing::Values(LoneCase{"OnAPairOfDisks", {121, 80}, kLone},
                      LoneCase{"OnALoneDisk", kLone, std::nullopt},
                      LoneCase{"OnAPairOfSquaresWithNoneAlone", {201, 121}, std::nullopt}),
    [](const ::testing::TestParamInfo<LoneCase> &row) { return row.param.name; });

// Markers drawn in a full blue, read in a paler blue sampled off a thin outline: their own ink
// is fuller; read in their own ink, none is.
struct InkCase {
    std::string name;
    Rgb readIn;
    bool fuller;
};

void PrintTo(const InkCase &c, std::ostream *out)
{
    *out << c.name;
}

class FullerInkTest : public ::testing::TestWithParam<InkCase> {};

TEST_P(FullerInkTest, FindsTheMarkersOwnInkWhereTheFieldsIsPaler)
{
    DrawnPicture picture(160, 120, kWhite);
    const std::vector<PicturePoint> centres{{40.3, 60.6}, {80.7, 50.2}, {120.1, 70.5}};
    for (const PicturePoint &c : centres) {
        picture.fillDisk(c, 4.5, kBlue);
    }
    const CoverageField field(picture.view(), GetParam().readIn);
    const std::optional<MarkerShape> picked = pickMarker(field, centres.front());
    ASSERT_TRUE(picked);
    const std::optional<Rgb> ink = fullerInk(field, *picked, centres);
    ASSERT_EQ(ink.has_value(), GetParam().fuller);
    if (ink) {
        EXPECT_NEAR(ink->r, kBlue.r, 12);
        EXPECT_NEAR(ink->g, kBlue.g, 12);
        EXPECT_NEAR(ink->b, kBlue.b, 12);
    }
}

INSTANTIATE_TEST_SUITE_P(Inks, FullerInkTest,
                         ::testing::Values(InkCase{"ReadInAPalerBlue", {110, 165, 205}, true},
                                           InkCase{"ReadInTheirOwnBlue", kBlue, false}),
                         [](const ::testing::TestParamInfo<InkCase> &row) {
                             return row.param.name;
                         });

} // namespace
} // namespace tarlen
