#include "core/extraction/marker_finder.h"

#include "core/extraction/line_width.h"
#include "core/extraction/marker_separation.h"
#include "core/extraction/nearby_points.h"
#include "core/extraction/strung_markers.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <queue>
#include <set>
#include <thread>

namespace tarlen {
namespace {

constexpr float kInk = 0.35f; // a pixel at least this covered belongs to a mark's shape

// A square window of the picture's coverage, copied once for the shape analysis of one pick.
class Patch {
public:
    Patch(const CoverageField &field, int cx, int cy, int radius)
        : x0_(cx - radius), y0_(cy - radius), side_(2 * radius + 1),
          values_(std::size_t(side_) * std::size_t(side_))
    {
        for (int y = 0; y < side_; ++y) {
            field.row(y0_ + y, x0_, x0_ + side_, &values_[std::size_t(y * side_)]);
        }
    }
    int side() const { return side_; }
    int x0() const { return x0_; }
    int y0() const { return y0_; }
    float at(int i, int j) const
    {
        return i < 0 || j < 0 || i >= side_ || j >= side_ ? 0.0f
                                                          : values_[std::size_t(j * side_ + i)];
    }
    bool ink(int i, int j) const { return at(i, j) >= kInk; }

private:
    int x0_, y0_, side_;
    std::vector<float> values_;
};

struct Region {
    std::vector<std::pair<int, int>> cells;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool touchesBorder = false;
};

// The region joined to a start cell through cells that `admits` takes (it marks each one so
// none is taken twice), side by side and, where `diagonal`, corner to corner too.
template <typename Admits>
Region floodFrom(int side, int si, int sj, bool diagonal, Admits &&admits)
{
    Region r;
    std::queue<std::pair<int, int>> queue;
    queue.push({si, sj});
    while (!queue.empty()) {
        const auto [i, j] = queue.front();
        queue.pop();
        r.cells.push_back({i, j});
        r.minX = std::min(r.minX, i);
        r.maxX = std::max(r.maxX, i);
        r.minY = std::min(r.minY, j);
        r.maxY = std::max(r.maxY, j);
        if (i == 0 || j == 0 || i == side - 1 || j == side - 1) {
            r.touchesBorder = true;
        }
        for (int dj = -1; dj <= 1; ++dj) {
            for (int di = -1; di <= 1; ++di) {
                if (!diagonal && di != 0 && dj != 0) {
                    continue;
                }
                const int ni = i + di;
                const int nj = j + dj;
                if (ni >= 0 && nj >= 0 && ni < side && nj < side && admits(ni, nj)) {
                    queue.push({ni, nj});
                }
            }
        }
    }
    return r;
}

// The 8-connected region of cells equal to `wanted` (ink or not) from a start cell. Background
// regions join only side by side, so a diagonal ink outline closes.
Region flood(const Patch &patch, int si, int sj, bool wanted, std::vector<char> &seen)
{
    const int side = patch.side();
    seen[std::size_t(sj * side + si)] = 1;
    return floodFrom(side, si, sj, wanted, [&](int i, int j) {
        char &s = seen[std::size_t(j * side + i)];
        if (s || patch.ink(i, j) != wanted) {
            return false;
        }
        s = 1;
        return true;
    });
}

// How far a pixel's mirror image through a centre is covered, as a weight: 0 where a line leaves
// the marker on one side only.
double mirrorWeight(const CoverageField &field, PicturePoint centre, int x, int y)
{
    return std::clamp(field.sample(2 * centre.x - x, 2 * centre.y - y) / 0.1, 0.0, 1.0);
}

// The centre of symmetry of the coverage near a start point: the point about which the coverage
// inside the marker's radius best matches its own mirror image, each pixel's mismatch counted
// less the larger it is, so that a line leaving the marker on one side (no mirror image) pulls
// little. Searched coarse to fine over half a pixel around the start.
PicturePoint symmetryCentre(const CoverageField &field, PicturePoint start, double halfSize)
{
    const int reach = int(std::ceil(halfSize + 1));
    const int sx = int(std::lround(start.x));
    const int sy = int(std::lround(start.y));
    // The coverage round the start, copied once: the search reads it many times over.
    const int margin = reach + 2;
    const int side = 2 * margin + 1;
    std::vector<float> local(std::size_t(side * side));
    for (int j = 0; j < side; ++j) {
        field.row(sy - margin + j, sx - margin, sx + margin + 1, &local[std::size_t(j * side)]);
    }
    auto at = [&](int x, int y) {
        const int i = x - sx + margin, j = y - sy + margin;
        return i < 0 || j < 0 || i >= side || j >= side ? 0.0f : local[std::size_t(j * side + i)];
    };
    auto sample = [&](double x, double y) {
        const double fx = std::floor(x), fy = std::floor(y);
        const int ix = int(fx), iy = int(fy);
        const double ax = x - fx, ay = y - fy;
        return (at(ix, iy) * (1 - ax) + at(ix + 1, iy) * ax) * (1 - ay) +
               (at(ix, iy + 1) * (1 - ax) + at(ix + 1, iy + 1) * ax) * ay;
    };
    std::vector<std::pair<int, int>> inside;
    for (int y = sy - reach; y <= sy + reach; ++y) {
        for (int x = sx - reach; x <= sx + reach; ++x) {
            if ((x - start.x) * (x - start.x) + (y - start.y) * (y - start.y) <=
                halfSize * halfSize) {
                inside.push_back({x, y});
            }
        }
    }
    auto cost = [&](PicturePoint c) {
        double total = 0;
        for (const auto &[x, y] : inside) {
            const double r = at(x, y) - sample(2 * c.x - x, 2 * c.y - y);
            total += r * r / (r * r + 1.0);
        }
        return total;
    };
    PicturePoint best = start;
    double bestCost = cost(start);
    for (double step : {0.1, 0.02}) {
        const PicturePoint around = best;
        for (int j = -5; j <= 5; ++j) {
            for (int i = -5; i <= 5; ++i) {
                const PicturePoint c{around.x + i * step, around.y + j * step};
                const double v = cost(c);
                if (v < bestCost) {
                    bestCost = v;
                    best = c;
                }
            }
        }
    }
    return best;
}

// The centroid of the coverage seen through the picked marker's footprint laid on the current
// estimate; the footprint follows the estimate until it settles. Lines that leave the marker
// lie outside the footprint and do not pull the centre.
// Plain: the footprint's centroid alone, enough to compare a candidate with the picked marker.
// Refined: a marker strung on a line or crossed by one is then centred by its symmetry.
enum class Centring { Plain, Refined };

std::optional<PicturePoint> centroid(const CoverageField &field, const MarkerShape &shape,
                                     PicturePoint start, Centring centring = Centring::Refined)
{
    const int n = shape.footprintSide;
    auto weightOf = [&](double fx, double fy, const std::vector<float> &cells) -> double {
        // The footprint between its cells, 0 outside it.
        const double gx = fx - shape.footprintX0;
        const double gy = fy - shape.footprintY0;
        const int ix = int(std::floor(gx));
        const int iy = int(std::floor(gy));
        const double ax = gx - ix;
        const double ay = gy - iy;
        auto cell = [&](int i, int j) -> double {
            return i < 0 || j < 0 || i >= n || j >= n ? 0.0 : cells[std::size_t(j * n + i)];
        };
        return (cell(ix, iy) * (1 - ax) + cell(ix + 1, iy) * ax) * (1 - ay) +
               (cell(ix, iy + 1) * (1 - ax) + cell(ix + 1, iy + 1) * ax) * ay;
    };
    auto weight = [&](double fx, double fy) { return weightOf(fx, fy, shape.footprint); };
    PicturePoint c = start;
    for (int round = 0; round < 6; ++round) {
        // Picture pixel p looks at the footprint at p - c + picked centre.
        const double dx = shape.centre.x - c.x;
        const double dy = shape.centre.y - c.y;
        const int x0 = int(std::floor(shape.footprintX0 - dx)) - 1;
        const int y0 = int(std::floor(shape.footprintY0 - dy)) - 1;
        double mass = 0, mx = 0, my = 0;
        for (int y = y0; y <= y0 + n + 2; ++y) {
            for (int x = x0; x <= x0 + n + 2; ++x) {
                const double w = weight(x + dx, y + dy);
                if (w <= 0) {
                    continue;
                }
                const double coverage = field.at(x, y);
                double v = w * coverage;
                if (shape.strung && v > 0) {
                    // The footprint made symmetric about the estimate, and the mirror test.
                    v = std::min(w, weight(2 * c.x - x + dx, 2 * c.y - y + dy)) * coverage *
                        mirrorWeight(field, c, x, y);
                }
                mass += v;
                mx += v * x;
                my += v * y;
            }
        }
        if (mass <= 0) {
            return std::nullopt;
        }
        const PicturePoint next{mx / mass, my / mass};
        const bool settled = std::hypot(next.x - c.x, next.y - c.y) < 1e-3;
        c = next;
        if (settled) {
            break;
        }
    }
    if (centring == Centring::Plain) {
        return c;
    }
    if (shape.strung) {
        return symmetryCentre(field, c, shape.halfSize);
    }
    // Ink round the marker where the picked one had none: a line crosses it (a grid line of a
    // light shade of its colour, a line of another series of its colour). Such a marker is
    // centred as one strung on a line.
    const double dx = shape.centre.x - c.x;
    const double dy = shape.centre.y - c.y;
    const int x0 = int(std::floor(shape.footprintX0 - dx)) - 1;
    const int y0 = int(std::floor(shape.footprintY0 - dy)) - 1;
    double crossing = 0;
    for (int y = y0; y <= y0 + n + 2; ++y) {
        for (int x = x0; x <= x0 + n + 2; ++x) {
            crossing += weightOf(x + dx, y + dy, shape.ring) * field.at(x, y);
        }
    }
    if (crossing < 1.0) {
        return c;
    }
    MarkerShape strung = shape;
    strung.strung = true;
    return centroid(field, strung, c);
}

// The coverage around a centre, sampled at whole-pixel offsets from it; within `radius` only
// when it is above 0 (a marker strung on a line: its line, at another angle at each marker, is
// left out).
std::vector<float> sampleAround(const CoverageField &field, PicturePoint centre, int reach,
                                double radius = 0)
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

// The marker's extent in a region strung on a line: the hole of a hollow marker nearest the
// press, grown by its outline.
std::optional<Region> hollowExtent(const Patch &patch, int si, int sj)
{
    const int side = patch.side();
    std::vector<char> seen(std::size_t(side * side), 0);
    std::vector<Region> holes;
    std::optional<std::size_t> nearest;
    double bestDistance = 1e9;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            if (seen[std::size_t(j * side + i)] || patch.ink(i, j)) {
                continue;
            }
            Region hole = flood(patch, i, j, false, seen);
            if (hole.touchesBorder || hole.cells.size() < 2) {
                continue;
            }
            const double d =
                std::hypot((hole.minX + hole.maxX) / 2.0 - si, (hole.minY + hole.maxY) / 2.0 - sj);
            if (d < bestDistance) {
                bestDistance = d;
                nearest = holes.size();
            }
            holes.push_back(std::move(hole));
        }
    }
    if (!nearest) {
        return std::nullopt;
    }
    std::optional<Region> best = holes[*nearest];
    if (bestDistance > std::max(best->maxX - best->minX, best->maxY - best->minY) + 4) {
        return std::nullopt;
    }
    // A marker drawn without a fill shows its line across its hole: a line one pixel wide
    // parts the hole in two, and the part nearest the press is but half of it. Holes a single
    // ink pixel apart from it are the rest.
    auto besideBest = [&](const Region &other) {
        if (other.minX > best->maxX + 2 || other.maxX < best->minX - 2 ||
            other.minY > best->maxY + 2 || other.maxY < best->minY - 2) {
            return false;
        }
        for (const auto &[i, j] : other.cells) {
            for (const auto &[bi, bj] : holes[*nearest].cells) {
                if (std::abs(i - bi) <= 2 && std::abs(j - bj) <= 2) {
                    return true;
                }
            }
        }
        return false;
    };
    for (std::size_t k = 0; k < holes.size(); ++k) {
        if (k != *nearest && besideBest(holes[k])) {
            best->cells.insert(best->cells.end(), holes[k].cells.begin(), holes[k].cells.end());
            best->minX = std::min(best->minX, holes[k].minX);
            best->maxX = std::max(best->maxX, holes[k].maxX);
            best->minY = std::min(best->minY, holes[k].minY);
            best->maxY = std::max(best->maxY, holes[k].maxY);
        }
    }
    // The outline's thickness: the thinnest ink run outward from the hole, where no line leaves.
    const int midX = (best->minX + best->maxX) / 2;
    const int midY = (best->minY + best->maxY) / 2;
    // Walked from the hole's middle outward: through the hole, then across the outline (a
    // triangle's hole is narrower than its box away from its base). The ink pixels crossed, and
    // their coverage summed with the soft edge beyond.
    struct Crossing {
        int pixels = 0;
        double coverage = 0;
    };
    auto across = [&](int di, int dj) {
        int i = midX, j = midY;
        for (int k = 0; k < side && !patch.ink(i, j); ++k) {
            i += di;
            j += dj;
        }
        Crossing crossing;
        for (int k = 0; k < side && patch.at(i, j) >= 0.05f; ++k) {
            crossing.pixels += patch.ink(i, j) ? 1 : 0;
            crossing.coverage += patch.at(i, j);
            i += di;
            j += dj;
        }
        return crossing;
    };
    const std::array<Crossing, 4> crossings{across(-1, 0), across(1, 0), across(0, -1),
                                            across(0, 1)};
    // The second thinnest: the thinnest may be one pixel short where the outline falls between
    // pixels, and a line leaving lengthens the others.
    std::array<int, 4> runs{};
    double thinnest = 1e9;
    for (std::size_t k = 0; k < crossings.size(); ++k) {
        runs[k] = crossings[k].pixels;
        thinnest = std::min(thinnest, crossings[k].coverage);
    }
    std::sort(runs.begin(), runs.end());
    const int outline = runs[1];
    // A hole filling little of its box has corners (a triangle's): the outline reaches twice
    // as far beyond the hole there. Measured by coverage, as a pixel count reads a 1.2 px
    // outline crossed aslant as two, which would grow a small triangle by four.
    const double filled = double(best->cells.size()) /
                          double((best->maxX - best->minX + 1) * (best->maxY - best->minY + 1));
    const int grow = filled < 0.65 ? std::max(1, int(std::lround(2 * thinnest))) : outline;
    best->minX -= grow;
    best->maxX += grow;
    best->minY -= grow;
    best->maxY += grow;
    return best;
}

