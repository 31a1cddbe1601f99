#include "adapters/pdf/pdf_page_drawing.h"
#include "core/vector/vector_curves.h"
#include "core/vector/vector_markers.h"
#include "tests/support/hand_pdf.h"

#include <gtest/gtest.h>
#include <string>

namespace tarlen {
namespace {

using testing::handPdfPage;
using testing::HandPdfPage;
using testing::handWrittenPdf;

constexpr double kExact = 1e-9;
constexpr double kPageHeight = 800;

// A page position from the PDF's own (y upwards from the bottom).
PagePoint shown(double x, double y)
{
    return {x, kPageHeight - y};
}

PageDrawing drawingOf(const HandPdfPage &page)
{
    const std::string pdf = handWrittenPdf({page});
    PageDrawingReading reading = readPageDrawing(pdf, 1);
    EXPECT_EQ(reading.status, PageDrawingStatus::Read);
    return reading.drawing;
}

void expectPoints(const std::vector<PagePoint> &actual, const std::vector<PagePoint> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, kExact) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, kExact) << "point " << i;
    }
}

// The vertices of the curve through the press, or none.
std::vector<PagePoint> verticesNear(const PageDrawing &page, PagePoint press)
{
    const auto curve = curveNear(pageCurves(page), press, 2);
    return curve ? curveVertices(*curve) : std::vector<PagePoint>{};
}

// A plotted series written as a plotting program writes it: 101 points with fractions.
std::vector<PagePoint> seriesPoints()
{
    std::vector<PagePoint> points;
    for (int i = 0; i <= 100; ++i)
        points.push_back({100.125 + 3.0625 * i, 400.5 + (i % 7) * 10.03125});
    return points;
}

std::string polyline(const std::vector<PagePoint> &points)
{
    std::string text;
    for (std::size_t i = 0; i < points.size(); ++i)
        text += std::to_string(points[i].x) + " " + std::to_string(points[i].y) +
                (i == 0 ? " m\n" : " l\n");
    return text;
}

std::vector<PagePoint> shownAll(const std::vector<PagePoint> &points)
{
    std::vector<PagePoint> result;
    for (const PagePoint p : points)
        result.push_back(shown(p.x, p.y));
    return result;
}

TEST(VectorPageTest, PolylineGivesEveryVertexExactly)
{
    const std::vector<PagePoint> series = seriesPoints();
    const PageDrawing page =
        drawingOf(handPdfPage(600, kPageHeight, "1 0 0 RG 1.5 w\n" + polyline(series) + "S"));
    expectPoints(verticesNear(page, shown(series[50].x, series[50].y)), shownAll(series));
}

TEST(VectorPageTest, DashedPathIsOneCurve)
{
    const std::vector<PagePoint> series = seriesPoints();
    const PageDrawing page = drawingOf(
        handPdfPage(600, kPageHeight, "0 0 1 RG 1 w [4 2] 0 d\n" + polyline(series) + "S"));
    ASSERT_EQ(pageCurves(page).size(), 1u);
    expectPoints(verticesNear(page, shown(series[3].x, series[3].y)), shownAll(series));
    EXPECT_EQ(page.paths.front().dash, (std::vector<double>{4, 2}));
}

TEST(VectorPageTest, BezierSegmentsGiveTheirEndsAsVertices)
{
    // Three Bézier segments: the control points are not vertices.
    const PageDrawing page =
        drawingOf(handPdfPage(600, kPageHeight,
                              "0 G 1 w 100 100 m 120 150 140 150 160.5 100 c "
                              "180 50 200 50 220.25 100 c 240 150 260 150 280.125 100 c S"));
    const std::vector<PagePoint> vertices = verticesNear(page, shown(160.5, 100));
    expectPoints(vertices,
                 {shown(100, 100), shown(160.5, 100), shown(220.25, 100), shown(280.125, 100)});
    // Placed along the exact curve: every point on it, the last at its end.
    const auto curve = curveNear(pageCurves(page), shown(160.5, 100), 2);
    ASSERT_TRUE(curve);
    const std::vector<PagePoint> along = pointsAlongCurve(*curve, 10);
    EXPECT_GT(along.size(), 18u);
    expectPoints({along.back()}, {shown(280.125, 100)});
}

TEST(VectorPageTest, TransformsAreApplied)
{
    // Drawn at half size, moved by (10, 20): the page positions are those after the transform.
    const PageDrawing page = drawingOf(
        handPdfPage(600, kPageHeight, "q 0.5 0 0 0.5 10 20 cm 0 G 100 100 m 300 200 l S Q"));
    expectPoints(verticesNear(page, shown(60, 70)), {shown(60, 70), shown(160, 120)});
    EXPECT_NEAR(page.paths.front().lineWidth, 0.5, kExact);
}

