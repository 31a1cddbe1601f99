#include "core/extraction/clump_tuning.h"
#include "core/extraction/strung_markers.h"
#include "core/extraction/strung_reading.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace tarlen {
namespace strung {
namespace {

// How steeply the picked marker's coverage changes at each of its cells, per pixel.
std::vector<double> slopeOf(const MarkerBody &body)
{
    const int n = body.side;
    auto cell = [&](int i, int j) -> double {
        return i < 0 || j < 0 || i >= n || j >= n ? 0.0 : body.coverage[std::size_t(j * n + i)];
    };
    std::vector<double> slope(body.coverage.size(), 0.0);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            slope[std::size_t(j * n + i)] =
                std::hypot(cell(i + 1, j) - cell(i - 1, j), cell(i, j + 1) - cell(i, j - 1)) / 2;
        }
    }
    return slope;
}

// Ink by its direction from the marker's centre, in sixteen sectors.
using Directions = std::array<double, 16>;

int directionOf(double dx, double dy)
{
    const int n = int(Directions{}.size());
    return int(std::floor((std::atan2(dy, dx) + M_PI) / (2 * M_PI) * n)) % n;
}

// The ink that stands out by direction: less what a third of the directions hold (a reading at
// another fraction of a pixel changes a thin outline all round), and without the two directions
// holding the most (with a sector either side, as wide as a line leaving a marker).
double awayFromTwoDirections(Directions ink)
{
    const int n = int(ink.size());
    Directions sorted = ink;
    std::sort(sorted.begin(), sorted.end());
    const double shared = sorted[std::size_t(n / 3)];
    for (double &v : ink) {
        v = std::max(0.0, v - shared);
    }
    for (int round = 0; round < 2; ++round) {
        const int most = int(std::max_element(ink.begin(), ink.end()) - ink.begin());
        for (int side = -1; side <= 1; ++side) {
            ink[std::size_t((most + side + n) % n)] = 0;
        }
    }
    double rest = 0;
    for (double v : ink) {
        rest += v;
    }
    return rest;
}

// The whole-pixel shift near a rough one where the body agrees best, whatever a dash beside the
// marker did to the rough centre: each cell off the picked marker's line weighed by how well it
// agrees (Cauchy).
PicturePoint bestWholeShift(const Local &local, const MarkerBody &body, PicturePoint start)
{
    const int n = body.side;
    PicturePoint s = start;
    double best = 1e300;
    const int search = body.hollowOnItsLine ? kStrungTuning.hollowSearch : kStrungTuning.search;
    for (int dj = -search; dj <= search; ++dj) {
        for (int di = -search; di <= search; ++di) {
            const PicturePoint t{std::round(start.x) + di, std::round(start.y) + dj};
            double loss = 0;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    const std::size_t k = std::size_t(j * n + i);
                    if (body.inside[k] <= 0 || body.line[k]) {
                        continue;
                    }
                    const double u = (local.at(body.x0 + i + int(t.x), body.y0 + j + int(t.y)) -
                                      body.coverage[k]) /
                                     kStrungTuning.agreement;
                    loss += std::log1p(u * u);
                }
            }
            if (loss < best) {
                best = loss;
                s = t;
            }
        }
    }
    return s;
}

// Left out of the fit: the picked marker's line, and if asked this marker's own too.
std::vector<char> cellsLeftOut(const Local &local, const MarkerBody &body, PicturePoint s,
                               FitCells fitCells)
{
    const int n = body.side;
    std::vector<char> leftOut = body.line;
    switch (fitCells) {
    case FitCells::WithoutPickedLine:
        break;
    case FitCells::WithoutEitherLine: {
        const PicturePoint centre{body.anchor.x + s.x, body.anchor.y + s.y};
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                if (body.inside[std::size_t(j * n + i)] <= 0 ||
                    !onTheLine(local, body, centre, body.x0 + i + s.x, body.y0 + j + s.y)) {
                    continue;
                }
                for (int dj = -1; dj <= 1; ++dj) {
                    for (int di = -1; di <= 1; ++di) {
                        const int ni = i + di, nj = j + dj;
                        if (ni >= 0 && nj >= 0 && ni < n && nj < n) {
                            leftOut[std::size_t(nj * n + ni)] = 1;
                        }
                    }
                }
            }
        }
        break;
    }
    }
    return leftOut;
}

// The shift from a whole-pixel one by Gauss-Newton on the body's cells not left out, each
// weighed by how well it agrees (Cauchy).
PicturePoint fittedShift(const Local &local, const MarkerBody &body, PicturePoint s,
                         const std::vector<char> &leftOut)
{
    const int n = body.side;
    for (int round = 0; round < 12; ++round) {
        const Reading here(s.x, s.y);
        const Reading right(s.x + 0.25, s.y), left(s.x - 0.25, s.y);
        const Reading down(s.x, s.y + 0.25), up(s.x, s.y - 0.25);
        double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const std::size_t k = std::size_t(j * n + i);
                if (body.inside[k] <= 0 || leftOut[k]) {
                    continue;
                }
                const int x = body.x0 + i, y = body.y0 + j;
                const double r = here.at(local, x, y) - body.coverage[k];
                const double gx = (right.at(local, x, y) - left.at(local, x, y)) * 2;
                const double gy = (down.at(local, x, y) - up.at(local, x, y)) * 2;
                const double w =
                    1.0 / (1.0 + (r / kStrungTuning.agreement) * (r / kStrungTuning.agreement));
                a11 += w * gx * gx;
                a12 += w * gx * gy;
                a22 += w * gy * gy;
                b1 += w * gx * r;
                b2 += w * gy * r;
            }
        }
        const double det = a11 * a22 - a12 * a12;
        if (det <= 1e-9) {
            break;
        }
        const double dx = -(a22 * b1 - a12 * b2) / det;
        const double dy = -(a11 * b2 - a12 * b1) / det;
        s.x += std::clamp(dx, -0.5, 0.5);
        s.y += std::clamp(dy, -0.5, 0.5);
        if (std::hypot(dx, dy) < 1e-3) {
            break;
        }
    }
    return s;
}

