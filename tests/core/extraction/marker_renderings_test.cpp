#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "tests/core/drawn_picture.h"
#include "tests/core/marker_renderings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tarlen {
namespace {

using testing::drawAliasedDisc;
using testing::drawAliasedSquare;
using testing::DrawnPicture;
using testing::drawSeeThrough;
using testing::toOneBit;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{31, 119, 180};

// Fractions of a pixel spread evenly but in no order, the same every run.
double fraction(int k)
{
    return std::fmod(0.6180339887 * (k + 1) + 0.13, 1.0);
}

// Ten or more places across a 400 × 300 picture, each at its own fraction of a pixel.
std::vector<PicturePoint> scatteredAt(int count)
{
    std::vector<PicturePoint> centres;
    for (int k = 0; k < count; ++k) {
        const double x = 30 + k * (340.0 / (count - 1));
        centres.push_back({std::floor(x) + fraction(k),
                           std::floor(150 + 70 * std::sin(x / 50)) + fraction(k + 37)});
    }
    return centres;
}

// Places on a grid, every other one with a second place 4.5 pixels from it, where a marker
// overlaps the first.
std::vector<PicturePoint> pairedAt(int count)
{
    std::vector<PicturePoint> centres;
    for (int k = 0; centres.size() < std::size_t(count); ++k) {
        const PicturePoint first{40 + 64.0 * (k % 6) + fraction(k),
                                 40 + 55.0 * (k / 6) + fraction(k + 37)};
        centres.push_back(first);
        if (k % 2 == 0 && centres.size() < std::size_t(count)) {
            const double a = 0.7 * k;
            centres.push_back({first.x + 4.5 * std::cos(a), first.y + 4.5 * std::sin(a)});
        }
    }
    std::sort(centres.begin(), centres.end(), [](PicturePoint a, PicturePoint b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    return centres;
}

// Places on a grid, every other one with a second place a set share of a marker's radius from
// it: the pair overlaps more than half of each marker.
template <int Radius, int TenthsApart> std::vector<PicturePoint> closelyPairedAt(int count)
{
    const double apart = Radius * TenthsApart / 10.0;
    std::vector<PicturePoint> centres;
    for (int k = 0; centres.size() < std::size_t(count); ++k) {
        const PicturePoint first{40 + 64.0 * (k % 6) + fraction(k),
                                 40 + 55.0 * (k / 6) + fraction(k + 37)};
        centres.push_back(first);
        if (k % 2 == 0 && centres.size() < std::size_t(count)) {
            const double a = 0.7 * k;
            centres.push_back({first.x + apart * std::cos(a), first.y + apart * std::sin(a)});
        }
    }
    return centres;
}

// Rows of fourteen places, each at its own eighth of a pixel across and, by threes, down: every
// edge of an aliased marker falls on another row or column of pixels somewhere along the rows.
std::vector<PicturePoint> eighthsApart(int count)
{
    std::vector<PicturePoint> centres;
    for (int k = 0; k < count; ++k) {
        centres.push_back(
            {30 + 25.0 * (k % 14) + 0.125 * (k % 8), 40 + 95.0 * (k / 14) + 0.125 * ((k / 3) % 8)});
    }
    return centres;
}

// Draws one marker of the series at a place and gives the centre the picture tells.
using DrawMarker = std::function<PicturePoint(DrawnPicture &, PicturePoint)>;

struct RenderingCase {
    std::string name;
    DrawMarker draw;
    int count = 10;
    std::function<void(DrawnPicture &)> after = {}; // what befalls the whole picture once drawn
    DrawMarker other = {}; // a series of another shape of the same colour below this one
    int pressed = 3;
    double rms = 0.1; // largest RMS distance of the centres found from the true ones, pixels
    std::vector<PicturePoint> (*places)(int) = scatteredAt;
};

void PrintTo(const RenderingCase &c, std::ostream *out)
{
    *out << c.name;
}

class MarkerRenderingTest : public ::testing::TestWithParam<RenderingCase> {};

// One press on a marker finds every marker of its series within a tenth of a pixel RMS, however
// the program drew them: the picked marker is one sample of their shape, not every marker's
// pixels.
TEST_P(MarkerRenderingTest, FindsEveryMarkerOfTheShape)
{
    const RenderingCase &c = GetParam();
    DrawnPicture picture(400, 300, kWhite);
    std::vector<PicturePoint> truth;
    const std::vector<PicturePoint> places = c.places(c.count);
    for (std::size_t k = 0; k < places.size(); ++k) {
        truth.push_back(c.draw(picture, places[k]));
        if (c.other) {
            c.other(picture, {places[k].x, places[k].y + 62});
        }
    }
    if (c.after) {
        c.after(picture);
    }
    const PicturePoint marker = truth[std::size_t(c.pressed)];
    const PicturePoint press{marker.x + 0.7, marker.y - 0.4};
    const std::optional<Rgb> mark = sampleMarkColour(picture.view(), press);
    ASSERT_TRUE(mark);
    CoverageField field(picture.view(), *mark);
    const MarkerSearch search = findMarkers(field, press);
    ASSERT_EQ(search.outcome, MarkerOutcome::Found);
    ASSERT_EQ(search.centres.size(), truth.size());
    // Each marker's nearest centre: markers one above the other may come in either order.
    double sum = 0;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        double d = std::numeric_limits<double>::infinity();
        for (const PicturePoint &found : search.centres) {
            d = std::min(d, std::hypot(found.x - truth[i].x, found.y - truth[i].y));
        }
        EXPECT_LT(d, 3 * c.rms) << "marker " << i << " at " << truth[i].x << ", " << truth[i].y;
        sum += d * d;
    }
    EXPECT_LE(std::sqrt(sum / double(truth.size())), c.rms);
}

DrawMarker disc(double radius, Rgb colour)
{
    return [=](DrawnPicture &p, PicturePoint c) {
        p.fillDisk(c, radius, colour);
        return c;
    };
}

DrawMarker hollowCircle(double radius, double width, Rgb colour)
{
    return [=](DrawnPicture &p, PicturePoint c) {
        p.strokeCircle(c, radius, width, colour);
        return c;
    };
}

DrawMarker seeThroughDisc(double radius, Rgb colour, double alpha)
{
    return [=](DrawnPicture &p, PicturePoint c) {
        drawSeeThrough(p, colour, alpha,
                       [&](DrawnPicture &alone) { alone.fillDisk(c, radius, kBlack); });
        return c;
    };
}

DrawMarker seeThroughSquare(double half, Rgb colour, double alpha)
{
    return [=](DrawnPicture &p, PicturePoint c) {
        drawSeeThrough(p, colour, alpha, [&](DrawnPicture &alone) {
            alone.fillPolygon({{c.x - half, c.y - half},
                               {c.x + half, c.y - half},
                               {c.x + half, c.y + half},
                               {c.x - half, c.y + half}},
                              kBlack);
        });
        return c;
    };
}

DrawMarker aliasedRound(double radius, Rgb colour)
{
    return [=](DrawnPicture &p, PicturePoint c) { return drawAliasedDisc(p, c, radius, colour); };
}

DrawMarker aliased(double half, bool hollow, Rgb colour)
{
    return [=](DrawnPicture &p, PicturePoint c) {
        return drawAliasedSquare(p, c, half, hollow, colour);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Renderings, MarkerRenderingTest,
    ::testing::Values(
        // Small anti-aliased discs as R draws its filled dots.
        RenderingCase{.name = "SmallDiscs", .draw = disc(2.5, kBlack)},
        RenderingCase{
            .name = "SmallDiscsAmong15", .draw = disc(3.0, kBlue), .count = 15, .pressed = 8},
        // Aliased squares that come out 7 or 8 pixels wide and high by where they fall.
        RenderingCase{.name = "AliasedSquares", .draw = aliased(3.75, false, kBlack)},
        RenderingCase{
            .name = "AliasedSquaresBlue", .draw = aliased(3.75, false, kBlue), .pressed = 6},
        // Beside aliased markers of another shape of their colour and size, those are left out.
        RenderingCase{.name = "AliasedDiscsBesideSquares",
                      .draw = aliasedRound(5.0, kBlack),
                      .other = aliased(4.75, false, kBlack)},
        RenderingCase{.name = "AliasedSquaresBesideDiscs",
                      .draw = aliased(4.75, false, kBlack),
                      .other = aliasedRound(5.0, kBlack)},
        // The same, a square of half-width 4.9 beside a disc of radius 5.2: of one width and
        // nearly one ink, they differ only at the square's corners, a pixel or two each; pressed
        // on the first, a middle and the last of either series.
        RenderingCase{.name = "AliasedSquaresBesideDiscsOfTheirWidthFirstPressed",
                      .draw = aliased(4.9, false, kBlack),
                      .count = 28,
                      .other = aliasedRound(5.2, kBlack),
                      .pressed = 0,
                      .places = eighthsApart},
        RenderingCase{.name = "AliasedSquaresBesideDiscsOfTheirWidthMiddlePressed",
                      .draw = aliased(4.9, false, kBlack),
                      .count = 28,
                      .other = aliasedRound(5.2, kBlack),
                      .pressed = 17,
                      .places = eighthsApart},
        RenderingCase{.name = "AliasedSquaresBesideDiscsOfTheirWidthLastPressed",
                      .draw = aliased(4.9, false, kBlack),
                      .count = 28,
                      .other = aliasedRound(5.2, kBlack),
                      .pressed = 27,
                      .places = eighthsApart},
        RenderingCase{.name = "AliasedDiscsBesideSquaresOfTheirWidthFirstPressed",
                      .draw = aliasedRound(5.2, kBlack),
                      .count = 28,
                      .other = aliased(4.9, false, kBlack),
                      .pressed = 0,
                      .places = eighthsApart},
        RenderingCase{.name = "AliasedDiscsBesideSquaresOfTheirWidthMiddlePressed",
                      .draw = aliasedRound(5.2, kBlack),
                      .count = 28,
                      .other = aliased(4.9, false, kBlack),
                      .pressed = 11,
                      .places = eighthsApart},
        RenderingCase{.name = "AliasedDiscsBesideSquaresOfTheirWidthLastPressed",
                      .draw = aliasedRound(5.2, kBlack),
                      .count = 28,
                      .other = aliased(4.9, false, kBlack),
                      .pressed = 27,
                      .places = eighthsApart},
        // Aliased hollow squares one pixel thick, as Grace draws them, 9 or 10 pixels.
        RenderingCase{
            .name = "AliasedHollowSquares", .draw = aliased(4.75, true, kBlack), .count = 11},
        // Discs of half opacity, some overlapping, darker where they do; pressed where two
        // overlap.
        RenderingCase{.name = "SeeThroughDiscsOverlapping",
                      .draw = seeThroughDisc(3.0, kBlue, 0.5),
                      .count = 40,
                      .pressed = 1,
                      .places = pairedAt},
        RenderingCase{.name = "SeeThroughBlackDiscsOverlapping",
                      .draw = seeThroughDisc(3.0, kBlack, 0.5),
                      .count = 30,
                      .pressed = 1,
                      .places = pairedAt},
        // Half-opaque markers whose centres fall closer than their radius: most of each is
        // shared with its neighbour.
        RenderingCase{.name = "SeeThroughDiscsHalfRadiusApart",
                      .draw = seeThroughDisc(4.0, kBlue, 0.5),
                      .count = 30,
                      .pressed = 1,
                      .places = closelyPairedAt<4, 5>},
        RenderingCase{.name = "SeeThroughDiscsNineTenthsRadiusApart",
                      .draw = seeThroughDisc(3.0, kBlack, 0.5),
                      .count = 30,
                      .pressed = 1,
                      .places = closelyPairedAt<3, 9>},
        RenderingCase{.name = "SeeThroughLargeDiscsSevenTenthsApart",
                      .draw = seeThroughDisc(6.0, kBlue, 0.5),
                      .count = 24,
                      .pressed = 1,
                      .places = closelyPairedAt<6, 7>},
        // Squares a third shared: each is read from its own L-shaped rim alone, to a tenth.
        RenderingCase{.name = "SeeThroughSquaresHalfApart",
                      .draw = seeThroughSquare(4.0, kBlue, 0.5),
                      .count = 30,
                      .pressed = 1,
                      .rms = 0.11,
                      .places = closelyPairedAt<4, 5>},
        RenderingCase{.name = "SeeThroughSmallSquaresNineTenthsApart",
                      .draw = seeThroughSquare(3.0, kBlack, 0.5),
                      .count = 30,
                      .pressed = 1,
                      .places = closelyPairedAt<3, 9>},
        // Circles on a fax: blurred a little, then black or white. Their edges then tell their
        // centres only to a fraction of a pixel; a hollow one's two edges all round, by its
        // symmetry, to a tenth.
        RenderingCase{.name = "HollowCirclesFaxed",
                      .draw = hollowCircle(4.0, 1.2, kBlack),
                      .count = 11,
                      .after = [](DrawnPicture &p) { toOneBit(p, 0.6); },
                      .rms = 0.11},
        RenderingCase{.name = "FilledCirclesFaxed",
                      .draw = disc(3.5, kBlack),
                      .count = 11,
                      .after = [](DrawnPicture &p) { toOneBit(p, 0.6); },
                      .rms = 0.25}),
    [](const ::testing::TestParamInfo<RenderingCase> &row) { return row.param.name; });

} // namespace
} // namespace tarlen
