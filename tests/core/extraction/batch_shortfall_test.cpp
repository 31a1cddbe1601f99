#include "core/extraction/line_tracker.h"
#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "core/extraction/marks_left_out.h"
#include "core/extraction/trace_breaks.h"
#include "tests/core/drawn_picture.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

using testing::DrawnPicture;
using testing::nearestOn;
using testing::sampledCurve;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{31, 119, 180};
constexpr Rgb kRed{214, 39, 40};

// Ten or eleven places at fractions of a pixel, along a wave.
std::vector<PicturePoint> placesAlongAWave(int count)
{
    std::vector<PicturePoint> places;
    for (int k = 0; k < count; ++k) {
        places.push_back({30.4 + 33.3 * k, 150 + 50 * std::sin(0.7 * k) + 0.37 * k});
    }
    return places;
}

// What a fax machine keeps of a print: every pixel black or white.
void toOneBit(DrawnPicture &picture)
{
    std::vector<std::uint8_t> bytes = picture.bytes();
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        const int grey = (bytes[i] + bytes[i + 1] + bytes[i + 2]) / 3;
        const std::uint8_t level = grey < 128 ? 0 : 255;
        bytes[i] = bytes[i + 1] = bytes[i + 2] = level;
    }
    picture.replaceBytes(std::move(bytes));
}

// Hollow circles as Grace draws them, unfilled, their level line through them, every pixel
// black or white.
std::vector<PicturePoint> graceCirclesOnTheirLine(DrawnPicture &p)
{
    std::vector<PicturePoint> centres;
    for (const PicturePoint &place : placesAlongAWave(10)) {
        centres.push_back({std::round(place.x), 110.0});
    }
    p.strokePolyline(centres, 1.0, kBlack);
    for (const PicturePoint &c : centres) {
        p.strokeCircle(c, 4.0, 1.0, kBlack);
    }
    toOneBit(p);
    return centres;
}

// A legend in the lower right: a box over what is there, a sample and its black label.
void legendBox(DrawnPicture &p, const std::function<void(PicturePoint)> &sample)
{
    p.fillPixels(300, 250, 390, 290, kWhite);
    p.strokePolygon({{300.5, 250.5}, {390.5, 250.5}, {390.5, 290.5}, {300.5, 290.5}}, 1, kBlack);
    sample({315.2, 270.4});
    for (int k = 0; k < 6; ++k) {
        p.fillPixels(328 + 9 * k, 265, 333 + 9 * k, 266, kBlack);
        p.fillPixels(328 + 9 * k, 265, 329 + 9 * k, 276, kBlack);
    }
}

struct SeriesCase {
    std::string name;
    // Draws the picture and gives the true centres of the series' markers.
    std::function<std::vector<PicturePoint>(DrawnPicture &)> draw;
    double within; // how far a centre, found or left out, may lie from the true one, pixels
    std::size_t pressed = 3;
};

void PrintTo(const SeriesCase &c, std::ostream *out)
{
    *out << c.name;
}

std::vector<SeriesCase> seriesCases()
{
    return {
        // Small discs whose size differs a little from one to the next, as a device that rounds
        // each disc to its own units draws them: their pixels differ in more than their place.
        {"SmallAntiAliasedDiscsOfUnevenSize",
         [](DrawnPicture &p) {
             const double radii[] = {2.5, 2.8, 2.2, 2.75, 2.25, 2.8, 2.3, 2.7, 2.2, 2.6};
             const std::vector<PicturePoint> places = placesAlongAWave(10);
             for (std::size_t k = 0; k < places.size(); ++k) {
                 p.fillDisk(places[k], radii[k], kBlack);
             }
             return places;
         },
         0.3},
        // Squares without anti-aliasing, whole pixels, 7 × 8 and 8 × 7 by turns.
        {"AliasedSquaresSevenByEightAndEightBySeven",
         [](DrawnPicture &p) {
             std::vector<PicturePoint> centres;
             const std::vector<PicturePoint> places = placesAlongAWave(10);
             for (std::size_t k = 0; k < places.size(); ++k) {
                 const int w = 7 + int(k % 2), h = 8 - int(k % 2);
                 const int x0 = int(std::lround(places[k].x - w / 2.0));
                 const int y0 = int(std::lround(places[k].y - h / 2.0));
                 p.fillPixels(x0, y0, x0 + w - 1, y0 + h - 1, kBlack);
                 centres.push_back({x0 + (w - 1) / 2.0, y0 + (h - 1) / 2.0});
             }
             return centres;
         },
         0.05},
        // Hollow circles on a fax: 1-bit, so each outline is ragged its own way.
        {"HollowCirclesOnAOneBitFax",
         [](DrawnPicture &p) {
             const std::vector<PicturePoint> places = placesAlongAWave(11);
             for (const PicturePoint &c : places) {
                 p.strokeCircle(c, 4.0, 1.0, kBlack);
             }
             toOneBit(p);
             return places;
         },
         // The finder's own matches of ragged outlines lie up to 1.4 px off.
         1.5},
        // Grace's hollow circles: a 1 px outline, aliased, on a 1 px line through their centres,
        // all at whole pixels, the line showing across each hole.
        {"GraceHollowCirclesOnTheirLine", graceCirclesOnTheirLine, 0.1},
        // Nothing left out where the series is whole: not the other shape of its colour, nor
        // its legend's sample, nor a round glyph of a black label.
        {"CirclesAmongTrianglesOfTheirColour",
         [](DrawnPicture &p) {
             const std::vector<PicturePoint> places = placesAlongAWave(10);
             for (const PicturePoint &c : places) {
                 p.fillDisk(c, 4, kRed);
                 const double r = 4.6;
                 p.fillPolygon({{c.x + 12, c.y + 40 - r},
                                {c.x + 12 + r * 0.866, c.y + 40 + r / 2},
                                {c.x + 12 - r * 0.866, c.y + 40 + r / 2}},
                               kRed);
             }
             return places;
         },
         0.05},
        {"BlackCirclesBesideTheirLegendAndTickLabels",
         [](DrawnPicture &p) {
             const std::vector<PicturePoint> places = placesAlongAWave(10);
             for (const PicturePoint &c : places) {
                 p.fillDisk(c, 3.6, kBlack);
             }
             // A tick label "1o0" under the plot, its round glyph of the markers' size.
             p.fillPixels(51, 281, 52, 289, kBlack);
             p.fillDisk({60, 285}, 3.6, kBlack);
             p.fillPixels(67, 281, 71, 282, kBlack);
             p.fillPixels(67, 281, 68, 289, kBlack);
             legendBox(p, [&](PicturePoint at) { p.fillDisk(at, 3.6, kBlack); });
             return places;
         },
         0.05},
    };
}

