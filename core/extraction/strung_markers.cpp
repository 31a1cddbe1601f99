#include "core/extraction/strung_markers.h"

#include "core/extraction/clump_tuning.h"
#include "core/extraction/settled_centroid.h"
#include "core/extraction/strung_reading.h"

#include <algorithm>
#include <cmath>

namespace tarlen {
namespace strung {
namespace {

// The picked marker's cells off its line, each differing from itself blurred by half a pixel
// (a quarter, a half and a quarter of it and its neighbours each way) beyond the soft edge.
double blurDifferenceOf(const MarkerBody &body)
{
    const int n = body.side;
    auto cell = [&](int i, int j) -> double {
        return i < 0 || j < 0 || i >= n || j >= n ? 0.0 : body.coverage[std::size_t(j * n + i)];
    };
    constexpr double kBlur[3] = {0.25, 0.5, 0.25};
    double total = 0;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::size_t k = std::size_t(j * n + i);
            if (body.inside[k] <= 0 || body.line[k]) {
                continue;
            }
            double blurred = 0;
            for (int dj = -1; dj <= 1; ++dj) {
                for (int di = -1; di <= 1; ++di) {
                    blurred += kBlur[di + 1] * kBlur[dj + 1] * cell(i + di, j + dj);
                }
            }
            total += std::max(0.0, std::abs(blurred - body.coverage[k]) - kStrungTuning.softEdge);
        }
    }
    return total;
}

// Whether the picked marker, off its line (which may be anti-aliased where the marker is not), has
// nearly every cell wholly covered or blank. A partly covered cell beside the line is the line's
// soft edge where it leaves the marker, short of what is seen as line: counted, the first marker
// of a series (its line leaving on one side only) was judged smoothed, and other markers of the
// series, whose rows differ from it by whole pixels, were told apart from it.
bool drawnHard(const MarkerBody &body)
{
    const int n = body.side;
    auto besideLine = [&](int i, int j) {
        for (int dj = -1; dj <= 1; ++dj) {
            for (int di = -1; di <= 1; ++di) {
                const int ni = i + di, nj = j + dj;
                if (ni >= 0 && nj >= 0 && ni < n && nj < n &&
                    body.lineBroad[std::size_t(nj * n + ni)]) {
                    return true;
                }
            }
        }
        return false;
    };
    int touched = 0, partial = 0;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::size_t k = std::size_t(j * n + i);
            const float c = body.coverage[k];
            if (body.inside[k] <= 0 || body.lineBroad[k] || c <= clumps::kClumpTuning.blank) {
                continue;
            }
            const bool soft = c < 1 - clumps::kClumpTuning.blank;
            if (soft && besideLine(i, j)) {
                continue;
            }
            ++touched;
            partial += soft ? 1 : 0;
        }
    }
    return touched > 0 && partial <= clumps::kClumpTuning.partlyCovered * touched;
}

// The inked cells off the picked marker's line, within a pixel of its half size from its centre or
// beyond, whose next cell outward is inked line; none on a marker so small that a cell round its
// centre lies there. A cell the marker leaves partly covered (its soft edge) is the line's too
// where the inked line lies aslant outward of it: a line leaving a square's side at a slant lays
// its own soft edge on the square's edge beside its root, which pulled the fit of every marker
// whose line leaves elsewhere.
std::vector<char> lineRoots(const MarkerBody &body, double halfSize)
{
    const int n = body.side;
    std::vector<char> roots(body.line.size(), 0);
    if (halfSize < kStrungTuning.rootsFrom) {
        return roots;
    }
    auto inkedLine = [&](int i, int j) {
        const std::size_t k = std::size_t(j * n + i);
        return i >= 0 && j >= 0 && i < n && j < n && body.line[k] &&
               body.coverage[k] >= kStrungTuning.rootInk;
    };
    // Whether inked line lies next to a soft cell, outward of it within the slant allowed.
    auto lineAslant = [&](int i, int j, double rx, double ry) {
        const double r = std::hypot(rx, ry);
        for (int dj = -1; dj <= 1; ++dj) {
            for (int di = -1; di <= 1; ++di) {
                const bool outward =
                    (di != 0 || dj != 0) &&
                    di * rx + dj * ry >= kStrungTuning.rootSlant * r * std::hypot(di, dj);
                if (outward && inkedLine(i + di, j + dj)) {
                    return true;
                }
            }
        }
        return false;
    };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::size_t k = std::size_t(j * n + i);
            const double rx = body.x0 + i - body.anchor.x, ry = body.y0 + j - body.anchor.y;
            const double r = std::hypot(rx, ry);
            if (body.inside[k] <= 0 || body.line[k] || r <= halfSize - 1 ||
                body.coverage[k] < kStrungTuning.rootInk) {
                continue;
            }
            const bool soft = body.coverage[k] < kStrungTuning.softRoot;
            roots[k] = inkedLine(i + int(std::lround(rx / r)), j + int(std::lround(ry / r))) ||
                       (soft && lineAslant(i, j, rx, ry));
        }
    }
    return roots;
}

