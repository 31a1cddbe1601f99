/*
 * Checks NearbyPoints against a brute-force answer. anyCloserThan is compared with a plain loop
 * using strict Euclidean distance. around is compared with every filed point, other than the
 * question itself, that lies strictly within reach along both axes. Both lists are sorted first,
 * so only the contents of around count, not its order.
 */
#include "core/extraction/nearby_points.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tarlen {
namespace {

// Filed points and the questions asked of them, answered by comparing every pair.
struct NearbyCase {
    std::string name;
    double reach;
    std::vector<PicturePoint> filed;
    PicturePoint asked;
    double distance;
};

void PrintTo(const NearbyCase &c, std::ostream *out)
{
    *out << c.name;
}

class NearbyPointsTest : public ::testing::TestWithParam<NearbyCase> {};

TEST_P(NearbyPointsTest, AnswersAsComparingEveryPairWould)
{
    const NearbyCase &c = GetParam();
    NearbyPoints points(c.reach);
    for (const PicturePoint &p : c.filed) {
        points.add(p);
    }
    // A filed point equal to the question counts here: in TheQuestionItselfFiled its distance of 0
    // is below 1, so the answer is true, while around leaves that point out.
    const bool closer = std::any_of(c.filed.begin(), c.filed.end(), [&](const PicturePoint &p) {
        return std::hypot(p.x - c.asked.x, p.y - c.asked.y) < c.distance;
    });
    EXPECT_EQ(points.anyCloserThan(c.asked, c.distance), closer);

    std::vector<PicturePoint> expected;
    for (const PicturePoint &p : c.filed) {
        // The window is a square, strict on each side. In AtExactlyTheReachAndTheDistance, with
        // reach 10 from (10, 5), the points (20, 5) and (10, 15) lie exactly 10 away and are left
        // out. (13, 9) is kept, though its distance of exactly 5 fails the strict distance test.
        if (!(p == c.asked) && std::abs(p.x - c.asked.x) < c.reach &&
            std::abs(p.y - c.asked.y) < c.reach) {
            expected.push_back(p);
        }
    }
    std::vector<PicturePoint> around = points.around(c.asked);
    const auto byPlace = [](const PicturePoint &a, const PicturePoint &b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    };
    std::sort(expected.begin(), expected.end(), byPlace);
    std::sort(around.begin(), around.end(), byPlace);
    EXPECT_EQ(around, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Nearby, NearbyPointsTest,
    ::testing::Values(
        NearbyCase{"NoneFiled", 10, {}, {5, 5}, 4},
        // Just across a cell's edge from the question, in each direction.
        NearbyCase{"AcrossCellEdges",
                   10,
                   {{9.9, 5}, {10.1, 5}, {5, 9.9}, {5, 10.1}, {19.9, 19.9}, {0.1, 0.1}},
                   {10.05, 9.95},
                   0.2},
        // Centres fitted just outside the picture's first row and column.
        NearbyCase{"LeftOfAndAboveTheOrigin",
                   8,
                   {{-0.3, -0.2}, {-7.9, 3}, {3, -7.9}, {-8.1, -8.1}, {7.9, 7.9}},
                   {0.2, 0.1},
                   0.6},
        // The reach is a strict bound, as the distance is.
        NearbyCase{"AtExactlyTheReachAndTheDistance", 10, {{20, 5}, {10, 15}, {13, 9}}, {10, 5}, 5},
        NearbyCase{"FarOutAlongOneAxis", 36, {{4000, 10}, {4030, 2990}, {4035, 40}}, {4001, 12}, 4},
        NearbyCase{"TheQuestionItselfFiled", 12, {{50, 50}, {55, 53}}, {50, 50}, 1}),
    [](const ::testing::TestParamInfo<NearbyCase> &row) { return row.param.name; });

} // namespace
} // namespace tarlen
