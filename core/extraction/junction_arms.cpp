#include "core/extraction/tracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <queue>
#include <vector>

// The arms of a junction the walk bridges: the lines leaving a circle round it, and how each is
// joined to the way the walk came.
namespace tarlen::tracing {
namespace {

// Where a run of inked samples round a circle (first to end - 1, counted from `start`) dips
// between two lines: its lowest samples well below the peaks either side of them.
std::vector<int> valleysIn(const std::vector<float> &ring, int start, int first, int end)
{
    const int n = int(ring.size());
    auto at = [&](int i) { return ring[std::size_t((start + i) % n)]; };
    std::vector<int> valleys;
    float peakBefore = at(first);
    for (int i = first + 1; i + 1 < end; ++i) {
        peakBefore = std::max(peakBefore, at(i - 1));
        if (at(i) > at(i - 1) || at(i) > at(i + 1)) {
            continue;
        }
        float peakAfter = 0;
        for (int k = i + 1; k < end && at(k) >= at(k - 1) - 1e-6f; ++k) {
            peakAfter = std::max(peakAfter, at(k));
        }
        if (at(i) < kLineTuning.armValley * std::min(peakBefore, peakAfter)) {
            valleys.push_back(i);
            peakBefore = at(i);
        }
    }
    return valleys;
}

// How far p lies from the straight line through a and b.
double distanceToChord(PicturePoint p, PicturePoint a, PicturePoint b)
{
    const Vec ab = unit(between(a, b));
    const Vec ap = between(a, p);
    return std::abs(ab.x * ap.y - ab.y * ap.x);
}

} // namespace

std::vector<Arm> Tracker::armsOnCircle(PicturePoint centre, double radius, Vec forward,
                                       double width, bool *blobAhead) const
{
    const int n = std::max(24, int(std::ceil(2 * std::numbers::pi * radius / 0.5)));
    const double step = 2 * std::numbers::pi / n;
    std::vector<float> ring(std::size_t(n), 0.0f);
    for (int k = 0; k < n; ++k) {
        ring[std::size_t(k)] = field_.sample(centre.x + radius * std::cos(k * step),
                                             centre.y + radius * std::sin(k * step));
    }
    // Start the scan in a gap, so no run wraps round the end of the list.
    int start = -1;
    for (int k = 0; k < n; ++k) {
        if (ring[std::size_t(k)] < kLineTuning.strong) {
            start = k;
            break;
        }
    }
    if (start < 0) {
        return {};
    }
    const double forwardAngle = std::atan2(forward.y, forward.x);
    const double widestArm = 2.0 * width + 3.0;
    std::vector<Arm> arms;
    // The arm of the samples first to end - 1 (counted from `start`).
    auto armOf = [&](int first, int end) {
        double weight = 0;
        double moment = 0;
        for (int i = first; i < end; ++i) {
            const double w = ring[std::size_t((start + i) % n)];
            weight += w;
            moment += w * (start + i) * step;
        }
        const double angle = moment / weight;
        const Vec d{std::cos(angle), std::sin(angle)};
        const double turn = std::remainder(angle - forwardAngle, 2 * std::numbers::pi);
        return Arm{PicturePoint{centre.x + radius * d.x, centre.y + radius * d.y}, d, turn,
                   (end - first) * step * radius};
    };
    const auto wide = [&](int first, int end) { return (end - first) * step * radius; };
    auto at = [&](int i) { return ring[std::size_t((start + i) % n)]; };
    for (int i = 0; i < n;) {
        if (at(i) < kLineTuning.strong) {
            ++i;
            continue;
        }
        const int first = i;
        while (i < n && at(i) >= kLineTuning.strong) {
            ++i;
        }
        if (wide(first, i) > widestArm) {
            // A blob (a marker, text, a crossing seen from inside), not a line leaving.
            if (blobAhead && std::abs(armOf(first, i).turn) <= kLineTuning.straight) {
                *blobAhead = true;
            }
            continue;
        }
        // A run wider than the line may be two lines leaving close together (a bar across the
        // line where it bends, seen near the junction): split where it dips between them.
        if (wide(first, i) <= width + kLineTuning.armSplitWider) {
            arms.push_back(armOf(first, i));
            continue;
        }
        int from = first;
        for (const int valley : valleysIn(ring, start, first, i)) {
            arms.push_back(armOf(from, valley));
            from = valley;
        }
        arms.push_back(armOf(from, i));
    }
    return arms;
}

bool Tracker::inkConnected(PicturePoint from, PicturePoint to, double radius) const
{
    const int fx = int(std::lround(from.x));
    const int fy = int(std::lround(from.y));
    const int tx = int(std::lround(to.x));
    const int ty = int(std::lround(to.y));
    const int r = int(std::ceil(radius)) + 1;
    const int side = 2 * r + 1;
    std::vector<char> seen(std::size_t(side * side), 0);
    std::queue<std::pair<int, int>> queue;
    queue.push({fx, fy});
    seen[std::size_t(r * side + r)] = 1;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop();
        if (std::abs(x - tx) <= 1 && std::abs(y - ty) <= 1) {
            return true;
        }
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                const int ix = nx - fx + r;
                const int iy = ny - fy + r;
                if (ix < 0 || iy < 0 || ix >= side || iy >= side) {
                    continue;
                }
                char &s = seen[std::size_t(iy * side + ix)];
                if (!s && field_.at(nx, ny) >= 0.15f) {
                    s = 1;
                    queue.push({nx, ny});
                }
            }
        }
    }
    return false;
}

