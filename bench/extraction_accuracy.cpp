// The automatic finder's accuracy beside the yes/no-mask way other digitizers work, on pictures
// drawn with exact anti-aliasing at known positions.
#include "bench/extraction_accuracy.h"

#include "bench/marker_rendering_accuracy.h"
#include "core/extraction/line_tracker.h"
#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "core/extraction/point_placement.h"
#include "tests/core/drawn_picture.h"
#include "tests/core/jpeg_copy.h"
#include "tests/core/line_style_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarlen::bench {

namespace {

using tarlen::CoverageField;
using tarlen::PicturePoint;
using tarlen::Rgb;
using tarlen::testing::DrawnPicture;
using tarlen::testing::turned;

// A mask pixel: near enough to the mark's colour, as a colour picker with a tolerance decides.
bool masked(Rgb p, Rgb mark)
{
    return std::hypot(p.r - mark.r, p.g - mark.g, p.b - mark.b) < 120;
}

struct Errors {
    double rms = 0;
    double largest = 0;
};

Errors errorsOf(const std::vector<double> &distances)
{
    Errors e;
    for (double d : distances) {
        e.rms += d * d;
        e.largest = std::max(e.largest, d);
    }
    e.rms = distances.empty() ? 0 : std::sqrt(e.rms / double(distances.size()));
    return e;
}

// Distances of points from the true centre line, leaving out the few pixels at each end where
// the drawn line is rounded off.
std::vector<double> lineDistances(const std::vector<PicturePoint> &points,
                                  const std::vector<PicturePoint> &truth)
{
    double length = 0;
    for (std::size_t i = 1; i < truth.size(); ++i) {
        length += std::hypot(truth[i].x - truth[i - 1].x, truth[i].y - truth[i - 1].y);
    }
    std::vector<double> distances;
    for (const PicturePoint &p : points) {
        const tarlen::testing::Nearest n = tarlen::testing::nearestOn(truth, p);
        if (n.along > 3 && n.along < length - 3) {
            distances.push_back(n.distance);
        }
    }
    return distances;
}

// The mask baseline for a line: in each column, the midpoint of the masked run nearest the
// run taken in the column before.
std::vector<PicturePoint> maskLine(const DrawnPicture &picture, Rgb mark, PicturePoint press)
{
    const tarlen::PictureView view = picture.view();
    std::vector<PicturePoint> points;
    double previous = press.y;
    for (int x = 0; x < view.width; ++x) {
        std::optional<double> best;
        for (int y = 0; y < view.height;) {
            if (!masked(view.at(x, y), mark)) {
                ++y;
                continue;
            }
            const int first = y;
            while (y < view.height && masked(view.at(x, y), mark)) {
                ++y;
            }
            const double middle = (first + y - 1) / 2.0;
            if (!best || std::abs(middle - previous) < std::abs(*best - previous)) {
                best = middle;
            }
        }
        if (best && std::abs(*best - previous) < 6) {
            points.push_back({double(x), *best});
            previous = *best;
        }
    }
    return points;
}

// The mask baseline for markers: the centroid of each connected blob of masked pixels.
std::vector<PicturePoint> maskBlobs(const DrawnPicture &picture, Rgb mark)
{
    const tarlen::PictureView view = picture.view();
    std::vector<char> seen(std::size_t(view.width) * std::size_t(view.height), 0);
    std::vector<PicturePoint> centres;
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x) {
            const std::size_t at = std::size_t(y) * std::size_t(view.width) + std::size_t(x);
            if (seen[at] || !masked(view.at(x, y), mark)) {
                continue;
            }
            std::vector<std::pair<int, int>> stack{{x, y}};
            seen[at] = 1;
            double sx = 0, sy = 0, n = 0;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                sx += px;
                sy += py;
                ++n;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int qx = px + dx, qy = py + dy;
                        if (!view.contains(qx, qy)) {
                            continue;
                        }
                        const std::size_t q =
                            std::size_t(qy) * std::size_t(view.width) + std::size_t(qx);
                        if (!seen[q] && masked(view.at(qx, qy), mark)) {
                            seen[q] = 1;
                            stack.push_back({qx, qy});
                        }
                    }
                }
            }
            centres.push_back({sx / n, sy / n});
        }
    }
    return centres;
}

