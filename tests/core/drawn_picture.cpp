/*
 * Draws test pictures into a four-byte-per-pixel buffer, with every shape mixed in through blend
 * at the fraction of each pixel it covers. paint finds that fraction for any shape given by an
 * inside test, by sampling a grid in each pixel of a box. strokePolyline does the same for thick
 * lines, but first files the segments into small cells so that each pixel is checked only against
 * the segments near it. strokeDashed cuts a path into dash pieces and strokes each one through
 * strokePolyline. scan then blurs the result with a separable Gaussian and adds seeded noise, and
 * the free helpers turn points, sample curves and find the nearest spot along a polyline.
 */
#include "tests/core/drawn_picture.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace tarlen::testing {
namespace {

// Each pixel is tested at kSamples × kSamples evenly spaced points, so coverage comes in steps of
// 1/256.
constexpr int kSamples = 16;

// Projects p onto the line through a and b and clamps the parameter to [0, 1], so the nearest
// point stays on the segment. The parameter is written to t when asked for, and a zero-length
// segment gives s 0, the distance to a. Example: p (1, 1), a (0, 0), b (2, 0) gives s 0.5 and
// distance 1.
double segmentDistance(PicturePoint p, PicturePoint a, PicturePoint b, double *t = nullptr)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double ll = dx * dx + dy * dy;
    double s = ll > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / ll : 0;
    s = std::clamp(s, 0.0, 1.0);
    if (t) {
        *t = s;
    }
    return std::hypot(p.x - (a.x + s * dx), p.y - (a.y + s * dy));
}

// Even-odd rule: flips for each edge that a ray going right from (x, y) crosses. The strict test
// on y counts a corner shared by two edges once, and the division runs only when the two ends
// differ in y. An empty list gives false.
bool insidePolygon(const std::vector<PicturePoint> &c, double x, double y)
{
    bool in = false;
    for (std::size_t i = 0, j = c.size() - 1; i < c.size(); j = i++) {
        if ((c[i].y > y) != (c[j].y > y) &&
            x < (c[j].x - c[i].x) * (y - c[i].y) / (c[j].y - c[i].y) + c[i].x) {
            in = !in;
        }
    }
    return in;
}

} // namespace

// Pixels are stored as B, G, R, A with alpha opaque and rows packed with no padding.
DrawnPicture::DrawnPicture(int width, int height, Rgb background)
    : width_(width), height_(height), bytes_(std::size_t(width) * std::size_t(height) * 4)
{
    for (std::size_t i = 0; i < bytes_.size(); i += 4) {
        bytes_[i] = std::uint8_t(background.b);
        bytes_[i + 1] = std::uint8_t(background.g);
        bytes_[i + 2] = std::uint8_t(background.r);
        bytes_[i + 3] = 255;
    }
}

PictureView DrawnPicture::view() const
{
    // The view points into bytes_, so it lasts only as long as this picture does.
    return PictureView{bytes_.data(), width_, height_, std::ptrdiff_t(width_) * 4,
                       PixelFormat::Bgra32};
}

void DrawnPicture::blend(int x, int y, Rgb colour, double coverage)
{
    // Positions off the picture and zero or negative coverage are dropped, so callers may pass
    // unclipped pixels.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) {
        return;
    }
    std::uint8_t *p = &bytes_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    // Linear mix, rounded; alpha is left alone. Example: channel 200, value 0 and coverage 0.25
    // give 150.
    auto mix = [&](std::uint8_t &channel, float value) {
        channel = std::uint8_t(std::lround(channel * (1 - coverage) + value * coverage));
    };
    mix(p[0], colour.b);
    mix(p[1], colour.g);
    mix(p[2], colour.r);
}