bool Tracker::inkedBetween(PicturePoint a, PicturePoint b) const
{
    const Vec d = between(a, b);
    const int n = int(std::ceil(2 * length(d)));
    for (int i = 0; i <= n; ++i) {
        if (field_.sample(a.x + d.x * i / n, a.y + d.y * i / n) < kLineTuning.strong) {
            return false;
        }
    }
    return true;
}

// An arm that has an opposite arm (other than the way in) belongs to a line passing by, a frame
// met side-on. So does one whose chord to another, inked all along, runs close by the junction:
// a line, an error bar, passing a little beside the walk's end (seen off centre, its two arms
// are not quite opposite).
bool Tracker::passingBy(const Arm &turn, const std::vector<Arm> &arms, const Arm *incoming,
                        PicturePoint from, double width) const
{
    return std::any_of(arms.begin(), arms.end(), [&](const Arm &a) {
        if (&a == &turn || &a == incoming) {
            return false;
        }
        const double apart =
            std::abs(std::remainder(a.turn - turn.turn - std::numbers::pi, 2 * std::numbers::pi));
        return apart <= kLineTuning.opposite ||
               (apart <= kLineTuning.passingAskew &&
                distanceToChord(from, a.point, turn.point) <= width + kLineTuning.passingBeside &&
                inkedBetween(a.point, turn.point));
    });
}

bool Tracker::continuesBehind(const Arm &arm, PicturePoint from, Vec forward, double radius,
                              double width) const
{
    // How far a point lies from the way in, the line followed up to the junction.
    const Vec in = unit(forward);
    auto offWayIn = [&](PicturePoint p) {
        const Vec d = between(from, p);
        const double back = -(d.x * in.x + d.y * in.y);
        return back > 0 ? std::abs(d.x * in.y - d.y * in.x) : length(d);
    };
    // The arm's own direction, from where it crosses a slightly larger circle.
    Vec along = arm.direction;
    for (const Arm &further : armsOnCircle(from, radius + 3, arm.direction, width)) {
        if (std::abs(further.turn) < 30 * std::numbers::pi / 180) {
            along = unit(between(arm.point, further.point));
            break;
        }
    }
    // Ink on the arm's line beyond the junction: the arm belongs to a line passing by. Longer
    // than the line is wide, so the riser of a small step, blurred, crossing that way is none.
    const int runBehind = std::max(3, int(std::ceil(2 * width)) + 1);
    int inked = 0;
    for (double s = radius + 2; s <= 2 * radius + 4; s += 1) {
        const PicturePoint p{arm.point.x - along.x * s, arm.point.y - along.y * s};
        const float c = std::max({field_.sample(p.x, p.y),
                                  field_.sample(p.x - along.y * 0.7, p.y + along.x * 0.7),
                                  field_.sample(p.x + along.y * 0.7, p.y - along.x * 0.7)});
        // The line's own way in is no line passing by: where a step's level is short, the
        // arm's way, seen on the larger circle, bends onto the next level and, behind, onto it.
        inked = c >= kLineTuning.strong && offWayIn(p) > width + 1 ? inked + 1 : 0;
        if (inked >= runBehind) {
            return true;
        }
    }
    return false;
}

Vec Tracker::ownWay(const Arm &arm, PicturePoint from, double radius, double width) const
{
    // Where the arm crosses circles a pixel either side: close, so a short rule (an error bar
    // up to its cap) is still seen on both.
    auto crossing = [&](double r) -> std::optional<PicturePoint> {
        std::optional<PicturePoint> nearest;
        for (const Arm &a : armsOnCircle(from, r, arm.direction, width)) {
            if (length(between(a.point, arm.point)) <= 2.5 &&
                (!nearest ||
                 length(between(a.point, arm.point)) < length(between(*nearest, arm.point)))) {
                nearest = a.point;
            }
        }
        return nearest;
    };
    const std::optional<PicturePoint> inner = crossing(radius - 1);
    const std::optional<PicturePoint> outer = crossing(radius + 1);
    if (inner && outer) {
        return unit(between(*inner, *outer));
    }
    if (inner || outer) {
        return unit(inner ? between(*inner, arm.point) : between(arm.point, *outer));
    }
    return arm.direction;
}

bool Tracker::inkedOnAlong(const Arm &arm, double reach) const
{
    const Vec way = unit(arm.direction);
    for (double s = 0; s <= reach; s += 0.5) {
        const PicturePoint p{arm.point.x + way.x * s, arm.point.y + way.y * s};
        const float c =
            std::max({field_.sample(p.x, p.y), field_.sample(p.x - way.y * 0.7, p.y + way.x * 0.7),
                      field_.sample(p.x + way.y * 0.7, p.y - way.x * 0.7)});
        if (c < kLineTuning.bare) {
            return false;
        }
    }
    return true;
}

