#include "core/extraction/marker_matching.h"

#include "core/extraction/marker_tuning.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarlen::markers {

// The coverage around a centre, sampled at whole-pixel offsets from it; within `radius` only
// when it is above 0 (a marker strung on a line: its line, at another angle at each marker, is
// left out).
std::vector<float> sampleAround(const CoverageField &field, PicturePoint centre, int reach,
                                double radius)
{
    std::vector<float> values;
    values.reserve(std::size_t((2 * reach + 1) * (2 * reach + 1)));
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (radius <= 0 || dx * dx + dy * dy <= radius * radius) {
                values.push_back(field.sample(centre.x + dx, centre.y + dy));
            }
        }
    }
    return values;
}

double correlation(const std::vector<float> &a, const std::vector<float> &b)
{
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= double(a.size());
    mb /= double(b.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// Markers strung on a line: each candidate laid under the picked marker's body where it
// matches best, and compared with it where neither has its line. The match's centre is the
// picked marker's place moved by the shift.
std::vector<Match> strungMatches(const CoverageField &field, const MarkerBody &body,
                                 const std::vector<Candidate> &candidates)
{
    // A marker of the series differs from the picked one, away from the directions its line
    // leaves them, by under a twelfth of what blurring by half a pixel changes in the picked
    // one; another shape about as large (a square beside a circle) by a ninth and more. A picture
    // already blurred (a scan) hardly changes under more blur, while its noise and the blur where
    // lines join a marker still differ a little: up to a hundredth of the marker's ink, where
    // another shape's corners differ by a tenth.
    double ink = 0;
    for (std::size_t k = 0; k < body.coverage.size(); ++k) {
        ink += body.inside[k] > 0 && !body.lineBroad[k] ? body.coverage[k] : 0.0f;
    }
    const double strayAtMost = std::max(0.09 * body.blurDifference, 0.01 * ink);
    auto alike = [&](const BodyMatch &m) {
        return m.likeness >= 0.8 && m.agreeing >= 0.75 && m.unlike <= kMarkerTuning.unlikeAtMost &&
               m.stray <= strayAtMost && m.massRatio >= 0.8 && m.massRatio <= 1.25 &&
               m.softWhereHard <= kMarkerTuning.softWhereHardAtMost;
    };
    std::vector<Match> matches;
    for (const Candidate &c : candidates) {
        const PicturePoint at{double(c.x), double(c.y)};
        const std::optional<PicturePoint> rough = roughCentre(field, body, at);
        if (!rough) {
            continue;
        }
        BodyMatch m = matchBody(field, body, *rough);
        // A line wider than a hollow marker's outline may draw the rough centre, or the fit from
        // it, along the line off the marker (at the ends of the series above all, or where the
        // line runs steep): the body is laid on the candidate itself then.
        const PicturePoint fitted{body.anchor.x + m.shift.x, body.anchor.y + m.shift.y};
        if (!alike(m) && body.hollowOnItsLine &&
            (std::hypot(rough->x - at.x, rough->y - at.y) > kMarkerTuning.drawnAlong ||
             std::hypot(fitted.x - at.x, fitted.y - at.y) > kMarkerTuning.drawnAlong)) {
            m = matchBody(field, body, at);
        }
        // A marker whose own line, wide beside it, drew the fit off is fitted again without it.
        if (!alike(m)) {
            const BodyMatch without = matchBody(field, body, *rough, FitCells::WithoutEitherLine);
            if (alike(without)) {
                m = without;
            }
        }
        if (alike(m)) {
            matches.push_back({{body.anchor.x + m.shift.x, body.anchor.y + m.shift.y}, m.likeness});
        }
    }
    return matches;
}

} // namespace tarlen::markers
