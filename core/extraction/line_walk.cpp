#include "core/extraction/tracker.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tarlen::tracing {

// `merged`: the last cuts were wider than the line, another line of its shade beside it.
// `dashGap`: the gaps of the dashed line followed so far are this long.
std::optional<Arm> Tracker::bridge(PicturePoint from, Vec forward, double width, bool merged,
                                   std::optional<double> dashGap) const
{
    const double first = std::max(3.0, 1.5 * width + 2);
    // On a dashed line, the way on is its next dash: the straightest arm met before its gap is
    // crossed. A turn, or a way turned further, met first is a line of its colour beside it
    // or crossing it, and is taken only where no dash goes on straighter.
    const double dashReach = dashGap ? *dashGap * kLineTuning.dashGapsAhead + width + 2 : 0;
    std::optional<Arm> found;
    // On a dashed line, a straight way on that is no dash of it (a solid line crossing it at a
    // shallow angle): taken only where no dash is seen a little farther on.
    std::optional<Arm> unbroken;
    // A line passing by the junction seen nearer: a turn met farther out is of that line (an
    // error bar's cap, a frame's corner), no corner of this one.
    bool passedBy = false;
    std::optional<Arm> twoAsOneNearer;
    // A marker on the line straight ahead seen nearer: the line goes on through it or turns there.
    bool blobAhead = false;
    for (double radius = first; radius <= options_.maxGap; radius += first / 2) {
        if (found && radius > dashReach) {
            return found;
        }
        if (unbroken && radius > dashReach + kLineTuning.dashSpacing / 2) {
            return unbroken;
        }
        if (twoAsOneNearer && radius > kLineTuning.partingWithin * first) {
            return twoAsOneNearer;
        }
        const std::vector<Arm> arms = armsOnCircle(from, radius, forward, width, &blobAhead);
        const Arm *incoming = wayIn(arms);
        const std::vector<const Arm *> ahead = waysAhead(arms);
        const auto way = ahead.begin() + long(firstWayOn(ahead, from, forward, width, merged));
        if (way == ahead.end()) {
            continue;
        }
        if (std::abs((*way)->turn) <= kLineTuning.straight) {
            // Wider than the line, the way on may be the line and another leaving beside it (an
            // error bar at a data point): a little farther on they part, and the line is taken.
            // A rule across the picture met at a shallow angle is no such: the line runs on
            // merged with it, taken across as it runs on either side.
            const Arm &on = **way;
            const PicturePoint further{on.point.x + kLineTuning.pastMarker * on.direction.x,
                                       on.point.y + kLineTuning.pastMarker * on.direction.y};
            if (blobAhead && !inkedBetween(on.point, further)) {
                continue; // the far side of the marker the line ends at
            }
            // Past a marker, an arm whose own line turns from the way in is straight ahead only
            // as seen from here: a rule through the marker (its error bar), or a corner.
            if (blobAhead && turnsPastMarker(on, from, forward, radius, width)) {
                if (const auto corner = cornerPastMarker(on, from, forward, radius, width)) {
                    return corner;
                }
                continue;
            }
            const bool twoAsOne = (*way)->span > width + kLineTuning.armSplitWider &&
                                  radius <= kLineTuning.partingWithin * first;
            if (!dashGap && twoAsOne && !fullLengthRuleThrough((*way)->point, (*way)->direction)) {
                twoAsOneNearer = twoAsOneNearer ? twoAsOneNearer : **way;
                continue;
            }
            if (!dashGap) {
                return **way; // the line goes on: past a gap, a marker, a crossing
            }
            if (!found && notItsDash(**way, width)) {
                unbroken = unbroken ? unbroken : **way;
                continue;
            }
            if (!found || std::abs(found->turn) > kLineTuning.straight ||
                std::abs((*way)->turn) + kLineTuning.dashStraighter < std::abs(found->turn)) {
                found = **way;
            }
            continue;
        }
        // A corner: the line turns, joined to it by ink, unless the arm belongs to a line
        // passing by.
        if (twoAsOneNearer) {
            continue; // the line went on straight nearer, merged with another
        }
        if (const auto on = !dashGap && radius <= kLineTuning.partingWithin * first
                                ? straightOnMerged(**way, from, forward, radius, width)
                                : std::nullopt) {
            twoAsOneNearer = on;
            continue;
        }
        // Through a marker the line goes on straight (seen farther out), or turns there.
        const Arm *turn = blobAhead ? cornerAtMarkerAmong(ahead, std::size_t(way - ahead.begin()),
                                                          from, forward, radius, width)
                                    : *way;
        if (!turn) {
            continue;
        }
        passedBy = passedBy || passingBy(*turn, arms, incoming, from, width);
        if (const auto onward =
                passedBy ? std::nullopt : cornerOut(*turn, from, forward, radius, width)) {
            if (!dashGap) {
                return onward;
            }
            found = found ? found : onward;
        }
    }
    return found ? found : unbroken ? unbroken : twoAsOneNearer;
}