// The extent of a filled marker strung on a line: the ink left after an opening by a disk wider
// than the line, around the thickest point near the press. A marker known to stand on a line
// may be as thin as two pixels from its middle to its edge (a small triangle); a mark not known
// to must be thicker, or the crossing of a cross's strokes would pass for a marker.
std::optional<Region> filledExtent(const Patch &patch, int si, int sj, bool onALine)
{
    const int side = patch.side();
    // Distance of each ink cell to the nearest non-ink cell, searched in a small window.
    constexpr int kDepth = 12;
    std::vector<float> depth(std::size_t(side * side), 0.0f);
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            if (!patch.ink(i, j)) {
                continue;
            }
            int nearest = kDepth * kDepth; // squared, so the search needs no root
            for (int dj = -kDepth; dj <= kDepth; ++dj) {
                for (int di = -kDepth; di <= kDepth; ++di) {
                    const int d = di * di + dj * dj;
                    if (d < nearest && !patch.ink(i + di, j + dj)) {
                        nearest = d;
                    }
                }
            }
            depth[std::size_t(j * side + i)] = float(std::sqrt(double(nearest)));
        }
    }
    int ci = -1, cj = -1;
    float deepest = 0;
    for (int j = std::max(0, sj - 10); j <= std::min(side - 1, sj + 10); ++j) {
        for (int i = std::max(0, si - 10); i <= std::min(side - 1, si + 10); ++i) {
            if (depth[std::size_t(j * side + i)] > deepest) {
                deepest = depth[std::size_t(j * side + i)];
                ci = i;
                cj = j;
            }
        }
    }
    if (deepest < (onALine ? 1.9f : 2.5f)) {
        return std::nullopt; // nothing thicker than a line here
    }
    // Opening: every cell within `radius` of a cell deeper than `radius`, and of those the cells
    // joined to the thickest point: markers strung close beside it on the same line are left
    // apart once the line is taken away.
    const double farthest = 3 * deepest + 2;
    auto openedBy = [&](float radius) {
        const int reach = int(std::ceil(radius));
        std::vector<char> opened(std::size_t(side * side), 0);
        for (int j = 0; j < side; ++j) {
            for (int i = 0; i < side; ++i) {
                if (!patch.ink(i, j)) {
                    continue;
                }
                bool kept = false;
                for (int dj = -reach; dj <= reach && !kept; ++dj) {
                    for (int di = -reach; di <= reach && !kept; ++di) {
                        const int ni = i + di, nj = j + dj;
                        kept = ni >= 0 && nj >= 0 && ni < side && nj < side &&
                               std::hypot(di, dj) <= radius &&
                               depth[std::size_t(nj * side + ni)] > radius;
                    }
                }
                opened[std::size_t(j * side + i)] = kept && std::hypot(i - ci, j - cj) <= farthest;
            }
        }
        opened[std::size_t(cj * side + ci)] = 0;
        return floodFrom(side, ci, cj, true, [&](int i, int j) {
            char &o = opened[std::size_t(j * side + i)];
            const bool admitted = o != 0;
            o = 0;
            return admitted;
        });
    };
    const float radius = std::max(1.5f, deepest / 2);
    Region r = openedBy(radius);
    // Run out to as far as it is looked for: a line as thick as the opening's disk is left
    // (a 2 px line three pixels deep where it lies level); a wider disk takes it away.
    const float wider = std::min(2.0f, deepest - 0.5f);
    const bool runsOut = std::any_of(r.cells.begin(), r.cells.end(), [&](const auto &cell) {
        return std::hypot(cell.first - ci, cell.second - cj) > farthest - 1;
    });
    if (runsOut && wider > radius) {
        r = openedBy(wider);
    }
    if (r.maxX < 0) {
        return std::nullopt;
    }
    return r;
}

