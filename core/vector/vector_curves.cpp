#include "core/vector/vector_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace tarlen {

namespace {

// A Bézier segment is followed through this many straight steps when measured.
constexpr int kBezierSteps = 64;
// No more points than this are placed along a curve, however long it is.
constexpr std::size_t kMaxPlacedPoints = 1'000'000;

double distance(PagePoint a, PagePoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool sameStyle(const VectorCurve &a, const VectorCurve &b)
{
    return a.colour == b.colour && a.lineWidth == b.lineWidth;
}

// The segments of a run of points: each from a vertex through its control points to the next
// vertex, given to `visit` as the start and the end index.
template <typename Visit> void forEachSegment(const std::vector<PathPoint> &points, Visit visit)
{
    std::size_t start = 0;
    while (start < points.size() && points[start].control)
        ++start;
    for (std::size_t i = start + 1; i < points.size(); ++i) {
        if (points[i].control)
            continue;
        visit(start, i);
        start = i;
    }
}

PagePoint bezierAt(PagePoint p0, PagePoint p1, PagePoint p2, PagePoint p3, double t)
{
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// The segment from `from` to `to` as straight steps: itself when straight, or its Bézier curve
// through kBezierSteps steps. The first point is left out.
void appendSegmentSteps(const std::vector<PathPoint> &points, std::size_t from, std::size_t to,
                        std::vector<PagePoint> &steps)
{
    if (to - from == 3) {
        for (int k = 1; k <= kBezierSteps; ++k)
            steps.push_back(bezierAt(points[from].at, points[from + 1].at, points[from + 2].at,
                                     points[to].at, double(k) / kBezierSteps));
        return;
    }
    steps.push_back(points[to].at);
}

// The curve as a line of straight steps, its first vertex first.
std::vector<PagePoint> flattened(const VectorCurve &curve)
{
    std::vector<PagePoint> steps;
    forEachSegment(curve.points, [&](std::size_t from, std::size_t to) {
        if (steps.empty())
            steps.push_back(curve.points[from].at);
        appendSegmentSteps(curve.points, from, to, steps);
    });
    if (steps.empty() && !curve.points.empty())
        steps.push_back(curve.points.front().at);
    return steps;
}

double distanceToSegment(PagePoint p, PagePoint a, PagePoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    const double t =
        length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

// The pieces of a stroked subpath that lie inside its clipping region: runs of whole segments
// whose ends are both inside.
void appendClippedPieces(const DrawnPath &path, const DrawnSubpath &subpath,
                         std::vector<VectorCurve> &pieces)
{
    std::vector<PathPoint> points = subpath.points;
    if (subpath.closed && !points.empty() && !points.front().control &&
        points.back().at != points.front().at)
        points.push_back(points.front());
    VectorCurve piece{{}, path.colour, path.lineWidth};
    const auto finish = [&] {
        if (piece.points.size() >= 2)
            pieces.push_back(piece);
        piece.points.clear();
    };
    forEachSegment(points, [&](std::size_t from, std::size_t to) {
        if (!path.clip.contains(points[from].at) || !path.clip.contains(points[to].at)) {
            finish();
            return;
        }
        if (piece.points.empty())
            piece.points.push_back(points[from]);
        piece.points.insert(piece.points.end(), points.begin() + std::ptrdiff_t(from) + 1,
                            points.begin() + std::ptrdiff_t(to) + 1);
    });
    finish();
}

// The ends of the pieces, found by their cell in a grid of kJoinDistance squares.
class EndGrid {
public:
    void add(PagePoint p, std::size_t piece)
    {
        cells_[key(cellOf(p.x), cellOf(p.y))].push_back(piece);
    }

    // Pieces with an end in the cells around p.
    template <typename Visit> void near(PagePoint p, Visit visit) const
    {
        const std::int64_t cx = cellOf(p.x), cy = cellOf(p.y);
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy)
                if (const auto found = cells_.find(key(cx + dx, cy + dy)); found != cells_.end())
                    for (const std::size_t piece : found->second)
                        visit(piece);
    }

private:
    static std::int64_t cellOf(double v)
    {
        if (!std::isfinite(v))
            return 0;
        return static_cast<std::int64_t>(std::floor(std::clamp(v, -1e12, 1e12) / kJoinDistance));
    }
    static std::uint64_t key(std::int64_t x, std::int64_t y)
    {
        return std::uint64_t(x) * 0x9E3779B97F4A7C15ULL ^ std::uint64_t(y);
    }
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
};

void reverse(VectorCurve &curve)
{
    std::reverse(curve.points.begin(), curve.points.end());
}

} // namespace

std::vector<VectorCurve> pageCurves(const PageDrawing &page)
{
    std::vector<VectorCurve> pieces;
    for (const DrawnPath &path : page.paths)
        if (path.stroked && path.formInstance < 0)
            for (const DrawnSubpath &subpath : path.subpaths)
                appendClippedPieces(path, subpath, pieces);

    EndGrid ends;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        ends.add(pieces[i].points.front().at, i);
        ends.add(pieces[i].points.back().at, i);
    }
    std::vector<bool> used(pieces.size(), false);
    // The unused piece of the same style with an end nearest p, within kJoinDistance.
    const auto continuation = [&](const VectorCurve &curve, PagePoint p) {
        std::optional<std::size_t> best;
        double bestDistance = kJoinDistance;
        ends.near(p, [&](std::size_t piece) {
            if (used[piece] || !sameStyle(pieces[piece], curve))
                return;
            const double d = std::min(distance(p, pieces[piece].points.front().at),
                                      distance(p, pieces[piece].points.back().at));
            if (d <= bestDistance) {
                bestDistance = d;
                best = piece;
            }
        });
        return best;
    };

    std::vector<VectorCurve> curves;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (used[i])
            continue;
        used[i] = true;
        VectorCurve curve = pieces[i];
        // Grown at its end, then turned round and grown at its other end, then turned back.
        for (int side = 0; side < 2; ++side) {
            while (const auto next = continuation(curve, curve.points.back().at)) {
                used[*next] = true;
                VectorCurve piece = pieces[*next];
                if (distance(curve.points.back().at, piece.points.front().at) >
                    distance(curve.points.back().at, piece.points.back().at))
                    reverse(piece);
                // Where the ends meet exactly, the shared vertex is kept once.
                const bool shared = piece.points.front().at == curve.points.back().at;
                curve.points.insert(curve.points.end(), piece.points.begin() + (shared ? 1 : 0),
                                    piece.points.end());
            }
            reverse(curve);
        }
        curves.push_back(std::move(curve));
    }
    return curves;
}