const Arm *Tracker::wayIn(const std::vector<Arm> &arms)
{
    const Arm *incoming = nullptr;
    for (const Arm &a : arms) {
        if (std::abs(a.turn) > kLineTuning.backward &&
            (!incoming || std::abs(a.turn) > std::abs(incoming->turn))) {
            incoming = &a;
        }
    }
    return incoming;
}

std::vector<const Arm *> Tracker::waysAhead(const std::vector<Arm> &arms)
{
    std::vector<const Arm *> ahead;
    for (const Arm &a : arms) {
        if (std::abs(a.turn) <= kLineTuning.backward) {
            ahead.push_back(&a);
        }
    }
    std::sort(ahead.begin(), ahead.end(),
              [](const Arm *a, const Arm *b) { return std::abs(a->turn) < std::abs(b->turn); });
    return ahead;
}

std::size_t Tracker::firstWayOn(const std::vector<const Arm *> &ahead, PicturePoint from,
                                Vec forward, double width, bool merged) const
{
    // Where two arms run on nearly straight (a rule parting from the line at a shallow angle), a
    // rule the line was not on is none of its way either.
    const bool twoWaysOn = std::count_if(ahead.begin(), ahead.end(), [&](const Arm *a) {
                               return std::abs(a->turn) <= kLineTuning.straight;
                           }) >= 2;
    const auto way = std::find_if(ahead.begin(), ahead.end(), [&](const Arm *a) {
        if (twoWaysOn && ruleBeside(*a, from, width, merged)) {
            return false;
        }
        return std::abs(a->turn) <= kLineTuning.ruleTurn ||
               !ruleAcross(a->point, a->direction, forward, from);
    });
    return std::size_t(way - ahead.begin());
}

class Tracker::Walker {
public:
    Walker(Tracker &tracker, PicturePoint start, Vec direction, double width, bool watchForLoop)
        : t_(tracker), start_(start), direction_(direction), watchForLoop_(watchForLoop),
          width_(width), pos_(start), dir_(unit(direction)), recent_{start}, widths_{width},
          lastNarrow_(start), wayIntoMerge_(dir_)
    {
    }

    Walk run()
    {
        while (true) {
            if (++t_.steps_ % 256 == 0 && t_.hooks_.stopRequested()) {
                t_.cancelled_ = true;
                return result_;
            }
            if (t_.steps_ > t_.stepLimit_ || !step() || ended()) {
                return result_;
            }
        }
    }

private:
    // Where the cuts stopped being clean, and the way the line came there.
    struct Junction {
        PicturePoint at;
        Vec way;
    };

