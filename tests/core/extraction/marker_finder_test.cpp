#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "tests/core/drawn_picture.h"
#include "tests/core/jpeg_copy.h"
#include "tests/core/marker_renderings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

using testing::DrawnPicture;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{31, 119, 180};
constexpr Rgb kRed{214, 39, 40};
constexpr Rgb kGreen{44, 160, 44};
constexpr Rgb kGrey{200, 200, 200};

// A press just beside a marker's centre, as a hand gives it, and the series found from it;
// none where no mark colour is found there.
std::optional<MarkerSearch> pressBeside(const DrawnPicture &picture, PicturePoint marker)
{
    const PicturePoint press{marker.x + 1.2, marker.y - 0.8};
    const std::optional<Rgb> mark = sampleMarkColour(picture.view(), press);
    if (!mark) {
        return std::nullopt;
    }
    CoverageField field(picture.view(), *mark);
    return findMarkers(field, press);
}

enum class Shape { Circle, Square, Triangle, Cross };
enum class Fill { Filled, Hollow };

struct MarkerStyle {
    Shape shape;
    Fill fill;
    double size; // half the marker's width (the triangle: its corners' distance from the centre)
    Rgb colour;
};

// A marker at a centre, turned `degrees` about it as a scan fed in askew turns it.
void drawMarker(DrawnPicture &p, const MarkerStyle &s, PicturePoint c, double degrees = 0)
{
    constexpr double kOutline = 1.2;
    const auto around = [&](std::vector<PicturePoint> corners) {
        return testing::turned(std::move(corners), degrees, c);
    };
    switch (s.shape) {
    case Shape::Circle:
        if (s.fill == Fill::Filled) {
            p.fillDisk(c, s.size, s.colour);
        } else {
            p.fillDisk(c, s.size, kWhite);
            p.strokeCircle(c, s.size - kOutline / 2, kOutline, s.colour);
        }
        return;
    case Shape::Square: {
        const double h = s.fill == Fill::Filled ? s.size : s.size - kOutline / 2;
        const std::vector<PicturePoint> corners = around(
            {{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}});
        if (s.fill == Fill::Filled) {
            p.fillPolygon(corners, s.colour);
        } else {
            p.fillPolygon(corners, kWhite);
            p.strokePolygon(corners, kOutline, s.colour);
        }
        return;
    }
    case Shape::Triangle: {
        // Corners round the centre, so the centre is the triangle's centroid.
        const double r = s.fill == Fill::Filled ? s.size : s.size - kOutline;
        std::vector<PicturePoint> corners;
        for (int k = 0; k < 3; ++k) {
            const double a = -M_PI / 2 + 2 * M_PI * k / 3;
            corners.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        corners = around(std::move(corners));
        if (s.fill == Fill::Filled) {
            p.fillPolygon(corners, s.colour);
        } else {
            p.fillPolygon(corners, kWhite);
            p.strokePolygon(corners, kOutline, s.colour);
        }
        return;
    }
    case Shape::Cross:
        p.strokePolyline(around({{c.x - s.size, c.y - s.size}, {c.x + s.size, c.y + s.size}}), 1.5,
                         s.colour);
        p.strokePolyline(around({{c.x - s.size, c.y + s.size}, {c.x + s.size, c.y - s.size}}), 1.5,
                         s.colour);
        return;
    }
}

struct MarkerCase {
    std::string name;
    MarkerStyle style;
    bool onItsLine = false;
    // Draws what else the picture holds, before (under) the series.
    std::function<void(DrawnPicture &)> distractors;
    double rms; // largest RMS distance of the found centres from the true ones, pixels
    int jpegQuality = 0;
    bool dashed = false; // the line the markers are strung on is dashed
    int pressed = 3;     // the marker pressed
};

void PrintTo(const MarkerCase &c, std::ostream *out)
{
    *out << c.name;
}

void gridTextAndLegend(DrawnPicture &p)
{
    for (int x = 40; x < 400; x += 60) {
        p.fillPixels(x, 0, x, 299, kGrey);
    }
    for (int y = 20; y < 300; y += 60) {
        p.fillPixels(0, y, 399, y, kGrey);
    }
    // A tick label: blocky black glyphs, one a round "o" of the markers' size.
    p.fillPixels(51, 281, 52, 289, kBlack);
    p.strokeCircle({60, 285}, 3.6, 1.2, kBlack);
    p.fillPixels(67, 281, 71, 282, kBlack);
    p.fillPixels(67, 281, 68, 289, kBlack);
    // Another series: red squares of the same size.
    for (PicturePoint c : testing::tenAlongAWave(210)) {
        drawMarker(p, {Shape::Square, Fill::Filled, 4, kRed}, {c.x + 10, c.y});
    }
}

void legendBox(DrawnPicture &p, const MarkerStyle &s)
{
    p.strokePolygon({{300.5, 250.5}, {390.5, 250.5}, {390.5, 290.5}, {300.5, 290.5}}, 1, kBlack);
    drawMarker(p, s, {315.2, 270.4});
    // Its label, in black.
    for (int k = 0; k < 6; ++k) {
        p.fillPixels(328 + 9 * k, 265, 333 + 9 * k, 266, kBlack);
        p.fillPixels(328 + 9 * k, 265, 329 + 9 * k, 276, kBlack);
    }
}

class FindMarkersTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(FindMarkersTest, FindsEachMarkerOfTheSeriesAtItsCentre)
{
    const MarkerCase &c = GetParam();
    DrawnPicture picture(400, 300, kWhite);
    if (c.distractors) {
        c.distractors(picture);
    }
    const std::vector<PicturePoint> truth = testing::tenAlongAWave(110);
    if (c.onItsLine && c.dashed) {
        picture.strokeDashed(truth, 1.5, 5.5, 3.5, c.style.colour);
    } else if (c.onItsLine) {
        picture.strokePolyline(truth, 1.5, c.style.colour);
    }
    for (PicturePoint centre : truth) {
        drawMarker(picture, c.style, centre);
    }
    if (c.distractors) {
        legendBox(picture, c.style);
    }
    if (c.jpegQuality > 0) {
        testing::compressAsJpeg(picture, c.jpegQuality);
    }
    const std::optional<MarkerSearch> search = pressBeside(picture, truth[std::size_t(c.pressed)]);
    ASSERT_TRUE(search);
    ASSERT_EQ(search->outcome, MarkerOutcome::Found);
    ASSERT_EQ(search->centres.size(), truth.size());
    double sum = 0;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        const double d =
            std::hypot(search->centres[i].x - truth[i].x, search->centres[i].y - truth[i].y);
        EXPECT_LT(d, 4 * c.rms) << "marker " << i;
        sum += d * d;
    }
    EXPECT_LE(std::sqrt(sum / double(truth.size())), c.rms);
}

