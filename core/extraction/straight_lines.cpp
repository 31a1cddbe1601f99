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
constexpr int kLongestGap = 4;   // pixels without ink that still leave the line unbroken
constexpr int kLongestPull = 16; // pixels where a line joining at an angle pulls the centre off

// The offset across the direction of the centre of the inked run nearest the point, or nothing
// when no sample there is inked. Only that run counts: a line meeting this one at an angle
// pulls its centre only where the two touch.
std::optional<double> centreAcross(const CoverageField &field, double x, double y, double nx,
                                   double ny)
{
    constexpr int kSamples = 2 * int(kAcross / kStepAcross) + 1;
    std::array<float, kSamples> c{};
    for (int k = 0; k < kSamples; ++k) {
        const double t = -kAcross + k * kStepAcross;
        c[std::size_t(k)] = field.sample(x + t * nx, y + t * ny);
    }
    std::optional<int> nearest;
    for (int k = 0; k < kSamples; ++k) {
        if (c[std::size_t(k)] >= kInked &&
            (!nearest || std::abs(k - kSamples / 2) < std::abs(*nearest - kSamples / 2))) {
            nearest = k;
        }
    }
    if (!nearest) {
        return std::nullopt;
    }
    int first = *nearest, last = *nearest;
    while (first > 0 && c[std::size_t(first - 1)] >= kFaint) {
        --first;
    }
    while (last + 1 < kSamples && c[std::size_t(last + 1)] >= kFaint) {
        ++last;
    }
    double mass = 0, moment = 0;
    for (int k = first; k <= last; ++k) {
        mass += c[std::size_t(k)];
        moment += c[std::size_t(k)] * (-kAcross + k * kStepAcross);
    }
    return moment / mass;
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
    const double nx = -dy, ny = dx;
    // The line so far, o = a + b s, fitted by least squares: each step looks for the line where
    // the fit puts it, so a line joining at an angle pulls a few points, never the way.
    double n = 0, ss = 0, so = 0, sss = 0, sso = 0;
    auto predicted = [&](double s) {
        const double det = n * sss - ss * ss;
        if (n < 5 || std::abs(det) < 1e-9) {
            return n > 0 ? so / n : 0.0;
        }
        const double b = (n * sso - ss * so) / det;
        return (so - b * ss) / n + b * s;
    };
    auto record = [&](double s, double o) {
        n += 1;
        ss += s;
        so += o;
        sss += s * s;
        sso += s * o;
    };
    std::vector<PicturePoint> points{point};
    record(0, 0);
    const int limit = field.view().width + field.view().height;
    for (int sign : {1, -1}) {
        int gap = 0;
        int pulled = 0;
        for (int step = 1; step < limit && gap <= kLongestGap && pulled <= kLongestPull; ++step) {
            const double s = sign * step;
            const double o = predicted(s);
            const PicturePoint at{point.x + s * dx + o * nx, point.y + s * dy + o * ny};
            if (!field.view().contains(int(std::lround(at.x)), int(std::lround(at.y)))) {
                break;
            }
            const std::optional<double> offset = centreAcross(field, at.x, at.y, nx, ny);
            if (!offset) {
                ++gap;
                continue;
            }
            // A centre well off the way (a corner, a line joining at an angle) is no part of
            // a straight line: passed over.
            if (std::abs(*offset) > 1.0) {
                ++pulled;
                continue;
            }
            gap = 0;
            pulled = 0;
            record(s, o + *offset);
            points.push_back({at.x + *offset * nx, at.y + *offset * ny});
        }
    }
    if (points.size() < 3) {
        return std::nullopt;
    }
    // The line through the points (their principal axis), and how far they stray from it.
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
