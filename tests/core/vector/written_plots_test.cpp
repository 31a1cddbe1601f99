// Plots as plotting programs write them: numbers rounded to their writer's decimals (R 2,
// gnuplot 3, TeX 5, LibreOffice hundredths of a millimetre), grids, legends, annotations,
// several plots on a page, lines broken round their points, figures placed as forms.
#include "adapters/pdf/pdf_page_drawing.h"
#include "core/vector/vector_curves.h"
#include "core/vector/vector_markers.h"
#include "tests/support/hand_pdf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarlen {
namespace {

using testing::handPdfPage;
using testing::HandPdfPage;
using testing::handWrittenPdf;

constexpr double kPageHeight = 800;
// Results are checked to a millionth of the plot's span.
constexpr double kSpan = 300;
constexpr double kExact = 1e-6 * kSpan;

// A number as a writer with `decimals` decimals writes it, and the value read back.
struct Number {
    std::string text;
    double value;
};

Number written(double v, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return {text, std::strtod(text, nullptr)};
}

// A path's operators with its points as written, and the points as read back.
struct Path {
    std::string text;
    std::vector<PagePoint> points;

    // "x y op" with the point rounded to `decimals`.
    void add(double x, double y, int decimals, const char *op)
    {
        const Number wx = written(x, decimals), wy = written(y, decimals);
        text += wx.text + " " + wy.text + " " + op + "\n";
        points.push_back({wx.value, wy.value});
    }
    PagePoint boxCentre() const
    {
        const auto [left, right] = std::minmax_element(
            points.begin(), points.end(), [](PagePoint a, PagePoint b) { return a.x < b.x; });
        const auto [low, high] = std::minmax_element(
            points.begin(), points.end(), [](PagePoint a, PagePoint b) { return a.y < b.y; });
        return {(left->x + right->x) / 2, (low->y + high->y) / 2};
    }
};

// R's circle (pch 1): four Bézier quarters about the point.
Path circle(double x, double y, double r, int decimals)
{
    const double k = 0.5523 * r;
    Path p;
    p.add(x + r, y, decimals, "m");
    const double quarters[4][6] = {{x + r, y + k, x + k, y + r, x, y + r},
                                   {x - k, y + r, x - r, y + k, x - r, y},
                                   {x - r, y - k, x - k, y - r, x, y - r},
                                   {x + k, y - r, x + r, y - k, x + r, y}};
    for (const auto &q : quarters) {
        const Number a = written(q[0], decimals), b = written(q[1], decimals),
                     c = written(q[2], decimals), d = written(q[3], decimals),
                     e = written(q[4], decimals), f = written(q[5], decimals);
        p.text += a.text + " " + b.text + " " + c.text + " " + d.text + " " + e.text + " " +
                  f.text + " c\n";
        p.points.insert(p.points.end(),
                        {{a.value, b.value}, {c.value, d.value}, {e.value, f.value}});
    }
    p.text += "h\n";
    return p;
}

// A polygon about the point, its corners `corners` from it.
Path polygon(double x, double y, const std::vector<PagePoint> &corners, int decimals)
{
    Path p;
    for (std::size_t i = 0; i < corners.size(); ++i)
        p.add(x + corners[i].x, y + corners[i].y, decimals, i == 0 ? "m" : "l");
    p.text += "h\n";
    return p;
}

// The data of a series: points with fractions no writer keeps.
std::vector<PagePoint> data(int count, double left = 110, double step = 0)
{
    std::vector<PagePoint> points;
    const double across = step > 0 ? step : 280.0 / count;
    for (int i = 0; i < count; ++i)
        points.push_back({left + across * i + 0.123456789 * std::sin(i * 1.7),
                          450 + 40 * std::sin(0.61 * i) + 0.0317 * i});
    return points;
}

PagePoint shown(PagePoint p)
{
    return {p.x, kPageHeight - p.y};
}

// A plot written by hand: its page, the press (in the PDF's own points, y upwards) and what
// the press must give.
struct WrittenPlot {
    HandPdfPage page = handPdfPage(600, kPageHeight);
    PagePoint press;
    std::vector<PagePoint> expected;
    double within = kExact;
};

struct PlotRow {
    const char *name;
    std::function<WrittenPlot()> make;
};

void PrintTo(const PlotRow &row, std::ostream *out)
{
    *out << row.name;
}

PageDrawing drawingOf(const HandPdfPage &page)
{
    const PageDrawingReading reading = readPageDrawing(handWrittenPdf({page}), 1);
    EXPECT_EQ(reading.status, PageDrawingStatus::Read);
    return reading.drawing;
}

void expectPoints(std::vector<PagePoint> actual, std::vector<PagePoint> expected, double within)
{
    const auto byX = [](PagePoint a, PagePoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::sort(actual.begin(), actual.end(), byX);
    std::sort(expected.begin(), expected.end(), byX);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, within) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, within) << "point " << i;
    }
}

