/*
 * Rebuilds a walk's points across runs flagged wide, where the traced line ran merged with other
 * ink. replaceMerged cuts the points into runs of wide flags and keeps clean points and runs it
 * does not take as merged. For a merged run with ink beside its clean ends, it asks
 * continuedAcross for a bridge between those ends. continuedAcross reads the clean points on
 * either side in the frame of the straight way between the ends, then lays a cubic, or that
 * straight way, through them. wide is emptied once the points are replaced.
 */
#include "core/extraction/tracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarlen::tracing {

void Tracker::Walk::replaceMerged(std::size_t longest, double width, const Tracker &tracker)
{
    auto sameWay = [&](std::size_t a, std::size_t b, std::size_t c, std::size_t d) {
        const Vec u = unit(between(points[a], points[b]));
        const Vec v = unit(between(points[c], points[d]));
        // Two ways agree when their directions lie within 45 degrees of each other.
        return u.x * v.x + u.y * v.y > std::cos(45 * std::numbers::pi / 180);
    };
    std::vector<PicturePoint> kept;
    for (std::size_t i = 0; i < points.size();) {
        std::size_t j = i;
        while (j < wide.size() && wide[j]) {
            ++j;
        }
        // A run counts as merged only with a clean point on each side (i > 0 and j inside wide)
        // and fewer than twice longest points. It must then either be shorter than longest and
        // joined at one end, or hold two or more points whose first-to-last way agrees with the
        // way in from i - 1 and the way out to j.
        const bool merged =
            j > i && j - i < 2 * longest && j < wide.size() && i > 0 &&
            ((j - i < longest && ((!wide[i - 1] && joined(i - 1, i)) || joined(j - 1, j))) ||
             (j - 1 > i && sameWay(i - 1, i, i, j - 1) && sameWay(i, j - 1, j - 1, j)));
        if (merged) {
            const Vec way = between(points[i - 1], points[j]);
            // With no ink beside either clean end, or when continuedAcross gives nothing, the
            // run's points are dropped and the walk goes straight from points[i - 1] to points[j].
            const bool another = tracker.inkBeside(points[i - 1], way, width) ||
                                 tracker.inkBeside(points[j], way, width);
            const auto across = another ? continuedAcross(i, j) : std::nullopt;
            if (across) {
                kept.insert(kept.end(), across->begin(), across->end());
            }
            i = j;
            continue;
        }
        // A wide run not taken as merged is kept whole; with no run, j equals i and the single
        // point i is kept, so the loop always moves on.
        const std::size_t end = std::max(j, i + 1);
        kept.insert(kept.end(), points.begin() + long(i), points.begin() + long(end));
        i = end;
    }
    points = std::move(kept);
    wide.clear();
}

std::optional<std::vector<PicturePoint>> Tracker::Walk::continuedAcross(std::size_t first,
                                                                        std::size_t end) const
{
    const double kOnItsWay = std::cos(20 * std::numbers::pi / 180);
    const PicturePoint a = points[first - 1];
    const PicturePoint b = points[end];
    const double span = length(between(a, b));
    const Vec u = unit(between(a, b));
    const Vec normal{-u.y, u.x};
    // Points past the end of wide count as clean.
    auto clean = [&](std::size_t k) { return k >= wide.size() || !wide[k]; };
    // Each side's clean cuts within the support, past gaps (a crossing bridged) and
    // other merged stretches.
    std::vector<std::pair<double, double>> support; // along, across
    auto take = [&](std::size_t k) {
        const Vec d = between(a, points[k]);
        support.push_back({d.x * u.x + d.y * u.y, d.x * normal.x + d.y * normal.y});
    };
    // A side's cuts run on no further than a jump longer than a crossing bridged: past
    // a corner, the line's cuts on another level of a staircase may line up with them.
    auto extends = [&](const std::vector<PicturePoint> &side, std::size_t k) {
        return side.empty() ||
               length(between(side.back(), points[k])) <= kLineTuning.mergedLongestJump;
    };
    std::vector<PicturePoint> sideBefore;
    // Starting at first, the first point taken is a itself (likewise b after), so sideBefore runs
    // backward from a.
    for (std::size_t k = first;
         k-- > 0 && length(between(points[k], a)) <= kLineTuning.mergedSupport;) {
        if (clean(k)) {
            if (!extends(sideBefore, k)) {
                break;
            }
            take(k);
            sideBefore.push_back(points[k]);
        }
    }
    std::vector<PicturePoint> sideAfter;
    for (std::size_t k = end;
         k < points.size() && length(between(points[k], b)) <= kLineTuning.mergedSupport; ++k) {
        if (clean(k)) {
            if (!extends(sideAfter, k)) {
                break;
            }
            take(k);
            sideAfter.push_back(points[k]);
        }
    }
    // Whether a side's cuts run straight on about the stretch's way: a step's cuts
    // either side of its riser run on two levels.
    auto onItsWay = [&](const std::vector<PicturePoint> &side) {
        // A side counts only with at least mergedSideLeast points and a fitted line within 20
        // degrees of the way, in either sense.
        if (side.size() < kLineTuning.mergedSideLeast) {
            return false;
        }
        const std::optional<FittedLine> fitted = fitLine(side, 0, side.size() - 1);
        return fitted &&
               std::abs(fitted->direction.x * u.x + fitted->direction.y * u.y) >= kOnItsWay;
    };
    const bool fitBefore = onItsWay(sideBefore);
    const bool fitAfter = onItsWay(sideAfter);
    std::optional<std::array<double, 4>> cubic;
    // The line's offset from the straight way between the clean ends.
    auto across = [&](double t) {
        if (!cubic) {
            return 0.0;
        }
        // x runs from -0.5 at a to 0.5 at b.
        const double x = t / span - 0.5;
        return (*cubic)[0] + x * ((*cubic)[1] + x * ((*cubic)[2] + x * (*cubic)[3]));
    };
    // With both sides on their way, a cubic through all support bends the bridge, and a
    // root-mean-square miss above mergedFitsWithin gives nothing. With one side only, cubic stays
    // empty and the bridge is the straight way; with neither, nothing.
    if (fitBefore && fitAfter) {
        cubic = fitCubic(support, span);
        double sum = 0;
        for (const auto &[t, s] : support) {
            sum += (s - across(t)) * (s - across(t));
        }
        if (!cubic || std::sqrt(sum / double(support.size())) > kLineTuning.mergedFitsWithin) {
            return std::nullopt;
        }
    } else if (!fitBefore && !fitAfter) {
        return std::nullopt;
    }
    std::vector<PicturePoint> out;
    // Points about a pixel apart, leaving out a and b, which the caller keeps: a span of 10.3
    // gives 10 steps and 9 points 1.03 apart; a span under 1.5 gives none.
    const int steps = std::max(1, int(std::lround(span)));
    for (int k = 1; k < steps; ++k) {
        const double t = span * k / steps;
        const double s = across(t);
        out.push_back({a.x + t * u.x + s * normal.x, a.y + t * u.y + s * normal.y});
    }
    return out;
}

} // namespace tarlen::tracing