    // Moves on to p; a measured point (with the line's width there) is also a point of the line.
    void moveTo(PicturePoint p, std::optional<double> measuredWidth, bool twoLines = false)
    {
        travelled_ += length(between(pos_, p));
        pos_ = p;
        recent_.push_back(p);
        if (recent_.size() > 8) {
            recent_.pop_front();
        }
        const Vec chord = between(recent_.front(), p);
        if (length(chord) > 1.5) {
            dir_ = unit(chord);
        }
        if (!measuredWidth) {
            return;
        }
        result_.points.push_back(p);
        result_.doubled.push_back(twoLines);
        const bool wider = *measuredWidth > 1.1 * width_ + 0.1;
        result_.wide.push_back(wider);
        // A cut a little wider than the line (another line of nearly its shade close beside
        // it) says nothing of its width, unless the line stays that wide, and never where
        // another line ran beside it just before (a nearly level curve merging with a grid row
        // for long).
        if (wider && ++widerInARow_ < int(kLineTuning.widerAtLeast)) {
            if (widerInARow_ == 1) {
                wayIntoMerge_ = dir_;
                mergedWithInkBeside_ = t_.inkBeside(lastNarrow_, dir_, width_);
            }
            return;
        }
        if (wider && mergedWithInkBeside_) {
            return;
        }
        if (!wider) {
            lastNarrow_ = p;
        }
        widerInARow_ = 0;
        widths_.push_back(*measuredWidth);
        if (widths_.size() > 16) {
            widths_.pop_front();
        }
        std::vector<double> sorted(widths_.begin(), widths_.end());
        std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
        width_ = sorted[sorted.size() / 2];
    }

    // Out of a junction onto a rule across the picture at p: the line ended at the junction (its
    // frame or axis, met at an angle, even where they merge into one stroke).
    bool outOfJunctionOntoRule(PicturePoint p, Vec way)
    {
        if (wayIntoJunction_ &&
            t_.ruleAcross(p, way, wayIntoJunction_->way, wayIntoJunction_->at) &&
            !t_.goesOnPast(p, wayIntoJunction_->way, *t_.ruleMet_, width_)) {
            t_.endOnRule(result_.points, wayIntoJunction_->way, width_);
            return true;
        }
        return false;
    }

    // Merged with a rule met at an angle, the line ends where it parts from the rule with none of
    // its own ink going on: its last points are put back apart from the rule.
    bool endedMergedWithRule(const Arm &arm)
    {
        if (const auto rule = t_.endsMergedWithRule(pos_, arm, wayIntoMerge_, width_)) {
            t_.apartFromRule(result_, *rule, arm.point, wayIntoMerge_, width_);
            result_.endedMergedWithRule = true;
            return true;
        }
        return false;
    }