std::vector<PagePoint> shownAll(const std::vector<PagePoint> &points)
{
    std::vector<PagePoint> result;
    for (const PagePoint p : points)
        result.push_back(shown(p));
    return result;
}

// A plot's box, stroked in black.
std::string box(double left, double bottom, double width, double height)
{
    return "0 G 0.75 w " + std::to_string(left) + " " + std::to_string(bottom) + " " +
           std::to_string(width) + " " + std::to_string(height) + " re S\n";
}

std::string text(double x, double y, const char *words)
{
    return "BT /F1 10 Tf 1 0 0 1 " + std::to_string(x) + " " + std::to_string(y) + " Tm (" + words +
           ") Tj ET\n";
}

// ---- Markers ----

// Circles of radius r about the points, written to `decimals`, stroked in the colour given.
WrittenPlot circles(const std::vector<PagePoint> &points, double r, int decimals,
                    const std::string &colour = "0 0 1 RG 0.75 w\n")
{
    WrittenPlot plot;
    plot.page.content = box(100, 380, 300, 140) + colour;
    for (const PagePoint p : points) {
        const Path c = circle(p.x, p.y, r, decimals);
        plot.page.content += c.text + "S\n";
        plot.expected.push_back(c.boxCentre());
    }
    plot.press = plot.expected[points.size() / 2];
    return plot;
}

WrittenPlot rCircles()
{
    return circles(data(15), 2.7, 2);
}

WrittenPlot gnuplotSquares()
{
    WrittenPlot plot;
    plot.page.content = box(100, 380, 300, 140) + "0.58 0 0.827 RG 1 w\n";
    for (const PagePoint p : data(20)) {
        const Path square = polygon(
            p.x, p.y, {{-2.2537, -2.2537}, {2.2537, -2.2537}, {2.2537, 2.2537}, {-2.2537, 2.2537}},
            3);
        plot.page.content += square.text + "S\n";
        plot.expected.push_back(square.boxCentre());
    }
    plot.press = plot.expected[3];
    return plot;
}

WrittenPlot texDiamonds()
{
    WrittenPlot plot;
    plot.page.content = box(100, 380, 300, 140) + "0 0.5 0 rg\n";
    for (const PagePoint p : data(25)) {
        const Path diamond = polygon(
            p.x, p.y, {{0, -2.9888271}, {2.9888271, 0}, {0, 2.9888271}, {-2.9888271, 0}}, 5);
        plot.page.content += diamond.text + "f\n";
        plot.expected.push_back(diamond.boxCentre());
    }
    plot.press = plot.expected[20];
    return plot;
}

// LibreOffice: hundredths of a millimetre, whole numbers, scaled to points by the page.
WrittenPlot libreOfficeCircles()
{
    constexpr double kHundredthMm = 72 / 2540.0;
    WrittenPlot plot;
    plot.page.content = box(100, 380, 300, 140) + "q " + std::to_string(kHundredthMm) + " 0 0 " +
                        std::to_string(kHundredthMm) + " 0 0 cm 1 0 0 RG 26 w\n";
    const double scale = written(kHundredthMm, 6).value;
    for (const PagePoint p : data(15)) {
        const Path c = circle(p.x / scale, p.y / scale, 106, 0);
        plot.page.content += c.text + "S\n";
        const PagePoint centre = c.boxCentre();
        plot.expected.push_back({centre.x * scale, centre.y * scale});
    }
    plot.page.content += "Q\n";
    plot.press = plot.expected[7];
    return plot;
}

