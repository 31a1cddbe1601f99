#include "core/extraction/straight_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace tarlen {
namespace {

constexpr float kInked = 0.25f; // a sample this covered is on the line
constexpr float kFaint = 0.03f; // a run across the line extends over samples this covered
constexpr double kAcross = 2.5; // how far across the line its centre is looked for
constexpr double kStepAcross = 0.5;
constexpr int kLongestGap = 4;     // pixels without ink that still leave the line unbroken
constexpr int kLongestPull = 16;   // pixels where a line joining at an angle pulls the centre off
constexpr int kStride = 4;         // how much longer each stride is than the one before
constexpr int kLongestStride = 64; // pixels between two looks along a line long held
constexpr int kSureAfter = 16;     // looks on the line before the walk takes longer strides

// Coverage samples across a line at one place along it, each read once when first asked for:
// most looks need only the few nearest the middle. Neighbouring samples share pixels, so each
// pixel's coverage is read once too.
class SamplesAcross {
public:
    static constexpr int kCount = 2 * int(kAcross / kStepAcross) + 1;

    SamplesAcross(const CoverageField &field, double x, double y, double nx, double ny)
        : field_(field), x_(x), y_(y), nx_(nx), ny_(ny)
    {
        known_.fill(-1.0f);
    }

    float operator[](int k)
    {
        float &c = known_[std::size_t(k)];
        if (c < 0) {
            const double t = -kAcross + k * kStepAcross;
            c = sample(x_ + t * nx_, y_ + t * ny_);
        }
        return c;
    }

private:
    // Bilinear between pixel centres, as CoverageField::sample.
    float sample(double x, double y)
    {
        return bilinearCoverage(x, y, [this](int px, int py) { return pixel(px, py); });
    }
    float pixel(int x, int y)
    {
        for (std::size_t i = 0; i < pixelsRead_; ++i) {
            if (pixels_[i].x == x && pixels_[i].y == y) {
                return pixels_[i].coverage;
            }
        }
        const float c = field_.at(x, y);
        if (pixelsRead_ < pixels_.size()) {
            pixels_[pixelsRead_++] = {x, y, c};
        }
        return c;
    }

    struct Pixel {
        int x = 0;
        int y = 0;
        float coverage = 0;
    };
    const CoverageField &field_;
    double x_, y_, nx_, ny_;
    std::array<float, kCount> known_{};
    std::array<Pixel, 4 * kCount> pixels_{};
    std::size_t pixelsRead_ = 0;
};

// The offset across the direction of the centre of the inked run nearest the point, or nothing
// when no sample there is inked. Only that run counts: a line meeting this one at an angle
// pulls its centre only where the two touch.
std::optional<double> centreAcross(const CoverageField &field, double x, double y, double nx,
                                   double ny)
{
    constexpr int kSamples = SamplesAcross::kCount;
    constexpr int kMiddle = kSamples / 2;
    SamplesAcross c(field, x, y, nx, ny);
    // The inked sample nearest the middle; of two as near, the one on the lower side.
    std::optional<int> nearest;
    for (int d = 0; d <= kMiddle && !nearest; ++d) {
        if (c[kMiddle - d] >= kInked) {
            nearest = kMiddle - d;
        } else if (d > 0 && c[kMiddle + d] >= kInked) {
            nearest = kMiddle + d;
        }
    }
    if (!nearest) {
        return std::nullopt;
    }
    int first = *nearest, last = *nearest;
    while (first > 0 && c[first - 1] >= kFaint) {
        --first;
    }
    while (last + 1 < kSamples && c[last + 1] >= kFaint) {
        ++last;
    }
    double mass = 0, moment = 0;
    for (int k = first; k <= last; ++k) {
        mass += c[k];
        moment += c[k] * (-kAcross + k * kStepAcross);
    }
    return moment / mass;
}

// The line walked so far, o = a + b s, fitted by least squares: each step looks for the line
// where the fit puts it, so a line joining at an angle pulls a few points, never the way.
class RunningLineFit {
public:
    double predicted(double s) const
    {
        const double det = n_ * sss_ - ss_ * ss_;
        if (n_ < 5 || std::abs(det) < 1e-9) {
            return n_ > 0 ? so_ / n_ : 0.0;
        }
        const double b = (n_ * sso_ - ss_ * so_) / det;
        return (so_ - b * ss_) / n_ + b * s;
    }

