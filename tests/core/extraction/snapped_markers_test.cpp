#include "core/extraction/mark_coverage.h"
#include "core/extraction/snapped_markers.h"
#include "tests/core/drawn_picture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tarlen {
namespace {

using testing::DrawnPicture;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kOrange{255, 127, 14};
constexpr double kHalf = 8; // the squares' half width

enum class Laid { Snapped, Freely };

struct SnappedLineCase {
    std::string name;
    Laid laid;
    double lineOff = 0; // how far the line runs off the data points, square to it
    bool moved = true;  // the markers are placed again by the line
};

void PrintTo(const SnappedLineCase &c, std::ostream *out)
{
    *out << c.name;
}

class SnappedMarkersTest : public ::testing::TestWithParam<SnappedLineCase> {};

// Squares up and down a line through their data points: where the picture laid them on whole
// pixels, each is placed where its line runs through it; freely placed markers, or a line that
// runs off them (a fit drawn over the markers), leave the centres as they are.
TEST_P(SnappedMarkersTest, PlacesSnappedMarkersByTheirLine)
{
    const SnappedLineCase &c = GetParam();
    std::vector<PicturePoint> truth;
    for (int k = 0; k < 8; ++k) {
        truth.push_back({30.37 + 42.13 * k, 100.21 + (k % 2 ? 14.6 : -12.3) + 0.41 * k});
    }
    std::vector<PicturePoint> line;
    for (const PicturePoint &p : truth) {
        line.push_back({p.x, p.y + c.lineOff});
    }
    DrawnPicture picture(380, 200, kWhite);
    picture.strokePolyline(line, 3, kOrange);
    // Snapped: each edge on the nearest boundary between pixels, the centre on a whole or a half
    // pixel.
    const auto laidEdge = [&](double edge) {
        return c.laid == Laid::Snapped ? std::round(edge - 0.5) + 0.5 : edge;
    };
    std::vector<PicturePoint> centres;
    for (const PicturePoint &p : truth) {
        const double x0 = laidEdge(p.x - kHalf), x1 = laidEdge(p.x + kHalf);
        const double y0 = laidEdge(p.y - kHalf), y1 = laidEdge(p.y + kHalf);
        picture.fillPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, kOrange);
        centres.push_back({(x0 + x1) / 2, (y0 + y1) / 2});
    }
    const CoverageField field(picture.view(), kOrange);
    const std::vector<PicturePoint> placed = placedByTheirLine(field, centres, kHalf);
    ASSERT_EQ(placed.size(), truth.size());
    if (!c.moved) {
        for (std::size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ(placed[i].x, centres[i].x) << "marker " << i;
            EXPECT_EQ(placed[i].y, centres[i].y) << "marker " << i;
        }
        return;
    }
    double squares = 0, before = 0;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        const double d = std::hypot(placed[i].x - truth[i].x, placed[i].y - truth[i].y);
        EXPECT_LT(d, 0.2) << "marker " << i;
        squares += d * d;
        before += std::pow(std::hypot(centres[i].x - truth[i].x, centres[i].y - truth[i].y), 2);
    }
    EXPECT_LE(std::sqrt(squares / double(truth.size())), 0.1);
    // The fixture's snap moves the markers well beyond that.
    EXPECT_GT(std::sqrt(before / double(truth.size())), 0.25);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SnappedMarkersTest,
    ::testing::Values(SnappedLineCase{"SnappedOnTheirLine", Laid::Snapped},
                      SnappedLineCase{"SnappedBesideAFitLine", Laid::Snapped, 2.5, false},
                      SnappedLineCase{"PlacedFreely", Laid::Freely, 0, false}),
    [](const ::testing::TestParamInfo<SnappedLineCase> &row) { return row.param.name; });

} // namespace
} // namespace tarlen