// Integer coordinates are pixel centres: the samples for pixel x run from x - 0.5 to x + 0.5. The
// box is clipped to the picture before sampling.
template <typename Inside>
void DrawnPicture::paint(double x0, double y0, double x1, double y1, Rgb colour,
                         const Inside &inside)
{
    const int ix0 = std::max(0, int(std::floor(x0)));
    const int iy0 = std::max(0, int(std::floor(y0)));
    const int ix1 = std::min(width_ - 1, int(std::ceil(x1)));
    const int iy1 = std::min(height_ - 1, int(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y) {
        for (int x = ix0; x <= ix1; ++x) {
            int in = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    in += inside(x - 0.5 + (sx + 0.5) / kSamples, y - 0.5 + (sy + 0.5) / kSamples);
                }
            }
            blend(x, y, colour, double(in) / (kSamples * kSamples));
        }
    }
}

void DrawnPicture::strokePolyline(const std::vector<PicturePoint> &points, double width, Rgb colour,
                                  bool closed)
{
    std::vector<PicturePoint> path = points;
    // Repeating the first point adds the closing segment.
    if (closed) {
        path.push_back(points.front());
    }
    const double half = width / 2;
    // Only the pixels round the line are looked at: its bounding box, in buckets of 8 × 8
    // pixels holding the segments near them.
    double bx0 = 1e18, by0 = 1e18, bx1 = -1e18, by1 = -1e18;
    for (const PicturePoint &p : path) {
        bx0 = std::min(bx0, p.x);
        by0 = std::min(by0, p.y);
        bx1 = std::max(bx1, p.x);
        by1 = std::max(by1, p.y);
    }
    // The line's bounding box is widened by half the width plus one pixel and then clipped, and a
    // line wholly off the picture returns early.
    const int left = std::max(0, int(std::floor(bx0 - half)) - 1);
    const int top = std::max(0, int(std::floor(by0 - half)) - 1);
    const int right = std::min(width_ - 1, int(std::ceil(bx1 + half)) + 1);
    const int bottom = std::min(height_ - 1, int(std::ceil(by1 + half)) + 1);
    if (left > right || top > bottom) {
        return;
    }
    constexpr int kCell = 8;
    const int cellsAcross = (right - left) / kCell + 1;
    const int cellsDown = (bottom - top) / kCell + 1;
    std::vector<std::vector<std::size_t>> cells(std::size_t(cellsAcross * cellsDown));
    // Each segment is listed in every cell that its widened box overlaps.
    for (std::size_t i = 1; i < path.size(); ++i) {
        const int x0 =
            std::max(left, int(std::floor(std::min(path[i - 1].x, path[i].x) - half)) - 1);
        const int x1 =
            std::min(right, int(std::ceil(std::max(path[i - 1].x, path[i].x) + half)) + 1);
        const int y0 =
            std::max(top, int(std::floor(std::min(path[i - 1].y, path[i].y) - half)) - 1);
        const int y1 =
            std::min(bottom, int(std::ceil(std::max(path[i - 1].y, path[i].y) + half)) + 1);
        for (int cy = (y0 - top) / kCell; cy <= (y1 - top) / kCell; ++cy) {
            for (int cx = (x0 - left) / kCell; cx <= (x1 - left) / kCell; ++cx) {
                std::vector<std::size_t> &cell = cells[std::size_t(cy * cellsAcross + cx)];
                if (cell.empty() || cell.back() != i) {
                    cell.push_back(i);
                }
            }
        }
    }
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const std::vector<std::size_t> &near =
                cells[std::size_t(((y - top) / kCell) * cellsAcross + (x - left) / kCell)];
            if (near.empty()) {
                continue;
            }
            // Pixels wholly inside or outside need no samples.
            double centreDistance = 1e18;
            for (std::size_t i : near) {
                centreDistance = std::min(
                    centreDistance, segmentDistance({double(x), double(y)}, path[i - 1], path[i]));
            }
            // Each sample lies within about 0.66 of the centre, which is less than 0.75. So with
            // the centre farther than half + 0.75 from every nearby segment no sample is inside,
            // and with it nearer than half - 0.75 every sample is.
            if (centreDistance > half + 0.75) {
                continue;
            }
            if (centreDistance < half - 0.75) {
                blend(x, y, colour, 1.0);
                continue;
            }
            int in = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const PicturePoint s{x - 0.5 + (sx + 0.5) / kSamples,
                                         y - 0.5 + (sy + 0.5) / kSamples};
                    // A sample counts once even where segments overlap at joints, so joins are not
                    // darkened twice.
                    for (std::size_t i : near) {
                        if (segmentDistance(s, path[i - 1], path[i]) <= half) {
                            ++in;
                            break;
                        }
                    }
                }
            }
            blend(x, y, colour, double(in) / (kSamples * kSamples));
        }
    }
}