    // One step on to the next pixel column (or row) along the way; false where the walk ends.
    bool step()
    {
        const Axis axis = axisOf(dir_);
        const double m = axis == Axis::Columns ? pos_.x : pos_.y;
        const double n = axis == Axis::Columns ? pos_.y : pos_.x;
        const double dm = axis == Axis::Columns ? dir_.x : dir_.y;
        const double dn = axis == Axis::Columns ? dir_.y : dir_.x;
        const int next = dm > 0 ? int(std::floor(m + 1e-6)) + 1 : int(std::ceil(m - 1e-6)) - 1;
        const double predicted = n + (next - m) * dn / dm;
        if (next < 0 || next >= t_.majorSize(axis) || predicted < -0.5 ||
            predicted > t_.minorSize(axis) - 0.5) {
            return false; // the picture's edge
        }
        const double cosine = std::abs(dm);
        const double expected = width_ / std::max(cosine, 0.5);
        const std::optional<Cut> cut = t_.measure(axis, next, predicted, 0.8 + 0.5 * expected,
                                                  int(std::ceil(3 * expected)) + 6);
        // Merged with a line of its shade beside it, the line's cut widens to both lines side by
        // side, touching, before they part: still the way on, its point one of the merged ones.
        const bool besideAnother =
            widerInARow_ >= kLineTuning.touchingAfter && cut && !cut->overlong &&
            std::abs(cut->centre - predicted) <= 0.6 + 0.3 * expected &&
            cut->mass > 1.35 * expected + 0.5 && cut->mass <= 2 * expected + 1;
        // Touching another line of its width along one side at once (two curves meeting
        // tangentially), straight on from a clean cut: the cut holds both, twice the line's
        // width, its middle beside the line's. The line goes on where its clean cuts bend.
        const bool fromCleanCut = !result_.points.empty() &&
                                  length(between(result_.points.back(), pos_)) < 1e-9 &&
                                  widerInARow_ == 0 && besideBlindCorner_ == 0;
        const bool touching =
            fromCleanCut && !besideAnother && cut && !cut->overlong &&
            std::abs(cut->mass - 2 * expected) <= 0.25 * expected &&
            std::abs(cut->centre - predicted) >= 0.35 * expected &&
            std::abs(cut->centre - predicted) <= 0.5 * expected + 1 &&
            t_.coverage(axis, next, int(std::lround(predicted))) >= kLineTuning.strong;
        const std::optional<double> bent =
            touching ? touchingOn(axis, next, cut->centre - predicted, expected)
                     : std::optional<double>{};
        if (!clean(cut, predicted, expected) && !besideAnother && !bent) {
            return bridgeOn();
        }
        const PicturePoint p = pointOf(axis, next, cut->centre);
        if (outOfJunctionOntoRule(p, dir_)) {
            return false;
        }
        // Narrow again after running merged with a rule met at an angle, on the rule alone
        // and with none of the line's ink going on past it: the line ended merged with it.
        if (widerInARow_ > 0 && cut->mass * cosine <= 1.1 * width_ + 0.1 &&
            endedMergedWithRule(Arm{p, dir_})) {
            return false;
        }
        wayIntoJunction_.reset();
        blindBridges_ = 0;
        // Just past a corner reached blind, a cut wider than the line is the blurred join of
        // riser and level, its centre pulled towards the riser: the line goes on as the
        // corner's way out said.
        const bool joinOfCorner = besideBlindCorner_ > 0 && cut->mass * cosine > 1.1 * width_ + 0.1;
        besideBlindCorner_ = std::max(0, besideBlindCorner_ - 1);
        if (joinOfCorner) {
            moveTo(pointOf(axis, next, predicted), std::nullopt);
        } else if (bent && !clean(cut, predicted, expected)) {
            // A point to be taken across with the others where the two part again.
            const PicturePoint on = pointOf(axis, next, *bent);
            moveTo(on, std::nullopt);
            result_.points.push_back(on);
            result_.wide.push_back(true);
            result_.doubled.push_back(true);
        } else {
            moveTo(p, cut->mass * cosine, !clean(cut, predicted, expected));
        }
        return true;
    }

    // Where the line's last clean cuts, bending as a parabola, cross the cut at `major`.
    std::optional<double> bentOn(Axis axis, int major) const
    {
        std::vector<std::pair<double, double>> clean; // along, across, from `major` back
        for (std::size_t k = result_.points.size(); k-- > 0 && clean.size() < 16;) {
            const PicturePoint q = result_.points[k];
            const double along = major - (axis == Axis::Columns ? q.x : q.y);
            if (std::abs(along) > kLineTuning.bentSupport) {
                break;
            }
            if (!result_.wide[k]) {
                clean.push_back({std::abs(along), axis == Axis::Columns ? q.y : q.x});
            }
        }
        if (clean.size() < kLineTuning.mergedSideLeast) {
            return std::nullopt;
        }
        const double scale = clean.back().first;
        const auto parabola = fitQuadratic(clean, scale);
        if (!parabola) {
            return std::nullopt;
        }
        const double x = -0.5; // `major` itself, along 0
        return (*parabola)[0] + (*parabola)[1] * x + (*parabola)[2] * x * x;
    }

    // Where the line goes on at `major` beside another line of its width that it touches on
    // the side `beside` gives (the merged cut's middle from the line's): its clean cuts' parabola
    // there, where the two stay merged so for a few cuts on (no crossing, corner or bar) and the
    // other is no rule across the picture (a grid row the line runs into).
    std::optional<double> touchingOn(Axis axis, int major, double beside, double expected) const
    {
        const std::optional<double> here = bentOn(axis, major);
        if (!here) {
            return std::nullopt;
        }
        const int step = (axis == Axis::Columns ? dir_.x : dir_.y) > 0 ? 1 : -1;
        const double slope = *here - (axis == Axis::Columns ? pos_.y : pos_.x); // a step on
        for (int k = 1; k <= kLineTuning.touchingSeen; ++k) {
            const double on = *here + k * slope;
            const std::optional<Cut> cut = t_.measure(
                axis, major + k * step, on, 0.8 + 0.5 * expected, int(std::ceil(3 * expected)) + 6);
            if (!cut || cut->overlong || std::abs(cut->mass - 2 * expected) > 0.25 * expected ||
                (cut->centre - on) * beside < 0.35 * expected * std::abs(beside)) {
                return std::nullopt;
            }
        }
        const double other = *here + beside * 2;
        if (t_.fullLengthRuleThrough(pointOf(axis, major, other), dir_)) {
            return std::nullopt;
        }
        return here;
    }

