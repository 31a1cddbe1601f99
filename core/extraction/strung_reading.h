#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/strung_markers.h"
#include "core/extraction/strung_tuning.h"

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

// A row (or column) of a marker: its ink, and the centroid of that ink along it.
struct Chord {
    double mass = 0;
    double middle = 0;
};

} // namespace tarlen::strung
