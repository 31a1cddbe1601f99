#include "core/extraction/tracker.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace tarlen::tracing {

namespace {

// The line's centre across a cut square to the way at p, where the cut holds the line alone: ink
// of about its width round its strongest sample, bare paper everywhere else on the cut, its
// middle near the way.
std::optional<PicturePoint> centreAcross(const CoverageField &field, PicturePoint p, Vec normal,
                                         double width)
{
    constexpr double step = 0.25;
    const int reach = int(std::ceil((width / 2 + kLineTuning.acrossMargin) / step));
    std::vector<float> cut;
    for (int k = -reach; k <= reach; ++k) {
        cut.push_back(field.sample(p.x + normal.x * k * step, p.y + normal.y * k * step));
    }
    // The line's middle: halfway between the first and last samples of at least half the most.
    const float most = *std::max_element(cut.begin(), cut.end());
    if (most < kLineTuning.strong) {
        return std::nullopt;
    }
    std::size_t low = 0;
    while (cut[low] < most / 2) {
        ++low;
    }
    std::size_t high = cut.size() - 1;
    while (cut[high] < most / 2) {
        --high;
    }
    const double peak = (double(low) + double(high)) / 2;
    const double ownReach = width / 2 + 1.25; // the line's ink, anti-aliased and interpolated
    double mass = 0;
    double moment = 0;
    for (std::size_t k = 0; k < cut.size(); ++k) {
        const double t = (double(k) - reach) * step;
        if (std::abs(double(k) - peak) * step > ownReach) {
            if (cut[k] > kLineTuning.acrossBare) {
                return std::nullopt; // other ink beside the line: a crossing, a bar, a marker
            }
            continue;
        }
        mass += cut[k] * step;
        moment += cut[k] * step * t;
    }
    if (mass < kLineTuning.acrossLeast * width || mass > 1.35 * width + 0.5) {
        return std::nullopt;
    }
    const double middle = moment / mass;
    if (std::abs(middle) > kLineTuning.acrossOff) {
        return std::nullopt;
    }
    return PicturePoint{p.x + normal.x * middle, p.y + normal.y * middle};
}

} // namespace

std::vector<PicturePoint> measuredAcrossBridges(const CoverageField &field,
                                                const std::vector<PicturePoint> &centre,
                                                double width)
{
    std::vector<PicturePoint> out;
    out.reserve(centre.size());
    for (std::size_t i = 0; i < centre.size(); ++i) {
        out.push_back(centre[i]);
        if (i + 1 == centre.size()) {
            break;
        }
        const Vec d = between(centre[i], centre[i + 1]);
        const double span = length(d);
        if (span <= kLineTuning.bridgedLongest) {
            continue;
        }
        const Vec way = unit(d);
        const Vec normal{-way.y, way.x};
        for (double s = 1; s < span - 0.5; s += 1) {
            const PicturePoint p{centre[i].x + way.x * s, centre[i].y + way.y * s};
            if (const auto q = centreAcross(field, p, normal, width)) {
                out.push_back(*q);
            }
        }
    }
    return out;
}

} // namespace tarlen::tracing