std::optional<double> Tracker::markerFarSide(PicturePoint from, Vec forward, double radius) const
{
    const Vec way = unit(forward);
    bool onInk = false;
    for (double s = 0.5; s <= radius; s += 0.5) {
        const bool here =
            field_.sample(from.x + way.x * s, from.y + way.y * s) >= kLineTuning.strong;
        if (onInk && !here) {
            return s;
        }
        onInk = onInk || here;
    }
    return std::nullopt;
}

bool Tracker::cornerAtMarker(const Arm &turn, PicturePoint from, Vec forward, double radius,
                             double width) const
{
    const Vec way = unit(forward);
    auto inked = [&](PicturePoint p, Vec v, double s) {
        return field_.sample(p.x + v.x * s, p.y + v.y * s) >= kLineTuning.strong;
    };
    const std::optional<double> farSide = markerFarSide(from, forward, radius);
    if (!farSide) {
        return false; // the line goes on straight through the marker
    }
    // Where the arm's own line crosses the way in: the marker's middle, short of its far side.
    const Vec own = ownWay(turn, from, radius, width);
    const double skew = way.x * own.y - way.y * own.x;
    if (std::abs(skew) < std::sin(kLineTuning.straight)) {
        return false;
    }
    const Vec toArm = between(from, turn.point);
    const double middle = (toArm.x * own.y - toArm.y * own.x) / skew;
    if (middle < 0 || middle > *farSide + 1) {
        return false;
    }
    const PicturePoint centre{from.x + way.x * middle, from.y + way.y * middle};
    // Ink on past the marker's edge the other way along the arm's line: a rule through it.
    const double edge = *farSide - middle;
    const Vec back{-own.x, -own.y};
    double behind = 0;
    while (behind <= edge + kLineTuning.pastMarker && inked(centre, back, behind + 0.5)) {
        behind += 0.5;
    }
    return behind <= edge + kLineTuning.pastMarker / 2;
}

bool Tracker::turnsPastMarker(const Arm &on, PicturePoint from, Vec forward, double radius,
                              double width) const
{
    const Vec own = ownWay(on, from, radius, width);
    const Vec in = unit(forward);
    return own.x * in.x + own.y * in.y < std::cos(kLineTuning.straight) &&
           markerFarSide(from, forward, radius);
}

std::optional<Arm> Tracker::cornerPastMarker(const Arm &on, PicturePoint from, Vec forward,
                                             double radius, double width) const
{
    if (!cornerAtMarker(on, from, forward, radius, width) ||
        !inkConnected(from, on.point, radius)) {
        return std::nullopt;
    }
    return Arm{on.point, ownWay(on, from, radius, width), on.turn, on.span};
}

std::optional<Arm> Tracker::straightOnMerged(const Arm &turn, PicturePoint from, Vec forward,
                                             double radius, double width) const
{
    if (turn.span <= width + kLineTuning.armSplitWider ||
        std::abs(turn.turn) > turn.span / (2 * radius)) {
        return std::nullopt;
    }
    const Vec on = unit(forward);
    return Arm{{from.x + radius * on.x, from.y + radius * on.y}, on, 0, turn.span};
}

bool Tracker::notItsDash(const Arm &arm, double width) const
{
    return arm.span > width + kLineTuning.armSplitWider ||
           inkedOnAlong(arm, kLineTuning.dashSpacing / 2);
}

const Arm *Tracker::cornerAtMarkerAmong(const std::vector<const Arm *> &ahead, std::size_t first,
                                        PicturePoint from, Vec forward, double radius,
                                        double width) const
{
    for (std::size_t i = first; i < ahead.size(); ++i) {
        if (std::abs(ahead[i]->turn) > kLineTuning.straight &&
            cornerAtMarker(*ahead[i], from, forward, radius, width)) {
            return ahead[i];
        }
    }
    return nullptr;
}

std::optional<Arm> Tracker::cornerOut(const Arm &turn, PicturePoint from, Vec forward,
                                      double radius, double width) const
{
    if (continuesBehind(turn, from, forward, radius, width) || tickOffRule(turn, radius) ||
        !inkConnected(from, turn.point, radius)) {
        return std::nullopt;
    }
    return outOfCorner(turn, from, radius, width);
}

// The way on out of a corner is the new stretch's own, not the chord from the junction that cut
// the corner: seen where the arm crosses a slightly larger circle.
Arm Tracker::outOfCorner(const Arm &turn, PicturePoint from, double radius, double width) const
{
    Arm onward = turn;
    for (const Arm &further : armsOnCircle(from, radius + 3, turn.direction, width)) {
        if (std::abs(further.turn) < 30 * std::numbers::pi / 180) {
            onward.direction = unit(between(turn.point, further.point));
            break;
        }
    }
    return onward;
}

} // namespace tarlen::tracing