// Whether a match stands in a line of text: a legend's sample with its label written to its
// right in another colour, or a glyph of the marker's colour with other glyphs close beside it.
bool besideText(const CoverageField &field, PicturePoint centre, double halfSize,
                const std::vector<PicturePoint> &others, bool strung)
{
    const PictureView &view = field.view();
    const int cx = int(std::lround(centre.x));
    const int cy = int(std::lround(centre.y));
    const int band = int(std::ceil(halfSize));
    // A label's letters may stand a little taller than the marker beside them.
    const int lineOfText = band + 2;
    auto foreignColumns = [&](int from, int to) {
        int columns = 0;
        for (int x = std::min(from, to); x <= std::max(from, to); ++x) {
            for (int y = cy - lineOfText; y <= cy + lineOfText; ++y) {
                if (!view.contains(x, y)) {
                    continue;
                }
                const Rgb p = view.at(x, y);
                const Rgb b = field.backgroundAt(x, y);
                const float far2 = (p.r - b.r) * (p.r - b.r) + (p.g - b.g) * (p.g - b.g) +
                                   (p.b - b.b) * (p.b - b.b);
                if (far2 > 80 * 80 && field.at(x, y) < 0.1f) {
                    ++columns;
                    break;
                }
            }
        }
        return columns;
    };
    const int nearGap = band + 2;
    const int farGap = 6 * band + 12;
    if (foreignColumns(cx + nearGap, cx + farGap) >= 2 * band &&
        foreignColumns(cx - nearGap, cx - farGap) < band) {
        return true;
    }
    // Ink of the marker's colour close beside it, not joined to it. Markers strung on a dashed
    // line all have such ink beside them: its dashes.
    if (strung) {
        return false;
    }
    const int reach = 3 * band + 6;
    const int side = 2 * reach + 1;
    std::vector<char> joined(std::size_t(side * side), 0);
    std::queue<std::pair<int, int>> queue;
    auto visit = [&](int x, int y) {
        const int i = x - cx + reach, j = y - cy + reach;
        if (i < 0 || j < 0 || i >= side || j >= side || joined[std::size_t(j * side + i)] ||
            field.at(x, y) < kInk) {
            return;
        }
        joined[std::size_t(j * side + i)] = 1;
        queue.push({x, y});
    };
    for (int y = cy - band; y <= cy + band; ++y) {
        for (int x = cx - band; x <= cx + band; ++x) {
            visit(x, y);
        }
    }
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                visit(x + dx, y + dy);
            }
        }
    }
    // Other markers of the series close by are no text.
    auto onAnother = [&](int x, int y) {
        return std::any_of(others.begin(), others.end(), [&](const PicturePoint &o) {
            return (x - o.x) * (x - o.x) + (y - o.y) * (y - o.y) <=
                   (halfSize + 1.5) * (halfSize + 1.5);
        });
    };
    // Nor is ink on the way to one of them: the dashes of a line the markers are strung on.
    auto towardsAnother = [&](int x, int y) {
        return std::any_of(others.begin(), others.end(), [&](const PicturePoint &o) {
            const double dx = o.x - centre.x, dy = o.y - centre.y;
            const double ll = dx * dx + dy * dy;
            const double t = ll > 0 ? ((x - centre.x) * dx + (y - centre.y) * dy) / ll : 0;
            return t > 0 && t < 1 &&
                   std::abs((x - centre.x) * dy - (y - centre.y) * dx) / std::sqrt(ll) <= 2.0;
        });
    };
    // A line longer than any glyph (an axis, the frame, a grid line of a darker shade of the
    // marker's colour) is no text either.
    const int longestGlyph = 2 * band + 6;
    auto run = [&](int x, int y, int dx, int dy) {
        int n = 0;
        while (n <= longestGlyph && field.at(x + dx * (n + 1), y + dy * (n + 1)) >= kInk) {
            ++n;
        }
        return n;
    };
    auto onALongLine = [&](int x, int y) {
        return run(x, y, 0, 1) + run(x, y, 0, -1) + 1 > longestGlyph ||
               run(x, y, 1, 0) + run(x, y, -1, 0) + 1 > longestGlyph;
    };
    int apart = 0;
    for (int y = cy - band; y <= cy + band; ++y) {
        for (int x = cx - reach; x <= cx + reach; ++x) {
            const int offset = std::abs(x - cx);
            if (offset >= band + 2 && field.at(x, y) >= kInk &&
                !joined[std::size_t((y - cy + reach) * side + (x - cx + reach))] &&
                !onAnother(x, y) && !towardsAnother(x, y) && !onALongLine(x, y)) {
                ++apart;
            }
        }
    }
    return apart >= 3;
}