// phase is the length already used in the current dash or gap, and room is what is left of it. A
// segment that fits advances phase, while one that does not is cut at m, where a dash is stroked
// or a gap ends. Example: dash 4 and gap 2 along (0,0)–(10,0) stroke 0–4 and 6–10.
void DrawnPicture::strokeDashed(const std::vector<PicturePoint> &points, double width, double dash,
                                double gap, Rgb colour)
{
    std::vector<PicturePoint> piece{points.front()};
    double phase = 0; // length into the current dash or gap
    bool on = true;
    for (std::size_t i = 1; i < points.size(); ++i) {
        PicturePoint a = points[i - 1];
        const PicturePoint b = points[i];
        double left = std::hypot(b.x - a.x, b.y - a.y);
        while (left > 0) {
            const double room = (on ? dash : gap) - phase;
            if (room > left) {
                phase += left;
                a = b;
                left = 0;
                if (on) {
                    // Corners inside a dash are kept, so the dash bends with the path.
                    piece.push_back(b);
                }
            } else {
                const double t = room / left;
                const PicturePoint m{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                if (on) {
                    piece.push_back(m);
                    strokePolyline(piece, width, colour);
                }
                piece = {m};
                left -= room;
                a = m;
                phase = 0;
                on = !on;
            }
        }
    }
    // Strokes a last dash that no cut has closed.
    if (on && piece.size() > 1) {
        strokePolyline(piece, width, colour);
    }
}

void DrawnPicture::fillPolygon(const std::vector<PicturePoint> &corners, Rgb colour)
{
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const PicturePoint &c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    // The corners' box is widened by one pixel so that edge pixels are sampled, and paint clips
    // it.
    paint(x0 - 1, y0 - 1, x1 + 1, y1 + 1, colour,
          [&](double x, double y) { return insidePolygon(corners, x, y); });
}

void DrawnPicture::strokePolygon(const std::vector<PicturePoint> &corners, double width, Rgb colour)
{
    strokePolyline(corners, width, colour, true);
}

void DrawnPicture::fillDisk(PicturePoint centre, double radius, Rgb colour)
{
    paint(centre.x - radius - 1, centre.y - radius - 1, centre.x + radius + 1,
          centre.y + radius + 1, colour,
          [&](double x, double y) { return std::hypot(x - centre.x, y - centre.y) <= radius; });
}

void DrawnPicture::strokeCircle(PicturePoint centre, double radius, double width, Rgb colour)
{
    const double outer = radius + width / 2;
    paint(centre.x - outer - 1, centre.y - outer - 1, centre.x + outer + 1, centre.y + outer + 1,
          colour, [&](double x, double y) {
              // A ring: the points whose distance from the centre is within half the width of
              // radius.
              return std::abs(std::hypot(x - centre.x, y - centre.y) - radius) <= width / 2;
          });
}

// Corners are inclusive and coverage is full; pixels off the picture are dropped by blend.
void DrawnPicture::fillPixels(int x0, int y0, int x1, int y1, Rgb colour)
{
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            blend(x, y, colour, 1.0);
        }
    }
}