TEST(VectorPageTest, ClipLeavesTheOutsideOut)
{
    // Clipped to x from 150 to 250: the vertices at 100 and 300 are outside.
    const PageDrawing page =
        drawingOf(handPdfPage(600, kPageHeight,
                              "q 150 0 100 800 re W n 0 G 100 400 m 160 410 l 200 420 l 240 430 l "
                              "300 440 l S Q"));
    expectPoints(verticesNear(page, shown(200, 420)),
                 {shown(160, 410), shown(200, 420), shown(240, 430)});
}

TEST(VectorPageTest, MarkersDrawnAsAFormGiveEveryInstanceButTheLegendSample)
{
    // A circle of radius 3 as a form, drawn at ten places of the series, once in a legend box
    // beside its text; a square of the same colour and a bigger circle are other series.
    HandPdfPage page = handPdfPage(600, kPageHeight, "");
    const std::string circle = "0 0 1 RG 0.8 w 2 0 m 2 1.66 3.66 3 5 3 c 6.66 3 8 1.66 8 0 c "
                               "8 -1.66 6.66 -3 5 -3 c 3.66 -3 2 -1.66 2 0 c S";
    page.forms.push_back({"C", "q 1 0 0 1 -5 0 cm " + circle + " Q", 10});
    page.forms.push_back({"B", "q 2 0 0 2 -10 0 cm " + circle + " Q", 20});
    std::vector<PagePoint> expected;
    for (int i = 0; i < 10; ++i) {
        const double x = 100.5 + 30 * i, y = 300.25 + 7 * i;
        page.content +=
            "q 1 0 0 1 " + std::to_string(x) + " " + std::to_string(y) + " cm /C Do Q\n";
        expected.push_back(shown(x, y));
    }
    page.content += "q 1 0 0 1 450 300 cm /B Do Q\n";
    page.content += "0 0 1 RG 0.8 w 497 297 6 6 re S\n";
    page.content += "0 G 0.5 w 400 600 120 40 re S q 1 0 0 1 420 620 cm /C Do Q\n"
                    "BT /F1 10 Tf 1 0 0 1 440 616 Tm (olcum) Tj ET\n";
    const PageDrawing drawing = drawingOf(page);

    const auto centres = markerSeries(drawing, shown(190.5 + 1, 321.25), 2);
    ASSERT_TRUE(centres);
    expectPoints(*centres, expected);
    // No marker under a press on empty paper.
    EXPECT_FALSE(markerSeries(drawing, shown(50, 50), 2));
    // The bigger circle is a series of one.
    const auto big = markerSeries(drawing, shown(450, 300), 2);
    ASSERT_TRUE(big);
    expectPoints(*big, {shown(450, 300)});
}

TEST(VectorPageTest, TextAndScansAreNoCurves)
{
    HandPdfPage page = handPdfPage(600, kPageHeight,
                                   "BT /F1 12 Tf 1 0 0 1 100 400 Tm (Sekil 1) Tj ET "
                                   "q 200 0 0 100 100 500 cm /Scan Do Q");
    page.scanWidth = 2;
    page.scanHeight = 2;
    page.scanSamples = std::string("\x00\xff\xff\x00", 4);
    const PageDrawing drawing = drawingOf(page);
    EXPECT_TRUE(pageCurves(drawing).empty());
    EXPECT_FALSE(drawing.text.empty());
    EXPECT_FALSE(curveNear(pageCurves(drawing), shown(150, 550), 2));
}

// The characters a page draws, what they read as and where their middles stand: upright text
// and text turned a quarter left, as an axis title is.
TEST(VectorPageTest, CharactersKeepTheirTextAndMiddles)
{
    const PageDrawing drawing =
        drawingOf(handPdfPage(600, kPageHeight,
                              "BT /F1 10 Tf 1 0 0 1 100 400 Tm (-2.5) Tj ET "
                              "BT /F1 10 Tf 0 1 -1 0 50 300 Tm (7) Tj ET"));
    ASSERT_EQ(drawing.characters.size(), 5u);
    std::string text;
    for (const DrawnCharacter &c : drawing.characters)
        text += c.text;
    EXPECT_EQ(text, "-2.57");
    // Helvetica: the hyphen advances 3.33 points at size 10; a digit's middle stands 3.6 up.
    EXPECT_NEAR(drawing.characters[0].middle.x, 100 + 3.33 / 2, 0.01);
    EXPECT_NEAR(drawing.characters[0].middle.y, kPageHeight - 400 - 3.6, 0.01);
    // Turned a quarter left, the text runs up the page and its "up" points left.
    EXPECT_NEAR(drawing.characters[4].middle.x, 50 - 3.6, 0.01);
    EXPECT_NEAR(drawing.characters[4].middle.y, kPageHeight - 300 - 5.56 / 2, 0.01);
}