    // Where the cut is not clean: across the gap, the crossing or the corner to where the line
    // goes on; false where the walk ends.
    bool bridgeOn()
    {
        if (!wayIntoJunction_) {
            wayIntoJunction_ = Junction{pos_, dir_};
        }
        t_.ruleMet_.reset();
        besideBlindCorner_ = 0;
        const std::optional<Arm> arm = t_.bridge(pos_, dir_, width_, widerInARow_ > 0, dashGap());
        if (!arm) {
            t_.endOnRule(result_.points, wayIntoJunction_ ? wayIntoJunction_->way : dir_, width_);
            return false; // the line's end, or a line met side-on
        }
        // Merged with a rule it met at an angle, the line ends where its cuts are lost and it
        // does not go on its own way: the rule is the only way on, and none of the line's.
        if (widerInARow_ > 0 && endedMergedWithRule(*arm)) {
            return false;
        }
        const bool straight = std::abs(arm->turn) <= 25 * std::numbers::pi / 180;
        // A turn back onto the line already followed (past the end of a step curve, its
        // last riser lies near) is no way on: the line ends here.
        if (!straight) {
            const std::size_t look = std::min<std::size_t>(result_.points.size(), 96);
            const bool onItsWay = std::any_of(
                result_.points.end() - long(look), result_.points.end(),
                [&](const PicturePoint &p) { return length(between(p, arm->point)) < width_ + 1; });
            if (onItsWay) {
                t_.endOnRule(result_.points, wayIntoJunction_ ? wayIntoJunction_->way : dir_,
                             width_);
                return false;
            }
        }
        const double across = length(between(pos_, arm->point));
        // Bare paper on the way across between ink of the line's full colour: the gap of a
        // dashed or dotted line, not ink too faint or too thin to follow.
        const bool gap = straight && bareBetween(pos_, arm->point);
        if (!land(*arm, straight, dashGap().has_value())) {
            return false;
        }
        if (straight && gap) {
            keepRhythm(across);
        } else if (straight) {
            lastGapAt_ = travelled_; // a crossing hides the rhythm, and keeps it
        } else {
            gaps_.clear();
        }
        if (!straight) {
            dir_ = arm->direction;
        }
        return true;
    }

    // Lands where the bridge came out, centred across the line in the arm's own direction;
    // false where the walk ends there.
    // `dotted`: across a gap of a dashed or dotted line, keeping its rhythm: a dot too small
    // to be measured whole is no sign of having left the line.
    bool land(const Arm &arm, bool straight, bool dotted)
    {
        const Axis landing = axisOf(arm.direction);
        const double lm = landing == Axis::Columns ? arm.point.x : arm.point.y;
        const double ln = landing == Axis::Columns ? arm.point.y : arm.point.x;
        const int major = int(std::lround(lm));
        const double ldm = landing == Axis::Columns ? arm.direction.x : arm.direction.y;
        const double ldn = landing == Axis::Columns ? arm.direction.y : arm.direction.x;
        const double lpred = ln + (major - lm) * ldn / ldm;
        const double lexpected = width_ / std::max(std::abs(ldm), 0.5);
        const std::optional<Cut> landed = t_.measure(landing, major, lpred, 0.8 + 0.5 * lexpected,
                                                     int(std::ceil(3 * lexpected)) + 6);
        if (length(between(pos_, arm.point)) < 1.0) {
            return false; // no way on
        }
        if (!straight) {
            recent_.clear(); // the way in says nothing of the way out of a corner
        }
        // Where the line comes back into view in full, the landing point is one of its points.
        if (clean(landed, lpred, lexpected)) {
            const PicturePoint p = pointOf(landing, major, landed->centre);
            if (outOfJunctionOntoRule(p, arm.direction)) {
                return false;
            }
            blindBridges_ = 0;
            moveTo(p, landed->mass * std::max(std::abs(ldm), 0.5));
        } else if (straight && !dotted && t_.ruleMet_ && landed &&
                   (landed->overlong || landed->mass > 2 * lexpected + 1)) {
            // Across a gap past a rule met on the way (its axis) onto a stroke far wider than
            // the line: the rule's labels. The line ended on the rule.
            t_.endOnRule(result_.points, arm.direction, width_);
            return false;
        } else if (const auto dot = dotted && straight ? dotAhead(arm) : std::nullopt) {
            // A dot of a dotted line: its centre across the line is the line's, its width not.
            blindBridges_ = 0;
            moveTo(*dot, std::nullopt);
            result_.points.push_back(*dot);
            result_.wide.push_back(false);
            result_.doubled.push_back(false);
        } else if (!(dotted && straight) && !lineAlone(arm) && ++blindBridges_ > 3) {
            return false; // what lies ahead is not this line
        } else {
            moveTo(arm.point, std::nullopt);
            if (!straight) {
                besideBlindCorner_ = int(std::ceil(width_)) + 1;
            }
        }
        return true;
    }

