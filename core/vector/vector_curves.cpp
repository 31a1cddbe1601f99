#include "core/vector/vector_curves.h"

#include "core/vector/marker_forms.h"
#include "core/vector/plot_frame.h"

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
// A line broken around its data points stops at most this far short of each (half a marker).
constexpr double kMaxGap = kMaxMarkerSize / 2;
// Broken pieces continue one another when their lines meet this near the point both stop the
// same distance short of: rounded ends tilt a short piece's line a little.
constexpr double kGapFit = 0.1;
// A grey's red, green and blue differ by no more than this.
constexpr int kGreyAtMost = 40;
// A rule has at most this many sides, each level or upright: a line, an axis, a plot's box.
constexpr std::size_t kRuleSidesAtMost = 4;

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
        if (!path.clip.reaches(points[from].at, kCoordinatePrecision) ||
            !path.clip.reaches(points[to].at, kCoordinatePrecision)) {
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

// The ends of the pieces, found by their cell in a grid of squares of one size.
class EndGrid {
public:
    explicit EndGrid(double cell) : cell_(cell) {}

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
    std::int64_t cellOf(double v) const
    {
        if (!std::isfinite(v))
            return 0;
        return static_cast<std::int64_t>(std::floor(std::clamp(v, -1e12, 1e12) / cell_));
    }
    static std::uint64_t key(std::int64_t x, std::int64_t y)
    {
        return std::uint64_t(x) * 0x9E3779B97F4A7C15ULL ^ std::uint64_t(y);
    }
    double cell_;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
};

void reverse(VectorCurve &curve)
{
    std::reverse(curve.points.begin(), curve.points.end());
}

// Whether the curve's last segment is straight: its last point is no control point's end.
bool endsStraight(const VectorCurve &curve)
{
    const std::size_t n = curve.points.size();
    return n >= 2 && !curve.points[n - 1].control && !curve.points[n - 2].control;
}

PagePoint unit(PagePoint from, PagePoint to)
{
    const double length = distance(from, to);
    return length > 0 ? PagePoint{(to.x - from.x) / length, (to.y - from.y) / length}
                      : PagePoint{0, 0};
}

// How a piece broken round a data point goes on: at the point where its line and the curve's
// meet, each stopped `gap` short of it.
struct GapJoin {
    std::size_t piece = 0;
    bool fromBack = false; // the piece's last point faces the curve: it is taken turned round
    double gap = 0;
    PagePoint point;
};

// The unused straight-ended piece of the curve's style whose end faces the curve's end across a
// gap: both lines reach one point the same distance past their ends, the distance `gap` when
// the curve was joined across gaps before.
std::optional<GapJoin> gapContinuation(const VectorCurve &curve,
                                       const std::vector<VectorCurve> &curves,
                                       const std::vector<bool> &used, const EndGrid &ends,
                                       std::optional<double> gap)
{
    if (!endsStraight(curve))
        return std::nullopt;
    const std::size_t n = curve.points.size();
    const PagePoint a = curve.points[n - 1].at;
    const PagePoint u = unit(curve.points[n - 2].at, a);
    std::optional<GapJoin> best;
    double bestMiss = kGapFit;
    ends.near(a, [&](std::size_t index) {
        const VectorCurve &other = curves[index];
        if (used[index] || !sameStyle(other, curve) || other.points.size() < 2)
            return;
        for (const bool fromBack : {false, true}) {
            const std::size_t m = other.points.size();
            const PathPoint &b = fromBack ? other.points[m - 1] : other.points[0];
            const PathPoint &next = fromBack ? other.points[m - 2] : other.points[1];
            if (b.control || next.control)
                continue;
            // a + d u = b - d w: the two lines, each gone on d past its end, meet.
            const PagePoint w = unit(b.at, next.at);
            const PagePoint sum{u.x + w.x, u.y + w.y};
            const double sumSquared = sum.x * sum.x + sum.y * sum.y;
            if (!(sumSquared > 0.5))
                continue;
            const PagePoint ab{b.at.x - a.x, b.at.y - a.y};
            const double d = (ab.x * sum.x + ab.y * sum.y) / sumSquared;
            const double miss = std::hypot(ab.x - d * sum.x, ab.y - d * sum.y);
            if (!(d > kJoinDistance / 2 && d <= kMaxGap && miss <= bestMiss))
                continue;
            if (gap && std::abs(d - *gap) > kGapFit)
                continue;
            bestMiss = miss;
            best = GapJoin{
                index,
                fromBack,
                d,
                {(a.x + d * u.x + b.at.x - d * w.x) / 2, (a.y + d * u.y + b.at.y - d * w.y) / 2}};
        }
    });
    return best;
}

// The curve's first point moved back along its first segment, and its last point on along its
// last, by `gap`: where a line broken round its data points has its first and last.
void reachEnds(VectorCurve &curve, double gap)
{
    for (int side = 0; side < 2; ++side) {
        if (endsStraight(curve)) {
            const std::size_t n = curve.points.size();
            const PagePoint u = unit(curve.points[n - 2].at, curve.points[n - 1].at);
            PagePoint &end = curve.points[n - 1].at;
            end = {end.x + gap * u.x, end.y + gap * u.y};
        }
        reverse(curve);
    }
}

// The picked curve grown across the gaps of a line broken round its data points, from the
// other curves: looked for from the picked curve's ends only, so a page of many short straight
// pieces (crosses, hatching) costs no search of its own.
VectorCurve grownAcrossGaps(const std::vector<VectorCurve> &curves, std::size_t picked)
{
    EndGrid ends(2 * kMaxGap);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        ends.add(curves[i].points.front().at, i);
        ends.add(curves[i].points.back().at, i);
    }
    std::vector<bool> used(curves.size(), false);
    used[picked] = true;
    VectorCurve curve = curves[picked];
    std::optional<double> gap;
    for (int side = 0; side < 2; ++side) {
        while (const auto next = gapContinuation(curve, curves, used, ends, gap)) {
            used[next->piece] = true;
            VectorCurve piece = curves[next->piece];
            if (next->fromBack)
                reverse(piece);
            // The two ends give way to the data point between them.
            curve.points.back().at = next->point;
            curve.points.insert(curve.points.end(), piece.points.begin() + 1, piece.points.end());
            gap = gap.value_or(next->gap);
        }
        reverse(curve);
    }
    if (gap)
        reachEnds(curve, *gap);
    return curve;
}

