#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "tests/core/drawn_picture.h"
#include "tests/core/jpeg_copy.h"
#include "tests/core/plotted_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarlen {
namespace {

const std::string kFolder = TARLEN_SOURCE_DIR "/tests/data/png/";

// One series' data points on the scan, as the plotting program placed its markers.
std::vector<PicturePoint> placedMarkers(const std::string &series)
{
    return testing::plottedPoints("scanned_plot.truth", {"scanned_plot.jpg", series});
}

const testing::DrawnPicture &scan()
{
    static const testing::DrawnPicture picture =
        testing::readPictureFile((kFolder + "scanned_plot.jpg").c_str());
    return picture;
}

struct ScannedCase {
    std::string series;
    int pressed = 0;        // the marker pressed on, at its nearest pixel
    double shiftY = 0;      // from a marker's placement to where a lone one is centred, pixels
    double farthest = 0.25; // largest distance of a found centre from its marker, pixels
    double rms = 0.1;       // root mean square of those distances, pixels
};

void PrintTo(const ScannedCase &c, std::ostream *out)
{
    *out << c.series << " pressed on " << c.pressed;
}

class ScannedPageMarkerTest : public ::testing::TestWithParam<ScannedCase> {};

// One press on a marker of a page scanned at 300 dpi (blurred, noised, kept as a JPEG) finds each
// marker of its series once, near where it was placed, and nothing else: not its legend's
// sample, not the line the squares are strung on.
TEST_P(ScannedPageMarkerTest, FindsEachMarkerOnceAndNothingElse)
{
    const ScannedCase &c = GetParam();
    const testing::DrawnPicture &picture = scan();
    ASSERT_EQ(picture.width(), 1920);
    std::vector<PicturePoint> truth = placedMarkers(c.series);
    ASSERT_EQ(truth.size(), 15u);
    for (PicturePoint &p : truth) {
        p.y += c.shiftY;
    }
    const PicturePoint marker = truth[std::size_t(c.pressed)];
    const PicturePoint press{std::round(marker.x), std::round(marker.y)};
    const std::optional<Rgb> mark = sampleMarkColour(picture.view(), press);
    ASSERT_TRUE(mark);
    CoverageField field(picture.view(), *mark);
    const MarkerSearch search = findMarkers(field, press);
    ASSERT_EQ(search.outcome, MarkerOutcome::Found);
    std::vector<int> timesFound(truth.size(), 0);
    double squares = 0;
    for (const PicturePoint &found : search.centres) {
        std::size_t nearest = 0;
        double d = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < truth.size(); ++k) {
            const double dk = std::hypot(truth[k].x - found.x, truth[k].y - found.y);
            if (dk < d) {
                d = dk;
                nearest = k;
            }
        }
        EXPECT_LE(d, c.farthest) << "found at " << found.x << ", " << found.y;
        squares += d * d;
        if (d <= c.farthest) {
            ++timesFound[nearest];
        }
    }
    for (std::size_t k = 0; k < truth.size(); ++k) {
        EXPECT_EQ(timesFound[k], 1) << "marker " << k << " at " << truth[k].x << ", " << truth[k].y;
    }
    ASSERT_FALSE(search.centres.empty());
    EXPECT_LE(std::sqrt(squares / double(search.centres.size())), c.rms);
}

// The scan of matplotlib's circles, squares on a line and triangles, 25 pixels across, with a
// legend in a rounded, half-opaque box. A triangle alone is centred at its centroid, a third of
// its height (one point, 25/6 pixels) below the middle of its box, where it is placed. The page
// was rendered with the squares' edges laid on whole pixels, each square up to half a pixel off
// its place: they are placed by the line through their data points, to a tenth of a pixel across
// it and less surely along it where the line bends little at a square.
INSTANTIATE_TEST_SUITE_P(
    Matplotlib300Dpi, ScannedPageMarkerTest,
    ::testing::Values(ScannedCase{.series = "circles"},
                      ScannedCase{.series = "circles", .pressed = 7},
                      ScannedCase{.series = "squares", .farthest = 0.3, .rms = 0.13},
                      ScannedCase{.series = "squares", .pressed = 7, .farthest = 0.3, .rms = 0.13},
                      ScannedCase{.series = "squares", .pressed = 14, .farthest = 0.3, .rms = 0.13},
                      ScannedCase{.series = "triangles", .shiftY = 25.0 / 6},
                      ScannedCase{.series = "triangles", .pressed = 14, .shiftY = 25.0 / 6}),
    [](const ::testing::TestParamInfo<ScannedCase> &row) {
        return row.param.series + "_pressed_" + std::to_string(row.param.pressed);
    });

} // namespace
} // namespace tarlen