    void record(double s, double o)
    {
        n_ += 1;
        ss_ += s;
        so_ += o;
        sss_ += s * s;
        sso_ += s * o;
    }

private:
    double n_ = 0, ss_ = 0, so_ = 0, sss_ = 0, sso_ = 0;
};

// The frame of the walk: the point it starts from, s along the direction, o across it.
struct WalkFrame {
    PicturePoint point;
    double dx, dy; // along
    double nx, ny; // across
};

// Walks from the start one way (`sign`) until the line ends, gaps or bends away, adding the
// centres found to `points` and the fit.
void walkOneWay(const CoverageField &field, const WalkFrame &f, int sign, RunningLineFit &fit,
                std::vector<PicturePoint> &points)
{
    const int limit = field.view().width + field.view().height;
    int gap = 0;
    int pulled = 0;
    // Along a stretch that has stayed on the line for a while the walk looks only now and
    // then; anything amiss sends it back to the last good pixel, one at a time. A gap or a
    // bend seen between two looks is so followed pixel by pixel; only a short break lying
    // wholly between two far looks of a long straight line goes unseen.
    int stride = 1;
    int sure = 0;
    int lastGood = 0;
    for (int step = 1; step < limit && gap <= kLongestGap && pulled <= kLongestPull;
         step += stride) {
        const double s = sign * step;
        const double o = fit.predicted(s);
        const PicturePoint at{f.point.x + s * f.dx + o * f.nx, f.point.y + s * f.dy + o * f.ny};
        if (!field.view().contains(int(std::lround(at.x)), int(std::lround(at.y)))) {
            if (stride > 1) {
                step = lastGood;
                stride = 1;
                sure = 0;
                continue;
            }
            break;
        }
        const std::optional<double> offset = centreAcross(field, at.x, at.y, f.nx, f.ny);
        // A centre well off the way (a corner, a line joining at an angle) is no part of
        // a straight line: passed over.
        const bool off = offset && std::abs(*offset) > 1.0;
        if (!offset || off) {
            if (stride > 1) {
                step = lastGood;
                stride = 1;
                sure = 0;
                continue;
            }
            ++(offset ? pulled : gap);
            continue;
        }
        gap = 0;
        pulled = 0;
        lastGood = step;
        fit.record(s, o + *offset);
        points.push_back({at.x + *offset * f.nx, at.y + *offset * f.ny});
        // Longer strides the longer the line has held: a rule across a large picture is
        // looked at every 64 pixels once it has run straight for a few hundred.
        if (++sure >= kSureAfter && stride < kLongestStride) {
            stride *= kStride;
            sure = 0;
        }
    }
}

// The line through the points (their principal axis), measured from `point`; none where the
// points stray too far from it.
std::optional<StraightRun> runThroughPoints(const std::vector<PicturePoint> &points,
                                            PicturePoint point)
{
    double mx = 0, my = 0;
    for (const PicturePoint &p : points) {
        mx += p.x;
        my += p.y;
    }
    mx /= double(points.size());
    my /= double(points.size());
    double sxx = 0, syy = 0, sxy = 0;
    for (const PicturePoint &p : points) {
        sxx += (p.x - mx) * (p.x - mx);
        syy += (p.y - my) * (p.y - my);
        sxy += (p.x - mx) * (p.y - my);
    }
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    const double ux = std::cos(angle), uy = std::sin(angle);
    double lo = 1e18, hi = -1e18;
    std::vector<double> stray;
    for (const PicturePoint &p : points) {
        const double along = (p.x - mx) * ux + (p.y - my) * uy;
        lo = std::min(lo, along);
        hi = std::max(hi, along);
        stray.push_back(std::abs(-(p.x - mx) * uy + (p.y - my) * ux));
    }
    // Nine points in ten within a pixel of the line: where another line joins, a few are pulled.
    const auto ninth = stray.begin() + long(stray.size() * 9 / 10);
    std::nth_element(stray.begin(), ninth, stray.end());
    if (*ninth > 1.0) {
        return std::nullopt;
    }
    const double from = (point.x - mx) * ux + (point.y - my) * uy;
    return StraightRun{hi - lo, ux, uy, lo - from, hi - from, PicturePoint{mx, my}};
}

} // namespace

std::optional<StraightRun> straightRunThrough(const CoverageField &field, PicturePoint point,
                                              double directionX, double directionY)
{
    const double norm = std::hypot(directionX, directionY);
    if (norm <= 0) {
        return std::nullopt;
    }
    // Positions in the frame of the point and the direction: s along, o across.
    const double dx = directionX / norm, dy = directionY / norm;
    const WalkFrame frame{point, dx, dy, -dy, dx};
    RunningLineFit fit;
    // The walk starts from the line's centre across the point, not the point itself: a point
    // half a pixel off the middle would tilt the first few steps' fit.
    const std::optional<double> startOffset =
        centreAcross(field, point.x, point.y, frame.nx, frame.ny);
    const double startAcross = startOffset && std::abs(*startOffset) <= 1.0 ? *startOffset : 0.0;
    std::vector<PicturePoint> points{
        {point.x + startAcross * frame.nx, point.y + startAcross * frame.ny}};
    fit.record(0, startAcross);
    for (int sign : {1, -1}) {
        walkOneWay(field, frame, sign, fit, points);
    }
    if (points.size() < 3) {
        return std::nullopt;
    }
    return runThroughPoints(points, point);
}

std::optional<StraightRun> fullLengthLineThrough(const CoverageField &field, PicturePoint point,
                                                 double directionX, double directionY)
{
    const std::optional<StraightRun> run = straightRunThrough(field, point, directionX, directionY);
    if (!run) {
        return std::nullopt;
    }
    // Half the picture's extent in the line's direction.
    const double extent = std::abs(run->directionX) * field.view().width +
                          std::abs(run->directionY) * field.view().height;
    if (run->length < 0.5 * extent) {
        return std::nullopt;
    }
    return run;
}

} // namespace tarlen