// The index of the curve passing nearest the press within the tolerance, a curve that is no
// rule before any rule.
std::optional<std::size_t> nearestCurve(const std::vector<VectorCurve> &curves, PagePoint press,
                                        double tolerance)
{
    std::optional<std::size_t> nearest[2];
    double nearestDistance[2] = {tolerance, tolerance};
    for (std::size_t c = 0; c < curves.size(); ++c) {
        const int rule = isRule(curves[c]) ? 1 : 0;
        const std::vector<PagePoint> steps = flattened(curves[c]);
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
            const double d = distanceToSegment(press, steps[i], steps[i + 1]);
            if (d <= nearestDistance[rule]) {
                nearestDistance[rule] = d;
                nearest[rule] = c;
            }
        }
    }
    return nearest[0] ? nearest[0] : nearest[1];
}

// Whether the piece's bounds meet the frame (within the coordinates' precision).
bool meets(const VectorCurve &piece, const PageRect &frame)
{
    const auto [left, right] =
        std::minmax_element(piece.points.begin(), piece.points.end(),
                            [](const PathPoint &a, const PathPoint &b) { return a.at.x < b.at.x; });
    const auto [top, bottom] =
        std::minmax_element(piece.points.begin(), piece.points.end(),
                            [](const PathPoint &a, const PathPoint &b) { return a.at.y < b.at.y; });
    return left->at.x <= frame.right + kCoordinatePrecision &&
           right->at.x >= frame.left - kCoordinatePrecision &&
           top->at.y <= frame.bottom + kCoordinatePrecision &&
           bottom->at.y >= frame.top - kCoordinatePrecision;
}

} // namespace

std::vector<VectorCurve> pageCurves(const PageDrawing &page, const std::optional<PageRect> &frame)
{
    const std::vector<int> markerDrawing = markerDrawingOfPaths(page);
    std::vector<VectorCurve> pieces;
    for (std::size_t p = 0; p < page.paths.size(); ++p) {
        const DrawnPath &path = page.paths[p];
        if (path.stroked && markerDrawing[p] < 0)
            for (const DrawnSubpath &subpath : path.subpaths)
                appendClippedPieces(path, subpath, pieces);
    }
    if (frame)
        std::erase_if(pieces, [&](const VectorCurve &piece) { return !meets(piece, *frame); });

    EndGrid ends(kJoinDistance);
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

bool isRule(const VectorCurve &curve)
{
    const auto [least, most] =
        std::minmax({int(curve.colour.red), int(curve.colour.green), int(curve.colour.blue)});
    const std::size_t n = curve.points.size();
    if (most - least > kGreyAtMost || n < 2 || n > kRuleSidesAtMost + 1)
        return false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const PathPoint &a = curve.points[i], &b = curve.points[i + 1];
        if (a.control || b.control ||
            (std::abs(a.at.x - b.at.x) > kCoordinatePrecision &&
             std::abs(a.at.y - b.at.y) > kCoordinatePrecision))
            return false;
    }
    return true;
}

std::optional<VectorCurve> curveNear(const std::vector<VectorCurve> &curves, PagePoint press,
                                     double tolerance)
{
    if (const auto nearest = nearestCurve(curves, press, tolerance))
        return curves[*nearest];
    return std::nullopt;
}

std::optional<VectorCurve> curveAtPress(const PageDrawing &page, PagePoint press, double tolerance)
{
    const std::vector<VectorCurve> curves = pageCurves(page, plotFrameAround(page, press));
    if (const auto nearest = nearestCurve(curves, press, tolerance))
        return grownAcrossGaps(curves, *nearest);
    return std::nullopt;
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