std::vector<double> markerDistances(const std::vector<PicturePoint> &found,
                                    const std::vector<PicturePoint> &truth)
{
    std::vector<double> distances;
    for (const PicturePoint &t : truth) {
        double nearest = 1e9;
        for (const PicturePoint &f : found) {
            nearest = std::min(nearest, std::hypot(f.x - t.x, f.y - t.y));
        }
        distances.push_back(nearest);
    }
    return distances;
}

double wave(double x)
{
    return 150 + 80 * std::sin(x / 45);
}
double gentle(double x)
{
    return 140 + 70 * std::sin(x / 70 + 0.4);
}

double cosine(double x)
{
    return 150 + 90 * std::cos(x / 40);
}

// Crosses the rows of a grid at 0 to 22 degrees.
double risingSlowly(double x)
{
    return 60 + 0.2 * x + 9 * std::sin(x / 45);
}

// A nearly level curve, bending gently, crossing the grid row at y = 139.6 at x = 200 so slowly
// that a 1.5 px stroke and the 1 px row overlap for 40 px.
double mergingCurve(double x)
{
    return 139.6 + 2.5 / 40 * (x - 200) + 0.0001 * (x - 200) * (x - 200);
}

// The same, 0.4 px lower, merging with a row at y = 140.0.
double mergingCurveOnAWholePixel(double x)
{
    return mergingCurve(x) + 0.4;
}

// A curve coming down at a slope of 0.2 that crosses the grid row at y = 139.6 at x = 300, merged
// with it for about 10 px, drawn to end at x = 310.
double endingPastARow(double x)
{
    return 139.6 - 0.2 * (300 - x) - 0.0004 * (300 - x) * (300 - x);
}

// A grid of whole-pixel lines every 50 px, as a plain plot's grid.
void squareGrid(DrawnPicture &p, Rgb colour)
{
    for (int x = 25; x < 400; x += 50) {
        p.fillPixels(x, 0, x, 299, colour);
    }
    for (int y = 25; y < 300; y += 50) {
        p.fillPixels(0, y, 399, y, colour);
    }
}

// A 1 px grid of the grey given, its rows from `firstRow` every 32 px.
void greyGrid(DrawnPicture &p, float grey, double firstRow)
{
    const Rgb gridGrey{grey, grey, grey};
    for (double x = 17.35; x < 400; x += 32) {
        p.strokePolyline({{x, 0}, {x, 299}}, 1.0, gridGrey);
    }
    for (double y = firstRow; y < 300; y += 32) {
        p.strokePolyline({{0, y}, {399, y}}, 1.0, gridGrey);
    }
}

// That curve in 128 grey on a 1 px grid of 140 grey, as a JPEG of the quality given (0: none).
std::vector<PicturePoint> curveMergedWithAGridRow(DrawnPicture &p, int jpegQuality)
{
    greyGrid(p, 140, 11.6);
    auto centre = tarlen::testing::sampledCurve(10, 390, 0.25, mergingCurve);
    p.strokePolyline(centre, 1.5, Rgb{128, 128, 128});
    if (jpegQuality > 0) {
        tarlen::testing::compressAsJpeg(p, jpegQuality);
    }
    return centre;
}

struct LineKind {
    const char *name;
    double width;
    double (*curve)(double);
    bool dashed;
    int jpegQuality;
};

// Plots as plotting programs draw them: each draws its picture and gives the true centre line;
// the mask takes the colour the press picks.
struct PlotKind {
    const char *name;
    std::function<std::vector<PicturePoint>(DrawnPicture &)> draw;
    PicturePoint press;
};

// A step curve whose rises go up and down by 3 to 30 px, levels 45.3 px long.
std::vector<PicturePoint> stepsOf3To30()
{
    std::vector<PicturePoint> centre{{10.4, 150.3}};
    double y = 150.3;
    int sign = 1;
    for (double rise : {3.0, 6.0, 10.0, 20.0, 30.0, 4.0, 15.0}) {
        const double x = centre.back().x + 45.3;
        centre.push_back({x, y});
        y += sign * rise;
        sign = -sign;
        centre.push_back({x, y});
    }
    centre.push_back({389.6, y});
    return centre;
}

std::vector<PicturePoint> scannedPlot(DrawnPicture &p, double degrees)
{
    const std::vector<PicturePoint> frame{{40, 30}, {370, 30}, {370, 270}, {40, 270}};
    p.strokePolygon(turned(frame, degrees), 1.2, kBlack);
    const std::vector<PicturePoint> centre =
        turned(tarlen::testing::sampledCurve(40, 370, 0.25, cosine), degrees);
    p.strokePolyline(centre, 1.5, kBlack);
    p.scan(0.8, 6);
    return centre;
}