class MarksLeftOutTest : public ::testing::TestWithParam<SeriesCase> {};

// Every marker of the series comes back once, matched or left out at its place, and nothing else:
// what the search leaves out is then what the window offers to take with a looser match.
TEST_P(MarksLeftOutTest, EveryMarkerIsFoundOrLeftOutAtItsCentre)
{
    const SeriesCase &c = GetParam();
    DrawnPicture picture(400, 300, kWhite);
    const std::vector<PicturePoint> truth = c.draw(picture);
    const PicturePoint press = truth[c.pressed];
    const std::optional<Rgb> mark = sampleMarkColour(picture.view(), press);
    ASSERT_TRUE(mark);
    CoverageField field(picture.view(), *mark);
    const MarkerSearch search = findMarkers(field, press);
    ASSERT_EQ(search.outcome, MarkerOutcome::Found);
    std::vector<PicturePoint> every = search.centres;
    const std::vector<PicturePoint> left = marksLeftOut(field, search);
    every.insert(every.end(), left.begin(), left.end());
    std::vector<int> taken(truth.size(), 0);
    for (const PicturePoint &p : every) {
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < truth.size(); ++i) {
            if (std::hypot(p.x - truth[i].x, p.y - truth[i].y) <
                std::hypot(p.x - truth[nearest].x, p.y - truth[nearest].y)) {
                nearest = i;
            }
        }
        EXPECT_LE(std::hypot(p.x - truth[nearest].x, p.y - truth[nearest].y), c.within)
            << "a point at " << p.x << ", " << p.y;
        ++taken[nearest];
    }
    for (std::size_t i = 0; i < truth.size(); ++i) {
        EXPECT_EQ(taken[i], 1) << "marker " << i << " (" << search.centres.size() << " found, "
                               << left.size() << " left out)";
    }
}

INSTANTIATE_TEST_SUITE_P(Series, MarksLeftOutTest, ::testing::ValuesIn(seriesCases()),
                         [](const auto &row) { return row.param.name; });

double gentleWave(double x)
{
    return 150 + 60 * std::sin(x / 70);
}

struct BrokenLineCase {
    std::string name;
    // Draws what lies over the curve, drawn whole before.
    std::function<void(DrawnPicture &)> over;
    // Where the curve plainly goes on beyond the trace's end: none where it does not.
    std::optional<double> hiddenFrom;
    double hiddenTo = 0;
};

void PrintTo(const BrokenLineCase &c, std::ostream *out)
{
    *out << c.name;
}

class TraceBreaksTest : public ::testing::TestWithParam<BrokenLineCase> {};