// The width of the line leaving the picked marker: its coverage summed across it a little beyond
// each cell where it leaves (the line runs on from the centre), the middle of those sums.
double widthOfLine(const Local &local, const MarkerBody &body, const std::vector<char> &exits)
{
    const int n = body.side;
    std::vector<double> widths;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            if (!exits[std::size_t(j * n + i)]) {
                continue;
            }
            const double rx = body.x0 + i - body.anchor.x, ry = body.y0 + j - body.anchor.y;
            const double r = std::hypot(rx, ry);
            const double ux = rx / r, uy = ry / r;
            const double px = body.x0 + i + ux * kStrungTuning.widthBeyond,
                         py = body.y0 + j + uy * kStrungTuning.widthBeyond;
            double width = 0;
            for (double t = -kStrungTuning.widthAcross; t <= kStrungTuning.widthAcross;
                 t += kStrungTuning.widthStep) {
                width += kStrungTuning.widthStep * local.sample(px - uy * t, py + ux * t);
            }
            widths.push_back(width);
        }
    }
    if (widths.empty()) {
        return 0;
    }
    const auto middle = widths.begin() + std::ptrdiff_t(widths.size() / 2);
    std::nth_element(widths.begin(), middle, widths.end());
    return *middle;
}

} // namespace
} // namespace strung

using namespace strung;

MarkerBody markerBody(const CoverageField &field, const MarkerShape &shape)
{
    MarkerBody body;
    body.anchor = shape.centre;
    body.x0 = shape.footprintX0;
    body.y0 = shape.footprintY0;
    body.side = shape.footprintSide;
    body.hollowOnItsLine = shape.hollow && shape.lineSeen;
    const int n = shape.footprintSide;
    body.inside = shape.footprint;
    body.coverage.assign(shape.footprint.size(), 0.0f);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            body.coverage[std::size_t(j * n + i)] = field.at(body.x0 + i, body.y0 + j);
        }
    }
    // The picked marker's own line, and a cell round it.
    const Local local = Local::round(field, body.x0, body.y0, n);
    std::vector<char> line(body.inside.size(), 0);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            line[std::size_t(j * n + i)] =
                body.inside[std::size_t(j * n + i)] > 0 &&
                onTheLine(local, body, body.anchor, body.x0 + i, body.y0 + j);
        }
    }
    body.line.assign(line.size(), 0);
    // A wide line is taken a cell farther round where it meets a hollow marker when markers are
    // compared: its soft edge reaches farther along the thin outline.
    body.lineWidth = body.hollowOnItsLine ? widthOfLine(local, body, line) : 0;
    const int grow = body.lineWidth >= kStrungTuning.wideLine ? 2 : 1;
    // The line and a cell round it (its soft edge); `fromInkOnly`: only its inked cells spread.
    auto layLine = [&](bool fromInkOnly) {
        body.line.assign(line.size(), 0);
        body.lineBroad.assign(line.size(), 0);
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                for (int dj = -grow; dj <= grow; ++dj) {
                    for (int di = -grow; di <= grow; ++di) {
                        const int ni = i + di, nj = j + dj;
                        if (ni < 0 || nj < 0 || ni >= n || nj >= n ||
                            !line[std::size_t(nj * n + ni)] ||
                            (fromInkOnly && (di != 0 || dj != 0) &&
                             body.coverage[std::size_t(nj * n + ni)] < kStrungTuning.rootInk)) {
                            continue;
                        }
                        body.lineBroad[std::size_t(j * n + i)] = 1;
                        body.line[std::size_t(j * n + i)] |= std::abs(di) <= 1 && std::abs(dj) <= 1;
                    }
                }
            }
        }
        // Where a wide line leaves the marker, its root lies inside the footprint short of the
        // cells seen as line: an inked cell at the marker's edge whose next cell outward is inked
        // line is line too (else it pulls the fit of every marker whose line leaves elsewhere).
        const std::vector<char> roots = lineRoots(body, shape.halfSize);
        for (std::size_t k = 0; k < roots.size(); ++k) {
            body.line[k] |= roots[k];
            body.lineBroad[k] |= roots[k];
        }
    };
    layLine(false);
    body.hard = drawnHard(body);
    // Drawn without anti-aliasing, the marker's edge is crisp: blank cells of the line's way
    // between it and a rule just beyond (an axis below the first marker) take none of it.
    if (body.hard) {
        layLine(true);
    }
    body.blurDifference = blurDifferenceOf(body);
    return body;
}

std::optional<PicturePoint> roughCentre(const CoverageField &field, const MarkerBody &body,
                                        PicturePoint start)
{
    const Local local = Local::round(field, start.x - body.anchor.x + body.x0,
                                     start.y - body.anchor.y + body.y0, body.side);
    return settledCentroid(start, [&](PicturePoint c) {
        const int x0 = int(std::floor(c.x - body.anchor.x + body.x0)) - 1;
        const int y0 = int(std::floor(c.y - body.anchor.y + body.y0)) - 1;
        CentroidSums sums;
        for (int y = y0; y <= y0 + body.side + 2; ++y) {
            for (int x = x0; x <= x0 + body.side + 2; ++x) {
                const double w = insideAt(body, c, x, y);
                // The line's pixels and their mirror images through the centre.
                if (w <= 0 || onTheLine(local, body, c, x, y) ||
                    onTheLine(local, body, c, 2 * c.x - x, 2 * c.y - y)) {
                    continue;
                }
                sums.add(x, y, w * local.at(x, y));
            }
        }
        return sums;
    });
}

} // namespace tarlen