struct Candidate {
    int x = 0;
    int y = 0;
};

struct Match {
    PicturePoint centre;
    double score;
};

// Markers strung on a line: each candidate laid under the picked marker's body where it
// matches best, and compared with it where neither has its line. The match's centre is the
// picked marker's place moved by the shift.
std::vector<Match> strungMatches(const CoverageField &field, const MarkerBody &body,
                                 const std::vector<Candidate> &candidates)
{
    // A shape differing from the picked one in more than this share of its cells is another.
    constexpr double kUnlikeAtMost = 0.08;
    // A marker of the series differs from the picked one, away from the directions its line
    // leaves them, by under a twelfth of what blurring by half a pixel changes in the picked
    // one; another shape about as large (a square beside a circle) by a ninth and more.
    const double strayAtMost = 0.09 * body.blurDifference;
    // A rough centre or fit this far from its candidate has been drawn along the line.
    constexpr double kDrawnAlong = 2.0;
    auto alike = [&](const BodyMatch &m) {
        return m.likeness >= 0.8 && m.agreeing >= 0.75 && m.unlike <= kUnlikeAtMost &&
               m.stray <= strayAtMost && m.massRatio >= 0.8 && m.massRatio <= 1.25;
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
            (std::hypot(rough->x - at.x, rough->y - at.y) > kDrawnAlong ||
             std::hypot(fitted.x - at.x, fitted.y - at.y) > kDrawnAlong)) {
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

// The picked marker; on a strung series, taken as strung on its line even where the line's
// stubs beside it are too short to tell (the first marker, or one between two gaps of a dash).
std::optional<MarkerShape> pickMarkerAs(const CoverageField &field, PicturePoint press,
                                        bool strungSeries)
{
    constexpr int kReach = 10;
    constexpr int kBox = 40;
    const int px = int(std::lround(press.x));
    const int py = int(std::lround(press.y));
    const Patch patch(field, px, py, kBox + kReach);
    const int offset = kBox + kReach; // the press's cell in the patch
    std::optional<std::pair<int, int>> seed;
    double seedDistance = 1e9;
    for (int j = offset - kReach; j <= offset + kReach; ++j) {
        for (int i = offset - kReach; i <= offset + kReach; ++i) {
            const double d = std::hypot(i + patch.x0() - press.x, j + patch.y0() - press.y);
            if (d <= kReach && d < seedDistance && patch.at(i, j) >= 0.5f) {
                seedDistance = d;
                seed = {i, j};
            }
        }
    }
    if (!seed) {
        return std::nullopt;
    }
    const int side = patch.side();
    std::vector<char> seen(std::size_t(side * side), 0);
    const Region region = flood(patch, seed->first, seed->second, true, seen);
    // The marker's own cells: the whole mark and its soft edge when it stands alone; on a line,
    // the cells inside its extent, so the line outside it does not count.
    std::vector<char> core(std::size_t(side * side), 0);
    std::optional<Region> extent;
    bool strung = false;
    bool hollow = false;
    bool lineSeen = false;
    // On a line: a hollow marker's hole grown by its outline, else a filled marker's body.
    auto markerOnALine = [&]() -> std::optional<Region> {
        std::optional<Region> own = hollowExtent(patch, offset, offset);
        hollow = own.has_value();
        if (!own) {
            return filledExtent(patch, seed->first, seed->second,
                                region.touchesBorder || strungSeries);
        }
        own->cells.clear();
        for (int j = own->minY; j <= own->maxY; ++j) {
            for (int i = own->minX; i <= own->maxX; ++i) {
                if (patch.ink(i, j)) {
                    own->cells.push_back({i, j});
                }
            }
        }
        return own;
    };
    if (region.touchesBorder) {
        strung = true;
        extent = markerOnALine();
    } else {
        extent = region;
        // A mark standing alone may still carry stubs of a dashed line of its colour: where the
        // marker's own body is clearly smaller than the mark, it is strung on that line.
        constexpr int kStub = 3;
        const std::optional<Region> own = markerOnALine();
        const int left = own ? own->minX - region.minX : 0;
        const int right = own ? region.maxX - own->maxX : 0;
        const int top = own ? own->minY - region.minY : 0;
        const int bottom = own ? region.maxY - own->maxY : 0;
        const bool stubs = std::max({left, right, top, bottom}) >= kStub;
        if (own && (stubs || strungSeries)) {
            strung = true;
            extent = own;
            lineSeen = stubs;
        }
    }
    if (extent) {
        for (const auto &[i, j] : extent->cells) {
            core[std::size_t(j * side + i)] = 1;
        }
    }
    // The footprint: the marker's cells and two more all round, so its soft edge lies clear of
    // the marker's own soft edge whatever the marker's fraction of a pixel.
    std::vector<char> mine(std::size_t(side * side), 0);
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            for (int dj = -2; dj <= 2 && !mine[std::size_t(j * side + i)]; ++dj) {
                for (int di = -2; di <= 2; ++di) {
                    const int ni = i + di, nj = j + dj;
                    if (ni >= 0 && nj >= 0 && ni < side && nj < side &&
                        core[std::size_t(nj * side + ni)]) {
                        mine[std::size_t(j * side + i)] = 1;
                        break;
                    }
                }
            }
        }
    }
    if (!extent) {
        return std::nullopt;
    }
    const double halfSize =
        std::max(extent->maxX - extent->minX, extent->maxY - extent->minY) / 2.0 + 0.5;
    if (halfSize < 1.0) {
        return std::nullopt;
    }
    MarkerShape shape;
    shape.halfSize = halfSize;
    shape.strung = strung;
    shape.hollow = strung && hollow;
    shape.lineSeen = strung && (region.touchesBorder || lineSeen);
    const int margin = 3;
    const int i0 = std::max(0, extent->minX - margin);
    const int j0 = std::max(0, extent->minY - margin);
    const int i1 = std::min(side - 1, extent->maxX + margin);
    const int j1 = std::min(side - 1, extent->maxY + margin);
    shape.footprintSide = std::max(i1 - i0, j1 - j0) + 1;
    shape.footprintX0 = patch.x0() + i0;
    shape.footprintY0 = patch.y0() + j0;
    shape.footprint.assign(std::size_t(shape.footprintSide * shape.footprintSide), 0.0f);
    shape.ring.assign(shape.footprint.size(), 0.0f);
    double mass = 0, mx = 0, my = 0;
    for (int j = j0; j < j0 + shape.footprintSide && j < side; ++j) {
        for (int i = i0; i < i0 + shape.footprintSide && i < side; ++i) {
            if (!mine[std::size_t(j * side + i)]) {
                continue;
            }
            shape.footprint[std::size_t((j - j0) * shape.footprintSide + (i - i0))] = 1.0f;
            bool clear = true; // no ink of the picked marker in or beside the cell
            for (int dj = -1; dj <= 1; ++dj) {
                for (int di = -1; di <= 1; ++di) {
                    clear = clear && patch.at(i + di, j + dj) < 0.02f;
                }
            }
            if (clear) {
                shape.ring[std::size_t((j - j0) * shape.footprintSide + (i - i0))] = 1.0f;
            }
            const double c = patch.at(i, j);
            mass += c;
            mx += c * (patch.x0() + i);
            my += c * (patch.y0() + j);
        }
    }
    if (mass <= 0) {
        return std::nullopt;
    }
    shape.centre = {mx / mass, my / mass};
    if (strung) {
        // Its own line pulled that centroid: its body's, the line's pixels left out.
        shape.centre =
            roughCentre(field, markerBody(field, shape), shape.centre).value_or(shape.centre);
    }
    return shape;
}

