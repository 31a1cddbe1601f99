#include "core/extraction/marker_finder.h"
#include "core/extraction/strung_markers.h"
#include "tests/core/drawn_picture.h"
#include "tests/core/marker_renderings.h"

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

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlue{31, 119, 180};

enum class Form { Disk, Square, Ring, Triangle };

// A marker of the form at a centre, about `size` from its centre to its edge.
void drawForm(DrawnPicture &p, Form form, PicturePoint c, double size)
{
    switch (form) {
    case Form::Disk:
        p.fillDisk(c, size, kBlue);
        return;
    case Form::Square:
        p.fillPolygon({{c.x - size, c.y - size},
                       {c.x + size, c.y - size},
                       {c.x + size, c.y + size},
                       {c.x - size, c.y + size}},
                      kBlue);
        return;
    case Form::Ring:
        p.fillDisk(c, size, kWhite);
        p.strokeCircle(c, size - 0.6, 1.2, kBlue);
        return;
    case Form::Triangle: {
        std::vector<PicturePoint> corners;
        for (int k = 0; k < 3; ++k) {
            const double a = -std::numbers::pi / 2 + 2 * std::numbers::pi * k / 3;
            corners.push_back({c.x + 1.3 * size * std::cos(a), c.y + 1.3 * size * std::sin(a)});
        }
        p.fillPolygon(corners, kBlue);
        return;
    }
    }
}

// Six markers at fractions of a pixel along a line that bends at each, so the line meets each
// marker at another angle.
std::vector<PicturePoint> series()
{
    return {{40.3, 150.6},   {95.71, 131.2},  {151.45, 158.83},
            {207.9, 140.37}, {262.18, 171.5}, {318.62, 149.04}};
}

// A series of one form strung on its line, with a marker of `other` form strung on the same
// line beyond its end.
struct StrungPicture {
    DrawnPicture picture{400, 300, kWhite};
    std::vector<PicturePoint> truth = series();
    PicturePoint otherAt{370.26, 160.7};

    StrungPicture(Form form, Form other, double size)
    {
        std::vector<PicturePoint> line = truth;
        line.push_back(otherAt);
        picture.strokePolyline(line, 1.5, kBlue);
        for (const PicturePoint &c : truth) {
            drawForm(picture, form, c, size);
        }
        drawForm(picture, other, otherAt, size);
    }
};

struct StrungCase {
    std::string name;
    Form form;
    Form other; // another form about as large
    double size;
    bool symmetric; // its own mirror image through its centre
};

void PrintTo(const StrungCase &c, std::ostream *out)
{
    *out << c.name;
}

class StrungMarkerPiecesTest : public ::testing::TestWithParam<StrungCase> {
protected:
    StrungMarkerPiecesTest() : drawn(GetParam().form, GetParam().other, GetParam().size) {}

    StrungPicture drawn;
    CoverageField field{drawn.picture.view(), kBlue};
    static constexpr std::size_t kPicked = 2;
};

// The body matched at each marker lays the picked marker's place over that marker: the shifts
// give the markers' places relative to one another, though the line meets each at another angle.
TEST_P(StrungMarkerPiecesTest, MatchesEachMarkerOfTheSeriesAtItsPlace)
{
    const std::optional<MarkerShape> picked = pickMarker(field, drawn.truth[kPicked]);
    ASSERT_TRUE(picked);
    ASSERT_TRUE(picked->strung);
    const MarkerBody body = markerBody(field, *picked);
    std::vector<PicturePoint> shifts;
    for (const PicturePoint &t : drawn.truth) {
        // Started a pixel or so off, as a candidate of the scan is.
        const std::optional<PicturePoint> rough =
            roughCentre(field, body, {std::round(t.x) + 1, std::round(t.y) - 1});
        ASSERT_TRUE(rough);
        EXPECT_LT(std::hypot(rough->x - t.x, rough->y - t.y), 1.0);
        const BodyMatch m = matchBody(field, body, *rough);
        EXPECT_GE(m.likeness, 0.8);
        EXPECT_LE(m.unlike, 0.08);
        EXPECT_NEAR(m.massRatio, 1.0, 0.2);
        shifts.push_back(m.shift);
    }
    // The shifts alone place a marker its line meets at another angle to a tenth of a pixel or so
    // (a triangle's); the series' stacked markers place each closer.
    const PicturePoint &t0 = drawn.truth[kPicked];
    for (std::size_t i = 0; i < shifts.size(); ++i) {
        const PicturePoint &t = drawn.truth[i];
        EXPECT_NEAR(shifts[i].x - shifts[kPicked].x, t.x - t0.x, 0.15) << "marker " << i;
        EXPECT_NEAR(shifts[i].y - shifts[kPicked].y, t.y - t0.y, 0.15) << "marker " << i;
    }
    const SeriesPlaces places = seriesCentres(field, body, shifts);
    ASSERT_EQ(places.centres.size(), drawn.truth.size());
    for (std::size_t i = 0; i < places.centres.size(); ++i) {
        EXPECT_LT(std::hypot(places.centres[i].x - drawn.truth[i].x,
                             places.centres[i].y - drawn.truth[i].y),
                  0.15)
            << "marker " << i;
    }
    EXPECT_EQ(places.symmetric, GetParam().symmetric);
}

