#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/strung_markers.h"

#include <cmath>
#include <optional>
#include <vector>

// What the matching of markers strung on a line reads with: the body's cells between pixels,
// a copied window of coverage, a windowed reading at fractions of a pixel, and its limits.
namespace tarlen::strung {

// A grid of the body's cells read between cells, 0 outside it.
double between(const MarkerBody &body, const std::vector<float> &cells, double gx, double gy);

// How far the body laid on a centre covers a picture pixel.
double insideAt(const MarkerBody &body, PicturePoint centre, double x, double y);

// The coverage of a window of the picture, copied once: the fits read it many times over.
class Local {
public:
    Local(const CoverageField &field, int x0, int y0, int width, int height)
        : x0_(x0), y0_(y0), width_(width), height_(height),
          values_(std::size_t(width) * std::size_t(height))
    {
        for (int j = 0; j < height; ++j) {
            field.row(y0 + j, x0, x0 + width, &values_[std::size_t(j * width)]);
        }
    }
    // A window round a square of the picture, wide enough for any reading near it.
    static Local round(const CoverageField &field, double x, double y, int side)
    {
        constexpr int kMargin = 8;
        return Local(field, int(std::floor(x)) - kMargin, int(std::floor(y)) - kMargin,
                     side + 2 * kMargin, side + 2 * kMargin);
    }
    float at(int x, int y) const
    {
        const int i = x - x0_, j = y - y0_;
        return i < 0 || j < 0 || i >= width_ || j >= height_ ? 0.0f
                                                             : values_[std::size_t(j * width_ + i)];
    }
    double sample(double x, double y) const
    {
        const double fx = std::floor(x), fy = std::floor(y);
        const int ix = int(fx), iy = int(fy);
        const double ax = x - fx, ay = y - fy;
        return (at(ix, iy) * (1 - ax) + at(ix + 1, iy) * ax) * (1 - ay) +
               (at(ix, iy + 1) * (1 - ax) + at(ix + 1, iy + 1) * ax) * ay;
    }

private:
    int x0_, y0_, width_, height_;
    std::vector<float> values_;
};

// A line's pixel: at the body's edge, with ink just beyond it, outward from the centre.
bool onTheLine(const Local &local, const MarkerBody &body, PicturePoint centre, double x, double y);

// Whether ink at a pixel runs on outward from a centre a pixel more, as a line leaving a marker
// does (even a dash ending just beyond it) and a corner of another shape does not.
bool runsOn(const Local &local, PicturePoint centre, double x, double y);

// Reading the coverage between pixel centres through a Lanczos window (three lobes): bilinear
// reading blurs a thin outline by the fraction of a pixel read at, which would pull a fit
// towards whole pixels. The weights depend on that fraction alone, so a reading of many cells
// at one fraction shares them.
struct Reading {
    double wx[6], wy[6];
    int dx = 0, dy = 0; // the whole pixels of the offset

    Reading(double ox, double oy)
    {
        const double fx = std::floor(ox), fy = std::floor(oy);
        dx = int(fx);
        dy = int(fy);
        weights(ox - fx, wx);
        weights(oy - fy, wy);
    }
    // The coverage at cell (x, y) moved by the offset.
    double at(const Local &local, int x, int y) const
    {
        double total = 0;
        for (int j = 0; j < 6; ++j) {
            double row = 0;
            for (int i = 0; i < 6; ++i) {
                row += wx[i] * local.at(x + dx - 2 + i, y + dy - 2 + j);
            }
            total += wy[j] * row;
        }
        return total;
    }

private:
    static void weights(double t, double *w)
    {
        double sum = 0;
        for (int k = 0; k < 6; ++k) {
            const double d = t - (k - 2);
            const double p = M_PI * d;
            w[k] = std::abs(d) < 1e-9 ? 1.0
                   : std::abs(d) >= 3 ? 0.0
                                      : 3 * std::sin(p) * std::sin(p / 3) / (p * p);
            sum += w[k];
        }
        for (int k = 0; k < 6; ++k) {
            w[k] /= sum;
        }
    }
};

// Differences of coverage up to this are the soft edge read at another fraction of a pixel;
// the line's ink differs by far more.
constexpr double kAgreement = 0.2;
// How far, in whole pixels, the fit looks round the rough centre for where the body agrees best;
// round a hollow marker's with its line farther, as a line wider than its outline draws the
// rough centre more.
constexpr int kSearch = 1;
constexpr int kHollowSearch = 2;
// Coverage differing from the picked marker's by this much: ink one has and the other lacks.
constexpr double kMissing = 0.35;
// A marker differing from its mirror image through its centre by less than this share of its ink
// is symmetric through it.
constexpr double kMirrorDifference = 0.4;
// A line at least this wide, met by a hollow marker's outline, spreads its soft edge along it.
constexpr double kWideLine = 2.25;
// Markers differing by more than this at a cell: the line passes there at some of them.
constexpr double kLineSpread = 0.3;
// Markers reading within this of the least at such a cell are those without the line there.
constexpr double kWithoutLine = 0.12;
// Coverage above this in a marker's outer band is a line's or another mark's.
constexpr double kStrayInk = 0.05;
// The least share of a marker's ink its clear rows must hold to place it: fewer rows, each read
// at its own fraction of a pixel, place it less surely than the fit.
constexpr double kClearShare = 0.2;
// How far the middle of a marker's clear row may lie from the others': a pixel's soft edge at
// either end moves it by a few hundredths, a dash's end beside it by a tenth or more.
constexpr double kChordSpread = 0.1;

// Differences of coverage up to this at a cell are what any reading does to a soft edge.
constexpr double kSoftEdge = 0.1;

// A fit may lie this far off, in pixels: a cell differs by up to this times its slope then.
constexpr double kFitSlack = 0.25;

// A row (or column) of a marker: its ink, and the centroid of that ink along it.
struct Chord {
    double mass = 0;
    double middle = 0;
};

} // namespace tarlen::strung
