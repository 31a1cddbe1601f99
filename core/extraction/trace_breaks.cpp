#include "core/extraction/trace_breaks.h"

#include "core/extraction/line_width.h"
#include "core/extraction/nearby_points.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarlen {
namespace {

struct Unit {
    double x = 0;
    double y = 0;
};

std::optional<Unit> direction(PicturePoint from, PicturePoint to)
{
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    if (length <= 0) {
        return std::nullopt;
    }
    return Unit{(to.x - from.x) / length, (to.y - from.y) / length};
}

double lengthOf(const std::vector<PicturePoint> &points)
{
    double length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
    }
    return length;
}

// The line beyond one end of a trace, the front or the back.
std::optional<TraceBreak> beyondEnd(const CoverageField &field, const LineTrace &trace,
                                    const NearbyPoints &traced, bool atFront)
{
    const std::vector<PicturePoint> &centre = trace.centre;
    const std::size_t n = centre.size();
    // The end's direction over its last few pixels; its width over its last few dozen.
    constexpr std::size_t kDirectionSpan = 10;
    constexpr std::size_t kWidthSpan = 40;
    const std::size_t end = atFront ? 0 : n - 1;
    const std::size_t span = std::min(kDirectionSpan, n - 1);
    const std::size_t inside = atFront ? span : n - 1 - span;
    const PicturePoint stop = centre[end];
    const std::optional<Unit> ahead = direction(centre[inside], stop);
    const std::optional<double> width =
        usualWidth(field, centre, end,
                   atFront ? std::min(kWidthSpan, n - 1) : n - 1 - std::min(kWidthSpan, n - 1));
    if (!ahead || !width || *width <= 0) {
        return std::nullopt;
    }
    const Unit across{-ahead->y, ahead->x};
    // A legend box or a wide gap may hide a good part of the plot; the line is sought that far.
    const PictureView &view = field.view();
    const double farthest = std::max(60.0, 0.4 * std::max(view.width, view.height));
    // The cone's half-angle: a curve bends a little while hidden.
    const double spread = std::tan(35.0 * M_PI / 180.0);
    // Longer than a glyph or a legend's sample line.
    const double shortest = std::max(30.0, 8 * *width);
    constexpr int kMostTries = 16;
    NearbyPoints tried(4);
    int tries = 0;
    for (double s = 2; s <= farthest && tries < kMostTries; s += 1) {
        const double half = 2 + s * spread;
        const int sides = 2 * int(half);
        for (int k = 0; k <= sides && tries < kMostTries; ++k) {
            // 0, 1, -1, 2, -2, ...: the pixels nearest the way ahead first.
            const double off = (k + 1) / 2 * (k % 2 ? 1.0 : -1.0);
            const PicturePoint at{std::round(stop.x + ahead->x * s + across.x * off),
                                  std::round(stop.y + ahead->y * s + across.y * off)};
            if (!view.contains(int(at.x), int(at.y)) || field.at(int(at.x), int(at.y)) < 0.5f ||
                traced.anyCloserThan(at, *width / 2 + 2) || tried.anyCloserThan(at, 3)) {
                continue;
            }
            ++tries;
            const LineTrace beyond = traceLine(field, at, {.fromInkBeside = false});
            if (beyond.outcome != TraceOutcome::Traced || beyond.centre.size() < 3) {
                tried.add(at);
                continue;
            }
            for (const PicturePoint &p : beyond.centre) {
                tried.add(p);
            }
            // Its end nearer the stop, and its direction from there into it.
            const std::vector<PicturePoint> &other = beyond.centre;
            const bool frontNearer =
                std::hypot(other.front().x - stop.x, other.front().y - stop.y) <=
                std::hypot(other.back().x - stop.x, other.back().y - stop.y);
            const std::size_t m = other.size();
            const std::size_t into = std::min(kDirectionSpan, m - 1);
            const PicturePoint start = frontNearer ? other.front() : other.back();
            const std::optional<Unit> leaving =
                direction(start, frontNearer ? other[into] : other[m - 1 - into]);
            const double along = (start.x - stop.x) * ahead->x + (start.y - stop.y) * ahead->y;
            const double aside =
                std::abs((start.x - stop.x) * across.x + (start.y - stop.y) * across.y);
            const std::optional<double> otherWidth = usualWidth(field, other, 0, m - 1);
            std::size_t shared = 0;
            for (const PicturePoint &p : other) {
                shared += traced.anyCloserThan(p, *width / 2 + 1.5) ? 1 : 0;
            }
            constexpr double kTurnsAtMost = 0.64; // cosine of the widest turn, 50 degrees
            const bool goesOn = leaving && along > 0 && aside <= 2 + along * spread &&
                                leaving->x * ahead->x + leaving->y * ahead->y >= kTurnsAtMost &&
                                lengthOf(other) >= shortest && otherWidth &&
                                *otherWidth >= 0.6 * *width && *otherWidth <= 1.6 * *width &&
                                5 * shared <= m;
            if (goesOn) {
                // A few pixels into it, where a press surely lands on its ink.
                constexpr std::size_t kIn = 3;
                const std::size_t in = std::min(kIn, m - 1);
                return TraceBreak{stop, frontNearer ? other[in] : other[m - 1 - in]};
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<TraceBreak> breaksBeyondEnds(const CoverageField &field, const LineTrace &trace)
{
    std::vector<TraceBreak> breaks;
    if (trace.outcome != TraceOutcome::Traced || trace.closed || trace.centre.size() < 5) {
        return breaks;
    }
    NearbyPoints traced(8);
    for (const PicturePoint &p : trace.centre) {
        traced.add(p);
    }
    for (bool atFront : {true, false}) {
        if (std::optional<TraceBreak> b = beyondEnd(field, trace, traced, atFront)) {
            breaks.push_back(*b);
        }
    }
    return breaks;
}

} // namespace tarlen