// A line of the mark's colour crossing a circle round a centre, as one a marker is strung on
// leaves it: a run of ink along the circle no wider than a line (a marker touching this one
// covers a far longer run), that goes on a little farther out about as narrow (the corner of a
// neighbouring marker pointing at this one widens there, or parts into its two sides).
bool inkRound(const CoverageField &field, PicturePoint centre, double radius)
{
    constexpr int kSteps = 96;
    constexpr double kWidestLine = 3.5; // pixels along the circle
    constexpr double kFarther = 2;      // pixels out, where a line is looked at again
    auto inkAt = [&](double r, int step) {
        const double a = 2 * M_PI * step / kSteps;
        return field.sample(centre.x + r * std::cos(a), centre.y + r * std::sin(a)) >= 0.5f;
    };
    std::array<bool, kSteps> ink{};
    for (int step = 0; step < kSteps; ++step) {
        ink[std::size_t(step)] = inkAt(radius, step);
    }
    // The length along the circle of radius r of the ink run through a step; 0 where none.
    auto runThrough = [&](double r, int step) {
        const auto wrapped = [](int k) { return (k % kSteps + kSteps) % kSteps; };
        if (!inkAt(r, wrapped(step))) {
            return 0.0;
        }
        int length = 1;
        for (int k = 1; k < kSteps && inkAt(r, wrapped(step + k)); ++k) {
            ++length;
        }
        for (int k = 1; k < kSteps && length < kSteps && inkAt(r, wrapped(step - k)); ++k) {
            ++length;
        }
        return length * 2 * M_PI * r / kSteps;
    };
    const double stepLength = 2 * M_PI * radius / kSteps;
    for (int start = 0; start < kSteps; ++start) {
        // Each run once, from the sample after its start.
        if (!ink[std::size_t(start)] || ink[std::size_t((start + kSteps - 1) % kSteps)]) {
            continue;
        }
        int length = 0;
        while (length < kSteps && ink[std::size_t((start + length) % kSteps)]) {
            ++length;
        }
        if (length * stepLength > kWidestLine) {
            continue;
        }
        const double farther = runThrough(radius + kFarther, start + length / 2);
        if (farther > 0 && farther <= kWidestLine + kFarther) {
            return true;
        }
    }
    return false;
}

