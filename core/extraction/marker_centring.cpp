#include "core/extraction/marker_centring.h"

#include "core/extraction/clump_tuning.h"
#include "core/extraction/settled_centroid.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace tarlen::markers {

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

namespace {

// The centroid of a marker drawn without anti-aliasing, where ink in its ring belongs to another
// mark parted from it by blank pixels (an axis just below it): the ink joined to its middle pixel
// alone, through pixels at least half covered within `reach` of it. Nothing where that ink is
// soft at its edges or runs on beyond the reach (a line crossing it).
std::optional<PicturePoint> ownInkCentroid(const CoverageField &field, PicturePoint c,
                                           double halfSize)
{
    const int cx = int(std::lround(c.x)), cy = int(std::lround(c.y));
    const int reach = int(std::ceil(halfSize)) + 1;
    if (field.at(cx, cy) < 0.5f) {
        return std::nullopt;
    }
    std::vector<std::pair<int, int>> cells{{cx, cy}};
    std::set<std::pair<int, int>> seen{{cx, cy}};
    CentroidSums sums;
    int touched = 0, partial = 0;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const auto [x, y] = cells[k];
        sums.add(x, y, std::min(1.0f, field.at(x, y)));
        for (const auto &[dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            const float v = field.at(nx, ny);
            touched += v > clumps::kClumpTuning.blank ? 1 : 0;
            partial += v > clumps::kClumpTuning.blank && v < 1 - clumps::kClumpTuning.blank;
            if (v < 0.5f || !seen.insert({nx, ny}).second) {
                continue;
            }
            if (std::abs(nx - cx) > reach || std::abs(ny - cy) > reach) {
                return std::nullopt;
            }
            cells.push_back({nx, ny});
        }
    }
    if (partial > clumps::kClumpTuning.partlyCovered * touched) {
        return std::nullopt;
    }
    return PicturePoint{sums.mx / sums.mass, sums.my / sums.mass};
}

} // namespace

std::optional<PicturePoint> centroid(const CoverageField &field, const MarkerShape &shape,
                                     PicturePoint start, Centring centring)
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
    const std::optional<PicturePoint> settled = settledCentroid(start, [&](PicturePoint c) {
        // Picture pixel p looks at the footprint at p - c + picked centre.
        const double dx = shape.centre.x - c.x;
        const double dy = shape.centre.y - c.y;
        const int x0 = int(std::floor(shape.footprintX0 - dx)) - 1;
        const int y0 = int(std::floor(shape.footprintY0 - dy)) - 1;
        CentroidSums sums;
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
                sums.add(x, y, v);
            }
        }
        return sums;
    });
    if (!settled) {
        return std::nullopt;
    }
    const PicturePoint c = *settled;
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
    if (const std::optional<PicturePoint> own = ownInkCentroid(field, c, shape.halfSize)) {
        return own;
    }
    MarkerShape strung = shape;
    strung.strung = true;
    return centroid(field, strung, c);
}

} // namespace tarlen::markers