    // Whether a bridge came out on an arm about as wide as the line, alone round its circle:
    // the line seen there, though a rule beside it (an error bar, its cap) shares every cut
    // along the pixels there.
    bool lineAlone(const Arm &arm) const { return arm.span <= 1.35 * width_ + 1; }

    // Paper bare of the mark's colour somewhere between two points on the line's full ink.
    bool bareBetween(PicturePoint a, PicturePoint b) const
    {
        const Vec d = between(a, b);
        const int n = int(std::ceil(2 * length(d)));
        float least = 1;
        float most = 0;
        for (int i = 0; i <= n; ++i) {
            const float c = t_.field_.sample(a.x + d.x * i / n, a.y + d.y * i / n);
            least = std::min(least, c);
            most = std::max(most, c);
        }
        return least < kLineTuning.bare && most >= kLineTuning.fullInk;
    }

    // The middle of a dot of a dotted line just past where a bridge met its edge: the first of
    // the next cuts holding no more ink than the line's, and at least a part of it (a dot may
    // be shorter than a pixel), near where the line was to be.
    std::optional<PicturePoint> dotAhead(const Arm &arm) const
    {
        const Axis axis = axisOf(arm.direction);
        const double m = axis == Axis::Columns ? arm.point.x : arm.point.y;
        const double n = axis == Axis::Columns ? arm.point.y : arm.point.x;
        const double dm = axis == Axis::Columns ? arm.direction.x : arm.direction.y;
        const double dn = axis == Axis::Columns ? arm.direction.y : arm.direction.x;
        const double expected = width_ / std::max(std::abs(dm), 0.5);
        for (int k = 0; k <= 2; ++k) {
            const int major = int(std::lround(m)) + (dm > 0 ? k : -k);
            const double predicted = n + (major - m) * dn / dm;
            const std::optional<Cut> cut = t_.measure(axis, major, predicted, 0.8 + 0.5 * expected,
                                                      int(std::ceil(3 * expected)) + 6);
            if (cut && !cut->overlong &&
                std::abs(cut->centre - predicted) <= 0.6 + 0.3 * expected &&
                cut->mass <= 1.35 * expected + 0.5 &&
                cut->mass >= kLineTuning.leastDot * expected) {
                return pointOf(axis, major, cut->centre);
            }
        }
        return std::nullopt;
    }