// Whether the markers found stand on a line of their colour: ink of it just round most of them,
// or along most of the straight ways between neighbours (a thin dashed line's dashes may all miss
// the circle round a marker).
bool onALine(const CoverageField &field, const MarkerSearch &search)
{
    const double radius = search.picked.halfSize + 3.5;
    std::size_t strung = 0;
    for (const PicturePoint &c : search.centres) {
        strung += inkRound(field, c, radius) ? 1 : 0;
    }
    if (search.centres.size() >= 2 && 2 * strung >= search.centres.size()) {
        return true;
    }
    // Each way between neighbours, beyond the markers' edges: inked along a third of it or more
    // when a line, even a dashed one, joins them.
    constexpr double kShortestWay = 4;
    constexpr double kInkedShare = 0.35;
    constexpr double kLongestReading = 64;
    const double clear = search.picked.halfSize + 1.5;
    // A few dozen ways spread over a long series tell as well as all of them.
    constexpr std::size_t kWaysRead = 64;
    const std::size_t stride = std::max<std::size_t>(1, search.centres.size() / kWaysRead);
    std::size_t ways = 0, joined = 0;
    for (std::size_t i = 1; i < search.centres.size(); i += stride) {
        const PicturePoint a = search.centres[i - 1], b = search.centres[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length - 2 * clear < kShortestWay) {
            continue;
        }
        const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
        // Every half pixel, or a few dozen points along a long way (markers far apart on a
        // large picture), enough to tell dashes from blank.
        const double step = std::max(0.5, (length - 2 * clear) / kLongestReading);
        int steps = 0, inked = 0;
        for (double t = clear; t <= length - clear; t += step, ++steps) {
            const double x = a.x + ux * t, y = a.y + uy * t;
            bool ink = false;
            for (double side : {-0.5, 0.0, 0.5}) {
                ink = ink || field.sample(x - uy * side, y + ux * side) >= kInk;
            }
            inked += ink ? 1 : 0;
        }
        ++ways;
        joined += inked >= kInkedShare * steps ? 1 : 0;
    }
    return ways > 0 && 2 * joined >= ways;
}