// A colour-mapped scatter: each marker filled in its value's colour, from dark violet to
// yellow; a red series of the same circles beside it is another series.
WrittenPlot colourMapped()
{
    WrittenPlot plot;
    plot.page.content = box(100, 380, 300, 140);
    const std::vector<PagePoint> points = data(100, 105, 2.9);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double t = std::fmod(0.6180339887 * double(i), 1.0);
        const Number red = written(0.267 + 0.726 * t, 3), green = written(0.005 + 0.9 * t, 3),
                     blue = written(0.329 - 0.2 * t, 3);
        const Path c = circle(points[i].x, points[i].y, 2, 2);
        plot.page.content +=
            red.text + " " + green.text + " " + blue.text + " rg\n" + c.text + "f\n";
        plot.expected.push_back(c.boxCentre());
    }
    plot.page.content += "1 0 0 rg\n";
    for (const PagePoint p : data(5, 120, 50))
        plot.page.content += circle(p.x, p.y - 30, 2, 2).text + "f\n";
    plot.press = plot.expected[40];
    return plot;
}

// Two series of the same circles in colours of a palette a few steps apart (matplotlib's
// "tab:orange" and "darkorange"): each is a series of its own.
WrittenPlot nearPaletteColours()
{
    WrittenPlot plot;
    plot.page.content = box(100, 380, 300, 140) + "1 0.498 0.055 rg\n";
    for (const PagePoint p : data(12)) {
        const Path c = circle(p.x, p.y, 3, 3);
        plot.page.content += c.text + "f\n";
        plot.expected.push_back(c.boxCentre());
    }
    plot.page.content += "1 0.549 0 rg\n";
    for (const PagePoint p : data(12, 112))
        plot.page.content += circle(p.x, p.y - 25, 3, 3).text + "f\n";
    plot.press = plot.expected[6];
    return plot;
}

// Text inside the plot's box (an annotation, a data point labelled to its right) takes nothing
// away; a legend's samples with their labels written to their right, a column in no box, are
// left out.
WrittenPlot annotatedPlot()
{
    WrittenPlot plot = circles(data(10), 2.7, 2);
    plot.page.content += text(150, 505, "p < 0,05") + text(330, 395, "Sekil 2");
    const Path labelled = circle(250, 400, 2.7, 2);
    plot.page.content += labelled.text + "S\n" + text(256, 396.5, "en dusuk");
    plot.expected.push_back(labelled.boxCentre());
    // The legend's other entry is a line, its text beginning where the circle's does.
    plot.page.content += circle(300, 505, 2.7, 2).text + "S\n" + text(312, 501.5, "olcum") +
                         "1 0 0 RG 290 493 m 310 493 l S\n" + text(312, 489.5, "model");
    return plot;
}

// Text running upwards from (x, y), as a plot's y labels and a turned figure's text run.
std::string upwardText(double x, double y, const char *words)
{
    return "BT /F1 10 Tf 0 1 -1 0 " + std::to_string(x) + " " + std::to_string(y) + " Tm (" +
           words + ") Tj ET\n";
}

// The y axis's labels turned 90° beside the first data point, and another series' marker at
// its x across from the next label: the turned labels are no legend column.
WrittenPlot turnedLabelsBesideTheFirstPoint()
{
    WrittenPlot plot = circles(data(10), 2.7, 2);
    plot.page.content += upwardText(92, 440, "450") + upwardText(92, 465, "470") + "1 0 0 RG " +
                         circle(110, 470, 2.7, 2).text + "S\n";
    return plot;
}

// A figure turned a quarter of a turn: its legend's text runs upwards from its sample, inside
// the legend's box, drawn first as plotting programs draw a legend; the sample is left out.
WrittenPlot legendTurnedWithItsFigure()
{
    WrittenPlot plot = circles(data(10), 2.7, 2);
    plot.page.content += "0 G 285 460 30 55 re S\n0 0 1 RG\n" + circle(300, 470, 2.7, 2).text +
                         "S\n" + upwardText(303.5, 476, "olcum");
    return plot;
}

