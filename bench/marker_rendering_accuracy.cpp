#include "bench/marker_rendering_accuracy.h"

#include "bench/extraction_accuracy.h"
#include "core/extraction/mark_coverage.h"
#include "tests/core/marker_renderings.h"
#include "tests/core/plotted_pictures.h"

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarlen::bench {

using tarlen::PicturePoint;
using tarlen::testing::DrawnPicture;

void drawLegend(DrawnPicture &p, int shape, Rgb colour, LegendFrame frame)
{
    // The box from (300.5, 20.5) to (390.5, 46.5), its corners rounded by 4 px where asked.
    const double r = frame == LegendFrame::Rounded ? 4 : 0;
    const PicturePoint corners[4] = {
        {390.5 - r, 20.5 + r}, {390.5 - r, 46.5 - r}, {300.5 + r, 46.5 - r}, {300.5 + r, 20.5 + r}};
    std::vector<PicturePoint> box;
    for (int k = 0; k < 4; ++k) {
        for (int step = 0; step <= 6; ++step) {
            const double a = M_PI / 2 * (k - 1 + step / 6.0);
            box.push_back({corners[k].x + r * std::cos(a), corners[k].y + r * std::sin(a)});
        }
    }
    switch (frame) {
    case LegendFrame::Square:
        p.fillPolygon(box, kWhite);
        p.strokePolygon(box, 1.0, Rgb{204, 204, 204});
        break;
    case LegendFrame::Rounded:
        testing::drawSeeThrough(p, kWhite, 0.8,
                                [&](DrawnPicture &alone) { alone.fillPolygon(box, kBlack); });
        p.strokePolygon(box, 1.0, Rgb{204, 204, 204});
        break;
    case LegendFrame::None:
        break;
    case LegendFrame::Black:
        p.fillPolygon(box, kWhite);
        p.strokePolygon(box, 1.0, kBlack);
        break;
    }
    drawMarker(p, shape, {319.2, 33.1}, colour);
    for (int k = 0; k < 5; ++k) {
        p.strokePolyline({{345.0 + 8 * k, 28}, {345.0 + 8 * k, 38}}, 1.0, kBlack);
        p.strokeCircle({349.0 + 8 * k, 34}, 3, 1.0, kBlack);
    }
}

namespace {

// Small filled squares on a 2 px dashed line of their colour, ten along a slope, pressed on the
// first (its line leaving on one side only, as wide as the square's edge is thick) and on a middle
// one.
void printStrungSquaresRows(std::FILE *out)
{
    DrawnPicture picture(400, 300, kWhite);
    const std::vector<PicturePoint> truth = testing::tenAlongAWave(140);
    picture.strokeDashed(truth, 2.0, 5.5, 3.5, kBlue);
    for (const PicturePoint &c : truth) {
        const double h = 2.8;
        picture.fillPolygon(
            {{c.x - h, c.y - h}, {c.x + h, c.y - h}, {c.x + h, c.y + h}, {c.x - h, c.y + h}},
            kBlue);
    }
    printMarkerRow(out, "small squares, 2 px dashed, 1st", picture, truth, 0, kBlue);
    printMarkerRow(out, "small squares, 2 px dashed, 5th", picture, truth, 4, kBlue);
}

// Filled triangles matplotlib places by their box's centre (not their centroid), on a solid line
// joining those centres, pressed on the first.
void printBoxCentredTrianglesRow(std::FILE *out)
{
    DrawnPicture picture(400, 300, kWhite);
    const std::vector<PicturePoint> truth = testing::tenAlongAWave(140);
    picture.strokePolyline(truth, 1.5, kBlue);
    for (const PicturePoint &c : truth) {
        picture.fillPolygon({{c.x, c.y - 5}, {c.x + 4.75, c.y + 5}, {c.x - 4.75, c.y + 5}}, kBlue);
    }
    printMarkerRow(out, "triangles box-centred, line, 1st", picture, truth, 0, kBlue);
}

} // namespace

// Markers as other programs and devices render them: without anti-aliasing (each a pixel wider
// or narrower by where it falls), cut to black and white by a fax, at half opacity overlapping,
// small. The truth of a marker drawn without anti-aliasing is the centre its pixels tell.
void printRenderingRows(std::FILE *out)
{
    using Draw = std::function<PicturePoint(DrawnPicture &, PicturePoint)>;
    struct Rendering {
        const char *name;
        Draw draw;
        double apart = 0; // after four lone markers, pairs this far apart
        bool faxed = false;
        Rgb colour = kBlue;
    };
    const Rendering renderings[] = {
        {"aliased squares, 7 or 8 px",
         [](DrawnPicture &p, PicturePoint c) {
             return testing::drawAliasedSquare(p, c, 3.75, false, kBlue);
         }},
        {"aliased hollow squares, 9 or 10 px",
         [](DrawnPicture &p, PicturePoint c) {
             return testing::drawAliasedSquare(p, c, 4.75, true, kBlue);
         }},
        {"aliased discs, radius 4",
         [](DrawnPicture &p, PicturePoint c) { return testing::drawAliasedDisc(p, c, 4, kBlue); }},
        {"small discs, radius 2.5",
         [](DrawnPicture &p, PicturePoint c) {
             p.fillDisk(c, 2.5, kBlue);
             return c;
         }},
        {"hollow circles, faxed",
         [](DrawnPicture &p, PicturePoint c) {
             p.strokeCircle(c, 4, 1.2, kBlack);
             return c;
         },
         0, true, kBlack},
        {"filled circles, faxed",
         [](DrawnPicture &p, PicturePoint c) {
             p.fillDisk(c, 3.5, kBlack);
             return c;
         },
         0, true, kBlack},
        {"half-opaque discs overlapping",
         [](DrawnPicture &p, PicturePoint c) {
             testing::drawSeeThrough(p, kBlue, 0.5,
                                     [&](DrawnPicture &alone) { alone.fillDisk(c, 3, kBlack); });
             return c;
         },
         4.5},
    };
    for (const Rendering &r : renderings) {
        DrawnPicture picture(400, 300, kWhite);
        std::vector<PicturePoint> truth;
        for (const PicturePoint &c : seriesOf(r.apart, 0)) {
            truth.push_back(r.draw(picture, c));
        }
        if (r.faxed) {
            testing::toOneBit(picture, 0.6);
        }
        printMarkerRow(out, r.name, picture, truth, 5, r.colour);
    }
    printStrungSquaresRows(out);
    printBoxCentredTrianglesRow(out);
}

// R's filled dots (pch 16) as its cairo PNG device writes them, filled without anti-aliasing, at
// three resolutions and three sizes; the truth is the data point R placed each at. The tiny dots
// on their line are pressed on the first as well.
void printPlottedRows(std::FILE *out)
{
    for (const char *dpi : {"72", "96", "150"}) {
        for (const char *cex : {"0.6", "0.9", "1.2"}) {
            const std::string file = std::string("r_discs_") + dpi + "dpi_cex" + cex + ".png";
            const testing::PlottedPicture plotted =
                testing::readPlottedPicture(file, "r_discs.truth");
            if (plotted.truth.size() < 5) {
                continue;
            }
            const std::string type = cex == std::string("0.6")   ? "o"
                                     : cex == std::string("0.9") ? "b"
                                                                 : "p";
            const std::string name =
                std::string("R dots ") + dpi + " dpi, cex " + cex + ", type " + type;
            printMarkerRow(out, name.c_str(), plotted.picture, plotted.truth, 4, kBlack);
            if (type == "o") {
                printMarkerRow(out, (name + ", 1st").c_str(), plotted.picture, plotted.truth, 0,
                               kBlack);
            }
        }
    }
}

void printScannedPageRows(std::FILE *out)
{
    struct ScannedKind {
        const char *name;
        const char *series;
        int pressed;
    };
    const ScannedKind kinds[] = {
        {"scan 300 dpi, circles, 1st", "circles", 0},
        {"scan 300 dpi, strung squares, 1st", "squares", 0},
        {"scan 300 dpi, strung squares, 8th", "squares", 7},
        {"scan 300 dpi, strung squares, 15th", "squares", 14},
    };
    for (const ScannedKind &kind : kinds) {
        const testing::PlottedPicture plotted =
            testing::readPlottedPicture("scanned_plot.jpg", "scanned_plot.truth", kind.series);
        if (plotted.truth.size() <= std::size_t(kind.pressed)) {
            continue;
        }
        // The mask takes the colour the press picks, as a colour picker on the scan would.
        const std::optional<Rgb> mark =
            sampleMarkColour(plotted.picture.view(), plotted.truth[std::size_t(kind.pressed)]);
        if (mark) {
            printMarkerRow(out, kind.name, plotted.picture, plotted.truth, kind.pressed, *mark);
        }
    }
}

void printLegendRows(std::FILE *out)
{
    struct LegendKind {
        const char *name;
        LegendFrame frame;
        bool grid = false;         // a light grey grid behind the plot
        Rgb colour = kBlue;        // of the markers; the label is black
        bool markerBeside = false; // a marker of the series just left of the box
    };
    const LegendKind kinds[] = {
        {"circles, legend rounded over a grid", LegendFrame::Rounded, true},
        {"circles, legend unboxed", LegendFrame::None},
        {"circles, legend unboxed over a grid", LegendFrame::None, true},
        {"black discs, legend in a black box", LegendFrame::Black, false, kBlack},
        {"circles, one beside the legend", LegendFrame::Square, false, kBlue, true},
    };
    for (const LegendKind &kind : kinds) {
        DrawnPicture picture(400, 300, kWhite);
        for (int k = 0; kind.grid && k < 9; ++k) {
            picture.fillPixels(0, 12 + 32 * k, 399, 12 + 32 * k, Rgb{176, 176, 176});
            picture.fillPixels(20 + 45 * k, 0, 20 + 45 * k, 299, Rgb{176, 176, 176});
        }
        std::vector<PicturePoint> truth = seriesOf(0, 0);
        for (const PicturePoint &c : truth) {
            drawMarker(picture, 0, c, kind.colour);
        }
        drawLegend(picture, 0, kind.colour, kind.frame);
        if (kind.markerBeside) {
            truth.push_back({290.9, 32.7});
            drawMarker(picture, 0, truth.back(), kind.colour);
        }
        printMarkerRow(out, kind.name, picture, truth, 5, kind.colour);
    }
}

} // namespace tarlen::bench