std::optional<VectorCurve> curveNear(const std::vector<VectorCurve> &curves, PagePoint press,
                                     double tolerance)
{
    const VectorCurve *nearest = nullptr;
    double nearestDistance = tolerance;
    for (const VectorCurve &curve : curves) {
        const std::vector<PagePoint> steps = flattened(curve);
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
            const double d = distanceToSegment(press, steps[i], steps[i + 1]);
            if (d <= nearestDistance) {
                nearestDistance = d;
                nearest = &curve;
            }
        }
    }
    if (!nearest)
        return std::nullopt;
    return *nearest;
}

std::vector<PagePoint> curveVertices(const VectorCurve &curve)
{
    std::vector<PagePoint> vertices;
    for (const PathPoint &point : curve.points)
        if (!point.control)
            vertices.push_back(point.at);
    return vertices;
}

std::vector<PagePoint> pointsAlongCurve(const VectorCurve &curve, double spacing)
{
    const std::vector<PagePoint> steps = flattened(curve);
    std::vector<PagePoint> placed;
    if (steps.empty() || !(spacing > 0))
        return placed;
    placed.push_back(steps.front());
    double toNext = spacing;
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        const PagePoint a = steps[i], b = steps[i + 1];
        const double length = distance(a, b);
        double along = 0;
        while (length - along >= toNext && placed.size() < kMaxPlacedPoints) {
            along += toNext;
            const double t = along / length;
            placed.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
            toNext = spacing;
        }
        toNext -= length - along;
    }
    if (placed.back() != steps.back())
        placed.push_back(steps.back());
    return placed;
}

} // namespace tarlen