// A note written just right of a data point, its box drawn over the two after the data: the
// point is no legend's sample, and the note's box is no plot's frame.
WrittenPlot noteBoxedOverADataPoint()
{
    const std::vector<PagePoint> points = data(10);
    WrittenPlot plot = circles(points, 2.7, 2);
    const PagePoint noted = points[3];
    plot.page.content += text(noted.x + 6, noted.y - 3.5, "en yuksek") + "0 G " +
                         std::to_string(noted.x - 6) + " " + std::to_string(noted.y - 12) +
                         " 60 24 re S\n";
    plot.press = plot.expected[3];
    return plot;
}

// Two plots side by side, each its own series of the same circles.
WrittenPlot twoPlots()
{
    WrittenPlot left = circles(data(5, 110, 25), 2.7, 2);
    std::string right = box(420, 380, 160, 140) + "0 0 1 RG 0.75 w\n";
    for (const PagePoint p : data(5, 430, 25))
        right += circle(p.x, p.y, 2.7, 2).text + "S\n";
    left.page.content = box(100, 380, 140, 140) + "0 0 1 RG 0.75 w\n" +
                        left.page.content.substr(left.page.content.find("RG 0.75 w\n") + 10) +
                        right;
    return left;
}

// R's triangles (pch 2): corners on a circle about the point; the point is their centroid.
WrittenPlot rTriangles()
{
    WrittenPlot plot;
    plot.page.content = box(100, 380, 300, 140) + "0 0 0 RG 0.75 w\n";
    const double r = 3.59;
    for (const PagePoint p : data(12)) {
        const Path t =
            polygon(p.x, p.y, {{0, r}, {r * 0.8660254, -r / 2}, {-r * 0.8660254, -r / 2}}, 2);
        plot.page.content += t.text + "S\n";
        plot.expected.push_back({(t.points[0].x + t.points[1].x + t.points[2].x) / 3,
                                 (t.points[0].y + t.points[1].y + t.points[2].y) / 3});
    }
    plot.press = plot.expected[5];
    return plot;
}

// Triangles drawn within a box about their point (as wide as tall): the box's middle.
WrittenPlot boxTriangles()
{
    WrittenPlot plot;
    plot.page.content = box(100, 380, 300, 140) + "0.122 0.467 0.706 rg\n";
    for (const PagePoint p : data(12)) {
        const Path t = polygon(p.x, p.y, {{0, 3}, {3, -3}, {-3, -3}}, 3);
        plot.page.content += t.text + "f\n";
        plot.expected.push_back(t.boxCentre());
    }
    plot.press = plot.expected[5];
    return plot;
}

// A figure placed as a form, halved and moved, its markers forms within it.
WrittenPlot placedFigureMarkers()
{
    WrittenPlot plot;
    plot.page.forms.push_back({"C", "0 0 1 RG 0.8 w " + circle(0, 0, 3, 2).text + "S", 10});
    std::string figure = box(20, 20, 360, 360);
    for (const PagePoint p : data(8, 40, 40)) {
        figure +=
            "q 1 0 0 1 " + std::to_string(p.x) + " " + std::to_string(p.y - 250) + " cm /C Do Q\n";
        plot.expected.push_back({100 + 0.5 * p.x, 200 + 0.5 * (p.y - 250)});
    }
    plot.page.forms.push_back({"Fig", figure, 400});
    plot.page.content = "q 0.5 0 0 0.5 100 200 cm /Fig Do Q\n";
    plot.press = plot.expected[2];
    return plot;
}

class WrittenMarkersTest : public ::testing::TestWithParam<PlotRow> {};