struct MarkerKind {
    const char *name;
    int shape; // 0 filled circle, 1 hollow square, 2 filled triangle, 3 hollow triangle
    bool onLine;
    int jpegQuality;
    bool dashed = false;
    bool legend = false; // a framed legend holding a sample of the series, with its label
    double apart = 0;    // after four lone markers, pairs this far apart, centre to centre
    int others = -1;     // a second series of this shape and colour below, paired as well
    double othersApart = 0;
    int pressed = 5;        // the marker pressed, of 20
    double blur = 0;        // scanned: blurred by a Gaussian of this sigma, with a little noise
    double turn = 0;        // degrees the print is turned by, as a scan fed in askew, the truth too
    double lineWidth = 1.5; // of the line the markers are strung on
};

} // namespace

// A marker at a centre, turned `degrees` about it.
void drawMarker(DrawnPicture &p, int shape, PicturePoint c, Rgb colour, double degrees)
{
    switch (shape) {
    case 0:
        p.fillDisk(c, 4, colour);
        return;
    case 1: {
        const std::vector<PicturePoint> corners =
            turned({{c.x - 4, c.y - 4}, {c.x + 4, c.y - 4}, {c.x + 4, c.y + 4}, {c.x - 4, c.y + 4}},
                   degrees, c);
        p.fillPolygon(corners, kWhite);
        p.strokePolygon(corners, 1.2, colour);
        return;
    }
    case 3: {
        std::vector<PicturePoint> corners;
        for (int k = 0; k < 3; ++k) {
            const double a = -M_PI / 2 + 2 * M_PI * k / 3;
            corners.push_back({c.x + 4.8 * std::cos(a), c.y + 4.8 * std::sin(a)});
        }
        corners = turned(corners, degrees, c);
        p.fillPolygon(corners, kWhite);
        p.strokePolygon(corners, 1.2, colour);
        return;
    }
    default: {
        std::vector<PicturePoint> corners;
        for (int k = 0; k < 3; ++k) {
            const double a = -M_PI / 2 + 2 * M_PI * k / 3;
            corners.push_back({c.x + 5.5 * std::cos(a), c.y + 5.5 * std::sin(a)});
        }
        p.fillPolygon(turned(corners, degrees, c), colour);
    }
    }
}

// Twenty markers along a gentle curve: each alone, or after four lone ones in pairs `apart` from
// centre to centre, each pair turned a further 30 degrees.
std::vector<PicturePoint> seriesOf(double apart, double below)
{
    std::vector<PicturePoint> centres;
    for (int k = 0; k < 20; ++k) {
        if (apart <= 0 || k < 4) {
            const double x = 15.37 + 18.71 * k;
            centres.push_back({x, gentle(x) + 0.173 * k + below});
        } else if (k % 2 == 0) {
            const double x = 15.37 + 18.71 * 4 + 37.42 * (k - 4) / 2;
            centres.push_back({x, gentle(x) + 0.173 * k + below});
        } else {
            const double a = M_PI / 6 * ((k / 2) % 6);
            const PicturePoint first = centres.back();
            centres.push_back({first.x + apart * std::cos(a), first.y + apart * std::sin(a)});
        }
    }
    return centres;
}

// One row of the markers' table: the finder pressed on one marker, beside the mask's blobs.
void printMarkerRow(std::FILE *out, const char *name, const DrawnPicture &picture,
                    const std::vector<PicturePoint> &truth, int pressed, Rgb colour)
{
    const PicturePoint press = truth[std::size_t(pressed)];
    CoverageField field(picture.view(), tarlen::sampleMarkColour(picture.view(), press).value());
    const std::vector<PicturePoint> found = tarlen::findMarkers(field, press).centres;
    const Errors ours = errorsOf(markerDistances(found, truth));
    const std::vector<PicturePoint> blobs = maskBlobs(picture, colour);
    const Errors mask = errorsOf(markerDistances(blobs, truth));
    if (found.empty()) {
        // No distance to measure: only the mask's.
        std::fprintf(out, "%-34s %17s %8.3f / %6.3f %8s   found 0, mask %zu, of %zu\n", name,
                     "none found", mask.rms, mask.largest, "-", blobs.size(), truth.size());
        return;
    }
    // Where the mask is exact too (markers drawn without anti-aliasing), there is no ratio.
    char ratio[16] = "-";
    if (mask.rms > 0) {
        std::snprintf(ratio, sizeof ratio, "%.2f", ours.rms / mask.rms);
    }
    std::fprintf(out, "%-34s %8.3f / %6.3f %8.3f / %6.3f %8s   found %zu, mask %zu, of %zu\n", name,
                 ours.rms, ours.largest, mask.rms, mask.largest, ratio, found.size(), blobs.size(),
                 truth.size());
}