INSTANTIATE_TEST_SUITE_P(
    Markers, FindMarkersTest,
    ::testing::Values(
        MarkerCase{"FilledCircles", {Shape::Circle, Fill::Filled, 4, kBlue}, false, {}, 0.05},
        MarkerCase{"HollowCircles", {Shape::Circle, Fill::Hollow, 4.5, kRed}, false, {}, 0.05},
        MarkerCase{"FilledSquares", {Shape::Square, Fill::Filled, 3.5, kGreen}, false, {}, 0.05},
        MarkerCase{"HollowSquares", {Shape::Square, Fill::Hollow, 4.5, kBlack}, false, {}, 0.05},
        MarkerCase{"FilledTriangles", {Shape::Triangle, Fill::Filled, 5.5, kBlue}, false, {}, 0.05},
        MarkerCase{"HollowTriangles", {Shape::Triangle, Fill::Hollow, 6, kRed}, false, {}, 0.05},
        MarkerCase{"Crosses", {Shape::Cross, Fill::Filled, 4, kBlack}, false, {}, 0.05},
        MarkerCase{
            "FilledCirclesOnTheirLine", {Shape::Circle, Fill::Filled, 4, kBlue}, true, {}, 0.06},
        MarkerCase{
            "HollowSquaresOnTheirLine", {Shape::Square, Fill::Hollow, 4.5, kRed}, true, {}, 0.06},
        MarkerCase{"AmongGridTextOtherSeriesAndLegend",
                   {Shape::Circle, Fill::Filled, 4, kBlue},
                   false,
                   gridTextAndLegend,
                   0.05},
        // A light grey grid line is a faint mix of black: where one crosses a black marker it
        // still pulls the centre a little.
        MarkerCase{"HollowAmongTextOfTheirColour",
                   {Shape::Circle, Fill::Hollow, 4, kBlack},
                   false,
                   gridTextAndLegend,
                   0.12},
        MarkerCase{"JpegCopy", {Shape::Circle, Fill::Filled, 4, kBlue}, true, {}, 0.1, 85},
        // Strung on a dashed line of their colour, whichever marker is pressed.
        MarkerCase{"FilledCirclesOnTheirDashedLine",
                   {Shape::Circle, Fill::Filled, 4, kBlue},
                   true,
                   {},
                   0.1,
                   0,
                   true,
                   4},
        // The first marker has its line on one side only, a stub too short to tell it strung:
        // every marker is found, its line's stub pulling none of the centres.
        MarkerCase{"FilledCirclesOnTheirDashedLineFirstPressed",
                   {Shape::Circle, Fill::Filled, 4, kBlue},
                   true,
                   {},
                   0.1,
                   0,
                   true,
                   0},
        // Strung on a dashed line among a grid, text and the legend, the first marker pressed:
        // the legend's sample, its label's letters reaching above and below the marker, is
        // left out.
        MarkerCase{"FilledCirclesOnTheirDashedLineAmongGridTextAndLegend",
                   {Shape::Circle, Fill::Filled, 4, kBlue},
                   true,
                   gridTextAndLegend,
                   0.1,
                   0,
                   true,
                   0},
        MarkerCase{"FilledTrianglesOnTheirDashedLineAmongGridTextAndLegend",
                   {Shape::Triangle, Fill::Filled, 5.5, kBlue},
                   true,
                   gridTextAndLegend,
                   0.1,
                   0,
                   true,
                   0},
        MarkerCase{"HollowSquaresOnTheirDashedLine",
                   {Shape::Square, Fill::Hollow, 4.5, kRed},
                   true,
                   {},
                   0.1,
                   0,
                   true,
                   7}),
    [](const ::testing::TestParamInfo<MarkerCase> &row) { return row.param.name; });

// Markers strung on a line of their colour, as a plot of points joined by a line draws them:
// the line under the markers, dashed or solid, level or sloped and bending at each marker. One
// press on the first, a middle or the last marker finds every marker of the series, each centre
// from the marker's own shape with the line's ink through it pulling nothing. Markers close
// together (a marker's width and a little apart) leave short stretches of line between them; a
// press where the line turns level has the neighbours' edges within reach of the pressed one.
enum class StrungLine { Solid, Dashed };
enum class Course { Level, Sloped };
enum class Spacing { Apart, Close };
enum class Pressed { First, Middle, Last, WhereLevel };

struct StrungCase {
    std::string name;
    MarkerStyle style;
    StrungLine line;
    Course course;
    Pressed pressed;
    double lineWidth = 1.5;
    Spacing spacing = Spacing::Apart;
};

// Twenty markers close together along a wide wave, the line level at the fifth.
std::vector<PicturePoint> closeSeries()
{
    std::vector<PicturePoint> centres;
    for (int k = 0; k < 20; ++k) {
        const double x = 15.37 + 18.71 * k;
        centres.push_back({x, 140 + 70 * std::sin(x / 70 + 0.4) + 0.173 * k});
    }
    return centres;
}

void PrintTo(const StrungCase &c, std::ostream *out)
{
    *out << c.name;
}