TEST_P(WrittenMarkersTest, PressGivesTheSeriesAtItsDataPoints)
{
    const WrittenPlot plot = GetParam().make();
    const auto centres = markerSeries(drawingOf(plot.page), shown(plot.press), 2);
    ASSERT_TRUE(centres);
    expectPoints(*centres, shownAll(plot.expected), plot.within);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, WrittenMarkersTest,
    ::testing::Values(PlotRow{"RCirclesInHundredths", rCircles},
                      PlotRow{"GnuplotSquaresInThousandths", gnuplotSquares},
                      PlotRow{"TexDiamondsInFiveDecimals", texDiamonds},
                      PlotRow{"LibreOfficeCirclesInHundredthsOfAMillimetre", libreOfficeCircles},
                      PlotRow{"ColourMappedScatterBesideARedSeries", colourMapped},
                      PlotRow{"NearPaletteColoursAreTwoSeries", nearPaletteColours},
                      PlotRow{"TextInsideThePlotAndALegendColumnWithoutBox", annotatedPlot},
                      PlotRow{"TurnedLabelsBesideTheFirstPoint", turnedLabelsBesideTheFirstPoint},
                      PlotRow{"LegendTurnedWithItsFigure", legendTurnedWithItsFigure},
                      PlotRow{"NoteBoxedOverADataPoint", noteBoxedOverADataPoint},
                      PlotRow{"TwoPlotsOnOnePage", twoPlots},
                      PlotRow{"RTrianglesAtTheirCentroid", rTriangles},
                      PlotRow{"BoxedTrianglesAtTheirBoxMiddle", boxTriangles},
                      PlotRow{"MarkersOfAFigurePlacedAsAForm", placedFigureMarkers}),
    [](const ::testing::TestParamInfo<PlotRow> &row) { return std::string(row.param.name); });

// ---- Curves ----

// A polyline through the points, written to `decimals`.
Path polyline(const std::vector<PagePoint> &points, int decimals)
{
    Path p;
    for (std::size_t i = 0; i < points.size(); ++i)
        p.add(points[i].x, points[i].y, decimals, i == 0 ? "m" : "l");
    return p;
}

// R's grid (light grey, dotted) across the box, then a black dashed curve crossing its rows;
// the press lies on a grid row beside the crossing.
WrittenPlot dashedCurveOverGrid()
{
    WrittenPlot plot;
    plot.page.content = "0.827 G 0.75 w [0.75 2.25] 0 d\n";
    for (const double y : {410.0, 450.0, 490.0})
        plot.page.content += "100 " + std::to_string(y) + " m 400 " + std::to_string(y) + " l S\n";
    plot.page.content += "[] 0 d\n" + box(100, 380, 300, 140);
    const Path curve = polyline(data(25), 2);
    plot.page.content += "0 G 0.75 w [3 3] 0 d\n" + curve.text + "S\n";
    plot.expected = curve.points;
    // Where the curve crosses the row at 450 between two vertices, half a point along the row.
    for (std::size_t i = 0; i + 1 < curve.points.size(); ++i) {
        const PagePoint a = curve.points[i], b = curve.points[i + 1];
        if ((a.y - 450) * (b.y - 450) < 0) {
            const double t = (450 - a.y) / (b.y - a.y);
            plot.press = {a.x + t * (b.x - a.x) + 0.5, 450};
            break;
        }
    }
    return plot;
}

// A grid row pressed far from any curve is still taken.
WrittenPlot gridRowAlone()
{
    WrittenPlot plot = dashedCurveOverGrid();
    plot.press = {102, 490};
    plot.expected = {{100, 490}, {400, 490}};
    return plot;
}

// TeX: a curve clipped to its axis, its last vertex 0.0035 pt past the clip by rounding.
WrittenPlot texCurveAtTheClip()
{
    WrittenPlot plot;
    std::vector<PagePoint> points = data(25, 100.5, 299.5035 / 24);
    points.back().x = 400.0035;
    const Path curve = polyline(points, 5);
    plot.page.content = "q 100 380 300 140 re W n 1 0 0 RG 0.4 w\n" + curve.text + "S Q\n";
    plot.expected = curve.points;
    plot.press = curve.points[12];
    return plot;
}