    // Whether the walk, after a step, came back onto its own way (round a small closed mark, the
    // outline of a hollow marker) or, watching for a loop, closed round to its start.
    bool ended()
    {
        const int cx = int(std::lround(pos_.x));
        const int cy = int(std::lround(pos_.y));
        bool backOnItsWay = false;
        for (int dy = -1; dy <= 1 && !backOnItsWay; ++dy) {
            for (int dx = -1; dx <= 1 && !backOnItsWay; ++dx) {
                const auto seen = visited_.find(cellOf(cx + dx, cy + dy));
                backOnItsWay = seen != visited_.end() &&
                               seen->second < travelled_ - (4 * width_ + 16) &&
                               std::hypot(dx, dy) <= 1.0;
            }
        }
        visited_.emplace(cellOf(cx, cy), travelled_);
        if (backOnItsWay && !(watchForLoop_ && length(between(pos_, start_)) < 2 * width_ + 3)) {
            return true;
        }
        if (watchForLoop_ && travelled_ > 6 * width_ + 12 &&
            length(between(pos_, start_)) < std::max(1.2, 0.75 * width_) &&
            dir_.x * direction_.x + dir_.y * direction_.y > 0.5) {
            if (!result_.points.empty() && result_.points.back() == pos_) {
                result_.points.pop_back(); // the start point itself closes the loop
                if (result_.wide.size() > result_.points.size()) {
                    result_.wide.pop_back();
                }
                if (result_.doubled.size() > result_.points.size()) {
                    result_.doubled.pop_back();
                }
            }
            result_.closed = true;
            return true;
        }
        return false;
    }

    // A straight bridge over a gap a dash's length from the one before, as long as those
    // before, or the first of a new rhythm. One far longer than the rhythm's gaps crossed a dash
    // hidden under a line of its colour, and keeps the rhythm.
    void keepRhythm(double gap)
    {
        if (gaps_.size() >= kLineTuning.dashesSeen &&
            travelled_ - lastGapAt_ <= kLineTuning.dashSpacing &&
            gap > *std::max_element(gaps_.begin(), gaps_.end()) + kLineTuning.dashGapsAlike) {
            lastGapAt_ = travelled_; // a dash hidden on the way (a crossing) keeps the rhythm
            return;
        }
        const bool alike = std::all_of(gaps_.begin(), gaps_.end(), [&](double g) {
            return std::abs(g - gap) <= kLineTuning.dashGapsAlike;
        });
        if (travelled_ - lastGapAt_ > kLineTuning.dashSpacing || !alike) {
            gaps_.clear();
        }
        gaps_.push_back(gap);
        if (gaps_.size() > 3) {
            gaps_.pop_front();
        }
        lastGapAt_ = travelled_;
    }

    // The gaps of the dashed line followed, where its last few bridges came at a dash's rhythm.
    std::optional<double> dashGap() const
    {
        if (gaps_.size() < kLineTuning.dashesSeen ||
            travelled_ - lastGapAt_ > kLineTuning.dashSpacing) {
            return std::nullopt;
        }
        return *std::max_element(gaps_.begin(), gaps_.end());
    }

    static long long cellOf(int x, int y)
    {
        return (static_cast<long long>(y) << 32) ^ (x & 0xffffffffLL);
    }

    Tracker &t_;
    const PicturePoint start_;
    const Vec direction_;
    const bool watchForLoop_;
    double width_; // the line's width, the middle of the last cuts' widths
    Walk result_;
    // Where the walk has been, by whole pixel, with how far it had come there.
    std::unordered_map<long long, double> visited_;
    PicturePoint pos_;
    Vec dir_;
    std::deque<PicturePoint> recent_;
    std::deque<double> widths_;
    double travelled_ = 0;
    int blindBridges_ = 0;    // bridges in a row that landed on no clean cut
    int widerInARow_ = 0;     // points in a row measured wider than the line
    PicturePoint lastNarrow_; // the last point measured no wider than the line
    // Those wider points are the line merged with another line that ran beside it.
    bool mergedWithInkBeside_ = false;
    Vec wayIntoMerge_;          // the way the line ran before its cuts widened
    int besideBlindCorner_ = 0; // cuts still to come within the join of a corner reached blind
    std::deque<double> gaps_;   // the last straight bridges' lengths, at a dash's rhythm
    double lastGapAt_ = -1e9;   // how far the walk had come at the last of them
    std::optional<Junction> wayIntoJunction_;
};

Tracker::Walk Tracker::walk(PicturePoint start, Vec direction, double width, bool watchForLoop)
{
    return Walker(*this, start, direction, width, watchForLoop).run();
}

} // namespace tarlen::tracing