MarkerSearch findMarkersLike(CoverageField &field, const std::optional<MarkerShape> &picked,
                             const MarkerOptions &options, const WorkHooks &hooks)
{
    MarkerSearch search;
    if (!picked) {
        return search;
    }
    search.picked = *picked;
    const unsigned threads = std::max(1u, options.threads);
    field.prepareAll(threads);
    if (hooks.stopRequested()) {
        search.outcome = MarkerOutcome::Cancelled;
        return search;
    }

    const PictureView &view = field.view();
    const int q = std::max(1, int(std::lround(picked->halfSize - 0.5)));
    const int reach = int(std::ceil(picked->halfSize)) + 1;
    const double within = picked->strung ? picked->halfSize + 0.5 : 0.0;
    const std::vector<float> model = sampleAround(field, picked->centre, reach, within);
    double modelMass = 0;
    for (float v : model) {
        modelMass += v;
    }
    // The box sum of the model, in the scan's units (coverage in steps of 1/200).
    int modelBox = 0;
    {
        const int cx = int(std::lround(picked->centre.x));
        const int cy = int(std::lround(picked->centre.y));
        for (int y = cy - q; y <= cy + q; ++y) {
            for (int x = cx - q; x <= cx + q; ++x) {
                modelBox += int(std::lround(field.at(x, y) * 200));
            }
        }
    }
    const int lowest = int(modelBox * 0.55);
    const int highest = int(modelBox * 1.8) + 1;

    // The scan: box sums of the coverage over the marker's size, and their local maxima, band by
    // band on every thread.
    constexpr int kBand = 128;
    const int bands = (view.height + kBand - 1) / kBand;
    std::atomic<int> nextBand{0};
    std::atomic<int> bandsDone{0};
    std::atomic<bool> stopped{false};
    std::mutex found;
    std::vector<Candidate> candidates;
    auto scan = [&] {
        const int w = view.width;
        std::vector<float> line(static_cast<std::size_t>(w));
        std::vector<std::uint8_t> cov;
        std::vector<int> columns(static_cast<std::size_t>(w));
        std::vector<int> sums[3] = {std::vector<int>(std::size_t(w)),
                                    std::vector<int>(std::size_t(w)),
                                    std::vector<int>(std::size_t(w))};
        std::vector<Candidate> mine;
        for (int band = nextBand++; band < bands && !stopped; band = nextBand++) {
            const int y0 = band * kBand;
            const int y1 = std::min(view.height, y0 + kBand);
            // Coverage of the rows the sums of rows y0 - 1 to y1 need.
            const int c0 = y0 - 1 - q;
            const int c1 = y1 + 1 + q;
            cov.assign(std::size_t(c1 - c0) * std::size_t(w), 0);
            for (int y = c0; y < c1; ++y) {
                field.row(y, 0, w, line.data());
                std::uint8_t *out = &cov[std::size_t(y - c0) * std::size_t(w)];
                for (int x = 0; x < w; ++x) {
                    out[x] = std::uint8_t(std::min(line[std::size_t(x)], 1.25f) * 200 + 0.5f);
                }
            }
            auto covRow = [&](int y) { return &cov[std::size_t(y - c0) * std::size_t(w)]; };
            std::fill(columns.begin(), columns.end(), 0);
            for (int y = y0 - 1 - q; y <= y0 - 1 + q; ++y) {
                const std::uint8_t *r = covRow(y);
                for (int x = 0; x < w; ++x) {
                    columns[std::size_t(x)] += r[x];
                }
            }
            auto boxRow = [&](std::vector<int> &sum) {
                int s = 0;
                for (int x = 0; x <= std::min(q, w - 1); ++x) {
                    s += columns[std::size_t(x)];
                }
                for (int x = 0; x < w; ++x) {
                    sum[std::size_t(x)] = s;
                    if (x + q + 1 < w) {
                        s += columns[std::size_t(x + q + 1)];
                    }
                    if (x - q >= 0) {
                        s -= columns[std::size_t(x - q)];
                    }
                }
            };
            boxRow(sums[0]); // row y0 - 1
            for (int y = y0; y <= y1; ++y) {
                const std::uint8_t *add = covRow(y + q);
                const std::uint8_t *drop = covRow(y - 1 - q);
                for (int x = 0; x < w; ++x) {
                    columns[std::size_t(x)] += add[x] - drop[x];
                }
                boxRow(sums[(y - y0 + 1) % 3]);
                if (y == y0) {
                    continue;
                }
                // Row y - 1 has both neighbours now.
                const std::vector<int> &up = sums[(y - y0 + 2) % 3];
                const std::vector<int> &mid = sums[(y - y0) % 3];
                const std::vector<int> &down = sums[(y - y0 + 1) % 3];
                for (int x = 0; x < w; ++x) {
                    const int s = mid[std::size_t(x)];
                    if (s < lowest || s > highest) {
                        continue;
                    }
                    const int l = std::max(x - 1, 0);
                    const int r = std::min(x + 1, w - 1);
                    // Ties go to the first of a plateau, so each plateau gives one candidate.
                    if ((x > 0 && mid[std::size_t(l)] >= s) ||
                        (x + 1 < w && mid[std::size_t(r)] > s) || up[std::size_t(l)] >= s ||
                        up[std::size_t(x)] >= s || up[std::size_t(r)] >= s ||
                        down[std::size_t(l)] > s || down[std::size_t(x)] > s ||
                        down[std::size_t(r)] > s) {
                        continue;
                    }
                    mine.push_back({x, y - 1});
                }
            }
            hooks.report(0.9 * (++bandsDone) / bands);
            if (hooks.stopRequested()) {
                stopped = true;
            }
        }
        std::lock_guard lock(found);
        candidates.insert(candidates.end(), mine.begin(), mine.end());
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(scan);
    }
    scan();
    for (std::thread &t : pool) {
        t.join();
    }
    if (stopped) {
        search.outcome = MarkerOutcome::Cancelled;
        return search;
    }

    // Each candidate centred on its coverage, then compared with the picked marker.
    std::vector<Match> matches;
    const bool byBody = picked->strung;
    const MarkerBody body = byBody ? markerBody(field, *picked) : MarkerBody{};
    if (byBody) {
        matches = strungMatches(field, body, candidates);
    }
    // Markers taken apart by their shape are no text, though a mark joined to them may be near.
    std::set<std::pair<double, double>> takenApart;
    // Touching or overlapping markers are taken apart by the picked marker's shape. Markers on a
    // line of their colour are matched by their body above.
    std::optional<ClumpSeparation> clumps;
    if (!picked->strung) {
        clumps.emplace(field, *picked);
    }
    // Taking clumps apart takes a while on a crowded plot: progress is shown, and a stop heard.
    constexpr std::size_t kCandidatesBetweenChecks = 64;
    const std::vector<Candidate> none;
    const std::vector<Candidate> &plain = byBody ? none : candidates;
    for (std::size_t n = 0; n < plain.size(); ++n) {
        const Candidate &c = plain[n];
        if (n % kCandidatesBetweenChecks == kCandidatesBetweenChecks - 1) {
            hooks.report(0.9 + 0.1 * double(n) / double(plain.size()));
            if (hooks.stopRequested()) {
                search.outcome = MarkerOutcome::Cancelled;
                return search;
            }
        }
        if (clumps) {
            if (const std::optional<std::vector<PicturePoint>> apart = clumps->separate(c.x, c.y)) {
                for (const PicturePoint &centre : *apart) {
                    matches.push_back({centre, 1.0});
                    takenApart.insert({centre.x, centre.y});
                }
                continue;
            }
        }
        const std::optional<PicturePoint> centre =
            centroid(field, *picked, PicturePoint{double(c.x), double(c.y)},
                     picked->strung ? Centring::Refined : Centring::Plain);
        if (!centre) {
            continue;
        }
        const std::vector<float> seen = sampleAround(field, *centre, reach, within);
        double mass = 0;
        for (float v : seen) {
            mass += v;
        }
        const double score = correlation(model, seen);
        if (score >= 0.8 && mass >= 0.7 * modelMass && mass <= 1.45 * modelMass) {
            const PicturePoint at =
                picked->strung ? *centre : centroid(field, *picked, *centre).value_or(*centre);
            // Of the picked marker's shape, not merely of its size (a triangle among circles).
            if (!clumps || clumps->ofTheShape(at)) {
                matches.push_back({at, score});
            }
        }
    }
    // One match per marker: the best of those that settled on the same centre.
    std::sort(matches.begin(), matches.end(),
              [](const Match &a, const Match &b) { return a.score > b.score; });
    // Near ones are found by their cells: a dense scatter plot holds tens of thousands.
    const double nearby = 6 * picked->halfSize + 12;
    NearbyPoints filed(nearby);
    std::vector<PicturePoint> kept;
    for (const Match &m : matches) {
        if (!filed.anyCloserThan(m.centre, picked->halfSize)) {
            filed.add(m.centre);
            kept.push_back(m.centre);
        }
    }
    std::sort(kept.begin(), kept.end(), [](const PicturePoint &a, const PicturePoint &b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    // Text and legend samples last: other matches nearby are known by then.
    std::vector<char> text(kept.size(), 0);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        text[i] =
            !takenApart.count({kept[i].x, kept[i].y}) &&
            besideText(field, kept[i], picked->halfSize, filed.around(kept[i]), picked->strung);
    }
    std::vector<PicturePoint> markers;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!text[i]) {
            markers.push_back(kept[i]);
        }
    }
    kept = std::move(markers);
    if (byBody) {
        std::vector<PicturePoint> shifts;
        for (const PicturePoint &k : kept) {
            shifts.push_back({k.x - body.anchor.x, k.y - body.anchor.y});
        }
        const SeriesPlaces places = seriesCentres(field, body, shifts);
        kept = places.centres;
        // A filled marker that is its own mirror image across an upright or a level line through
        // its centre is placed along that axis by its rows or columns clear of its line, each
        // its own mirror image at any fraction of a pixel (the symmetry of the whole marker, read
        // between pixels, leans towards whole pixels by up to a seventh of one); along an axis
        // with too few clear rows, or drawn off by more than a fifth of a pixel by a dash's end
        // beside the marker, the fit's place stands.
        if (places.filled && (places.mirroredAcross || places.mirroredUpDown)) {
            constexpr double kFarthestFromFit = 0.2;
            auto unlessFar = [](std::optional<double> mirrored, double fit) {
                return mirrored && std::abs(*mirrored - fit) <= kFarthestFromFit ? *mirrored : fit;
            };
            for (PicturePoint &k : kept) {
                const MirroredCentre mirrored =
                    mirroredCentre(field, body, k, places.mirroredAcross, places.mirroredUpDown);
                k = {unlessFar(mirrored.x, k.x), unlessFar(mirrored.y, k.y)};
            }
        } else if (places.symmetric) {
            // Another marker that is its own mirror image through its centre is placed by that
            // symmetry, which no line through the centre disturbs. Where a dash beside it draws
            // that centre off the fit's by more than a fifth of a pixel, the fit's stands.
            for (PicturePoint &k : kept) {
                const PicturePoint refined = centroid(field, *picked, k).value_or(k);
                if (std::hypot(refined.x - k.x, refined.y - k.y) <= 0.2) {
                    k = refined;
                }
            }
        }
    }
    search.centres = std::move(kept);
    search.outcome = MarkerOutcome::Found;
    hooks.report(1.0);
    return search;
}

} // namespace