void DrawnPicture::scan(double sigma, int noise)
{
    // The kernel reaches 3 sigma each way and is scaled to sum to 1. Example: sigma 1 gives reach
    // 3 and seven taps.
    const int reach = int(std::ceil(3 * sigma));
    std::vector<double> kernel;
    double total = 0;
    for (int k = -reach; k <= reach; ++k) {
        kernel.push_back(std::exp(-k * k / (2 * sigma * sigma)));
        total += kernel.back();
    }
    for (double &k : kernel) {
        k /= total;
    }
    // Rows, then columns, each channel apart; the edges repeat their last pixel.
    std::vector<double> plane(bytes_.size());
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        plane[i] = bytes_[i];
    }
    // One pass blurs every channel along rows or along columns into a fresh buffer, and then alpha
    // is set back to 255.
    auto pass = [&](bool alongRows) {
        std::vector<double> out(plane.size());
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                for (int ch = 0; ch < 3; ++ch) {
                    double sum = 0;
                    for (int k = -reach; k <= reach; ++k) {
                        // Clamping the index repeats the edge pixel past the border.
                        const int sx = alongRows ? std::clamp(x + k, 0, width_ - 1) : x;
                        const int sy = alongRows ? y : std::clamp(y + k, 0, height_ - 1);
                        sum += kernel[std::size_t(k + reach)] *
                               plane[(std::size_t(sy) * std::size_t(width_) + std::size_t(sx)) * 4 +
                                     std::size_t(ch)];
                    }
                    out[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4 +
                        std::size_t(ch)] = sum;
                }
            }
        }
        for (std::size_t i = 0; i < plane.size(); i += 4) {
            out[i + 3] = 255;
        }
        plane = std::move(out);
    };
    pass(true);
    pass(false);
    // The fixed seed gives the same noise on every run. One shift per pixel goes to all three
    // channels, changing brightness but not hue, and the result is clamped to 0–255.
    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> shift(-noise, noise);
    for (std::size_t i = 0; i < bytes_.size(); i += 4) {
        const int n = shift(random);
        for (std::size_t ch = 0; ch < 3; ++ch) {
            bytes_[i + ch] = std::uint8_t(std::clamp(std::lround(plane[i + ch]) + n, 0L, 255L));
        }
    }
}

std::vector<PicturePoint> turned(std::vector<PicturePoint> points, double degrees,
                                 PicturePoint about)
{
    // Standard rotation about `about`; with canvas y growing downwards, positive degrees turn
    // clockwise on screen.
    const double a = degrees * M_PI / 180;
    for (PicturePoint &p : points) {
        const double dx = p.x - about.x, dy = p.y - about.y;
        p = {about.x + dx * std::cos(a) - dy * std::sin(a),
             about.y + dx * std::sin(a) + dy * std::cos(a)};
    }
    return points;
}

std::vector<PicturePoint> sampledCurve(double x0, double x1, double step, double (*y)(double))
{
    std::vector<PicturePoint> points;
    // When step divides the range, the half-step slack keeps the last sample despite rounding
    // drift, and min pins it to exactly x1. Example: 0 to 1 by 0.25 gives 0, 0.25, 0.5, 0.75, 1.
    for (double x = x0; x < x1 + step / 2; x += step) {
        points.push_back({std::min(x, x1), y(std::min(x, x1))});
    }
    return points;
}

// Returns the distance to the polyline and the length along it to the nearest point, summing the
// lengths of the earlier segments in along. The strict < keeps the earlier segment on ties, and an
// empty line gives distance 1e18 at 0.
Nearest nearestOn(const std::vector<PicturePoint> &polyline, PicturePoint p, bool closed)
{
    std::vector<PicturePoint> path = polyline;
    if (closed) {
        path.push_back(polyline.front());
    }
    Nearest best{1e18, 0};
    double along = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        double t = 0;
        const double d = segmentDistance(p, path[i - 1], path[i], &t);
        const double length = std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
        if (d < best.distance) {
            best = {d, along + t * length};
        }
        along += length;
    }
    return best;
}

} // namespace tarlen::testing
