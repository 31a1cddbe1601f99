#include "core/extraction/point_placement.h"

#include <cmath>

namespace tarlen {
namespace {

PicturePoint lerp(PicturePoint a, PicturePoint b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// No placement makes more points than this, whatever step it is given.
constexpr std::size_t kMostPoints = 1'000'000;

double distance(PicturePoint a, PicturePoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The point `reach` of length from path[i] along the path, forward (+1) or back (-1); the path's
// end where it is shorter.
PicturePoint reachAlong(const std::vector<PicturePoint> &path, std::size_t i, int way, double reach)
{
    double walked = 0;
    std::size_t at = i;
    while (way > 0 ? at + 1 < path.size() : at > 0) {
        const std::size_t next = way > 0 ? at + 1 : at - 1;
        const double segment = distance(path[at], path[next]);
        if (segment > 0 && walked + segment >= reach) {
            return lerp(path[at], path[next], (reach - walked) / segment);
        }
        walked += segment;
        at = next;
    }
    return path[at];
}

// The indices of the path's corners: points where the path turns by more than 45 degrees
// between the stretches of 3 pixels before and after it, the sharpest turn among its neighbours.
// A traced curve bends far less over so short a stretch; a step curve's corners turn square.
std::vector<std::size_t> cornersOf(const std::vector<PicturePoint> &path)
{
    constexpr double kReach = 3;
    constexpr double kNeighbourhood = 1.5;
    const double sharp = std::cos(45 * 3.14159265358979323846 / 180);
    std::vector<double> turn(path.size(), 0.0); // 1 - cosine of the turn
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
        const PicturePoint before = reachAlong(path, i, -1, kReach);
        const PicturePoint after = reachAlong(path, i, +1, kReach);
        const double a = distance(before, path[i]);
        const double b = distance(path[i], after);
        if (a < 1 || b < 1) {
            continue;
        }
        const double cosine = ((path[i].x - before.x) * (after.x - path[i].x) +
                               (path[i].y - before.y) * (after.y - path[i].y)) /
                              (a * b);
        turn[i] = 1 - cosine;
    }
    std::vector<std::size_t> corners;
    for (std::size_t i = 1; i + 1 < path.size(); ++i) {
        if (turn[i] <= 1 - sharp) {
            continue;
        }
        bool sharpest = true;
        for (std::size_t j = i;
             j > 0 && sharpest && distance(path[j - 1], path[i]) <= kNeighbourhood; --j) {
            sharpest = turn[j - 1] < turn[i];
        }
        for (std::size_t j = i + 1;
             j < path.size() && sharpest && distance(path[j], path[i]) <= kNeighbourhood; ++j) {
            sharpest = turn[j] <= turn[i];
        }
        if (sharpest) {
            corners.push_back(i);
        }
    }
    return corners;
}

} // namespace

std::vector<PicturePoint> placeAlongLine(const std::vector<PicturePoint> &line, double spacing,
                                         bool closed)
{
    std::vector<PicturePoint> placed;
    if (line.empty() || !(spacing > 0)) {
        return placed;
    }
    std::vector<PicturePoint> path = line;
    if (closed && line.size() > 1) {
        path.push_back(line.front());
    }
    const std::vector<std::size_t> corners = cornersOf(path);
    auto corner = corners.begin();
    placed.push_back(path.front());
    double nextAt = spacing; // length along the path of the next point
    double walked = 0;
    for (std::size_t i = 1; i < path.size() && placed.size() < kMostPoints; ++i) {
        const double segment = std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
        while (segment > 0 && walked + segment >= nextAt && placed.size() < kMostPoints) {
            placed.push_back(lerp(path[i - 1], path[i], (nextAt - walked) / segment));
            nextAt += spacing;
        }
        walked += segment;
        // A corner is a point of its own, unless a point of the spacing fell on it.
        if (corner != corners.end() && *corner == i) {
            if (nextAt - spacing < walked - 1e-9 && placed.size() < kMostPoints) {
                placed.push_back(path[i]);
            }
            ++corner;
        }
    }
    // The end of an open line, unless a point already fell on it.
    if (!closed && path.size() > 1 && nextAt - spacing < walked - 1e-9) {
        placed.push_back(path.back());
    }
    if (closed && placed.size() > 1 && nextAt - spacing >= walked - 1e-9) {
        placed.pop_back(); // the start again
    }
    return placed;
}

std::vector<PicturePoint>
placeAtRealXSteps(const std::vector<PicturePoint> &line, double step,
                  const std::function<std::optional<double>(PicturePoint)> &realX)
{
    std::vector<PicturePoint> placed;
    if (line.empty() || !(step > 0) || !std::isfinite(step)) {
        return placed;
    }
    std::vector<std::optional<double>> values;
    values.reserve(line.size());
    for (const PicturePoint &p : line) {
        std::optional<double> v = realX(p);
        values.push_back(v && std::isfinite(*v) ? v : std::nullopt);
    }
    if (line.size() == 1) {
        if (values[0] && std::remainder(*values[0], step) == 0) {
            placed.push_back(line[0]);
        }
        return placed;
    }
    for (std::size_t i = 1; i < line.size() && placed.size() < kMostPoints; ++i) {
        if (!values[i - 1] || !values[i]) {
            continue;
        }
        const double va = *values[i - 1];
        const double vb = *values[i];
        const bool last = i + 1 == line.size();
        // Each multiple is taken once: at a segment's start, at its end only on the last one.
        // On an axis that is not linear (logarithmic) the value is not linear in the position:
        // the point is found on the segment by false position, so its x is the multiple itself.
        auto take = [&](double k) {
            const double target = k * step;
            double t0 = 0, t1 = 1, v0 = va, v1 = vb;
            double t = vb == va ? 0 : (target - va) / (vb - va);
            for (int round = 0; round < 30 && v1 != v0; ++round) {
                const std::optional<double> v = realX(lerp(line[i - 1], line[i], t));
                if (!v || std::abs(*v - target) <= 1e-12 * std::max(1.0, std::abs(target))) {
                    break;
                }
                if ((*v < target) == (v0 < target)) {
                    t0 = t;
                    v0 = *v;
                } else {
                    t1 = t;
                    v1 = *v;
                }
                t = t0 + (target - v0) / (v1 - v0) * (t1 - t0);
            }
            placed.push_back(lerp(line[i - 1], line[i], t));
        };
        if (va == vb) {
            if (std::remainder(va, step) == 0) {
                take(std::round(va / step));
            }
            continue;
        }
        if (vb > va) {
            const double first = std::ceil(va / step);
            const double end = last ? std::floor(vb / step) + 1 : std::ceil(vb / step);
            for (double k = first; k < end && placed.size() < kMostPoints; ++k) {
                take(k);
            }
        } else {
            const double first = std::floor(va / step);
            const double end = last ? std::ceil(vb / step) - 1 : std::floor(vb / step);
            for (double k = first; k > end && placed.size() < kMostPoints; --k) {
                take(k);
            }
        }
    }
    return placed;
}

} // namespace tarlen