// R's type "b": each segment stops half a character short of both its points, drawn as a path
// of its own, and a circle at each point. The points are written nowhere: they are where the
// segments' lines meet, as exact as the rounded ends allow.
WrittenPlot rLineBrokenRoundItsPoints()
{
    WrittenPlot plot;
    const std::vector<PagePoint> points = data(20, 110, 14.5);
    const double gap = 5.4;
    plot.page.content = box(100, 380, 300, 140) + "0 0 0 RG 0.75 w\n";
    for (std::size_t i = 1; i < points.size(); ++i) {
        const PagePoint a = points[i - 1], b = points[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
        Path segment;
        segment.add(a.x + gap * ux, a.y + gap * uy, 2, "m");
        segment.add(b.x - gap * ux, b.y - gap * uy, 2, "l");
        plot.page.content += segment.text + "S\n";
        if (i == 10) {
            plot.press = {(segment.points[0].x + segment.points[1].x) / 2,
                          (segment.points[0].y + segment.points[1].y) / 2};
        }
    }
    for (const PagePoint p : points)
        plot.page.content += circle(p.x, p.y, 2.7, 2).text + "S\n";
    plot.expected = points;
    plot.within = kCoordinatePrecision;
    return plot;
}

// Two plots side by side, barely apart, each with a curve of one style to its edge.
WrittenPlot curvesOfTwoPlots()
{
    WrittenPlot plot;
    const std::vector<PagePoint> left{{100, 450}, {150, 470}, {200, 440}, {290, 450}};
    const std::vector<PagePoint> right{{290.3, 450}, {350, 480}, {400, 430}};
    plot.page.content = box(100, 380, 190, 140) + box(290.3, 380, 190, 140) +
                        "q 100 380 190 140 re W n 0 0 1 RG 1 w\n" + polyline(left, 2).text +
                        "S Q\nq 290.3 380 190 140 re W n 0 0 1 RG 1 w\n" + polyline(right, 2).text +
                        "S Q\n";
    plot.expected = left;
    plot.press = {150, 470};
    return plot;
}

// A figure placed as a form (as \includegraphics places one): halved and moved, its curve
// clipped to its axes within the form's box.
WrittenPlot placedFigureCurve()
{
    WrittenPlot plot;
    std::vector<PagePoint> points = data(25, 30, 14);
    for (PagePoint &p : points)
        p.y -= 250;
    const Path curve = polyline(points, 2);
    plot.page.forms.push_back(
        {"Fig",
         box(20, 20, 360, 360) + "q 20 20 360 360 re W n 0 0.5 0 RG 1 w\n" + curve.text + "S Q",
         400});
    plot.page.content = "q 0.5 0 0 0.5 100 200 cm /Fig Do Q\n";
    for (const PagePoint p : curve.points)
        plot.expected.push_back({100 + 0.5 * p.x, 200 + 0.5 * p.y});
    plot.press = plot.expected[10];
    return plot;
}

class WrittenCurvesTest : public ::testing::TestWithParam<PlotRow> {};

TEST_P(WrittenCurvesTest, PressGivesTheCurvesVertices)
{
    const WrittenPlot plot = GetParam().make();
    const auto curve = curveAtPress(drawingOf(plot.page), shown(plot.press), 2);
    ASSERT_TRUE(curve);
    expectPoints(curveVertices(*curve), shownAll(plot.expected), plot.within);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, WrittenCurvesTest,
    ::testing::Values(PlotRow{"DashedCurvePressedOnAGridRow", dashedCurveOverGrid},
                      PlotRow{"GridRowPressedAwayFromCurves", gridRowAlone},
                      PlotRow{"TexVertexJustPastTheClip", texCurveAtTheClip},
                      PlotRow{"RLineBrokenRoundItsPoints", rLineBrokenRoundItsPoints},
                      PlotRow{"CurvesOfTwoPlotsBarelyApart", curvesOfTwoPlots},
                      PlotRow{"CurveOfAFigurePlacedAsAForm", placedFigureCurve}),
    [](const ::testing::TestParamInfo<PlotRow> &row) { return std::string(row.param.name); });

} // namespace
} // namespace tarlen