// A marker of another form on the same line, about as large, is told from the series.
TEST_P(StrungMarkerPiecesTest, TellsAnotherFormOnTheLineApart)
{
    const std::optional<MarkerShape> picked = pickMarker(field, drawn.truth[kPicked]);
    ASSERT_TRUE(picked);
    const MarkerBody body = markerBody(field, *picked);
    const PicturePoint at = drawn.otherAt;
    const std::optional<PicturePoint> rough = roughCentre(field, body, at);
    ASSERT_TRUE(rough);
    const BodyMatch m = matchBody(field, body, *rough);
    const bool alike = m.likeness >= 0.8 && m.agreeing >= 0.75 && m.unlike <= 0.08 &&
                       m.stray <= 0.09 * body.blurDifference && m.massRatio >= 0.8 &&
                       m.massRatio <= 1.25;
    EXPECT_FALSE(alike) << "likeness " << m.likeness << ", unlike " << m.unlike << ", stray "
                        << m.stray << ", mass " << m.massRatio;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, StrungMarkerPiecesTest,
    ::testing::Values(StrungCase{"Disks", Form::Disk, Form::Square, 4, true},
                      StrungCase{"Squares", Form::Square, Form::Disk, 3.5, true},
                      StrungCase{"Rings", Form::Ring, Form::Disk, 4.5, true},
                      StrungCase{"Triangles", Form::Triangle, Form::Square, 4.5, false}),
    [](const ::testing::TestParamInfo<StrungCase> &row) { return row.param.name; });

// Triangles strung on their line, each placed as a plotting program places its data point:
// matplotlib at the centre of the triangle's box, pointing up or down; R at its centroid. The
// line joining the data points runs through that point; one press finds every data point.
enum class Placed { BoxCentreUp, BoxCentreDown, Centroid };

struct PlacedCase {
    std::string name;
    Placed placed;
    bool dashed = false;
    std::size_t pressed = 0;
};

void PrintTo(const PlacedCase &c, std::ostream *out)
{
    *out << c.name;
}

class PlacedTrianglesTest : public ::testing::TestWithParam<PlacedCase> {};

TEST_P(PlacedTrianglesTest, FindsEachDataPointWhereTheLineRunsThroughIt)
{
    const PlacedCase &c = GetParam();
    DrawnPicture picture(400, 300, kWhite);
    const std::vector<PicturePoint> truth = testing::tenAlongAWave(140);
    if (c.dashed) {
        picture.strokeDashed(truth, 1.5, 5.5, 3.5, kBlue);
    } else {
        picture.strokePolyline(truth, 1.5, kBlue);
    }
    constexpr double r = 5.0; // half the triangle's width and height
    for (const PicturePoint &p : truth) {
        const double tipUp = c.placed == Placed::BoxCentreDown ? 1 : -1;
        // Box centre: the tip and the base r above and below; centroid: the base r / 2 from it.
        const double base = c.placed == Placed::Centroid ? r / 2 : r;
        const double tip = c.placed == Placed::Centroid ? r : r;
        picture.fillPolygon({{p.x, p.y + tipUp * tip},
                             {p.x + r * 0.95, p.y - tipUp * base},
                             {p.x - r * 0.95, p.y - tipUp * base}},
                            kBlue);
    }
    const PicturePoint press{truth[c.pressed].x + 0.6, truth[c.pressed].y + 0.4};
    CoverageField field(picture.view(), kBlue);
    const MarkerSearch search = findMarkers(field, press);
    ASSERT_EQ(search.outcome, MarkerOutcome::Found);
    ASSERT_EQ(search.centres.size(), truth.size());
    double sum = 0;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        const double d =
            std::hypot(search.centres[i].x - truth[i].x, search.centres[i].y - truth[i].y);
        EXPECT_LT(d, 0.25) << "marker " << i;
        sum += d * d;
    }
    EXPECT_LE(std::sqrt(sum / double(truth.size())), 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Placed, PlacedTrianglesTest,
    ::testing::Values(PlacedCase{"BoxCentreUpFirstPressed", Placed::BoxCentreUp},
                      PlacedCase{"BoxCentreUpMiddlePressed", Placed::BoxCentreUp, false, 4},
                      PlacedCase{"BoxCentreUpOnDashedFirstPressed", Placed::BoxCentreUp, true},
                      PlacedCase{"BoxCentreUpOnDashedLastPressed", Placed::BoxCentreUp, true, 9},
                      PlacedCase{"BoxCentreDownMiddlePressed", Placed::BoxCentreDown, false, 4},
                      PlacedCase{"BoxCentreDownOnDashedFirstPressed", Placed::BoxCentreDown, true},
                      PlacedCase{"CentroidMiddlePressed", Placed::Centroid, false, 4},
                      PlacedCase{"CentroidOnDashedFirstPressed", Placed::Centroid, true}),
    [](const ::testing::TestParamInfo<PlacedCase> &row) { return row.param.name; });

} // namespace
} // namespace tarlen