// Circles drawn as ZapfDingbats' disc, as R's pdf() draws them when asked to: each glyph's
// origin placed so that its disc (box 35 -14 757 708 in thousandths of the size) is centred on
// the data point, the size and turn in the text matrix "a b c d" (glyph x along a b, y along
// c d). Three data points a row; the press on the middle one.
struct GlyphRow {
    const char *name;
    const char *font;      // the font resource the glyphs are shown in
    const char *glyph;     // the character shown
    const char *style;     // operators before the text: colour, width, rendering mode
    double a, b, c, d;     // the text matrix's size and turn
    const char *transform; // a "cm" before it all, or nothing
    bool markers;          // whether the glyphs are markers
};

void PrintTo(const GlyphRow &row, std::ostream *out)
{
    *out << row.name;
}

class VectorGlyphMarkerTest : public ::testing::TestWithParam<GlyphRow> {};

TEST_P(VectorGlyphMarkerTest, DiscGlyphIsAMarkerAtItsDiscsCentre)
{
    const GlyphRow &row = GetParam();
    const PagePoint data[] = {{100.25, 300.5}, {140.75, 320.125}, {181.5, 290.375}};
    std::string content = std::string(row.transform) + " " + row.style + " ";
    for (const PagePoint p : data) {
        const double originX = p.x - 0.396 * row.a - 0.347 * row.c;
        const double originY = p.y - 0.396 * row.b - 0.347 * row.d;
        content += "BT " + std::string(row.font) + " 1 Tf " + std::to_string(row.a) + " " +
                   std::to_string(row.b) + " " + std::to_string(row.c) + " " +
                   std::to_string(row.d) + " " + std::to_string(originX) + " " +
                   std::to_string(originY) + " Tm (" + row.glyph + ") Tj ET\n";
    }
    const PageDrawing page = drawingOf(handPdfPage(600, kPageHeight, content));
    // The page the data points are drawn on, through the "cm" of the row (a scale by two, or none).
    const double scale = std::string(row.transform).empty() ? 1 : 2;
    std::vector<PagePoint> expected;
    for (const PagePoint p : data)
        expected.push_back(shown(scale * p.x, scale * p.y));
    const auto found = markerSeries(page, expected[1], 2);
    ASSERT_EQ(found.has_value(), row.markers);
    if (row.markers)
        expectPoints(*found, expected);
}

INSTANTIATE_TEST_SUITE_P(
    RDingbats, VectorGlyphMarkerTest,
    ::testing::Values(
        GlyphRow{"Filled", "/F2", "l", "1 0 0 rg 0 Tr", 7.48, 0, 0, 7.48, "", true},
        GlyphRow{"Stroked", "/F2", "l", "0 0 1 RG 0.75 w 1 Tr", 7.48, 0, 0, 7.48, "", true},
        GlyphRow{"FilledAndStroked", "/F2", "l", "1 1 0 rg 0 0 0 RG 2 Tr", 11.22, 0, 0, 11.22, "",
                 true},
        GlyphRow{"TurnedAQuarter", "/F2", "l", "0 Tr", 0, 7.48, -7.48, 0, "", true},
        GlyphRow{"ScaledByTheCm", "/F2", "l", "0 Tr", 3.74, 0, 0, 3.74, "2 0 0 2 0 0 cm", true},
        GlyphRow{"OtherDingbat", "/F2", "m", "0 Tr", 7.48, 0, 0, 7.48, "", false},
        GlyphRow{"LetterOfATextFont", "/F1", "l", "0 Tr", 7.48, 0, 0, 7.48, "", false},
        GlyphRow{"Invisible", "/F2", "l", "3 Tr", 7.48, 0, 0, 7.48, "", false}),
    [](const ::testing::TestParamInfo<GlyphRow> &row) { return std::string(row.param.name); });

struct RefusalRow {
    const char *name;
    std::string pdf;
    int page;
    PageDrawingStatus status;
};

void PrintTo(const RefusalRow &row, std::ostream *out)
{
    *out << row.name;
}

// One path of more vertices than a page may draw, written compactly as "x y l" again and again
// (a file of a few hundred kilobytes once compressed).
std::string onePathOfVertices(std::size_t vertices)
{
    std::string content = "0 0 m\n";
    content.reserve(vertices * 6 + 16);
    for (std::size_t i = 1; i < vertices; ++i)
        content += (i % 2 ? "9 1 l\n" : "1 9 l\n");
    content += "S\n";
    return handWrittenPdf({handPdfPage(100, 100, content)});
}

