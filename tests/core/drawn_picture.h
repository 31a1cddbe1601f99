#pragma once

#include "core/extraction/picture_view.h"

#include <cstdint>
#include <vector>

namespace tarlen::testing {

// A picture drawn with anti-aliasing for the finder's tests: each shape covers each pixel by its
// exact area (16 × 16 samples a pixel) and is laid over what is there already by that coverage.
// Positions are in pixels, pixel column i centred at x = i, as the finder counts them.
class DrawnPicture {
public:
    DrawnPicture(int width, int height, Rgb background);

    void strokePolyline(const std::vector<PicturePoint> &points, double width, Rgb colour,
                        bool closed = false);
    void strokeDashed(const std::vector<PicturePoint> &points, double width, double dash,
                      double gap, Rgb colour);
    void fillPolygon(const std::vector<PicturePoint> &corners, Rgb colour);
    void strokePolygon(const std::vector<PicturePoint> &corners, double width, Rgb colour);
    void fillDisk(PicturePoint centre, double radius, Rgb colour);
    void strokeCircle(PicturePoint centre, double radius, double width, Rgb colour);
    // A block of pixels filled whole, as a crisp grid line or a text stroke is.
    void fillPixels(int x0, int y0, int x1, int y1, Rgb colour);
    // What a scanner does to a print: a Gaussian blur of the given sigma, then noise of up to
    // `noise` grey levels either way (the same noise every run).
    void scan(double sigma, int noise);

    int width() const { return width_; }
    int height() const { return height_; }
    PictureView view() const;
    // The pixels as 32-bit BGRA bytes, row after row.
    const std::vector<std::uint8_t> &bytes() const { return bytes_; }
    void replaceBytes(std::vector<std::uint8_t> bytes) { bytes_ = std::move(bytes); }

private:
    template <typename Inside>
    void paint(double x0, double y0, double x1, double y1, Rgb colour, const Inside &inside);
    void blend(int x, int y, Rgb colour, double coverage);

    int width_;
    int height_;
    std::vector<std::uint8_t> bytes_;
};

// Points turned by `degrees` about a point (the middle of a 400 × 300 picture unless told), as a
// scan fed in askew turns them.
std::vector<PicturePoint> turned(std::vector<PicturePoint> points, double degrees,
                                 PicturePoint about = {200, 150});

// Shapes of curves for the tests, sampled finely.
std::vector<PicturePoint> sampledCurve(double x0, double x1, double step, double (*y)(double));

// The shortest distance from a point to a polyline, and where along it (its length from the
// first point) the nearest point lies.
struct Nearest {
    double distance = 0;
    double along = 0;
};
Nearest nearestOn(const std::vector<PicturePoint> &polyline, PicturePoint p, bool closed = false);

} // namespace tarlen::testing