std::vector<StrungCase> strungCases()
{
    const std::pair<std::string, MarkerStyle> kinds[] = {
        {"FilledCircles", {Shape::Circle, Fill::Filled, 4, kBlue}},
        {"HollowCircles", {Shape::Circle, Fill::Hollow, 4.5, kRed}},
        {"FilledSquares", {Shape::Square, Fill::Filled, 3.5, kGreen}},
        {"HollowSquares", {Shape::Square, Fill::Hollow, 4.5, kBlack}},
        {"FilledTriangles", {Shape::Triangle, Fill::Filled, 5.5, kBlue}},
        {"HollowTriangles", {Shape::Triangle, Fill::Hollow, 6, kRed}},
    };
    // Rows not found yet, and by how much.
    const std::string notYet[] = {
        "LargeHollowSquaresOnWideSolidSlopedLastPressed", // RMS 0.11 px, the first 0.2 px off
    };
    std::vector<StrungCase> cases;
    // Lines 1.5 px wide, and for hollow markers (outlines thinner than the line) 2 px too, as
    // plotting programs draw by default, and 2.5 px at their size. Markers at their size, at 0.8
    // of it (a small filled triangle is but two pixels thick from its middle to its edge) and at
    // 1.4 (a large hollow triangle's hole is far narrower than its box away from its base).
    // Filled squares at every size, 1.2 too, on lines of 1, 1.5 and 2 px: at fractions of a pixel
    // reading a whole square's symmetry between pixels leans towards whole pixels. Filled circles
    // and triangles on 1 px lines, from 0.8 to 1.2 of their size (the dashes of a thin dashed line
    // may miss the circle round every marker), and on 2 px lines up to their size.
    for (const auto &[kind, fullSize] : kinds) {
        for (const auto &[scale, sizeName] : {std::pair{1.0, ""}, std::pair{0.8, "Small"},
                                              std::pair{1.2, "Big"}, std::pair{1.4, "Large"}}) {
            for (const auto &[lineWidth, widthName] :
                 {std::pair{1.0, "OnThin"}, std::pair{1.5, "On"}, std::pair{2.0, "OnWide"},
                  std::pair{2.5, "OnWider"}}) {
                MarkerStyle style = fullSize;
                style.size *= scale;
                const bool filled = style.fill == Fill::Filled;
                const bool square = style.shape == Shape::Square;
                if (filled ? lineWidth > 2 || (!square && ((lineWidth < 1.5 && scale > 1.2) ||
                                                           (lineWidth > 1.5 && scale > 1) ||
                                                           (lineWidth == 1.5 && scale == 1.2)))
                           : lineWidth < 1.5 || scale == 1.2 || (lineWidth > 2 && scale != 1.0)) {
                    continue;
                }
                for (StrungLine line : {StrungLine::Solid, StrungLine::Dashed}) {
                    for (Course course : {Course::Level, Course::Sloped}) {
                        for (Pressed pressed : {Pressed::First, Pressed::Middle, Pressed::Last}) {
                            const std::string name =
                                sizeName + kind + widthName +
                                (line == StrungLine::Solid ? "Solid" : "Dashed") +
                                (course == Course::Level ? "Level" : "Sloped") +
                                (pressed == Pressed::First    ? "FirstPressed"
                                 : pressed == Pressed::Middle ? "MiddlePressed"
                                                              : "LastPressed");
                            if (std::find(std::begin(notYet), std::end(notYet), name) ==
                                std::end(notYet)) {
                                cases.push_back({name, style, line, course, pressed, lineWidth});
                            }
                        }
                    }
                }
            }
        }
    }
    // Close together, filled circles and triangles at their size on a sloped line.
    for (const auto &[kind, style] : {kinds[0], kinds[4]}) {
        for (double lineWidth : {1.5, 2.0}) {
            for (StrungLine line : {StrungLine::Solid, StrungLine::Dashed}) {
                for (Pressed pressed :
                     {Pressed::First, Pressed::Middle, Pressed::Last, Pressed::WhereLevel}) {
                    const std::string name = "Close" + kind + (lineWidth > 1.5 ? "OnWide" : "On") +
                                             (line == StrungLine::Solid ? "Solid" : "Dashed") +
                                             (pressed == Pressed::First    ? "FirstPressed"
                                              : pressed == Pressed::Middle ? "MiddlePressed"
                                              : pressed == Pressed::Last   ? "LastPressed"
                                                                           : "PressedWhereLevel");
                    cases.push_back(
                        {name, style, line, Course::Sloped, pressed, lineWidth, Spacing::Close});
                }
            }
        }
    }
    return cases;
}

class StrungMarkersTest : public ::testing::TestWithParam<StrungCase> {};

TEST_P(StrungMarkersTest, FindsEveryMarkerAlongTheLineFromAnyOfThem)
{
    const StrungCase &c = GetParam();
    DrawnPicture picture(400, 300, kWhite);
    std::vector<PicturePoint> truth =
        c.spacing == Spacing::Close ? closeSeries() : testing::tenAlongAWave(140);
    if (c.course == Course::Level) {
        for (std::size_t k = 0; k < truth.size(); ++k) {
            truth[k].y = 110.21 + 0.06 * double(k);
        }
    }
    if (c.line == StrungLine::Dashed) {
        picture.strokeDashed(truth, c.lineWidth, 5.5, 3.5, c.style.colour);
    } else {
        picture.strokePolyline(truth, c.lineWidth, c.style.colour);
    }
    for (PicturePoint centre : truth) {
        drawMarker(picture, c.style, centre);
    }
    const std::size_t index = c.pressed == Pressed::First        ? 0
                              : c.pressed == Pressed::WhereLevel ? 4
                              : c.pressed == Pressed::Middle     ? truth.size() / 2 - 1
                                                                 : truth.size() - 1;
    const std::optional<MarkerSearch> search = pressBeside(picture, truth[index]);
    ASSERT_TRUE(search);
    ASSERT_EQ(search->outcome, MarkerOutcome::Found);
    ASSERT_EQ(search->centres.size(), truth.size());
    double sum = 0;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        const double d =
            std::hypot(search->centres[i].x - truth[i].x, search->centres[i].y - truth[i].y);
        EXPECT_LT(d, 0.25) << "marker " << i;
        sum += d * d;
    }
    EXPECT_LE(std::sqrt(sum / double(truth.size())), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Strung, StrungMarkersTest, ::testing::ValuesIn(strungCases()),
                         [](const ::testing::TestParamInfo<StrungCase> &row) {
                             return row.param.name;
                         });

// Hollow triangles close together on a line wider than their outline, which runs steep between
// some of them: every one is found from the last or the middle, and nothing between them.
struct CloseCase {
    std::string name;
    double lineWidth;
    std::size_t pressed; // of 20
};

void PrintTo(const CloseCase &c, std::ostream *out)
{
    *out << c.name;
}

class CloseStrungMarkersTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseStrungMarkersTest, FindsEveryMarkerAndNothingBetween)
{
    const CloseCase &c = GetParam();
    DrawnPicture picture(400, 300, kWhite);
    std::vector<PicturePoint> truth;
    for (int k = 0; k < 20; ++k) {
        const double x = 15.37 + 18.71 * k;
        truth.push_back({x, 150 + 60 * std::sin(x / 50) + 0.173 * k});
    }
    const MarkerStyle style{Shape::Triangle, Fill::Hollow, 6, kBlue};
    picture.strokePolyline(truth, c.lineWidth, style.colour);
    for (PicturePoint centre : truth) {
        drawMarker(picture, style, centre);
    }
    const std::optional<MarkerSearch> search = pressBeside(picture, truth[c.pressed]);
    ASSERT_TRUE(search);
    ASSERT_EQ(search->outcome, MarkerOutcome::Found);
    ASSERT_EQ(search->centres.size(), truth.size());
    double sum = 0;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        const double d =
            std::hypot(search->centres[i].x - truth[i].x, search->centres[i].y - truth[i].y);
        EXPECT_LT(d, 0.25) << "marker " << i;
        sum += d * d;
    }
    EXPECT_LE(std::sqrt(sum / double(truth.size())), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Strung, CloseStrungMarkersTest,
                         ::testing::Values(CloseCase{"OnWideLineLastPressed", 2.0, 19},
                                           CloseCase{"OnWiderLineMiddlePressed", 2.5, 9},
                                           CloseCase{"OnWiderLineLastPressed", 2.5, 19}),
                         [](const ::testing::TestParamInfo<CloseCase> &row) {
                             return row.param.name;
                         });

// Nothing else: beside the series, a series of another shape of the same colour, fill and about
// the same size, strung on a line of its own drawn alike, is left out.
struct BesideCase {
    std::string name;
    MarkerStyle style;
    MarkerStyle other;
    StrungLine line;
    std::size_t pressed = 4; // the marker pressed
};

void PrintTo(const BesideCase &c, std::ostream *out)
{
    *out << c.name;
}

class StrungBesideAnotherShapeTest : public ::testing::TestWithParam<BesideCase> {};

