#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "tests/core/drawn_picture.h"
#include "tests/core/plotted_pictures.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarlen {
namespace {

// A row holds what the finder reaches on the picture today, so that nothing slips back; the goal
// for each is every data point found within a tenth of a pixel RMS. Drawn without anti-aliasing,
// a marker's pixels tell its data point only so far: the centroid of R's own dots lies 0.06 to
// 0.2 pixel RMS from their data points, the smallest farthest.
struct PlottedCase {
    std::string picture;
    int pressed = 0;  // the data point pressed on, at its nearest pixel
    int found = 10;   // data points found at least
    double rms = 0.1; // largest RMS distance of those found from their data points, pixels
    std::string truth = "r_discs.truth";
};

void PrintTo(const PlottedCase &c, std::ostream *out)
{
    *out << c.picture << " pressed on " << c.pressed;
}

class PlottedMarkerTest : public ::testing::TestWithParam<PlottedCase> {};

// The distance from a point to the nearest of others.
double nearest(PicturePoint p, const std::vector<PicturePoint> &others)
{
    double d = std::numeric_limits<double>::infinity();
    for (const PicturePoint &o : others) {
        d = std::min(d, std::hypot(o.x - p.x, o.y - p.y));
    }
    return d;
}

// One press on a marker a plotting program drew finds the markers of its series at their data
// points, and nothing else: not the line they are strung on, not the axes' ticks or labels.
TEST_P(PlottedMarkerTest, FindsTheMarkersAtTheirDataPoints)
{
    const PlottedCase &c = GetParam();
    const testing::PlottedPicture plotted = testing::readPlottedPicture(c.picture, c.truth);
    const testing::DrawnPicture &picture = plotted.picture;
    const std::vector<PicturePoint> &truth = plotted.truth;
    ASSERT_GT(picture.width(), 0) << c.picture;
    ASSERT_EQ(truth.size(), 10u);
    const PicturePoint marker = truth[std::size_t(c.pressed)];
    const PicturePoint press{std::round(marker.x), std::round(marker.y)};
    const std::optional<Rgb> mark = sampleMarkColour(picture.view(), press);
    ASSERT_TRUE(mark);
    CoverageField field(picture.view(), *mark);
    const MarkerSearch search = findMarkers(field, press);
    for (const PicturePoint &found : search.centres) {
        EXPECT_LT(nearest(found, truth), 1.0) << "found at " << found.x << ", " << found.y;
    }
    int found = 0;
    double sum = 0;
    for (const PicturePoint &point : truth) {
        const double d = nearest(point, search.centres);
        if (d < 1.0) {
            ++found;
            sum += d * d;
        }
    }
    EXPECT_GE(found, c.found) << "RMS " << std::sqrt(sum / std::max(found, 1));
    if (found > 0) {
        EXPECT_LE(std::sqrt(sum / found), c.rms) << found << " found";
    }
}

// R's filled dots (pch 16) through the cairo PNG device at 72, 96 and 150 dpi, at three sizes:
// small discs, filled without anti-aliasing, whose rows differ from dot to dot; joined through
// the dots (cex 0.6, type "o"), with gaps round them (0.9, "b"), or alone (1.2, "p").
INSTANTIATE_TEST_SUITE_P(
    RDiscs, PlottedMarkerTest,
    ::testing::Values(
        // Tiny dots of 7 to 9 pixels on their line. The first, rows of 2, 4 and 2 pixels, is no
        // deeper than a diagonal neighbour, and the x axis lies 4 pixels below it: neither the
        // axis nor its ticks, partly covered where the dots are wholly, are taken.
        PlottedCase{.picture = "r_discs_72dpi_cex0.6.png", .rms = 0.4},
        PlottedCase{.picture = "r_discs_72dpi_cex0.6.png", .pressed = 4, .found = 9, .rms = 0.36},
        // Dots the line stops short of, each segment between them no glyph beside a dot: centred
        // on their own pixels, as far as those tell.
        PlottedCase{.picture = "r_discs_72dpi_cex0.9.png"},
        PlottedCase{.picture = "r_discs_72dpi_cex0.9.png", .pressed = 4},
        // The first dot two pixels above the x axis: the axis is no part of it.
        PlottedCase{.picture = "r_discs_72dpi_cex1.2.png", .rms = 0.16},
        PlottedCase{.picture = "r_discs_72dpi_cex1.2.png", .pressed = 4, .rms = 0.16},
        // Pressed on the first dot, its line leaving one side: the line's soft edge beside the
        // dot is no smoothing of the dot's own, and the other dots are matched as drawn hard. Not
        // yet the fourth: drawn as a diamond where the first is a block with a cap, it differs
        // from it in as many cells as an axis tick does.
        PlottedCase{.picture = "r_discs_96dpi_cex0.6.png", .found = 9, .rms = 0.3},
        // Every dot of the zigzag: the line through each at another angle, and its ragged edge a
        // pixel wider or narrower, is no other shape.
        PlottedCase{.picture = "r_discs_96dpi_cex0.6.png", .pressed = 4, .rms = 0.35},
        PlottedCase{.picture = "r_discs_96dpi_cex0.9.png", .rms = 0.15},
        PlottedCase{.picture = "r_discs_96dpi_cex0.9.png", .pressed = 4, .rms = 0.15},
        PlottedCase{.picture = "r_discs_96dpi_cex1.2.png"},
        PlottedCase{.picture = "r_discs_96dpi_cex1.2.png", .pressed = 4},
        PlottedCase{.picture = "r_discs_150dpi_cex0.6.png", .rms = 0.25},
        PlottedCase{.picture = "r_discs_150dpi_cex0.6.png", .pressed = 4, .rms = 0.3},
        PlottedCase{.picture = "r_discs_150dpi_cex0.9.png"},
        PlottedCase{.picture = "r_discs_150dpi_cex0.9.png", .pressed = 4},
        PlottedCase{.picture = "r_discs_150dpi_cex1.2.png"},
        PlottedCase{.picture = "r_discs_150dpi_cex1.2.png", .pressed = 4}),
    [](const ::testing::TestParamInfo<PlottedCase> &row) {
        std::string name = row.param.picture.substr(0, row.param.picture.size() - 4);
        for (char &ch : name) {
            if (ch == '.') {
                ch = '_';
            }
        }
        return name + "_pressed_" + std::to_string(row.param.pressed);
    });

} // namespace
} // namespace tarlen
