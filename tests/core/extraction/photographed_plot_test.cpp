#include "core/calibration/plane_map.h"
#include "core/extraction/line_tracker.h"
#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "tests/core/jpeg_copy.h"
#include "tests/core/photographed_plot.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarlen {
namespace {

using testing::CameraView;
using testing::DrawnPicture;
using testing::PhotoCamera;
using testing::PrintedPlot;
using testing::Shadow;

constexpr int kPageWidth = 480;
constexpr int kPageHeight = 360;
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
constexpr double kTwipsPerPixel = 15;
constexpr Rgb kRed{214, 39, 40};
constexpr Rgb kBlue{31, 119, 180};

double printedCurve(double x)
{
    return 180 + 95 * std::sin((x - 40) / 60);
}

// Ten markers along a wave across the plot, at fractions of a page pixel.
std::vector<PicturePoint> printedMarkers()
{
    std::vector<PicturePoint> centres;
    for (int k = 0; k < 10; ++k) {
        const double x = 72.3 + 37.17 * k;
        centres.push_back({x, 180.4 + 70 * std::cos(x / 55) + 0.31 * k});
    }
    return centres;
}

// A phone photo of a printed plot: the view, the light, what the camera and its file did to it,
// and where along the page (its x) the user presses.
struct Photo {
    std::string name;
    CameraView view;
    Shadow shadow;
    double blur = 0.6; // the lens's and the sensor's, a Gaussian's sigma in pixels
    int jpegQuality = 0;
    double pressedX = 100;
};

void PrintTo(const Photo &p, std::ostream *out)
{
    *out << p.name;
}

DrawnPicture take(const Photo &photo, const PrintedPlot &plot, const PhotoCamera &camera)
{
    DrawnPicture picture =
        testing::photograph(plot, camera, photo.shadow, kPictureWidth, kPictureHeight);
    picture.scan(photo.blur, 3);
    if (photo.jpegQuality > 0) {
        testing::compressAsJpeg(picture, photo.jpegQuality);
    }
    return picture;
}

// The plane of the plot fitted from presses on the frame's four corners, each given its page
// position as its values, as a user calibrates a photo.
PlaneMap frameMap(const PrintedPlot &plot, const PhotoCamera &camera)
{
    std::vector<PlanePair> pairs;
    for (const PicturePoint corner : {PicturePoint{plot.frameLeft, plot.frameTop},
                                      {plot.frameRight, plot.frameTop},
                                      {plot.frameRight, plot.frameBottom},
                                      {plot.frameLeft, plot.frameBottom}}) {
        const PicturePoint seen = camera.toPicture(corner);
        pairs.push_back({std::round(seen.x * kTwipsPerPixel), std::round(seen.y * kTwipsPerPixel),
                         corner.x, corner.y});
    }
    const PlaneFitOutcome outcome = fitPlaneMap(pairs);
    EXPECT_TRUE(outcome.fit);
    return outcome.fit ? outcome.fit->map : PlaneMap{};
}

// A found point taken through the fitted plane to the page, and shown where the camera puts
// that page point: what the user's values stand for, in picture pixels.
std::optional<PicturePoint> mappedBack(const PlaneMap &map, const PhotoCamera &camera,
                                       PicturePoint found)
{
    const std::optional<PlaneXY> page =
        map.toPlane(found.x * kTwipsPerPixel, found.y * kTwipsPerPixel);
    if (!page) {
        return std::nullopt;
    }
    return camera.toPicture({page->x, page->y});
}

class PhotographedPlotTest : public ::testing::TestWithParam<Photo> {};

// One press traces the curve, in the light and in the shadow alike, from one end to the other,
// its points within 0.3 px RMS of the curve the camera shows.
TEST_P(PhotographedPlotTest, OnePressTracesTheCurve)
{
    const Photo &photo = GetParam();
    const PhotoCamera camera(photo.view, kPageWidth, kPageHeight, kPictureWidth, kPictureHeight);
    PrintedPlot plot;
    plot.curve = printedCurve;
    plot.curveFrom = 70;
    plot.curveTo = 410;
    plot.curveColour = kRed;
    const DrawnPicture picture = take(photo, plot, camera);
    std::vector<PicturePoint> truth;
    for (double x = plot.curveFrom; x <= plot.curveTo; x += 0.25) {
        truth.push_back(camera.toPicture({x, printedCurve(x)}));
    }

    const PicturePoint press = camera.toPicture({photo.pressedX, printedCurve(photo.pressedX)});
    const std::optional<Rgb> mark = sampleMarkColour(picture.view(), press);
    ASSERT_TRUE(mark);
    const CoverageField field(picture.view(), *mark, kDefaultColourTolerance,
                              {std::make_shared<PageLight>(picture.view()), press});
    const LineTrace trace = traceLine(field, press);
    ASSERT_EQ(trace.outcome, TraceOutcome::Traced);

    const PlaneMap map = frameMap(plot, camera);
    double length = 0;
    for (std::size_t i = 1; i < truth.size(); ++i) {
        length += std::hypot(truth[i].x - truth[i - 1].x, truth[i].y - truth[i - 1].y);
    }
    // Within a few pixels of its ends a stroke is cut square: there a point need only lie on it.
    constexpr double kEndReach = 3.0;
    double sum = 0;
    double first = length, last = 0;
    for (const PicturePoint &p : trace.centre) {
        const std::optional<PicturePoint> seen = mappedBack(map, camera, p);
        ASSERT_TRUE(seen);
        const testing::Nearest n = testing::nearestOn(truth, *seen);
        first = std::min(first, n.along);
        last = std::max(last, n.along);
        if (n.along < kEndReach || n.along > length - kEndReach) {
            EXPECT_LE(n.distance, 1.0);
            continue;
        }
        sum += n.distance * n.distance;
    }
    EXPECT_LT(first, kEndReach);
    EXPECT_GT(last, length - kEndReach);
    EXPECT_LE(std::sqrt(sum / double(trace.centre.size())), 0.3);
}

// One press on a marker finds every marker of the series, the small ones far from the camera
// and those in the shadow too, within 0.15 px RMS of where the camera shows their centres.
TEST_P(PhotographedPlotTest, OnePressFindsEveryMarker)
{
    const Photo &photo = GetParam();
    const PhotoCamera camera(photo.view, kPageWidth, kPageHeight, kPictureWidth, kPictureHeight);
    PrintedPlot plot;
    plot.markers = printedMarkers();
    plot.markerColour = kBlue;
    const DrawnPicture picture = take(photo, plot, camera);

    // The marker nearest the pressed place along the page, pressed a little off its centre.
    const auto pressed =
        std::min_element(plot.markers.begin(), plot.markers.end(),
                         [&](const PicturePoint &a, const PicturePoint &b) {
                             return std::abs(a.x - photo.pressedX) < std::abs(b.x - photo.pressedX);
                         });
    const PicturePoint seen = camera.toPicture(*pressed);
    const PicturePoint press{seen.x + 1.2, seen.y - 0.8};
    const std::optional<Rgb> mark = sampleMarkColour(picture.view(), press);
    ASSERT_TRUE(mark);
    CoverageField field(picture.view(), *mark, kDefaultColourTolerance,
                        {std::make_shared<PageLight>(picture.view()), press});
    // The map fitted on the frame's corners tells the markers' size along the picture.
    const PlaneMap map = frameMap(plot, camera);
    MarkerOptions options;
    options.sizeAt = [&](PicturePoint p) {
        return map
            .sizeRatio(press.x * kTwipsPerPixel, press.y * kTwipsPerPixel, p.x * kTwipsPerPixel,
                       p.y * kTwipsPerPixel)
            .value_or(1.0);
    };
    const MarkerSearch search = findMarkers(field, press, options);
    ASSERT_EQ(search.outcome, MarkerOutcome::Found);
    ASSERT_EQ(search.centres.size(), plot.markers.size());

    std::vector<PicturePoint> truth;
    for (const PicturePoint &m : plot.markers) {
        truth.push_back(camera.toPicture(m));
    }
    double sum = 0;
    for (const PicturePoint &found : search.centres) {
        const std::optional<PicturePoint> at = mappedBack(map, camera, found);
        ASSERT_TRUE(at);
        double nearest = 1e9;
        for (const PicturePoint &t : truth) {
            nearest = std::min(nearest, std::hypot(at->x - t.x, at->y - t.y));
        }
        EXPECT_LT(nearest, 0.6) << "marker at " << found.x << ", " << found.y;
        sum += nearest * nearest;
    }
    EXPECT_LE(std::sqrt(sum / double(truth.size())), 0.15);
    // And every marker of the series is one found.
    for (const PicturePoint &t : truth) {
        EXPECT_TRUE(std::any_of(search.centres.begin(), search.centres.end(),
                                [&](PicturePoint f) {
                                    const std::optional<PicturePoint> at =
                                        mappedBack(map, camera, f);
                                    return at && std::hypot(at->x - t.x, at->y - t.y) < 0.6;
                                }))
            << "marker at " << t.x << ", " << t.y;
    }
}

// The shadow's edge runs down the middle of the picture, its right side in the shade.
const Shadow kNoShadow{};
const Shadow kShadow{0.55, {320, 240}, 25, 120};
const Shadow kDeepShadow{0.4, {300, 240}, -20, 80};

INSTANTIATE_TEST_SUITE_P(
    Photos, PhotographedPlotTest,
    ::testing::Values(Photo{"Tilt2", {2, 0, 2}, kNoShadow},
                      Photo{"Tilt10Turn5", {10, 5, 1.5}, kNoShadow, 0.8},
                      Photo{"Tilt20Near", {20, 0, 1}, kNoShadow},
                      Photo{"Tilt2ShadowJpeg70", {2, 0, 2}, kShadow, 0.6, 70},
                      Photo{"Tilt10TurnMinus4ShadowJpeg70", {10, -4, 1.5}, kShadow, 0.7, 70},
                      Photo{"Tilt20Turn3ShadowPressedInIt", {20, 3, 1}, kShadow, 0.6, 0, 380},
                      Photo{"Tilt15DeepShadowJpeg70", {15, 0, 1.2}, kDeepShadow, 0.8, 70, 300}),
    [](const auto &row) { return row.param.name; });

} // namespace
} // namespace tarlen