class VectorPageRefusalTest : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(VectorPageRefusalTest, SaysWhy)
{
    const RefusalRow &row = GetParam();
    EXPECT_EQ(readPageDrawing(row.pdf, row.page).status, row.status);
}

INSTANTIATE_TEST_SUITE_P(
    Files, VectorPageRefusalTest,
    ::testing::Values(
        RefusalRow{"Broken", "%PDF-1.4\n1 0 obj << /Type", 1, PageDrawingStatus::Broken},
        RefusalRow{"Empty", "", 1, PageDrawingStatus::Broken},
        RefusalRow{"Locked", handWrittenPdf({handPdfPage(100, 100)}, true), 1,
                   PageDrawingStatus::PasswordProtected},
        RefusalRow{"PagePastTheLast", handWrittenPdf({handPdfPage(100, 100)}), 2,
                   PageDrawingStatus::NoSuchPage},
        RefusalRow{"PageZero", handWrittenPdf({handPdfPage(100, 100)}), 0,
                   PageDrawingStatus::NoSuchPage},
        RefusalRow{"OnePathPastThePointLimit", onePathOfVertices(kMaxDrawingPoints + 100), 1,
                   PageDrawingStatus::TooManyPoints}),
    [](const ::testing::TestParamInfo<RefusalRow> &row) { return std::string(row.param.name); });

// Joining, on drawings made here: pieces of one style whose ends meet within half a point.
struct JoinRow {
    const char *name;
    PagePoint secondStart;
    DrawnColour secondColour;
    double secondWidth;
    std::size_t curves;
};

void PrintTo(const JoinRow &row, std::ostream *out)
{
    *out << row.name;
}

class VectorJoinTest : public ::testing::TestWithParam<JoinRow> {};

DrawnPath piece(std::vector<PagePoint> points, DrawnColour colour, double width)
{
    DrawnPath path;
    path.stroked = true;
    path.colour = colour;
    path.lineWidth = width;
    path.clip = {-1e9, -1e9, 1e9, 1e9};
    DrawnSubpath subpath;
    for (const PagePoint p : points)
        subpath.points.push_back({p, false});
    path.subpaths.push_back(subpath);
    return path;
}

TEST_P(VectorJoinTest, JoinsWhatContinues)
{
    const JoinRow &row = GetParam();
    const DrawnColour red{255, 0, 0};
    PageDrawing page;
    page.paths.push_back(piece({{10, 10}, {20, 12}, {30, 14}}, red, 1));
    page.paths.push_back(
        piece({row.secondStart, {40, 16}, {50, 18}}, row.secondColour, row.secondWidth));
    const std::vector<VectorCurve> curves = pageCurves(page);
    EXPECT_EQ(curves.size(), row.curves);
    if (row.curves == 1) {
        const std::vector<PagePoint> vertices = curveVertices(curves.front());
        EXPECT_EQ(vertices.size(), (row.secondStart == PagePoint{30, 14}) ? 5u : 6u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, VectorJoinTest,
    ::testing::Values(JoinRow{"EndsMeetExactly", {30, 14}, {255, 0, 0}, 1, 1},
                      JoinRow{"EndsWithinHalfAPoint", {30.3, 14.3}, {255, 0, 0}, 1, 1},
                      JoinRow{"EndsFurtherApart", {30.4, 14.4}, {255, 0, 0}, 1, 2},
                      JoinRow{"OtherColour", {30, 14}, {0, 0, 255}, 1, 2},
                      JoinRow{"OtherWidth", {30, 14}, {255, 0, 0}, 1.5, 2}),
    [](const ::testing::TestParamInfo<JoinRow> &row) { return std::string(row.param.name); });

TEST(VectorJoinTest, PieceDrawnBackwardsIsTurnedRound)
{
    const DrawnColour black{0, 0, 0};
    PageDrawing page;
    page.paths.push_back(piece({{10, 10}, {20, 10}}, black, 1));
    page.paths.push_back(piece({{40, 10}, {30, 10}, {20, 10}}, black, 1));
    page.paths.push_back(piece({{0, 10}, {10, 10}}, black, 1));
    const std::vector<VectorCurve> curves = pageCurves(page);
    ASSERT_EQ(curves.size(), 1u);
    const std::vector<PagePoint> vertices = curveVertices(curves.front());
    const std::vector<PagePoint> expected{{0, 10}, {10, 10}, {20, 10}, {30, 10}, {40, 10}};
    const bool forwards = vertices == expected;
    const bool backwards = vertices == std::vector<PagePoint>(expected.rbegin(), expected.rend());
    EXPECT_TRUE(forwards || backwards);
}

} // namespace
} // namespace tarlen
