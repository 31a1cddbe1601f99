#include "core/extraction/tracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <queue>
#include <vector>

namespace tarlen::tracing {

// Where the walk bridged a corner it cut it: a clean straight stretch runs into the junction and
// another runs out of it, and the points between are few. The corner is put back where the two
// stretches meet; where they run side by side, offset (the riser of a small step, crossed in one
// bridge), at the two ends of the riser found between them. So a step curve keeps its corners.
std::vector<PicturePoint> Tracker::withCorners(const std::vector<PicturePoint> &centre,
                                               double width) const
{
    constexpr double kJoined = 1.6;   // points at most this far apart are one clean stretch
    constexpr double kFitLength = 8;  // how much of a stretch near the junction is fitted
    constexpr std::size_t kLeast = 3; // points a stretch needs to give a direction
    // A slant stretch shorter than this is the inside of a corner, its cuts pulled by both arms.
    constexpr double kShortest = 3.5;
    // The smallest riser taken for a step: a line's width and a pixel, but no more than this
    // where blur makes the line look wider than it was drawn.
    constexpr double kLeastRise = 2.0;
    // The clean stretches, as first and last index.
    std::vector<std::pair<std::size_t, std::size_t>> stretches;
    for (std::size_t i = 0; i < centre.size();) {
        std::size_t j = i;
        while (j + 1 < centre.size() && length(between(centre[j], centre[j + 1])) <= kJoined) {
            ++j;
        }
        if (j - i + 1 >= kLeast) {
            stretches.push_back({i, j});
        }
        i = j + 1;
    }
    // A very short stretch running slant to both its neighbours is the inside of a corner, its
    // cuts pulled by both arms: no stretch of its own. One along or square to a neighbour (a
    // short level between two risers) stays.
    auto chord = [&](std::pair<std::size_t, std::size_t> s) {
        return unit(between(centre[s.first], centre[s.second]));
    };
    auto alongOrSquare = [](Vec a, Vec b) {
        const double c = std::abs(a.x * b.x + a.y * b.y);
        return c > std::cos(20 * std::numbers::pi / 180) ||
               c < std::sin(20 * std::numbers::pi / 180);
    };
    std::vector<std::pair<std::size_t, std::size_t>> kept;
    for (std::size_t k = 0; k < stretches.size(); ++k) {
        const auto s = stretches[k];
        const bool shortOne = length(between(centre[s.first], centre[s.second])) < kShortest;
        const bool slant =
            (k == 0 || !alongOrSquare(chord(s), chord(stretches[k - 1]))) &&
            (k + 1 == stretches.size() || !alongOrSquare(chord(s), chord(stretches[k + 1])));
        if (!(shortOne && slant)) {
            kept.push_back(s);
        }
    }
    stretches = std::move(kept);
    // The way the straight stretches run, up to quarter turns: a step curve's levels and risers
    // all run one of two ways square to each other, turned as the picture is. Each stretch
    // weighs by its points; a curved one (no straight fit) says nothing. Taken only where several
    // nearly all agree: a smooth curve's few short straight stretches run every way.
    double c4 = 0, s4 = 0, weight = 0;
    int straightOnes = 0;
    for (const auto &st : stretches) {
        if (const std::optional<FittedLine> f = fitLine(centre, st.first, st.second)) {
            const double angle = 4 * std::atan2(f->direction.y, f->direction.x);
            const double points = double(st.second - st.first + 1);
            c4 += points * std::cos(angle);
            s4 += points * std::sin(angle);
            weight += points;
            ++straightOnes;
        }
    }
    std::optional<double> squareWays;
    if (straightOnes >= 4 && std::hypot(c4, s4) >= 0.9 * weight) {
        squareWays = std::atan2(s4, c4) / 4;
    }
    // A short stretch's own fit leans with the noise of its few cuts: where it runs nearly
    // one of the ways all run, it is taken to run just that way.
    auto settled = [&](Vec d, double along) {
        constexpr double kNear = 16 * std::numbers::pi / 180;
        if (!squareWays || along >= kFitLength - 1) {
            return d;
        }
        const double angle = std::atan2(d.y, d.x);
        const double quarter = std::numbers::pi / 2;
        const double off = std::remainder(angle - *squareWays, quarter);
        if (std::abs(off) > kNear) {
            return d;
        }
        const double snapped = angle - off;
        return Vec{std::cos(snapped), std::sin(snapped)};
    };
    std::vector<PicturePoint> out;
    std::size_t copied = 0; // centre points before this are in `out`
    for (std::size_t k = 0; k + 1 < stretches.size(); ++k) {
        const std::size_t aEnd = stretches[k].second;
        const std::size_t bStart = stretches[k + 1].first;
        std::size_t aFrom = aEnd;
        while (aFrom > stretches[k].first &&
               length(between(centre[aFrom - 1], centre[aEnd])) <= kFitLength) {
            --aFrom;
        }
        std::size_t bTo = bStart;
        while (bTo < stretches[k + 1].second &&
               length(between(centre[bStart], centre[bTo + 1])) <= kFitLength) {
            ++bTo;
        }
        // The last cuts before a junction already see what it turns into: left out of the fit.
        // A short stretch's far end is a junction too (the riser of a step): its cuts there are
        // left out as well, a cut at a time from either end, so a stretch with few cuts keeps
        // its middle ones, not those nearer one of its junctions.
        auto fitted = [&](std::size_t first, std::size_t last, PicturePoint firstJunction,
                          PicturePoint lastJunction, bool lastSideFirst) {
            bool lastSide = lastSideFirst;
            for (int still = 0; still < 2 && last - first + 1 > kLeast; lastSide = !lastSide) {
                if (lastSide && length(between(centre[last], lastJunction)) < width) {
                    --last;
                    still = 0;
                } else if (!lastSide && length(between(centre[first], firstJunction)) < width) {
                    ++first;
                    still = 0;
                } else {
                    ++still;
                }
            }
            return std::pair{first, last};
        };
        const auto [aFitFrom, aFitEnd] =
            fitted(aFrom, aEnd, centre[stretches[k].first], centre[aEnd], true);
        const auto [bFitStart, bFitTo] =
            fitted(bStart, bTo, centre[bStart], centre[stretches[k + 1].second], false);
        const std::optional<FittedLine> in = fitLine(centre, aFitFrom, aFitEnd);
        const std::optional<FittedLine> onward = fitLine(centre, bFitStart, bFitTo);
        if (!in || !onward) {
            continue;
        }
        const PicturePoint a = centre[aEnd];
        const PicturePoint b = centre[bStart];
        const double gap = length(between(a, b));
        Vec u = settled(in->direction, length(between(centre[aFitFrom], centre[aFitEnd])));
        Vec v = settled(onward->direction, length(between(centre[bFitStart], centre[bFitTo])));
        // A short stretch (the riser of a small step) gives no sure direction: where it turns
        // nearly square from the other, it is taken as square, as plotted steps are.
        const double squareness = std::abs(u.x * v.x + u.y * v.y);
        if (squareness < std::sin(30 * std::numbers::pi / 180)) {
            const double sideB = u.x * v.y - u.y * v.x >= 0 ? 1 : -1;
            // Where both are short (a small step's riser and a short level), the longer leads.
            const double lengthA = length(between(centre[aFrom], centre[aEnd]));
            const double lengthB = length(between(centre[bStart], centre[bTo]));
            const bool shortA = lengthA < kFitLength - 1;
            const bool shortB = lengthB < kFitLength - 1;
            if (shortB && (!shortA || lengthB <= lengthA)) {
                v = {-u.y * sideB, u.x * sideB};
            } else if (shortA) {
                u = {v.y * sideB, -v.x * sideB};
            }
        }
        const double sine = u.x * v.y - u.y * v.x;
        const double cosine = u.x * v.x + u.y * v.y;
        std::vector<PicturePoint> corners;
        if (std::abs(sine) > std::sin(50 * std::numbers::pi / 180)) {
            // One corner, where the two stretches' lines cross: ahead of the one, behind the
            // other, within the junction, and on ink.
            const Vec ab = between(in->through, onward->through);
            const double t = (ab.x * v.y - ab.y * v.x) / sine;
            const PicturePoint corner{in->through.x + t * u.x, in->through.y + t * u.y};
            const Vec fromA = between(a, corner);
            const Vec toB = between(corner, b);
            const double reach = gap + width + 1;
            if (fromA.x * u.x + fromA.y * u.y > -0.5 && toB.x * v.x + toB.y * v.y > -0.5 &&
                length(fromA) <= reach && length(toB) <= reach &&
                field_.sample(corner.x, corner.y) >= kStrong) {
                corners.push_back(corner);
            }
        } else if (cosine > std::cos(10 * std::numbers::pi / 180)) {
            // Side by side: a riser across from the one to the other. Their mean way is the
            // surer: each fit leans a little where its last cuts see the riser.
            const Vec m = unit({u.x + v.x, u.y + v.y});
            const Vec normal{-m.y, m.x};
            const double offset = (onward->through.x - in->through.x) * normal.x +
                                  (onward->through.y - in->through.y) * normal.y;
            const double from = (a.x - in->through.x) * m.x + (a.y - in->through.y) * m.y;
            const double to = (b.x - in->through.x) * m.x + (b.y - in->through.y) * m.y;
            // A step's level ends at its riser: a stretch running on past it, beside the other
            // (a curve leaving a grid line at a shallow angle), makes no step.
            auto runsOnPastRiser = [&](double riser) {
                constexpr double kRunOn = 3.0; // pixels of ink in a row that show it
                const double clear = width + 1;
                for (const bool first : {true, false}) {
                    const double across = first ? 0 : offset;
                    const double lo = first ? riser + clear : from;
                    const double hi = first ? to : riser - clear;
                    double inked = 0;
                    for (double s = lo; s <= hi; s += 0.25) {
                        const double c = field_.sample(in->through.x + s * m.x + across * normal.x,
                                                       in->through.y + s * m.y + across * normal.y);
                        inked = c >= kStrong ? inked + 0.25 : 0;
                        if (inked >= kRunOn) {
                            return true;
                        }
                    }
                }
                return false;
            };
            if (std::abs(offset) >= std::min(width + 1, kLeastRise) && to > from) {
                // The riser's place along the stretches: the ink's centre halfway across.
                double mass = 0, moment = 0;
                for (double s = from; s <= to; s += 0.25) {
                    const double c = field_.sample(in->through.x + s * m.x + offset / 2 * normal.x,
                                                   in->through.y + s * m.y + offset / 2 * normal.y);
                    if (c >= kStrong) {
                        mass += c;
                        moment += c * s;
                    }
                }
                if (mass > 0 && !runsOnPastRiser(moment / mass)) {
                    const double s = moment / mass;
                    const PicturePoint low{in->through.x + s * m.x, in->through.y + s * m.y};
                    const PicturePoint high{low.x + offset * normal.x, low.y + offset * normal.y};
                    // Ink all the way up the riser.
                    bool inked = true;
                    for (double f = 0.2; f <= 0.81 && inked; f += 0.15) {
                        inked = field_.sample(low.x + f * offset * normal.x,
                                              low.y + f * offset * normal.y) >= kStrong;
                    }
                    if (inked) {
                        corners = {low, high};
                    }
                }
            }
        }
        if (corners.empty()) {
            continue;
        }
        // Cuts this near a corner see both of its arms: the corner stands for them.
        const double nearCorner = width + 1;
        std::size_t keptEnd = aEnd + 1;
        while (keptEnd > copied + 1 && keptEnd > stretches[k].first + 1 &&
               length(between(centre[keptEnd - 1], corners.front())) < nearCorner) {
            --keptEnd;
        }
        std::size_t keptStart = bStart;
        while (keptStart + 1 < stretches[k + 1].second &&
               length(between(centre[keptStart], corners.back())) < nearCorner) {
            ++keptStart;
        }
        out.insert(out.end(), centre.begin() + long(copied), centre.begin() + long(keptEnd));
        out.insert(out.end(), corners.begin(), corners.end());
        copied = keptStart;
    }
    out.insert(out.end(), centre.begin() + long(copied), centre.end());
    return out;
}

} // namespace tarlen::tracing
