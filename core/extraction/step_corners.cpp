#include "core/extraction/tracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace tarlen::tracing {
namespace {

// A clean stretch of the centre line, as first and last index.
using Stretch = std::pair<std::size_t, std::size_t>;

// The clean stretches. A very short stretch running slant to both its neighbours is the inside of
// a corner, its cuts pulled by both arms: no stretch of its own. One along or square to a
// neighbour (a short level between two risers) stays.
std::vector<Stretch> cleanStretches(const std::vector<PicturePoint> &centre)
{
    std::vector<Stretch> stretches;
    for (std::size_t i = 0; i < centre.size();) {
        std::size_t j = i;
        while (j + 1 < centre.size() &&
               length(between(centre[j], centre[j + 1])) <= kLineTuning.cornerJoined) {
            ++j;
        }
        if (j - i + 1 >= kLineTuning.cornerStretchLeast) {
            stretches.push_back({i, j});
        }
        i = j + 1;
    }
    auto chord = [&](Stretch s) { return unit(between(centre[s.first], centre[s.second])); };
    auto alongOrSquare = [](Vec a, Vec b) {
        const double c = std::abs(a.x * b.x + a.y * b.y);
        return c > std::cos(20 * std::numbers::pi / 180) ||
               c < std::sin(20 * std::numbers::pi / 180);
    };
    std::vector<Stretch> kept;
    for (std::size_t k = 0; k < stretches.size(); ++k) {
        const auto s = stretches[k];
        const bool shortOne =
            length(between(centre[s.first], centre[s.second])) < kLineTuning.cornerShortest;
        const bool slant =
            (k == 0 || !alongOrSquare(chord(s), chord(stretches[k - 1]))) &&
            (k + 1 == stretches.size() || !alongOrSquare(chord(s), chord(stretches[k + 1])));
        if (!(shortOne && slant)) {
            kept.push_back(s);
        }
    }
    return kept;
}

// The way the straight stretches run, up to quarter turns: a step curve's levels and risers
// all run one of two ways square to each other, turned as the picture is. Each stretch
// weighs by its points; a curved one (no straight fit) says nothing. Taken only where several
// nearly all agree: a smooth curve's few short straight stretches run every way.
std::optional<double> squareWaysOf(const std::vector<PicturePoint> &centre,
                                   const std::vector<Stretch> &stretches)
{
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
    if (straightOnes >= 4 && std::hypot(c4, s4) >= 0.9 * weight) {
        return std::atan2(s4, c4) / 4;
    }
    return std::nullopt;
}

// A short stretch's own fit leans with the noise of its few cuts: where it runs nearly
// one of the ways all run, it is taken to run just that way.
Vec settled(Vec d, double along, std::optional<double> squareWays)
{
    if (!squareWays || along >= kLineTuning.cornerFitLength - 1) {
        return d;
    }
    const double angle = std::atan2(d.y, d.x);
    const double quarter = std::numbers::pi / 2;
    const double off = std::remainder(angle - *squareWays, quarter);
    if (std::abs(off) > kLineTuning.squareWayNear) {
        return d;
    }
    const double snapped = angle - off;
    return Vec{std::cos(snapped), std::sin(snapped)};
}

// The last cuts before a junction already see what it turns into: left out of the fit.
// A short stretch's far end is a junction too (the riser of a step): its cuts there are
// left out as well, a cut at a time from either end, so a stretch with few cuts keeps
// its middle ones, not those nearer one of its junctions.
Stretch fitted(const std::vector<PicturePoint> &centre, std::size_t first, std::size_t last,
               PicturePoint firstJunction, PicturePoint lastJunction, bool lastSideFirst,
               double width)
{
    bool lastSide = lastSideFirst;
    for (int still = 0; still < 2 && last - first + 1 > kLineTuning.cornerStretchLeast;
         lastSide = !lastSide) {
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
}

// The junction between two clean stretches: the way into it and the way out, each fitted over
// the part of its stretch near the junction.
struct Junction {
    std::size_t aEnd = 0;   // the last point of the stretch running in
    std::size_t bStart = 0; // the first point of the stretch running out
    FittedLine in;
    FittedLine onward;
    Vec u; // the way in and the way out, settled and squared up
    Vec v;
};

std::optional<Junction> junctionBetween(const std::vector<PicturePoint> &centre, Stretch before,
                                        Stretch after, double width,
                                        std::optional<double> squareWays)
{
    Junction j;
    j.aEnd = before.second;
    j.bStart = after.first;
    std::size_t aFrom = j.aEnd;
    while (aFrom > before.first &&
           length(between(centre[aFrom - 1], centre[j.aEnd])) <= kLineTuning.cornerFitLength) {
        --aFrom;
    }
    std::size_t bTo = j.bStart;
    while (bTo < after.second &&
           length(between(centre[j.bStart], centre[bTo + 1])) <= kLineTuning.cornerFitLength) {
        ++bTo;
    }
    const auto [aFitFrom, aFitEnd] =
        fitted(centre, aFrom, j.aEnd, centre[before.first], centre[j.aEnd], true, width);
    const auto [bFitStart, bFitTo] =
        fitted(centre, j.bStart, bTo, centre[j.bStart], centre[after.second], false, width);
    const std::optional<FittedLine> in = fitLine(centre, aFitFrom, aFitEnd);
    const std::optional<FittedLine> onward = fitLine(centre, bFitStart, bFitTo);
    if (!in || !onward) {
        return std::nullopt;
    }
    j.in = *in;
    j.onward = *onward;
    j.u = settled(in->direction, length(between(centre[aFitFrom], centre[aFitEnd])), squareWays);
    j.v =
        settled(onward->direction, length(between(centre[bFitStart], centre[bFitTo])), squareWays);
    // A short stretch (the riser of a small step) gives no sure direction: where it turns
    // nearly square from the other, it is taken as square, as plotted steps are.
    const double squareness = std::abs(j.u.x * j.v.x + j.u.y * j.v.y);
    if (squareness < std::sin(30 * std::numbers::pi / 180)) {
        const double sideB = j.u.x * j.v.y - j.u.y * j.v.x >= 0 ? 1 : -1;
        // Where both are short (a small step's riser and a short level), the longer leads.
        const double lengthA = length(between(centre[aFrom], centre[j.aEnd]));
        const double lengthB = length(between(centre[j.bStart], centre[bTo]));
        const bool shortA = lengthA < kLineTuning.cornerFitLength - 1;
        const bool shortB = lengthB < kLineTuning.cornerFitLength - 1;
        if (shortB && (!shortA || lengthB <= lengthA)) {
            j.v = {-j.u.y * sideB, j.u.x * sideB};
        } else if (shortA) {
            j.u = {j.v.y * sideB, -j.v.x * sideB};
        }
    }
    return j;
}

// One corner, where the two stretches' lines cross: ahead of the one, behind the other, within
// the junction, and on ink.
std::vector<PicturePoint> crossingCorner(const CoverageField &field, const Junction &j,
                                         PicturePoint a, PicturePoint b, double width)
{
    const Vec u = j.u, v = j.v;
    const double sine = u.x * v.y - u.y * v.x;
    const Vec ab = between(j.in.through, j.onward.through);
    const double t = (ab.x * v.y - ab.y * v.x) / sine;
    const PicturePoint corner{j.in.through.x + t * u.x, j.in.through.y + t * u.y};
    const Vec fromA = between(a, corner);
    const Vec toB = between(corner, b);
    const double reach = length(between(a, b)) + width + 1;
    if (fromA.x * u.x + fromA.y * u.y > -0.5 && toB.x * v.x + toB.y * v.y > -0.5 &&
        length(fromA) <= reach && length(toB) <= reach &&
        field.sample(corner.x, corner.y) >= kLineTuning.strong) {
        return {corner};
    }
    return {};
}

// The two ends of a riser between two stretches side by side. Their mean way is the surer: each
// fit leans a little where its last cuts see the riser.
std::vector<PicturePoint> riserCorners(const CoverageField &field, const Junction &j,
                                       PicturePoint a, PicturePoint b, double width)
{
    const PicturePoint through = j.in.through;
    const Vec m = unit({j.u.x + j.v.x, j.u.y + j.v.y});
    const Vec normal{-m.y, m.x};
    const double offset =
        (j.onward.through.x - through.x) * normal.x + (j.onward.through.y - through.y) * normal.y;
    const double from = (a.x - through.x) * m.x + (a.y - through.y) * m.y;
    const double to = (b.x - through.x) * m.x + (b.y - through.y) * m.y;
    // A step's level ends at its riser: a stretch running on past it, beside the other
    // (a curve leaving a grid line at a shallow angle), makes no step.
    auto runsOnPastRiser = [&](double riser) {
        const double clear = width + 1;
        for (const bool first : {true, false}) {
            const double across = first ? 0 : offset;
            const double lo = first ? riser + clear : from;
            const double hi = first ? to : riser - clear;
            double inked = 0;
            for (double s = lo; s <= hi; s += 0.25) {
                const double c = field.sample(through.x + s * m.x + across * normal.x,
                                              through.y + s * m.y + across * normal.y);
                inked = c >= kLineTuning.strong ? inked + 0.25 : 0;
                if (inked >= kLineTuning.riserRunOn) {
                    return true;
                }
            }
        }
        return false;
    };
    if (std::abs(offset) < std::min(width + 1, kLineTuning.leastRise) || to <= from) {
        return {};
    }
    // The riser's place along the stretches: the ink's centre halfway across.
    double mass = 0, moment = 0;
    for (double s = from; s <= to; s += 0.25) {
        const double c = field.sample(through.x + s * m.x + offset / 2 * normal.x,
                                      through.y + s * m.y + offset / 2 * normal.y);
        if (c >= kLineTuning.strong) {
            mass += c;
            moment += c * s;
        }
    }
    if (mass <= 0 || runsOnPastRiser(moment / mass)) {
        return {};
    }
    const double s = moment / mass;
    const PicturePoint low{through.x + s * m.x, through.y + s * m.y};
    const PicturePoint high{low.x + offset * normal.x, low.y + offset * normal.y};
    // Ink all the way up the riser.
    bool inked = true;
    for (double f = 0.2; f <= 0.81 && inked; f += 0.15) {
        inked = field.sample(low.x + f * offset * normal.x, low.y + f * offset * normal.y) >=
                kLineTuning.strong;
    }
    if (inked) {
        return {low, high};
    }
    return {};
}

} // namespace

// Where the walk bridged a corner it cut it: a clean straight stretch runs into the junction and
// another runs out of it, and the points between are few. The corner is put back where the two
// stretches meet; where they run side by side, offset (the riser of a small step, crossed in one
// bridge), at the two ends of the riser found between them. So a step curve keeps its corners.
std::vector<PicturePoint> Tracker::withCorners(const std::vector<PicturePoint> &centre,
                                               double width) const
{
    const std::vector<Stretch> stretches = cleanStretches(centre);
    const std::optional<double> squareWays = squareWaysOf(centre, stretches);
    std::vector<PicturePoint> out;
    std::size_t copied = 0; // centre points before this are in `out`
    for (std::size_t k = 0; k + 1 < stretches.size(); ++k) {
        const std::optional<Junction> j =
            junctionBetween(centre, stretches[k], stretches[k + 1], width, squareWays);
        if (!j) {
            continue;
        }
        const PicturePoint a = centre[j->aEnd];
        const PicturePoint b = centre[j->bStart];
        const double sine = j->u.x * j->v.y - j->u.y * j->v.x;
        const double cosine = j->u.x * j->v.x + j->u.y * j->v.y;
        std::vector<PicturePoint> corners;
        if (std::abs(sine) > std::sin(50 * std::numbers::pi / 180)) {
            corners = crossingCorner(field_, *j, a, b, width);
        } else if (cosine > std::cos(10 * std::numbers::pi / 180)) {
            corners = riserCorners(field_, *j, a, b, width);
        }
        if (corners.empty()) {
            continue;
        }
        // Cuts this near a corner see both of its arms: the corner stands for them.
        const double nearCorner = width + 1;
        std::size_t keptEnd = j->aEnd + 1;
        while (keptEnd > copied + 1 && keptEnd > stretches[k].first + 1 &&
               length(between(centre[keptEnd - 1], corners.front())) < nearCorner) {
            --keptEnd;
        }
        std::size_t keptStart = j->bStart;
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