// Drawn without anti-aliasing, every marker of the series covers a pixel wholly or not at all:
// the share of the picked marker's wholly covered cells off its line that the marker at a shift,
// read at the nearest whole pixel, covers only in part (an anti-aliased rule or line does).
double softWhereHard(const Local &local, const MarkerBody &body, PicturePoint s)
{
    if (!body.hard) {
        return 0;
    }
    const int n = body.side;
    const int dx = int(std::lround(s.x)), dy = int(std::lround(s.y));
    int wholly = 0, soft = 0;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::size_t k = std::size_t(j * n + i);
            if (body.inside[k] <= 0 || body.lineBroad[k] ||
                body.coverage[k] < 1 - clumps::kClumpTuning.blank) {
                continue;
            }
            ++wholly;
            const float v = local.at(body.x0 + i + dx, body.y0 + j + dy);
            soft += v > clumps::kClumpTuning.blank && v < 1 - clumps::kClumpTuning.blank ? 1 : 0;
        }
    }
    return wholly > 0 ? double(soft) / wholly : 0.0;
}

// How the marker at a shift compares with the picked one, where neither has its line.
BodyMatch compared(const Local &local, const MarkerBody &body, PicturePoint s)
{
    const int n = body.side;
    BodyMatch match;
    match.shift = s;
    // Alike where they agree.
    const Reading here(s.x, s.y);
    double ma = 0, mb = 0;
    int cells = 0, agree = 0, unlike = 0;
    // Ink more and ink less than the picked marker, beyond the soft edge and a fit a little off,
    // by direction: a line leaving either marker makes at most two directions differ, another
    // shape's corners or sides more.
    Directions more{}, less{};
    const std::vector<double> slope = slopeOf(body);
    std::vector<std::pair<double, double>> pairs;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::size_t k = std::size_t(j * n + i);
            if (body.inside[k] <= 0 || body.lineBroad[k]) {
                continue;
            }
            ++cells;
            const double v = here.at(local, body.x0 + i, body.y0 + j);
            // Drawn without anti-aliasing, a pixel either side of the edge may be wholly covered
            // or blank at another marker of the shape: only ink beyond that is another shape's.
            const double edgeAllowance =
                body.hard && slope[k] > 0
                    ? 1.0
                    : kStrungTuning.softEdge + kStrungTuning.fitSlack * slope[k];
            if (const double d = v - body.coverage[k]; std::abs(d) > edgeAllowance) {
                const int direction =
                    directionOf(body.x0 + i - body.anchor.x, body.y0 + j - body.anchor.y);
                (d > 0 ? more : less)[std::size_t(direction)] += std::abs(d) - edgeAllowance;
            }
            // A line only adds ink, and runs on beyond the body: ink missing where the picked
            // marker has it, or ink added that does not run on, is another shape.
            const double centreX = body.anchor.x + s.x, centreY = body.anchor.y + s.y;
            if (v - body.coverage[k] < -kStrungTuning.missing ||
                (v - body.coverage[k] > kStrungTuning.missing &&
                 !runsOn(local, {centreX, centreY}, body.x0 + i + s.x, body.y0 + j + s.y))) {
                ++unlike;
            }
            if (std::abs(v - body.coverage[k]) <= 2 * kStrungTuning.agreement) {
                ++agree;
                pairs.push_back({body.coverage[k], v});
                ma += body.coverage[k];
                mb += v;
            }
        }
    }
    if (pairs.empty() || ma <= 0) {
        return match;
    }
    match.stray = awayFromTwoDirections(more) + awayFromTwoDirections(less);
    match.softWhereHard = softWhereHard(local, body, s);
    match.agreeing = double(agree) / cells;
    match.unlike = double(unlike) / cells;
    match.massRatio = mb / ma;
    ma /= double(pairs.size());
    mb /= double(pairs.size());
    double ab = 0, aa = 0, bb = 0;
    for (const auto &[a, b] : pairs) {
        ab += (a - ma) * (b - mb);
        aa += (a - ma) * (a - ma);
        bb += (b - mb) * (b - mb);
    }
    match.likeness = aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
    return match;
}

} // namespace
} // namespace strung

using namespace strung;

BodyMatch matchBody(const CoverageField &field, const MarkerBody &body, PicturePoint rough,
                    FitCells fitCells)
{
    const PicturePoint roughShift{rough.x - body.anchor.x, rough.y - body.anchor.y};
    const Local local =
        Local::round(field, body.x0 + roughShift.x, body.y0 + roughShift.y, body.side);
    const PicturePoint whole = bestWholeShift(local, body, roughShift);
    return compared(local, body,
                    fittedShift(local, body, whole, cellsLeftOut(local, body, whole, fitCells)));
}

} // namespace tarlen