std::optional<MarkerShape> pickMarker(const CoverageField &field, PicturePoint press)
{
    return pickMarkerAs(field, press, false);
}

bool markBesideText(const CoverageField &field, PicturePoint centre, double halfSize,
                    const std::vector<PicturePoint> &others)
{
    return besideText(field, centre, halfSize, others, false);
}

namespace {

MarkerSearch findMarkersOfColour(CoverageField &field, PicturePoint press,
                                 const MarkerOptions &options, const WorkHooks &hooks)
{
    std::optional<MarkerShape> picked = pickMarkerAs(field, press, false);
    // Pressed where markers touch (a row of them may look like one strung on its line): a lone
    // marker of their shape is taken as the picked one.
    PicturePoint at = press;
    if (picked) {
        if (const std::optional<PicturePoint> lone = loneMarkerLike(field, press)) {
            at = *lone;
            picked = pickMarkerAs(field, at, false);
        }
    }
    // A pressed marker that shows no line of its own with its line's ink round it (the first
    // marker of a dashed line, or one between two gaps): strung.
    if (picked && !picked->strung && inkRound(field, picked->centre, picked->halfSize + 3.5)) {
        const std::optional<MarkerShape> strung = pickMarkerAs(field, at, true);
        if (strung) {
            return findMarkersLike(field, strung, options, hooks);
        }
    }
    MarkerSearch search = findMarkersLike(field, picked, options, hooks);
    // A series that stands on a line, though the pressed marker showed none, or a pressed mark
    // like nothing else (a small marker with its dashes' stubs, taken whole): again, as strung.
    if (search.outcome == MarkerOutcome::Found && !search.picked.strung &&
        (search.centres.size() < 2 || onALine(field, search))) {
        MarkerSearch strung = findMarkersLike(field, pickMarkerAs(field, at, true), options, hooks);
        if (strung.outcome == MarkerOutcome::Cancelled ||
            (strung.outcome == MarkerOutcome::Found && strung.picked.strung &&
             strung.centres.size() >= search.centres.size())) {
            return strung;
        }
    }
    return search;
}

// The series of the marker under the press, read in its own ink where the first read was pale.
MarkerSearch findSeries(CoverageField &field, PicturePoint press, const MarkerOptions &options,
                        const WorkHooks &hooks)
{
    const MarkerSearch search = findMarkersOfColour(field, press, options, hooks);
    // The series is read again in its markers' own ink where the sampled colour was paler, from
    // the marker picked (a lone one, where the press fell on touching markers). Should that read
    // lose markers, the first stands.
    if (search.outcome == MarkerOutcome::Found) {
        if (const std::optional<Rgb> ink = fullerInk(field, search.picked, search.centres)) {
            CoverageField truer(field.view(), *ink, field.tolerance());
            MarkerSearch again = findMarkersOfColour(truer, search.picked.centre, options, hooks);
            if (again.outcome == MarkerOutcome::Cancelled ||
                (again.outcome == MarkerOutcome::Found &&
                 again.centres.size() >= search.centres.size())) {
                return again;
            }
        }
    }
    return search;
}

} // namespace

MarkerSearch findMarkers(CoverageField &field, PicturePoint press, const MarkerOptions &options,
                         const WorkHooks &hooks)
{
    MarkerSearch search = findSeries(field, press, options, hooks);
    // A search that kept no marker found none: it is never offered as a find of no points.
    if (search.outcome == MarkerOutcome::Found && search.centres.empty()) {
        search.outcome = MarkerOutcome::NoMarkerAtPress;
    }
    // Nor is a stretch of a plain line, which matches itself all along the line.
    if (search.outcome == MarkerOutcome::Found && onlyPartOfALine(field, search.picked)) {
        search.outcome = MarkerOutcome::NoMarkerAtPress;
        search.centres.clear();
    }
    return search;
}

} // namespace tarlen