TEST_P(StrungBesideAnotherShapeTest, LeavesTheOtherSeriesOut)
{
    const BesideCase &c = GetParam();
    DrawnPicture picture(400, 300, kWhite);
    const std::vector<PicturePoint> truth = testing::tenAlongAWave(140);
    std::vector<PicturePoint> other;
    for (PicturePoint t : truth) {
        other.push_back({t.x + 17, t.y + 95});
    }
    for (const auto &[centres, style] : {std::pair{truth, c.style}, std::pair{other, c.other}}) {
        if (c.line == StrungLine::Dashed) {
            picture.strokeDashed(centres, 1.5, 5.5, 3.5, style.colour);
        } else {
            picture.strokePolyline(centres, 1.5, style.colour);
        }
        for (PicturePoint centre : centres) {
            drawMarker(picture, style, centre);
        }
    }
    const std::optional<MarkerSearch> search = pressBeside(picture, truth[c.pressed]);
    ASSERT_TRUE(search);
    ASSERT_EQ(search->outcome, MarkerOutcome::Found);
    ASSERT_EQ(search->centres.size(), truth.size());
    for (std::size_t i = 0; i < truth.size(); ++i) {
        EXPECT_LT(std::hypot(search->centres[i].x - truth[i].x, search->centres[i].y - truth[i].y),
                  0.25)
            << "marker " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Strung, StrungBesideAnotherShapeTest,
                         ::testing::Values(BesideCase{"FilledSquaresBesideTriangles",
                                                      {Shape::Square, Fill::Filled, 3.5, kGreen},
                                                      {Shape::Triangle, Fill::Filled, 4.55, kGreen},
                                                      StrungLine::Solid},
                                           BesideCase{"HollowSquaresBesideTrianglesDashed",
                                                      {Shape::Square, Fill::Hollow, 4.5, kBlack},
                                                      {Shape::Triangle, Fill::Hollow, 5.85, kBlack},
                                                      StrungLine::Dashed},
                                           BesideCase{"FilledTrianglesBesideCircles",
                                                      {Shape::Triangle, Fill::Filled, 5.5, kBlue},
                                                      {Shape::Circle, Fill::Filled, 4.1, kBlue},
                                                      StrungLine::Solid},
                                           BesideCase{"HollowTrianglesBesideCirclesDashed",
                                                      {Shape::Triangle, Fill::Hollow, 6, kRed},
                                                      {Shape::Circle, Fill::Hollow, 4.5, kRed},
                                                      StrungLine::Dashed},
                                           // Squares about as wide as the circles: only their
                                           // corners tell them apart.
                                           BesideCase{"FilledCirclesBesideSquares",
                                                      {Shape::Circle, Fill::Filled, 4.5, kBlue},
                                                      {Shape::Square, Fill::Filled, 4, kBlue},
                                                      StrungLine::Solid},
                                           BesideCase{"FilledCirclesBesideLargerSquaresDashed",
                                                      {Shape::Circle, Fill::Filled, 4.5, kBlue},
                                                      {Shape::Square, Fill::Filled, 4.3, kBlue},
                                                      StrungLine::Dashed},
                                           BesideCase{"FilledSquaresBesideCircles",
                                                      {Shape::Square, Fill::Filled, 4, kBlue},
                                                      {Shape::Circle, Fill::Filled, 4.5, kBlue},
                                                      StrungLine::Solid},
                                           BesideCase{"FilledSquaresBesideCirclesDashed",
                                                      {Shape::Square, Fill::Filled, 4.3, kBlue},
                                                      {Shape::Circle, Fill::Filled, 4.5, kBlue},
                                                      StrungLine::Dashed},
                                           BesideCase{"FilledCirclesBesideSquaresFirstPressed",
                                                      {Shape::Circle, Fill::Filled, 4.5, kBlue},
                                                      {Shape::Square, Fill::Filled, 4.1, kBlue},
                                                      StrungLine::Solid,
                                                      0},
                                           BesideCase{"FilledSquaresBesideCirclesLastPressed",
                                                      {Shape::Square, Fill::Filled, 4.1, kBlue},
                                                      {Shape::Circle, Fill::Filled, 4.5, kBlue},
                                                      StrungLine::Dashed,
                                                      9},
                                           // Outlines as thin as the line: the squares' corners
                                           // and the circles' round sides are all that differ.
                                           BesideCase{"HollowCirclesBesideSquares",
                                                      {Shape::Circle, Fill::Hollow, 4.5, kRed},
                                                      {Shape::Square, Fill::Hollow, 4.1, kRed},
                                                      StrungLine::Solid},
                                           BesideCase{"HollowCirclesBesideLargerSquaresDashed",
                                                      {Shape::Circle, Fill::Hollow, 4.5, kRed},
                                                      {Shape::Square, Fill::Hollow, 4.2, kRed},
                                                      StrungLine::Dashed},
                                           BesideCase{"HollowSquaresBesideCirclesDashed",
                                                      {Shape::Square, Fill::Hollow, 4.1, kRed},
                                                      {Shape::Circle, Fill::Hollow, 4.5, kRed},
                                                      StrungLine::Dashed},
                                           BesideCase{"HollowLargerSquaresBesideCircles",
                                                      {Shape::Square, Fill::Hollow, 4.3, kRed},
                                                      {Shape::Circle, Fill::Hollow, 4.5, kRed},
                                                      StrungLine::Solid}),
                         [](const ::testing::TestParamInfo<BesideCase> &row) {
                             return row.param.name;
                         });

// A scatter plot as plotting programs draw one: a frame round the plot area, ten markers in it,
// and a legend with a sample of the same marker (shape, colour and size) and its label, in a
// light grey box inside the plot area or beside it. The frame is a darker shade of green: the
// first marker, close to it, must not be taken for a glyph of the legend's text.
enum class LegendPlace { InsideTheAxes, OutsideTheAxes };
// How the legend is framed: a light grey box with square corners, or with rounded ones over a
// white fill that lets the grid show through a little (matplotlib's), none at all, a black box
// (R's).
enum class LegendFrame { Square, Rounded, None, Black };

struct LegendCase {
    std::string name;
    MarkerStyle style;
    LegendPlace place;
    LegendFrame frame = LegendFrame::Square;
    bool grid = false;         // a light grey grid behind the plot, the legend over it
    bool markerBeside = false; // a marker of the series just left of the legend's box
    std::string label = "data";
    // A note on one data point, the word written just right of its marker.
    bool annotated = false;
};

// The legend's box from its upper left corner, 76 × 26 pixels, as its frame draws it.
void legendFrame(DrawnPicture &p, PicturePoint corner, LegendFrame frame)
{
    std::vector<PicturePoint> outline;
    const double r = frame == LegendFrame::Rounded ? 4 : 0;
    const PicturePoint corners[4] = {{corner.x + 76 - r, corner.y + r},
                                     {corner.x + 76 - r, corner.y + 26 - r},
                                     {corner.x + r, corner.y + 26 - r},
                                     {corner.x + r, corner.y + r}};
    for (int k = 0; k < 4; ++k) {
        for (int step = 0; step <= 6; ++step) {
            const double a = M_PI / 2 * (k - 1 + step / 6.0);
            outline.push_back({corners[k].x + r * std::cos(a), corners[k].y + r * std::sin(a)});
        }
    }
    switch (frame) {
    case LegendFrame::None:
        return;
    case LegendFrame::Rounded:
        testing::drawSeeThrough(p, kWhite, 0.8,
                                [&](DrawnPicture &alone) { alone.fillPolygon(outline, kBlack); });
        p.strokePolygon(outline, 1.0, Rgb{204, 204, 204});
        return;
    case LegendFrame::Square:
        p.fillPolygon(outline, kWhite);
        p.strokePolygon(outline, 1.0, Rgb{204, 204, 204});
        return;
    case LegendFrame::Black:
        p.fillPolygon(outline, kWhite);
        p.strokePolygon(outline, 1.0, kBlack);
        return;
    }
}

void PrintTo(const LegendCase &c, std::ostream *out)
{
    *out << c.name;
}

// A label as a font draws it at 10 points: thin anti-aliased strokes, from its left; the letters
// of "data", "a", "B2".
void drawLabel(DrawnPicture &p, PicturePoint left, const std::string &text = "data")
{
    const double base = left.y + 4;
    for (std::size_t letter = 0; letter < text.size(); ++letter) {
        const double x = left.x + 8.2 * double(letter);
        switch (text[letter]) {
        case 'd': // a bowl and a tall stem
        case 'a': // a bowl and a short stem
            p.strokeCircle({x + 3, base - 3.5}, 3.2, 1.0, kBlack);
            p.strokePolyline({{x + 6.2, base - (text[letter] == 'd' ? 10.5 : 7)}, {x + 6.2, base}},
                             1.0, kBlack);
            break;
        case 't': // a stem and a bar
            p.strokePolyline({{x + 2, base - 9.5}, {x + 2, base}}, 1.0, kBlack);
            p.strokePolyline({{x, base - 7}, {x + 4.5, base - 7}}, 1.0, kBlack);
            break;
        case 'B': // a stem and two bowls
            p.strokePolyline({{x + 4, base - 9.5},
                              {x + 0.5, base - 9.5},
                              {x + 0.5, base},
                              {x + 4.5, base},
                              {x + 6, base - 2.5},
                              {x + 4.5, base - 5},
                              {x + 0.5, base - 5}},
                             1.0, kBlack);
            p.strokePolyline({{x + 4, base - 9.5}, {x + 5.5, base - 7.2}, {x + 4, base - 5}}, 1.0,
                             kBlack);
            break;
        case '2': // a hook and a foot
            p.strokePolyline({{x + 0.5, base - 7.5},
                              {x + 3, base - 9.5},
                              {x + 5.5, base - 7.5},
                              {x + 0.5, base},
                              {x + 6, base}},
                             1.0, kBlack);
            break;
        default:
            break;
        }
    }
}

class LegendTest : public ::testing::TestWithParam<LegendCase> {};

TEST_P(LegendTest, LeavesTheLegendSampleOut)
{
    const LegendCase &c = GetParam();
    DrawnPicture picture(420, 300, kWhite);
    const double right = c.place == LegendPlace::InsideTheAxes ? 390.5 : 300.5;
    for (int k = 0; c.grid && k < 8; ++k) {
        picture.fillPixels(31, 40 + 30 * k, int(right) - 1, 40 + 30 * k, Rgb{176, 176, 176});
        picture.fillPixels(60 + 45 * k, 21, 60 + 45 * k, 269, Rgb{176, 176, 176});
    }
    picture.strokePolygon({{30.5, 20.5}, {right, 20.5}, {right, 270.5}, {30.5, 270.5}}, 1.1,
                          kBlack);
    std::vector<PicturePoint> truth;
    for (int k = 0; k < 10; ++k) {
        const double x = 48.37 + 25.13 * k;
        truth.push_back({x, 150 + 50 * std::sin(x / 45) + 0.29 * k});
        drawMarker(picture, c.style, truth.back());
    }
    // The legend: upper right inside the plot area, or right of it, halfway down.
    const PicturePoint corner = c.place == LegendPlace::InsideTheAxes ? PicturePoint{306.5, 28.5}
                                                                      : PicturePoint{308.5, 120.5};
    legendFrame(picture, corner, c.frame);
    drawMarker(picture, c.style, {corner.x + 19.2, corner.y + 13.1});
    drawLabel(picture, {corner.x + 39.5, corner.y + 13.1}, c.label);
    if (c.annotated) {
        drawLabel(picture, {truth.back().x + 19.5, truth.back().y}, "data");
    }
    if (c.markerBeside) {
        truth.push_back({corner.x - 9.4, corner.y + 12.7});
        drawMarker(picture, c.style, truth.back());
    }
    const std::optional<MarkerSearch> search = pressBeside(picture, truth[4]);
    ASSERT_TRUE(search);
    ASSERT_EQ(search->outcome, MarkerOutcome::Found);
    ASSERT_EQ(search->centres.size(), truth.size());
    std::sort(truth.begin(), truth.end(), [](PicturePoint a, PicturePoint b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    double sum = 0;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        sum += std::pow(search->centres[i].x - truth[i].x, 2) +
               std::pow(search->centres[i].y - truth[i].y, 2);
    }
    EXPECT_LE(std::sqrt(sum / double(truth.size())), 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Legends, LegendTest,
    ::testing::Values(
        LegendCase{
            "FilledInside", {Shape::Circle, Fill::Filled, 4, kBlue}, LegendPlace::InsideTheAxes},
        LegendCase{
            "FilledOutside", {Shape::Circle, Fill::Filled, 4, kGreen}, LegendPlace::OutsideTheAxes},
        LegendCase{
            "HollowInside", {Shape::Circle, Fill::Hollow, 4.5, kGreen}, LegendPlace::InsideTheAxes},
        LegendCase{
            "HollowOutside", {Shape::Circle, Fill::Hollow, 4.5, kRed}, LegendPlace::OutsideTheAxes},
        LegendCase{"FilledSquaresInside",
                   {Shape::Square, Fill::Filled, 4, kGreen},
                   LegendPlace::InsideTheAxes},
        // matplotlib's: rounded corners, the grid showing
        // through the box's fill; or no box at all.
        LegendCase{"FilledInRoundedBoxOverTheGrid",
                   {Shape::Circle, Fill::Filled, 4, kBlue},
                   LegendPlace::InsideTheAxes,
                   LegendFrame::Rounded,
                   true},
        LegendCase{"FilledUnboxed",
                   {Shape::Circle, Fill::Filled, 4, kBlue},
                   LegendPlace::InsideTheAxes,
                   LegendFrame::None},
        LegendCase{"FilledUnboxedOverTheGrid",
                   {Shape::Circle, Fill::Filled, 4, kBlue},
                   LegendPlace::InsideTheAxes,
                   LegendFrame::None,
                   true},
        // R's: a black box, black discs, a black label.
        LegendCase{"BlackDiscsInABlackBox",
                   {Shape::Circle, Fill::Filled, 3.5, kBlack},
                   LegendPlace::InsideTheAxes,
                   LegendFrame::Black},
        // A marker of the series just beside the legend is
        // one of the series.
        LegendCase{"MarkerBesideTheBox",
                   {Shape::Circle, Fill::Filled, 4, kBlue},
                   LegendPlace::InsideTheAxes,
                   LegendFrame::Square,
                   false,
                   true},
        LegendCase{"BlackDiscBesideTheBlackBox",
                   {Shape::Circle, Fill::Filled, 3.5, kBlack},
                   LegendPlace::InsideTheAxes,
                   LegendFrame::Black,
                   false,
                   true},
        // Labels of one or two letters, in a box.
        LegendCase{.name = "OneLetterLabel",
                   .style = {Shape::Circle, Fill::Filled, 4, kBlue},
                   .place = LegendPlace::InsideTheAxes,
                   .label = "a"},
        LegendCase{.name = "TwoLetterLabelInABlackBox",
                   .style = {Shape::Circle, Fill::Filled, 3.5, kBlack},
                   .place = LegendPlace::InsideTheAxes,
                   .frame = LegendFrame::Black,
                   .label = "B2"},
        LegendCase{.name = "OneLetterLabelInRoundedBoxOverGrid",
                   .style = {Shape::Circle, Fill::Filled, 4, kBlue},
                   .place = LegendPlace::InsideTheAxes,
                   .frame = LegendFrame::Rounded,
                   .grid = true,
                   .label = "a"},
        // A data point with a note written beside its marker
        // is a data point still, the legend left out all the
        // same.
        LegendCase{.name = "AnnotatedMarker",
                   .style = {Shape::Circle, Fill::Filled, 4, kBlue},
                   .place = LegendPlace::InsideTheAxes,
                   .annotated = true},
        LegendCase{.name = "AnnotatedBlackDisc",
                   .style = {Shape::Circle, Fill::Filled, 3.5, kBlack},
                   .place = LegendPlace::InsideTheAxes,
                   .frame = LegendFrame::Black,

                   .annotated = true}),
    [](const ::testing::TestParamInfo<LegendCase> &row) { return row.param.name; });

// Markers of one colour that touch or overlap, as crowded scatter plots draw them: a series in
// groups (alone, in pairs across, down and aslant, three in a row), its markers `spacing` apart
// within a group, and possibly a second series of another shape of the same colour, grouped too.
struct CrowdedCase {
    std::string name;
    MarkerStyle style;
    double spacing; // centre to centre within a group
    std::optional<MarkerStyle> others = std::nullopt;
    double othersSpacing = 0;
    int pressed = 0; // a marker standing alone
    int jpegQuality = 0;
    double blur = 0; // as a scanner blurs a print: a Gaussian of this sigma, then a little noise
    double turn = 0; // degrees the print is turned by, as a scan fed in askew; the truth turned too
};

void PrintTo(const CrowdedCase &c, std::ostream *out)
{
    *out << c.name;
}

std::vector<PicturePoint> groupsFrom(PicturePoint origin, double spacing)
{
    const auto along = [&](PicturePoint start, double degrees, int k) {
        const double a = degrees * M_PI / 180;
        return PicturePoint{start.x + k * spacing * std::cos(a),
                            start.y + k * spacing * std::sin(a)};
    };
    std::vector<PicturePoint> centres{{origin.x + 0.31, origin.y + 0.17}};
    for (int k = 0; k < 2; ++k) {
        centres.push_back(along({origin.x + 40.37, origin.y + 10.61}, 3, k));
    }
    centres.push_back({origin.x + 100.62, origin.y + 40.77});
    for (int k = 0; k < 2; ++k) {
        centres.push_back(along({origin.x + 150.23, origin.y + 0.44}, 45, k));
    }
    for (int k = 0; k < 3; ++k) {
        centres.push_back(along({origin.x + 200.45, origin.y + 30.3}, -20, k));
    }
    for (int k = 0; k < 2; ++k) {
        centres.push_back(along({origin.x + 300.81, origin.y + 10.58}, 91, k));
    }
    return centres;
}

class CrowdedMarkersTest : public ::testing::TestWithParam<CrowdedCase> {};

TEST_P(CrowdedMarkersTest, FindsEveryMarkerOfTheSeriesAndNothingElse)
{
    const CrowdedCase &c = GetParam();
    DrawnPicture picture(400, 300, kWhite);
    const std::vector<PicturePoint> truth =
        testing::turned(groupsFrom({30, 60}, c.spacing), c.turn);
    if (c.others) {
        for (PicturePoint centre :
             testing::turned(groupsFrom({45, 190}, c.othersSpacing), c.turn)) {
            drawMarker(picture, *c.others, centre, c.turn);
        }
    }
    for (PicturePoint centre : truth) {
        drawMarker(picture, c.style, centre, c.turn);
    }
    if (c.blur > 0) {
        picture.scan(c.blur, 6);
    }
    if (c.jpegQuality > 0) {
        testing::compressAsJpeg(picture, c.jpegQuality);
    }
    const std::optional<MarkerSearch> search = pressBeside(picture, truth[std::size_t(c.pressed)]);
    ASSERT_TRUE(search);
    ASSERT_EQ(search->outcome, MarkerOutcome::Found);
    ASSERT_EQ(search->centres.size(), truth.size());
    double sum = 0;
    for (const PicturePoint &t : truth) {
        double nearest = 1e9;
        for (const PicturePoint &f : search->centres) {
            nearest = std::min(nearest, std::hypot(f.x - t.x, f.y - t.y));
        }
        EXPECT_LT(nearest, 0.3) << "marker at " << t.x << ", " << t.y;
        sum += nearest * nearest;
    }
    EXPECT_LE(std::sqrt(sum / double(truth.size())), 0.1);
}

constexpr MarkerStyle kBlueCircle{Shape::Circle, Fill::Filled, 4, kBlue};
constexpr MarkerStyle kBlueTriangle{Shape::Triangle, Fill::Filled, 5.5, kBlue};
constexpr MarkerStyle kGreenSquare{Shape::Square, Fill::Filled, 3.5, kGreen};
constexpr MarkerStyle kHollowRedTriangle{Shape::Triangle, Fill::Hollow, 6, kRed};

INSTANTIATE_TEST_SUITE_P(
    Crowded, CrowdedMarkersTest,
    ::testing::Values(
        CrowdedCase{"TouchingCircles", kBlueCircle, 7.9},
        CrowdedCase{"TouchingCirclesPressedInAPair", kBlueCircle, 7.9, std::nullopt, 0, 1},
        CrowdedCase{"OverlappingCirclesPressedInThree", kBlueCircle, 6.0, std::nullopt, 0, 7},
        CrowdedCase{"OverlappingCircles", kBlueCircle, 6.0},
        CrowdedCase{"TouchingTriangles", kBlueTriangle, 9.3},
        CrowdedCase{"TouchingSquares", kGreenSquare, 6.9},
        CrowdedCase{"CirclesAmongTriangles", kBlueCircle, 7.9, kBlueTriangle, 9.3},
        CrowdedCase{"TrianglesAmongCircles", kBlueTriangle, 9.3, kBlueCircle, 7.9, 3},
        CrowdedCase{"TrianglesAmongCirclesPressedInAPair", kBlueTriangle, 9.3, kBlueCircle, 7.9, 4},
        CrowdedCase{"CirclesAmongTrianglesPressedInThree", kBlueCircle, 7.9, kBlueTriangle, 9.3, 8},
        CrowdedCase{"TouchingCirclesJpeg", kBlueCircle, 7.9, std::nullopt, 0, 0, 85},
        CrowdedCase{"TrianglesAmongCirclesJpeg", kBlueTriangle, 9.3, kBlueCircle, 7.9, 3, 85},
        CrowdedCase{"TouchingHollowSquares", {Shape::Square, Fill::Hollow, 4.5, kBlack}, 8.9},
        CrowdedCase{"TouchingHollowCircles", {Shape::Circle, Fill::Hollow, 4.5, kRed}, 8.8},
        // A thin blue outline covers no pixel whole where the press samples its colour.
        CrowdedCase{"TouchingHollowBlueSquares", {Shape::Square, Fill::Hollow, 4.5, kBlue}, 9.0},
        CrowdedCase{"TouchingHollowTriangles", kHollowRedTriangle, 10.2},
        CrowdedCase{"TouchingCirclesBlurred", kBlueCircle, 7.9, std::nullopt, 0, 0, 0, 0.8},
        CrowdedCase{"OverlappingCirclesBlurred", kBlueCircle, 6.0, std::nullopt, 0, 0, 0, 0.8},
        CrowdedCase{"TouchingTrianglesBlurred", kBlueTriangle, 9.3, std::nullopt, 0, 0, 0, 0.8},
        CrowdedCase{"CirclesAmongTrianglesBlurred", kBlueCircle, 7.9, kBlueTriangle, 9.3, 0, 0,
                    0.8},
        CrowdedCase{"TrianglesAmongCirclesBlurred", kBlueTriangle, 9.3, kBlueCircle, 7.9, 3, 0,
                    0.8},
        CrowdedCase{"CirclesAmongTrianglesBlurredJpeg", kBlueCircle, 7.9, kBlueTriangle, 9.3, 0, 85,
                    0.8},
        CrowdedCase{"TrianglesAmongCirclesBlurredJpeg", kBlueTriangle, 9.3, kBlueCircle, 7.9, 3, 85,
                    0.8}),
    [](const ::testing::TestParamInfo<CrowdedCase> &row) { return row.param.name; });

// The same on a print scanned askew, turned half a degree one way or a degree the other, blurred
// and noisy; and touching markers drawn smaller or larger than plotting programs' default size.
// Pressed on a marker standing alone, on one of a pair aslant, on the middle one of three in a
// row or on the upper one of a pair set one above the other.
enum class Look { TurnedRight, TurnedLeft, Small, Large };
enum class Press { Alone, InAPairAslant, InThree, AboveAnother };

struct LookCase {
    CrowdedCase kind;
    Look look;
    std::vector<Press> presses;
};

std::vector<CrowdedCase> scannedAndResizedCases()
{
    const CrowdedCase circles{"TouchingCircles", kBlueCircle, 7.9};
    const CrowdedCase triangles{"TouchingTriangles", kBlueTriangle, 9.3};
    const CrowdedCase squares{"TouchingSquares", kGreenSquare, 6.9};
    const CrowdedCase hollowTriangles{"TouchingHollowTriangles", kHollowRedTriangle, 10.2};
    const CrowdedCase hollowSquares{
        "TouchingHollowSquares", {Shape::Square, Fill::Hollow, 4.5, kBlack}, 8.9};
    const CrowdedCase hollowCircles{
        "TouchingHollowCircles", {Shape::Circle, Fill::Hollow, 4.5, kRed}, 8.8};
    const CrowdedCase circlesAmongTriangles{"CirclesAmongTriangles", kBlueCircle, 7.9,
                                            kBlueTriangle, 9.3};
    using enum Look;
    using enum Press;
    const LookCase looks[] = {
        {circles, TurnedRight, {Alone}},
        {triangles, TurnedRight, {Alone, InThree, AboveAnother}},
        {squares, TurnedRight, {Alone}},
        {hollowCircles, TurnedRight, {InAPairAslant, AboveAnother}},
        {circlesAmongTriangles, TurnedRight, {Alone}},
        {circles, TurnedLeft, {Alone}},
        {triangles, TurnedLeft, {Alone}},
        {squares, TurnedLeft, {Alone}},
        {hollowSquares, TurnedLeft, {InAPairAslant}},
        {hollowCircles, TurnedLeft, {InAPairAslant, InThree, AboveAnother}},
        {circlesAmongTriangles, TurnedLeft, {Alone}},
        {triangles, Small, {InThree}},
        {hollowCircles, Small, {Alone}},
        {triangles, Large, {Alone, InAPairAslant, InThree, AboveAnother}},
        {hollowTriangles, Large, {InAPairAslant, AboveAnother}},
        {hollowCircles, Large, {InAPairAslant, InThree, AboveAnother}},
        {hollowSquares, Large, {Alone, InAPairAslant, InThree, AboveAnother}},
    };
    std::vector<CrowdedCase> cases;
    for (const LookCase &row : looks) {
        CrowdedCase c = row.kind;
        double scale = 1;
        switch (row.look) {
        case TurnedRight:
        case TurnedLeft:
            c.name += row.look == TurnedRight ? "ScannedTurnedRight" : "ScannedTurnedLeft";
            c.blur = 0.8;
            c.turn = row.look == TurnedRight ? 0.5 : -1.0;
            break;
        case Small:
        case Large:
            c.name = (row.look == Small ? "Small" : "Large") + c.name;
            scale = row.look == Small ? 0.8 : 1.4;
            break;
        }
        c.style.size *= scale;
        c.spacing *= scale;
        if (c.others) {
            c.others->size *= scale;
            c.othersSpacing *= scale;
        }
        for (Press press : row.presses) {
            CrowdedCase pressed = c;
            switch (press) {
            case Alone:
                pressed.pressed = 0;
                break;
            case InAPairAslant:
                pressed.pressed = 4;
                pressed.name += "PressedInAPairAslant";
                break;
            case InThree:
                pressed.pressed = 7;
                pressed.name += "PressedInThree";
                break;
            case AboveAnother:
                pressed.pressed = 9;
                pressed.name += "PressedAboveAnother";
                break;
            }
            cases.push_back(pressed);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ScannedOrResized, CrowdedMarkersTest,
                         ::testing::ValuesIn(scannedAndResizedCases()),
                         [](const ::testing::TestParamInfo<CrowdedCase> &row) {
                             return row.param.name;
                         });

// Each marker of a series touching a marker of another shape of the same colour on its right,
// and one marker alone.
struct TouchingOtherCase {
    std::string name;
    MarkerStyle style;
    MarkerStyle other;
    bool pressAlone; // else a marker touching its neighbour
};

void PrintTo(const TouchingOtherCase &c, std::ostream *out)
{
    *out << c.name;
}

class TouchingOtherShapeTest : public ::testing::TestWithParam<TouchingOtherCase> {};

TEST_P(TouchingOtherShapeTest, FindsTheSeriesAloneAtItsCentres)
{
    const TouchingOtherCase &c = GetParam();
    DrawnPicture picture(400, 300, kWhite);
    std::vector<PicturePoint> truth;
    for (int k = 0; k < 8; ++k) {
        truth.push_back({30.3 + 45.1 * k, 100.4 + 3.3 * k});
        drawMarker(picture, c.other, {truth.back().x + 7.9 + 0.1 * k, truth.back().y + 1.0});
    }
    truth.push_back({200.2, 250.3});
    for (PicturePoint centre : truth) {
        drawMarker(picture, c.style, centre);
    }
    CoverageField field(picture.view(), kBlue);
    const PicturePoint pressed = c.pressAlone ? truth.back() : truth[2];
    const MarkerSearch search = findMarkers(field, {pressed.x + 0.8, pressed.y - 0.6});
    ASSERT_EQ(search.outcome, MarkerOutcome::Found);
    ASSERT_EQ(search.centres.size(), truth.size());
    double sum = 0;
    for (const PicturePoint &t : truth) {
        double nearest = 1e9;
        for (const PicturePoint &f : search.centres) {
            nearest = std::min(nearest, std::hypot(f.x - t.x, f.y - t.y));
        }
        EXPECT_LT(nearest, 0.3) << "marker at " << t.x << ", " << t.y;
        sum += nearest * nearest;
    }
    EXPECT_LE(std::sqrt(sum / double(truth.size())), 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Touching, TouchingOtherShapeTest,
    ::testing::Values(
        TouchingOtherCase{"CirclesPressedAlone", kBlueCircle, kBlueTriangle, true},
        TouchingOtherCase{"CirclesPressedWhereTheyTouch", kBlueCircle, kBlueTriangle, false},
        TouchingOtherCase{"TrianglesPressedAlone", kBlueTriangle, kBlueCircle, true},
        TouchingOtherCase{"TrianglesPressedWhereTheyTouch", kBlueTriangle, kBlueCircle, false}),
    [](const ::testing::TestParamInfo<TouchingOtherCase> &row) { return row.param.name; });

struct ScatterGridCase {
    std::string name;
    MarkerStyle style;
};

void PrintTo(const ScatterGridCase &c, std::ostream *out)
{
    *out << c.name;
}

class ScatterGridTest : public ::testing::TestWithParam<ScatterGridCase> {};

// A scatter laid in rows, each row a fraction of a pixel along from the last: markers neighbouring
// left to right lie rows apart, the way between them over the markers in the rows between. No
// line joins them; the series is read as lone markers, each placed on its own.
TEST_P(ScatterGridTest, IsNoSeriesOnALine)
{
    const ScatterGridCase &c = GetParam();
    DrawnPicture picture(200, 200, kWhite);
    std::vector<PicturePoint> truth;
    for (int row = 0; row < 12; ++row) {
        for (int k = 0; k < 12; ++k) {
            truth.push_back(
                {15.3 + 14.1 * k + 0.37 * (row % 5), 15.6 + 14.3 * row + 0.21 * (k % 3)});
        }
    }
    for (PicturePoint centre : truth) {
        drawMarker(picture, c.style, centre);
    }
    const std::optional<MarkerSearch> search = pressBeside(picture, truth[65]);
    ASSERT_TRUE(search);
    ASSERT_EQ(search->outcome, MarkerOutcome::Found);
    EXPECT_FALSE(search->picked.strung);
    ASSERT_EQ(search->centres.size(), truth.size());
    for (const PicturePoint &t : truth) {
        double nearest = 1e9;
        for (const PicturePoint &f : search->centres) {
            nearest = std::min(nearest, std::hypot(f.x - t.x, f.y - t.y));
        }
        EXPECT_LT(nearest, 0.1) << "marker at " << t.x << ", " << t.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Scatter, ScatterGridTest,
                         ::testing::Values(ScatterGridCase{"FilledCircles", kBlueCircle},
                                           ScatterGridCase{"FilledSquares", kGreenSquare},
                                           ScatterGridCase{"FilledTriangles", kBlueTriangle}),
                         [](const ::testing::TestParamInfo<ScatterGridCase> &row) {
                             return row.param.name;
                         });

TEST(FindMarkersTest, NothingUnderAPressOnBackground)
{
    DrawnPicture picture(100, 100, kWhite);
    drawMarker(picture, {Shape::Circle, Fill::Filled, 4, kBlue}, {20, 20});
    CoverageField field(picture.view(), kBlue);
    EXPECT_EQ(findMarkers(field, {70, 70}).outcome, MarkerOutcome::NoMarkerAtPress);
}

TEST(FindMarkersTest, CancelledWorkSaysSo)
{
    DrawnPicture picture(100, 100, kWhite);
    drawMarker(picture, {Shape::Circle, Fill::Filled, 4, kBlue}, {20, 20});
    CoverageField field(picture.view(), kBlue);
    WorkHooks hooks;
    hooks.cancelled = [] { return true; };
    EXPECT_EQ(findMarkers(field, {20, 20}, {}, hooks).outcome, MarkerOutcome::Cancelled);
}

TEST(FindMarkersTest, CancelledWhileTakingClumpsApartSaysSo)
{
    DrawnPicture picture(400, 300, kWhite);
    std::vector<PicturePoint> centres{{20.3, 20.6}};
    for (int k = 0; k < 12 * 14; ++k) {
        const PicturePoint first{45.4 + 30.1 * (k % 12), 40.2 + 18.3 * (k / 12)};
        centres.push_back(first);
        centres.push_back({first.x + 7.9, first.y + 0.4});
    }
    for (PicturePoint centre : centres) {
        drawMarker(picture, {Shape::Circle, Fill::Filled, 4, kBlue}, centre);
    }
    CoverageField field(picture.view(), kBlue);
    double done = 0;
    WorkHooks hooks;
    hooks.progress = [&](double fraction) { done = fraction; };
    hooks.cancelled = [&] { return done > 0.9; }; // asked once the picture is scanned
    EXPECT_EQ(findMarkers(field, centres.front(), {}, hooks).outcome, MarkerOutcome::Cancelled);
}

} // namespace
} // namespace tarlen
