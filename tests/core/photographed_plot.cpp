/*
 * Renders a printed plot as a camera would photograph it. Each picture pixel is mapped back
 * through a homography to page coordinates, and the page is sampled there for its frame, curve and
 * markers. A soft shadow then darkens the result. PhotoCamera builds the page-to-picture matrix
 * from tilt, turn and distance and inverts it once. Pixels within 2 page pixels of anything
 * printed are supersampled 8 by 8; all other pixels take the single sample at their centre.
 */
#include "tests/core/photographed_plot.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarlen::testing {
namespace {

// Inverts a row-major 3 by 3 matrix as its adjugate over its determinant.
std::array<double, 9> inverse(const std::array<double, 9> &m)
{
    const double a = m[0], b = m[1], c = m[2], d = m[3], e = m[4], f = m[5], g = m[6], h = m[7],
                 i = m[8];
    const double det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    return {(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det,
            (f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det,
            (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
}

// The colour the page shows at one of its points, and how far that point lies from anything
// printed (page pixels): a pixel whose centre lies far from everything needs no samples.
struct PageSample {
    Rgb colour;
    // Negative inside a shape and positive outside it; this is the smallest gap over every shape
    // checked.
    double clearance;
};

PageSample pageAt(const PrintedPlot &plot, PicturePoint p)
{
    constexpr Rgb kPaper{255, 255, 255};
    // Starts as paper with a huge clearance, so that any shape checked lowers it.
    PageSample s{kPaper, 1e9};
    // The frame: its four sides.
    const double half = plot.frameWidth / 2;
    // A point is tested against a side only within that side's span, widened by half the stroke so
    // that corners are covered.
    const bool withinX = p.x >= plot.frameLeft - half && p.x <= plot.frameRight + half;
    const bool withinY = p.y >= plot.frameTop - half && p.y <= plot.frameBottom + half;
    double frame = 1e9;
    if (withinY) {
        frame = std::min({frame, std::abs(p.x - plot.frameLeft), std::abs(p.x - plot.frameRight)});
    }
    if (withinX) {
        frame = std::min({frame, std::abs(p.y - plot.frameTop), std::abs(p.y - plot.frameBottom)});
    }
    if (frame <= half) {
        s.colour = plot.frameColour;
    }
    s.clearance = std::min(s.clearance, frame - half);
    if (plot.curve && p.x >= plot.curveFrom && p.x <= plot.curveTo) {
        // Distance across a gently bending curve: its height apart over its slope's secant.
        const double slope = (plot.curve(p.x + 0.01) - plot.curve(p.x - 0.01)) / 0.02;
        // Approximates the perpendicular distance as the vertical gap times the cosine of the
        // slope angle; a gap of 2 at slope 1 gives about 1.41.
        const double across = std::abs(p.y - plot.curve(p.x)) / std::sqrt(1 + slope * slope);
        if (across <= plot.curveWidth / 2) {
            s.colour = plot.curveColour;
        }
        s.clearance = std::min(s.clearance, across - plot.curveWidth / 2);
    }
    for (const PicturePoint &m : plot.markers) {
        const double r = std::hypot(p.x - m.x, p.y - m.y);
        if (r <= plot.markerRadius) {
            // Shapes are checked in order frame, curve, markers, so a marker's colour wins
            // wherever shapes overlap.
            s.colour = plot.markerColour;
        }
        s.clearance = std::min(s.clearance, r - plot.markerRadius);
    }
    return s;
}

double lightAt(const Shadow &shadow, double x, double y)
{
    // A shade of 1 means no shadow; the returned light multiplies the page colour.
    if (shadow.shade >= 1) {
        return 1;
    }
    const double a = shadow.edgeDegrees * std::numbers::pi / 180;
    // Signed distance from the edge's middle line; the shadow lies on its positive side.
    const double across = (x - shadow.edgeAt.x) * std::cos(a) + (y - shadow.edgeAt.y) * std::sin(a);
    // t runs from 0 to 1 across a band edgeWidth wide, centred on the edge line. For example,
    // across = edgeWidth / 4 gives t = 0.75, smooth = 0.84375 and light = 1 - 0.84375 * (1 -
    // shade).
    const double t = std::clamp(across / shadow.edgeWidth + 0.5, 0.0, 1.0);
    const double smooth = t * t * (3 - 2 * t);
    return 1 - (1 - shadow.shade) * smooth;
}

} // namespace

PhotoCamera::PhotoCamera(const CameraView &view, int pageWidth, int pageHeight, int pictureWidth,
                         int pictureHeight)
{
    const double tilt = view.tiltDegrees * std::numbers::pi / 180;
    const double turn = view.turnDegrees * std::numbers::pi / 180;
    // Distance is measured in page widths, so the camera stands `depth` page pixels from the page.
    const double depth = view.distance * pageWidth;
    const double cx = pageWidth / 2.0, cy = pageHeight / 2.0;
    // Across and up from the page's middle, over the depth the point stands at: rows of
    // coefficients of (page x, page y, 1).
    const std::array<double, 3> across{depth, 0, -cx * depth};
    const std::array<double, 3> up{0, -depth * std::cos(tilt), cy * depth * std::cos(tilt)};
    // Tilt adds (y - cy) * sin(tilt) to the depth, so rows below the page middle lie farther away
    // and shrink by perspective.
    const std::array<double, 3> w{0, std::sin(tilt), depth - cy * std::sin(tilt)};
    // At the page middle, across and up are 0 and w equals depth. That point therefore lands on
    // the picture's centre, at one picture pixel per page pixel, with the turn rotating across and
    // up about it.
    for (std::size_t k = 0; k < 3; ++k) {
        toPicture_[k] =
            pictureWidth / 2.0 * w[k] + std::cos(turn) * across[k] - std::sin(turn) * up[k];
        toPicture_[3 + k] =
            pictureHeight / 2.0 * w[k] - std::sin(turn) * across[k] - std::cos(turn) * up[k];
        toPicture_[6 + k] = w[k];
    }
    // The inverse is computed once here, so that no sample has to solve for it.
    toPage_ = inverse(toPicture_);
}

PicturePoint PhotoCamera::apply(const std::array<double, 9> &m, PicturePoint p)
{
    // This is the projective denominator: both coordinates are divided by the third row's value at
    // the point.
    const double w = m[6] * p.x + m[7] * p.y + m[8];
    return {(m[0] * p.x + m[1] * p.y + m[2]) / w, (m[3] * p.x + m[4] * p.y + m[5]) / w};
}

DrawnPicture photograph(const PrintedPlot &plot, const PhotoCamera &camera, const Shadow &shadow,
                        int width, int height)
{
    DrawnPicture picture(width, height, Rgb{255, 255, 255});
    std::vector<std::uint8_t> bytes = picture.bytes();
    constexpr int kSide = 8;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Rgb sum{};
            const PageSample centre = pageAt(plot, camera.toPage({double(x), double(y)}));
            // Beyond 2 page pixels from every shape, all 64 samples would show the same colour.
            if (centre.clearance > 2) {
                sum = centre.colour;
            } else {
                for (int j = 0; j < kSide; ++j) {
                    for (int i = 0; i < kSide; ++i) {
                        // Samples sit at the centres of an 8 by 8 grid within the pixel's unit
                        // square; the first is at x - 0.4375.
                        const PicturePoint at{x - 0.5 + (i + 0.5) / kSide,
                                              y - 0.5 + (j + 0.5) / kSide};
                        const Rgb c = pageAt(plot, camera.toPage(at)).colour;
                        // Each of the 64 samples adds a sixty-fourth of its colour, so `sum` ends
                        // up as their mean.
                        sum = {sum.r + c.r / (kSide * kSide), sum.g + c.g / (kSide * kSide),
                               sum.b + c.b / (kSide * kSide)};
                    }
                }
            }
            // The shadow is evaluated in picture coordinates, so it stays put in the photo
            // whatever the camera does to the page.
            const double light = lightAt(shadow, x, y);
            // Writes blue, green, red; the fourth byte of each pixel keeps the value from the
            // white fill.
            std::uint8_t *p = &bytes[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = std::uint8_t(std::lround(sum.b * light));
            p[1] = std::uint8_t(std::lround(sum.g * light));
            p[2] = std::uint8_t(std::lround(sum.r * light));
        }
    }
    picture.replaceBytes(std::move(bytes));
    return picture;
}

} // namespace tarlen::testing