void printAccuracy(std::FILE *out)
{
    std::fprintf(out, "%-34s %18s %18s %8s\n", "picture", "finder RMS / max", "mask RMS / max",
                 "ratio");
    const LineKind lines[] = {
        {"line 1 px, curved", 1.0, wave, false, 0},
        {"line 1.5 px, curved", 1.5, wave, false, 0},
        {"line 2 px, curved", 2.0, gentle, false, 0},
        {"line 3 px, curved", 3.0, gentle, false, 0},
        {"line 1.5 px, dashed", 1.5, gentle, true, 0},
        {"line 2 px, curved, JPEG 85", 2.0, wave, false, 85},
    };
    for (const LineKind &kind : lines) {
        DrawnPicture picture(400, 300, kWhite);
        const std::vector<PicturePoint> truth =
            tarlen::testing::sampledCurve(10, 390, 0.25, kind.curve);
        if (kind.dashed) {
            picture.strokeDashed(truth, kind.width, 9, 5, kBlue);
        } else {
            picture.strokePolyline(truth, kind.width, kBlue);
        }
        if (kind.jpegQuality) {
            tarlen::testing::compressAsJpeg(picture, kind.jpegQuality);
        }
        const PicturePoint press{52, kind.curve(52)};
        const CoverageField field(picture.view(),
                                  tarlen::sampleMarkColour(picture.view(), press).value());
        const Errors ours = errorsOf(lineDistances(tarlen::traceLine(field, press).centre, truth));
        const Errors mask = errorsOf(lineDistances(maskLine(picture, kBlue, press), truth));
        std::fprintf(out, "%-34s %8.3f / %6.3f %8.3f / %6.3f %8.2f\n", kind.name, ours.rms,
                     ours.largest, mask.rms, mask.largest, ours.rms / mask.rms);
    }
    const Rgb grey{200, 200, 200};
    const PlotKind plots[] = {
        {"press on a grid line by the curve",
         [&](DrawnPicture &p) {
             squareGrid(p, grey);
             auto centre = tarlen::testing::sampledCurve(10, 390, 0.25, wave);
             p.strokePolyline(centre, 1.5, kBlue);
             return centre;
         },
         {175, wave(175) + 5}},
        {"press where a grid line crosses it",
         [&](DrawnPicture &p) {
             squareGrid(p, grey);
             auto centre = tarlen::testing::sampledCurve(10, 390, 0.25, wave);
             p.strokePolyline(centre, 1.5, kBlack);
             return centre;
         },
         {75, wave(75)}},
        {"grey curve on a grey grid",
         [](DrawnPicture &p) {
             const Rgb gridGrey{150, 150, 150};
             for (double x = 17.35; x < 400; x += 32) {
                 p.strokePolyline({{x, 0}, {x, 299}}, 1.0, gridGrey);
             }
             for (double y = 11.6; y < 300; y += 32) {
                 p.strokePolyline({{0, y}, {399, y}}, 1.0, gridGrey);
             }
             auto centre = tarlen::testing::sampledCurve(10, 390, 0.25, risingSlowly);
             p.strokePolyline(centre, 1.2, Rgb{128, 128, 128});
             return centre;
         },
         {200, risingSlowly(200)}},
        {"curve merged with a grid row 40 px",
         [](DrawnPicture &p) { return curveMergedWithAGridRow(p, 0); },
         {100, mergingCurve(100)}},
        {"merged with a grid row, JPEG 75",
         [](DrawnPicture &p) { return curveMergedWithAGridRow(p, 75); },
         {100, mergingCurve(100)}},
        {"merged, row of its grey, JPEG 75",
         [](DrawnPicture &p) {
             greyGrid(p, 128, 12.0);
             auto centre = tarlen::testing::sampledCurve(10, 390, 0.25, mergingCurveOnAWholePixel);
             p.strokePolyline(centre, 1.5, Rgb{128, 128, 128});
             tarlen::testing::compressAsJpeg(p, 75);
             return centre;
         },
         {100, mergingCurveOnAWholePixel(100)}},
        {"1 px curve ending 10 px past a row",
         [](DrawnPicture &p) {
             greyGrid(p, 140, 11.6);
             auto centre = tarlen::testing::sampledCurve(10, 310, 0.25, endingPastARow);
             p.strokePolyline(centre, 1.0, Rgb{128, 128, 128});
             return centre;
         },
         {200, endingPastARow(200)}},
        {"meets its axis, scan turned -1 deg",
         [](DrawnPicture &p) { return scannedPlot(p, -1); },
         {200, cosine(200)}},
        {"meets its axis, scan turned +1 deg",
         [](DrawnPicture &p) { return scannedPlot(p, 1); },
         {200, cosine(200)}},
        {"curve crossing itself in a loop",
         [](DrawnPicture &p) {
             // A trochoid whose arms meet at about 43 degrees, side by side into the crossing.
             std::vector<PicturePoint> centre;
             for (double t = -3.5; t <= 3.5; t += 0.002) {
                 centre.push_back({200.3 + 40 * t - 49 * std::sin(t), 150.4 + 49 * std::cos(t)});
             }
             p.strokePolyline(centre, 1.5, kBlue);
             return centre;
         },
         {100.3 + 49 * std::sin(2.5), 150.4 + 49 * std::cos(2.5)}},
        {"steps of 3 to 30 px",
         [](DrawnPicture &p) {
             const std::vector<PicturePoint> centre = stepsOf3To30();
             p.strokePolyline(centre, 1.5, kBlue);
             return centre;
         },
         {30, 150.3}},
        {"steps of 3 to 30 px, scan 0.7 deg",
         [](DrawnPicture &p) {
             const std::vector<PicturePoint> centre = turned(stepsOf3To30(), 0.7);
             p.strokePolyline(centre, 1.5, kBlue);
             p.scan(0.8, 6);
             return centre;
         },
         turned({{30, 150.3}}, 0.7).front()},
        // Line styles: what else of the curve's colour lies beside, across or under it.
        {"dashed, a solid curve 4 px beside",
         [](DrawnPicture &p) { return tarlen::testing::dashedBesideSolid(p, kBlack, 4, 0); },
         {30, tarlen::testing::gentleWave(30)}},
        {"dashed, solid curve across 22 deg",
         [](DrawnPicture &p) { return tarlen::testing::dashedBesideSolid(p, kBlack, 0, 0.4); },
         {30, tarlen::testing::gentleWave(30)}},
        {"dotted 1.5 px (dots 1.5, gaps 2.5)",
         [](DrawnPicture &p) { return tarlen::testing::dotted(p, kBlue, 1.5, 1.5, 2.5); },
         {100.5, tarlen::testing::gentleWave(100.5)}},
        {"dotted 1 px (dots 1, gaps 3)",
         [](DrawnPicture &p) { return tarlen::testing::dotted(p, kBlack, 1.0, 1.0, 3.0); },
         {100.5, tarlen::testing::gentleWave(100.5)}},
        {"line with capped error bars",
         [](DrawnPicture &p) { return tarlen::testing::withErrorBars(p, kBlack); },
         {35.3, 150.4 + 50 * std::sin(35.3 / 50)}},
        {"mean line inside its band",
         [](DrawnPicture &p) { return tarlen::testing::inABand(p, kBlue, -15, 15); },
         {30, tarlen::testing::gentleWave(30)}},
        {"curve at the edge of its band",
         [](DrawnPicture &p) { return tarlen::testing::inABand(p, kBlue, 0, 25); },
         {30, tarlen::testing::gentleWave(30)}},
        {"0.5 px hairline from a ticked axis",
         [](DrawnPicture &p) { return tarlen::testing::hairlineFromAnAxis(p, kBlack); },
         {100, tarlen::testing::hairline(100)}},
        {"0.5 px hairline between two ticks",
         [](DrawnPicture &p) { return tarlen::testing::hairlineFromAnAxis(p, kBlack, 17); },
         {100, tarlen::testing::hairline(100) + 17}},
        {"two curves touching tangentially",
         [](DrawnPicture &p) { return tarlen::testing::touchingTangentially(p, kBlack); },
         {60, tarlen::testing::parabolaUp(60)}},
        // Error bars crossing a steep curve nearly along it, pressed where it is level.
        {"error bars on a steep curve",
         [](DrawnPicture &p) {
             return tarlen::testing::withErrorBarsWhereSteep(p, kBlack, 1.5, 1.5, 25);
         },
         {32.8, tarlen::testing::steepRise(32.8)}},
        {"error bars wider than the line",
         [](DrawnPicture &p) {
             return tarlen::testing::withErrorBarsWhereSteep(p, kBlack, 1.5, 2.0, 25);
         },
         {32.8, tarlen::testing::steepRise(32.8)}},
        {"error bars through markers",
         [](DrawnPicture &p) {
             return tarlen::testing::withErrorBarsWhereSteep(p, kBlack, 1.5, 1.5, 25, 3);
         },
         {32.8, tarlen::testing::steepRise(32.8)}},
        // A 1 px line with bars twice as wide every 20 px, pressed where level and where steep.
        {"1 px line, 2 px bars every 20 px",
         [](DrawnPicture &p) {
             return tarlen::testing::withErrorBarsWhereSteep(p, kBlack, 1.0, 2.0, 20);
         },
         {32.8, tarlen::testing::steepRise(32.8)}},
        {"1 px line, 2 px bars, steep press",
         [](DrawnPicture &p) {
             return tarlen::testing::withErrorBarsWhereSteep(p, kBlack, 1.0, 2.0, 20);
         },
         {207.8, tarlen::testing::steepRise(207.8)}},
        // The line turns 50 degrees onto a steep stretch at a marker on its error bar.
        {"corner of 50 deg at a marked bar",
         [](DrawnPicture &p) {
             return tarlen::testing::markedBarsTurning(p, kBlack, 250, -10, -50);
         },
         tarlen::testing::onSecondStretch(250, -10, -50)},
        // A solid curve of the dashed one's colour across it at a shallow angle, sharing its ink.
        {"dashed, solid curve across 15 deg",
         [](DrawnPicture &p) { return tarlen::testing::dashedCrossedAt(p, kBlack, 15); },
         {30, tarlen::testing::gentleWave(30)}},
        {"dashed, solid curve across 10 deg",
         [](DrawnPicture &p) { return tarlen::testing::dashedCrossedAt(p, kBlack, 10); },
         {30, tarlen::testing::gentleWave(30)}},
        {"dashed, solid curve across -10 deg",
         [](DrawnPicture &p) { return tarlen::testing::dashedCrossedAt(p, kBlack, -10); },
         {30, tarlen::testing::gentleWave(30)}},
    };
    for (const PlotKind &kind : plots) {
        DrawnPicture picture(400, 300, kWhite);
        const std::vector<PicturePoint> truth = kind.draw(picture);
        const Rgb mark = tarlen::sampleMarkColour(picture.view(), kind.press).value();
        const CoverageField field(picture.view(), mark);
        const tarlen::LineTrace trace = tarlen::traceLine(field, kind.press);
        // Every point counts here, the ends too: a trace that runs on along an axis shows. So
        // does one that stops short: how much of the curve lies between its first and last point;
        // and one that leaves a stretch without points: the longest such stretch.
        std::vector<double> ours;
        double first = 1e18, last = -1e18;
        double widestGap = 0, previous = 0;
        for (const PicturePoint &p : trace.centre) {
            const tarlen::testing::Nearest n = tarlen::testing::nearestOn(truth, p);
            if (!ours.empty()) {
                widestGap = std::max(widestGap, std::abs(n.along - previous));
            }
            previous = n.along;
            ours.push_back(n.distance);
            first = std::min(first, n.along);
            last = std::max(last, n.along);
        }
        double length = 0;
        for (std::size_t i = 1; i < truth.size(); ++i) {
            length += std::hypot(truth[i].x - truth[i - 1].x, truth[i].y - truth[i - 1].y);
        }
        const Errors found = errorsOf(ours);
        const Errors mask = errorsOf(lineDistances(maskLine(picture, mark, kind.press), truth));
        std::fprintf(
            out, "%-34s %8.3f / %6.3f %8.3f / %6.3f %8.2f   traced %3.0f%%, widest gap %4.1f px\n",
            kind.name, found.rms, found.largest, mask.rms, mask.largest, found.rms / mask.rms,
            trace.centre.empty() ? 0.0 : 100 * (last - first) / length, widestGap);
    }
    // Step curves: how near the points placed every 20 px of length come to each true corner.
    std::fprintf(out, "\n%-34s %18s %18s\n", "step curve, 1.5 px", "finder RMS / max",
                 "corners: worst px");
    // Drawn, then as a print scanned askew: blurred (sigma 0.8), noisy and turned 0.7 degrees;
    // with levels of 24 px and of 12 px, where a scan leaves few clean cuts between corners.
    for (const double run : {24.0, 12.0}) {
        for (const bool scanned : {false, true}) {
            for (double rise : {3.0, 6.0, 10.0, 20.0, 30.0}) {
                DrawnPicture picture(400, 300, kWhite);
                std::vector<PicturePoint> corners{{20.2, 150.3}};
                double y = 150.3;
                for (int i = 0; corners.back().x + run < 380; ++i) {
                    corners.push_back({corners.back().x + run, y});
                    y += (i % 4 < 2 ? -1 : 1) * rise;
                    corners.push_back({corners.back().x, y});
                }
                corners.push_back({corners.back().x + run, y});
                if (scanned) {
                    corners = turned(corners, 0.7);
                }
                picture.strokePolyline(corners, 1.5, kBlue);
                const PicturePoint press{(corners[8].x + corners[9].x) / 2,
                                         (corners[8].y + corners[9].y) / 2};
                Rgb mark = kBlue;
                if (scanned) {
                    picture.scan(0.8, 6);
                    mark = tarlen::sampleMarkColour(picture.view(), press).value();
                }
                const CoverageField field(picture.view(), mark);
                const tarlen::LineTrace trace = tarlen::traceLine(field, press);
                std::vector<double> distances;
                for (const PicturePoint &p : trace.centre) {
                    distances.push_back(tarlen::testing::nearestOn(corners, p).distance);
                }
                const Errors found = errorsOf(distances);
                const std::vector<PicturePoint> placed =
                    tarlen::placeAlongLine(trace.centre, 20, false);
                double worst = 0;
                for (std::size_t i = 1; i + 1 < corners.size(); ++i) {
                    double nearest = 1e9;
                    for (const PicturePoint &p : placed) {
                        nearest =
                            std::min(nearest, std::hypot(p.x - corners[i].x, p.y - corners[i].y));
                    }
                    worst = std::max(worst, nearest);
                }
                char name[40];
                std::snprintf(name, sizeof name, "rise %.0f px, levels %.0f px%s", rise, run,
                              scanned ? ", scan" : "");
                std::fprintf(out, "%-34s %8.3f / %6.3f %11.3f of %zu\n", name, found.rms,
                             found.largest, worst, corners.size() - 2);
            }
        }
    }
    std::fprintf(out, "\n");
    const MarkerKind markers[] = {
        {"filled circles", 0, false, 0},
        {"hollow squares", 1, false, 0},
        {"filled triangles", 2, false, 0},
        {"filled circles on their line", 0, true, 0},
        {"filled circles, JPEG 85", 0, false, 85},
        {"filled circles on a dashed line", 0, true, 0, true},
        {"hollow squares on a dashed line", 1, true, 0, true},
        {"filled circles with their legend", 0, false, 0, false, true},
        {"hollow squares on their line", 1, true, 0},
        {"filled triangles on their line", 2, true, 0},
        {"filled triangles on a dashed line", 2, true, 0, true},
        {"filled circles dashed, first press", 0, true, 0, true, false, 0, -1, 0, 0},
        {"hollow squares dashed, last press", 1, true, 0, true, false, 0, -1, 0, 19},
        {"filled triangles dashed, 1st press", 2, true, 0, true, false, 0, -1, 0, 0},
        {"filled circles on line, level press", 0, true, 0, false, false, 0, -1, 0, 4},
        {"filled circles dashed, level press", 0, true, 0, true, false, 0, -1, 0, 4},
        {"hollow triangles, 2.5 px line, last", 3, true, 0, false, false, 0, -1, 0, 19, 0, 0, 2.5},
        {"hollow triangles, 2.5 px line, 1st", 3, true, 0, false, false, 0, -1, 0, 0, 0, 0, 2.5},
        {"hollow triangles, 2 px dashed, last", 3, true, 0, true, false, 0, -1, 0, 19, 0, 0, 2.0},
        {"touching filled circles", 0, false, 0, false, false, 7.9},
        {"overlapping filled circles", 0, false, 0, false, false, 6.0},
        {"touching filled triangles", 2, false, 0, false, false, 9.3},
        {"touching hollow squares", 1, false, 0, false, false, 9.0},
        {"touching circles among triangles", 0, false, 0, false, false, 7.9, 2, 9.3},
        {"touching triangles among circles", 2, false, 0, false, false, 9.3, 0, 7.9},
        {"touching circles, blurred", 0, false, 0, false, false, 7.9, -1, 0, 5, 0.8},
        {"touching triangles, blurred", 2, false, 0, false, false, 9.3, -1, 0, 5, 0.8},
        {"touching hollow squares, blurred", 1, false, 0, false, false, 9.0, -1, 0, 5, 0.8},
        {"circles among triangles, blurred", 0, false, 0, false, false, 7.9, 2, 9.3, 5, 0.8},
        {"triangles among circles, blurred", 2, false, 0, false, false, 9.3, 0, 7.9, 5, 0.8},
        {"circles among triangles, blur+JPEG", 0, false, 85, false, false, 7.9, 2, 9.3, 5, 0.8},
        {"triangles among circles, blur+JPEG", 2, false, 85, false, false, 9.3, 0, 7.9, 5, 0.8},
        {"overlapping circles, blurred", 0, false, 0, false, false, 6.0, -1, 0, 5, 0.8},
        {"touching circles, turned 0.5", 0, false, 0, false, false, 7.9, -1, 0, 5, 0.8, 0.5},
        {"touching circles, turned -1", 0, false, 0, false, false, 7.9, -1, 0, 5, 0.8, -1},
        {"touching triangles, turned 0.5", 2, false, 0, false, false, 9.3, -1, 0, 5, 0.8, 0.5},
        {"touching triangles, turned -1", 2, false, 0, false, false, 9.3, -1, 0, 5, 0.8, -1},
        {"touching hollow squares, turned -1", 1, false, 0, false, false, 9.0, -1, 0, 5, 0.8, -1},
        {"circles among triangles, turned -1", 0, false, 0, false, false, 7.9, 2, 9.3, 5, 0.8, -1},
        {"triangles among circles, turned .5", 2, false, 0, false, false, 9.3, 0, 7.9, 5, 0.8, 0.5},
    };
    for (const MarkerKind &kind : markers) {
        DrawnPicture picture(400, 300, kWhite);
        const std::vector<PicturePoint> truth =
            turned(seriesOf(kind.apart, kind.others >= 0 ? -50 : 0), kind.turn);
        if (kind.others >= 0) {
            for (const PicturePoint &c : turned(seriesOf(kind.othersApart, 50), kind.turn)) {
                drawMarker(picture, kind.others, c, kBlue, kind.turn);
            }
        }
        if (kind.onLine && kind.dashed) {
            picture.strokeDashed(truth, kind.lineWidth, 5.5, 3.5, kBlue);
        } else if (kind.onLine) {
            picture.strokePolyline(truth, kind.lineWidth, kBlue);
        }
        for (const PicturePoint &c : truth) {
            drawMarker(picture, kind.shape, c, kBlue, kind.turn);
        }
        if (kind.legend) {
            drawLegend(picture, kind.shape, kBlue, LegendFrame::Square);
        }
        if (kind.blur > 0) {
            picture.scan(kind.blur, 4);
        }
        if (kind.jpegQuality) {
            tarlen::testing::compressAsJpeg(picture, kind.jpegQuality);
        }
        printMarkerRow(out, kind.name, picture, truth, kind.pressed, kBlue);
    }
    printRenderingRows(out);
    printPlottedRows(out);
    printScannedPageRows(out);
    printLegendRows(out);
    std::fprintf(
        out,
        "(markers on their line: the mask merges them with the line into one blob; the\n"
        " mask's count includes every blob of the colour, a legend's sample and dashes;\n"
        " touching markers: the press is on a marker of a pair, the mask's blob is the pair;\n"
        " turned: a scan fed in askew by so many degrees, blurred and noisy as well;\n"
        " aliased: the truth is the centre the marker's pixels tell; half-opaque: the press\n"
        " is on the second marker of a pair; R dots: pressed on the fifth, the truth is\n"
        " where R placed each data point, type o joins them through the dots, b with gaps;\n"
        " scan 300 dpi: a matplotlib page at 300 dpi, blurred, noised and kept as a JPEG,\n"
        " its squares laid on whole pixels; the truth is where matplotlib placed each one)\n\n");
}

} // namespace tarlen::bench