// A trace that stops where its curve goes on says where it stopped and where the rest starts;
// a press there traces the rest to the curve's end.
TEST_P(TraceBreaksTest, SaysWhereTheCurveGoesOn)
{
    const BrokenLineCase &c = GetParam();
    DrawnPicture picture(400, 300, kWhite);
    const std::vector<PicturePoint> curve = sampledCurve(20, 300, 0.5, gentleWave);
    picture.strokePolyline(curve, 2.0, kBlue);
    if (c.over) {
        c.over(picture);
    }
    const PicturePoint press{100, gentleWave(100)};
    CoverageField field(picture.view(), kBlue);
    const LineTrace trace = traceLine(field, press);
    ASSERT_EQ(trace.outcome, TraceOutcome::Traced);
    const std::vector<TraceBreak> breaks = breaksBeyondEnds(field, trace);
    if (!c.hiddenFrom) {
        EXPECT_TRUE(breaks.empty()) << breaks.front().resume.x << ", " << breaks.front().resume.y;
        return;
    }
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_NEAR(breaks.front().stop.x, *c.hiddenFrom, 2.0);
    EXPECT_GE(breaks.front().resume.x, c.hiddenTo);
    EXPECT_LE(breaks.front().resume.x, c.hiddenTo + 8);
    EXPECT_LE(nearestOn(curve, breaks.front().resume).distance, 1.0);
    const LineTrace rest = traceLine(field, breaks.front().resume);
    ASSERT_EQ(rest.outcome, TraceOutcome::Traced);
    EXPECT_NEAR(rest.centre.back().x, curve.back().x, 2.0);
}

INSTANTIATE_TEST_SUITE_P(
    BrokenLines, TraceBreaksTest,
    ::testing::Values(
        BrokenLineCase{"GapWiderThanTheTracerBridges",
                       [](DrawnPicture &p) { p.fillPixels(170, 0, 215, 299, kWhite); }, 169.5,
                       215.5},
        BrokenLineCase{"LegendBoxDrawnOverIt",
                       [](DrawnPicture &p) {
                           p.fillPixels(160, 140, 250, 200, kWhite);
                           p.strokePolygon(
                               {{160.5, 140.5}, {250.5, 140.5}, {250.5, 200.5}, {160.5, 200.5}}, 1,
                               kBlack);
                           p.strokePolyline({{170, 170.3}, {192, 170.3}}, 2.0, kBlue);
                           p.fillPixels(200, 165, 240, 175, kBlack);
                       },
                       // It comes out over the box's top at x = 231.6.
                       159.5, 231.6},
        // Where the curve ends, nothing is said: not its legend's sample ahead of it, nor a
        // black label.
        BrokenLineCase{"WholeCurve", {}, std::nullopt},
        BrokenLineCase{"CurveEndingShortOfItsLegendSample",
                       [](DrawnPicture &p) {
                           p.fillPixels(300, 80, 390, 120, kWhite);
                           p.strokePolygon(
                               {{300.5, 80.5}, {390.5, 80.5}, {390.5, 120.5}, {300.5, 120.5}}, 1,
                               kBlack);
                           p.strokePolyline({{308, 100.3}, {330, 100.3}}, 2.0, kBlue);
                           p.fillPixels(338, 95, 380, 105, kBlack);
                       },
                       std::nullopt}),
    [](const auto &row) { return row.param.name; });

struct PlainLineCase {
    std::string name;
    double width;
    std::vector<PicturePoint> line;
    PicturePoint press;
};

void PrintTo(const PlainLineCase &c, std::ostream *out)
{
    *out << c.name;
}

class PlainLineTest : public ::testing::TestWithParam<PlainLineCase> {};

// "Simgeler" on a line with no marker on it finds no marker: a stretch of the line matches
// every other stretch, and none of them is a marker.
TEST_P(PlainLineTest, FindsNoMarkerOnIt)
{
    const PlainLineCase &c = GetParam();
    DrawnPicture picture(400, 300, kWhite);
    picture.strokePolyline(c.line, c.width, kBlue);
    CoverageField field(picture.view(), kBlue);
    const MarkerSearch search = findMarkers(field, c.press);
    EXPECT_EQ(search.outcome, MarkerOutcome::NoMarkerAtPress);
    EXPECT_TRUE(search.centres.empty()) << search.centres.size() << " markers";
}

double wave(double x)
{
    return 150 + 60 * std::sin(x / 50);
}

std::vector<PlainLineCase> plainLineCases()
{
    const std::vector<PicturePoint> sloped{{20, 200.3}, {380, 60.7}};
    const PicturePoint onSloped{200, 200.3 - 180 * 139.6 / 360};
    const std::vector<PicturePoint> curved = sampledCurve(20, 380, 1, wave);
    const PicturePoint onCurved{200, wave(200)};
    return {
        {"SlopedTwoAndAHalfPixelsWide", 2.5, sloped, onSloped},
        {"SlopedThreePixelsWide", 3, sloped, onSloped},
        {"SlopedFivePixelsWide", 5, sloped, onSloped},
        {"CurvedThreePixelsWide", 3, curved, onCurved},
        {"CurvedSixPixelsWide", 6, curved, onCurved},
    };
}

INSTANTIATE_TEST_SUITE_P(Lines, PlainLineTest, ::testing::ValuesIn(plainLineCases()),
                         [](const auto &row) { return row.param.name; });

} // namespace
} // namespace tarlen
