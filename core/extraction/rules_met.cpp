#include "core/extraction/tracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <queue>
#include <vector>

namespace tarlen::tracing {

// The straight line through a point in about the hint's direction when it runs at least half the
// picture's width or height. Each straight line found is remembered, rule or not: a line crossing
// a grid meets its rules again and again, and each is followed along its length only once.
std::optional<StraightRun> Tracker::fullLengthRuleThrough(PicturePoint at, Vec hint) const
{
    const Vec h = unit(hint);
    // Rules first: near a crossing the point lies on a rule and on the line crossing it too.
    // A line found no rule answers only for about its own way, where a fresh search would
    // follow it again; a hint somewhat off it may find the rule across it.
    for (const bool rules : {true, false}) {
        for (const KnownRun &known : knownRuns_) {
            const Vec u{known.run.directionX, known.run.directionY};
            const Vec offset = between(known.run.through, at);
            const double along = offset.x * u.x + offset.y * u.y;
            if (known.fullLength != rules ||
                std::abs(h.x * u.x + h.y * u.y) <
                    (rules ? kLineTuning.ruleSameWay : kLineTuning.lineClosely) ||
                std::abs(offset.x * u.y - offset.y * u.x) > kLineTuning.onLine ||
                along < known.lowest || along > known.highest) {
                continue;
            }
            if (!rules) {
                return std::nullopt;
            }
            StraightRun seen = known.run;
            seen.back = known.lowest - along;
            seen.ahead = known.highest - along;
            return seen;
        }
    }
    const std::optional<StraightRun> run = straightRunThrough(field_, at, h.x, h.y);
    if (!run) {
        return std::nullopt;
    }
    const Vec offset = between(run->through, at);
    const double along = offset.x * run->directionX + offset.y * run->directionY;
    // Half the picture's extent in the line's direction.
    const double extent = std::abs(run->directionX) * field_.view().width +
                          std::abs(run->directionY) * field_.view().height;
    const bool fullLength = run->length >= 0.5 * extent;
    knownRuns_.push_back(KnownRun{*run, along + run->back, along + run->ahead, fullLength});
    return fullLength ? run : std::nullopt;
}

// Whether a point lies on a straight line across the picture (a frame, an axis, a grid line)
// running at an angle to the way the line came into a junction and on past it: that is where
// the line ends, not a way on. A line that only turns there (the corner of a step) goes on.
std::optional<StraightRun> Tracker::ruleAcross(PicturePoint at, Vec along, Vec way,
                                               PicturePoint junction) const
{
    const Vec w = unit(way);
    // Looked for along the way found there (unless that is the way in itself: on the line
    // followed, beyond the junction, it finds only that line), and across and down the
    // picture, as rules run.
    std::vector<Vec> hints{Vec{1, 0}, Vec{0, 1}};
    if (std::abs(unit(along).x * w.y - unit(along).y * w.x) >= std::sin(kLineTuning.ruleParallel)) {
        hints.insert(hints.begin(), along);
    }
    for (const Vec hint : hints) {
        const std::optional<StraightRun> rule = fullLengthRuleThrough(at, hint);
        if (!rule) {
            continue;
        }
        // The point itself lies on the rule: from a line passing just beside one (a curve
        // across a grid line of nearly its shade) the search strays onto the rule.
        const Vec off = between(rule->through, at);
        if (std::abs(off.x * rule->directionY - off.y * rule->directionX) > kLineTuning.onRule) {
            continue;
        }
        const double sine = std::abs(rule->directionX * w.y - rule->directionY * w.x);
        // The junction's place along the rule, from the point; the rule must reach past it.
        const double toJunction =
            (junction.x - at.x) * rule->directionX + (junction.y - at.y) * rule->directionY;
        const bool past = toJunction >= 0 ? rule->ahead >= toJunction + kLineTuning.ruleBeyond
                                          : rule->back <= toJunction - kLineTuning.ruleBeyond;
        if (sine > std::sin(kLineTuning.ruleParallel) && past) {
            ruleMet_ = rule;
            return rule;
        }
    }
    return std::nullopt;
}

// Whether an arm lies on a rule across the picture that the line, at `from`, is not on (or
// ran merged with, its cuts wider than itself).
bool Tracker::ruleBeside(const Arm &arm, PicturePoint from, double width, bool merged) const
{
    const std::optional<StraightRun> rule = fullLengthRuleThrough(arm.point, arm.direction);
    if (!rule) {
        return false;
    }
    auto offRule = [&](PicturePoint p) {
        return std::abs((p.x - rule->through.x) * rule->directionY -
                        (p.y - rule->through.y) * rule->directionX);
    };
    return offRule(arm.point) <= kLineTuning.onRule && (merged || offRule(from) > 0.5 * width + 1);
}

// Whether a turn out of a junction runs along a tick: a short stub leaving a rule across the
// picture square to it and ending on bare paper, where the line met its axis. A step's level
// turning off a grid line runs on, or turns again into its riser at its end.
bool Tracker::tickOffRule(const Arm &turn, double radius) const
{
    const Vec d = unit(turn.direction);
    const Vec across{-d.y, d.x};
    // The rule the stub leaves, back along it towards the junction.
    std::optional<StraightRun> rule;
    double onRuleAt = 0;
    for (double s = 0; s <= radius + 2 && !rule; s += 1) {
        const PicturePoint q{turn.point.x - s * d.x, turn.point.y - s * d.y};
        rule = fullLengthRuleThrough(q, across);
        if (rule && std::abs(rule->directionX * d.y - rule->directionY * d.x) <
                        std::sin(kLineTuning.tickSquare)) {
            rule.reset();
        }
        onRuleAt = -s;
    }
    if (!rule) {
        return false;
    }
    // The stub's end: the last of its ink out from the rule, within a tick's length.
    double end = onRuleAt;
    while (end - onRuleAt <= kLineTuning.tickLongest &&
           field_.sample(turn.point.x + (end + 1) * d.x, turn.point.y + (end + 1) * d.y) >=
               kLineTuning.strong) {
        end += 1;
    }
    if (end - onRuleAt > kLineTuning.tickLongest) {
        return false;
    }
    // Bare paper past its end and either side of it there.
    for (double t = -3; t <= 3; t += 0.5) {
        const double ahead = end + (std::abs(t) <= 1 ? 2 : 1);
        if (field_.sample(turn.point.x + ahead * d.x + t * across.x,
                          turn.point.y + ahead * d.y + t * across.y) >= kLineTuning.strong) {
            return false;
        }
    }
    return true;
}

// Whether other ink of the line's shade lies beside it at one of its points, clear of it: a
// line it goes on to merge with there (a grid row met at a shallow angle).
bool Tracker::inkBeside(PicturePoint at, Vec way, double width) const
{
    const Vec w = unit(way);
    const double farthest = width + 5; // how far beside the line it is looked for
    for (const double side : {1.0, -1.0}) {
        // Past the line's own ink and a gap, ink again.
        bool gap = false;
        for (double d = kLineTuning.besideStep; d <= farthest; d += kLineTuning.besideStep) {
            const bool inked =
                field_.sample(at.x - side * d * w.y, at.y + side * d * w.x) >= kLineTuning.strong;
            if (gap && inked) {
                return true;
            }
            gap = gap || !inked;
        }
    }
    return false;
}

// Whether a line that met a rule at a shallow angle, touching it, visibly goes on past it: ink
// ahead along the way it came, clear of the rule. A curve ending on its axis has none there.
bool Tracker::goesOnPast(PicturePoint from, Vec way, const StraightRun &rule, double width) const
{
    const Vec w = unit(way);
    const Vec u{rule.directionX, rule.directionY};
    int inked = 0;
    for (double s = 2; s <= kLineTuning.pastRuleFarthest; s += 1) {
        const PicturePoint q{from.x + s * w.x, from.y + s * w.y};
        const double offRule =
            std::abs((q.x - rule.through.x) * u.y - (q.y - rule.through.y) * u.x);
        if (offRule < width + 1.5) {
            inked = 0;
            continue;
        }
        // The line bends a little over that length: looked for a pixel and a half either side.
        float c = 0;
        for (double t = -1.5; t <= 1.5; t += 0.5) {
            c = std::max(c, field_.sample(q.x - t * w.y, q.y + t * w.x));
        }
        inked = c >= kLineTuning.strong ? inked + 1 : 0;
        if (inked >= kLineTuning.pastRuleSeen) {
            return true;
        }
    }
    return false;
}

// Whether the way on found past a line's lost cuts lies along a rule across the picture that the
// line, before its cuts widened, ran into at an angle, and the line does not visibly go on past
// it: the line ended merged with the rule.
std::optional<StraightRun> Tracker::endsMergedWithRule(PicturePoint from, const Arm &arm, Vec wayIn,
                                                       double width) const
{
    const std::optional<StraightRun> rule = fullLengthRuleThrough(arm.point, arm.direction);
    if (!rule) {
        return std::nullopt;
    }
    const Vec w = unit(wayIn);
    const double offRule = std::abs((arm.point.x - rule->through.x) * rule->directionY -
                                    (arm.point.y - rule->through.y) * rule->directionX);
    const double sine = std::abs(rule->directionX * w.y - rule->directionY * w.x);
    if (offRule <= kLineTuning.onRule && sine > std::sin(kLineTuning.mergedAngle) &&
        !goesOnPast(from, w, *rule, width)) {
        return rule;
    }
    return std::nullopt;
}

// The walk's last points, measured where the line ran merged with a rule up to its end, are the
// middle of both strokes: each is put back on the line's own middle, the line's width in from the
// far edge of the ink on its side of the rule. `onRuleAlone` shows the rule's own width.
void Tracker::apartFromRule(Walk &walk, const StraightRun &rule, PicturePoint onRuleAlone, Vec way,
                            double width) const
{
    if (walk.wide.size() != walk.points.size()) {
        return;
    }
    const Axis axis = axisOf(way);
    const Vec u{rule.directionX, rule.directionY};
    const double uMajor = axis == Axis::Columns ? u.x : u.y;
    if (std::abs(uMajor) < 0.5) {
        return; // a rule across the cuts: none of them runs along it
    }
    // Where the rule's middle crosses the cut at `major`.
    auto ruleAt = [&](int major) {
        const double t =
            (major - (axis == Axis::Columns ? rule.through.x : rule.through.y)) / uMajor;
        return axis == Axis::Columns ? rule.through.y + t * u.y : rule.through.x + t * u.x;
    };
    const double cosine = std::abs(axis == Axis::Columns ? unit(way).x : unit(way).y);
    const double expected = width / std::max(cosine, 0.5);
    const int maxRun = int(std::ceil(3 * expected)) + 6;
    const int aloneAt = int(std::lround(axis == Axis::Columns ? onRuleAlone.x : onRuleAlone.y));
    const std::optional<Cut> alone = measure(axis, aloneAt, ruleAt(aloneAt), 0.8, maxRun);
    if (!alone || alone->overlong) {
        return;
    }
    const double ruleHalf = alone->mass / 2;
    struct Apart {
        double centre = 0;
        double mass = 0; // the line's ink clear of the rule
    };
    // The line's ink in the cut at `major` past the rule's far edge on its side (+1 or -1 along
    // the cut), the rule filling its own part, and the line's middle from it: its far edge, half
    // that ink past the ink's middle, and half its width in.
    auto apart = [&](int major, double side) -> std::optional<Apart> {
        const double ruleEdge = ruleAt(major) + side * ruleHalf;
        double beyond = 0;
        double moment = 0;
        const double reach = expected + 2;
        for (int j = int(std::floor(ruleEdge - reach)); j <= int(std::ceil(ruleEdge + reach));
             ++j) {
            const double c = coverage(axis, major, j);
            // The part of the pixel past the rule's edge, on the line's side.
            const double past = std::clamp(side * (j - ruleEdge) + 0.5, 0.0, 1.0);
            const double line = std::max(0.0, c - (1.0 - past));
            beyond += line;
            moment += line * (j + side * (0.5 - line / 2)); // at the pixel's far side
        }
        if (beyond < 0.25 * expected) {
            return std::nullopt; // the line lies over the rule: its middle is the ink's
        }
        return Apart{moment / beyond + side * (beyond - expected) / 2, beyond};
    };
    auto majorOf = [&](PicturePoint p) { return axis == Axis::Columns ? p.x : p.y; };
    auto minorOf = [&](PicturePoint p) { return axis == Axis::Columns ? p.y : p.x; };
    for (std::size_t k = walk.points.size(); k-- > 0 && walk.wide[k];) {
        PicturePoint &p = walk.points[k];
        const int major = int(std::lround(majorOf(p)));
        const double r = ruleAt(major);
        const std::optional<Cut> cut =
            measure(axis, major, minorOf(p), 0.8 + 0.5 * expected, maxRun);
        if (!cut || cut->overlong || std::abs(cut->centre - r) < 0.05) {
            continue;
        }
        if (const std::optional<Apart> line = apart(major, cut->centre > r ? 1 : -1)) {
            p = pointOf(axis, major, line->centre);
        }
    }
    // Where the merged cuts were lost the line may still show clear of the rule for a few
    // pixels before its own end: followed on while its whole width shows, on its way.
    const std::size_t n = walk.points.size();
    if (n < kLineTuning.apartWay || !walk.wide[n - kLineTuning.apartWay]) {
        return;
    }
    const PicturePoint first = walk.points[n - kLineTuning.apartWay];
    const PicturePoint last = walk.points[n - 1];
    const double run = majorOf(last) - majorOf(first);
    if (std::abs(run) < 1) {
        return;
    }
    const double slope = (minorOf(last) - minorOf(first)) / run;
    const int step = run > 0 ? 1 : -1;
    const int lastMajor = int(std::lround(majorOf(last)));
    const double side = minorOf(last) > ruleAt(lastMajor) ? 1 : -1;
    for (int i = 1; i <= int(options_.maxGap); ++i) {
        const int major = lastMajor + step * i;
        if (major < 0 || major >= majorSize(axis)) {
            return;
        }
        const double predicted = minorOf(last) + slope * step * i;
        const std::optional<Apart> line = apart(major, side);
        if (!line || line->mass < 0.75 * expected ||
            std::abs(line->centre - predicted) > 0.6 + 0.3 * expected) {
            return;
        }
        walk.points.push_back(pointOf(axis, major, line->centre));
        walk.wide.push_back(true);
    }
}

// A line that ran into a rule ends on it: where its way from its last clean point meets the
// rule's middle, over the stretch where the two merge into one stroke (blurred, or met at a
// shallow angle) and no cut shows the line alone. A line met clean up to the rule ends there.
void Tracker::endOnRule(std::vector<PicturePoint> &points, Vec way, double width) const
{
    if (!ruleMet_ || points.empty()) {
        return;
    }
    const PicturePoint &last = points.back();
    const Vec u{ruleMet_->directionX, ruleMet_->directionY};
    const Vec w = unit(way);
    const double cross = w.x * u.y - w.y * u.x;
    if (std::abs(cross) < 0.1) {
        return;
    }
    const double t =
        ((ruleMet_->through.x - last.x) * u.y - (ruleMet_->through.y - last.y) * u.x) / cross;
    if (t <= width + 1 || t > options_.maxGap) {
        return;
    }
    if (std::abs(cross) < 0.5 && endBesideRule(points, w, width, t)) {
        return;
    }
    // Only where the line runs on into the rule, inked all the way: a line drawn to an end
    // short of a rule it heads for ends at its own end.
    for (double s = 0.5; s < t; s += 0.5) {
        if (field_.sample(last.x + s * w.x, last.y + s * w.y) < kLineTuning.strong) {
            return;
        }
    }
    // About a point a pixel, as elsewhere along the line.
    const PicturePoint from = last;
    const int steps = std::max(1, int(std::lround(t)));
    for (int k = 1; k <= steps; ++k) {
        const double s = t * k / steps;
        points.push_back({from.x + s * w.x, from.y + s * w.y});
    }
}

// A line met by a rule at a shallow angle runs merged with it before it crosses it, and may end
// anywhere along that stretch, before the rule's middle or just past it: it is followed on its
// way, a point a cut, while its ink shows clear of the rule on its own side, and ends where that
// ink is missing. Close to the crossing, where the line lies all within the rule, it goes on.
// Nothing is done (false) where the rule's own width cannot be measured beside the line.
bool Tracker::endBesideRule(std::vector<PicturePoint> &points, Vec way, double width,
                            double toMiddle) const
{
    const Axis axis = axisOf(way);
    const Vec u{ruleMet_->directionX, ruleMet_->directionY};
    const double uMajor = axis == Axis::Columns ? u.x : u.y;
    const double wMajor = axis == Axis::Columns ? way.x : way.y;
    if (std::abs(uMajor) < 0.5 || std::abs(wMajor) < 0.5) {
        return false;
    }
    auto majorOf = [&](PicturePoint p) { return axis == Axis::Columns ? p.x : p.y; };
    auto minorOf = [&](PicturePoint p) { return axis == Axis::Columns ? p.y : p.x; };
    // Where the rule's middle crosses the cut at `major`.
    auto ruleAt = [&](int major) {
        const PicturePoint on = ruleMet_->through;
        return minorOf(on) + (major - majorOf(on)) / uMajor * (axis == Axis::Columns ? u.y : u.x);
    };
    const PicturePoint last = points.back();
    const double expected = width / std::abs(wMajor);
    const int maxRun = int(std::ceil(3 * expected)) + 6;
    const int lastMajor = int(std::lround(majorOf(last)));
    // The rule alone, beside the line's last clean point.
    const std::optional<Cut> alone = measure(axis, lastMajor, ruleAt(lastMajor), 0.8, maxRun);
    if (!alone || alone->overlong || alone->mass > 2 * expected + 1) {
        return false;
    }
    const double ruleHalf = alone->mass / 2;
    const double half = expected / 2;
    // Past the crossing the line is followed until it lies clear of the rule, where the walk
    // would have found it had it gone on.
    const double sine = std::abs(way.x * u.y - way.y * u.x);
    const double farthest =
        std::min(toMiddle + (width + 2) / std::max(sine, 0.05), toMiddle + options_.maxGap);
    const int step = wMajor > 0 ? 1 : -1;
    for (int i = 1;; ++i) {
        const int major = lastMajor + step * i;
        const double s = (major - majorOf(last)) / wMajor;
        if (s > farthest || major < 0 || major >= majorSize(axis)) {
            break;
        }
        const PicturePoint q{last.x + s * way.x, last.y + s * way.y};
        const double middle = ruleAt(major);
        const double off = std::abs(minorOf(q) - middle);
        const double side = minorOf(q) >= middle ? 1 : -1;
        // The line's ink expected past the rule's edge, and that found there.
        const double clear = std::clamp(off + half - std::max(off - half, ruleHalf), 0.0, expected);
        const double edge = middle + side * ruleHalf;
        double found = 0;
        for (int j = int(std::floor(std::min(edge - side, middle + side * (off + half + 1))));
             j <= int(std::ceil(std::max(edge - side, middle + side * (off + half + 1)))); ++j) {
            const double past = std::clamp(side * (j - edge) + 0.5, 0.0, 1.0);
            found += std::max(0.0, double(coverage(axis, major, j)) - (1.0 - past));
        }
        if (clear >= kLineTuning.toldBesideRule && found < 0.6 * clear) {
            break;
        }
        if (q.x < -0.5 || q.y < -0.5 || q.x > field_.view().width - 0.5 ||
            q.y > field_.view().height - 0.5) {
            break;
        }
        points.push_back(q);
    }
    return true;
}

} // namespace tarlen::tracing
