#pragma once

#include "core/extraction/clump_window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

// The template of the picked marker laid over a clump's coverage and moved until it fits.
namespace tarlen::clumps {

// A Newton step of (sx, sy) cut to half a pixel at most: far from the fit the linear model
// overshoots.
PicturePoint halfPixelAtMost(double sx, double sy);

// The centre at which the template's centroid over the pixels that count equals the coverage's
// centroid over the same pixels. Over a whole footprint that is the coverage's own centroid,
// exactly, whatever the template's blur between its cells; where a neighbour's pixels are left
// out, the template tells where the marker's centroid lies all the same.
template <typename Coverage, typename LeftOut>
PicturePoint fitByMoments(const MarkerTemplate &shape, PicturePoint start,
                          const Coverage &coverageAt, const LeftOut &leftOut)
{
    std::vector<std::pair<int, int>> counted;
    const auto [xa, xb] = shape.columns(start);
    const auto [ya, yb] = shape.rows(start);
    double mass = 0, mx = 0, my = 0;
    for (int y = ya; y <= yb; ++y) {
        for (int x = xa; x <= xb; ++x) {
            if (shape.inFootprint(start, x, y) && !leftOut(x, y)) {
                counted.push_back({x, y});
                const double v = coverageAt(x, y);
                mass += v;
                mx += v * x;
                my += v * y;
            }
        }
    }
    if (mass <= 0) {
        return start;
    }
    const PicturePoint target{mx / mass, my / mass};
    auto momentOf = [&](PicturePoint centre) -> std::optional<PicturePoint> {
        double m = 0, sx = 0, sy = 0;
        for (const auto &[x, y] : counted) {
            const double v = shape.coverage(centre, x, y);
            m += v;
            sx += v * x;
            sy += v * y;
        }
        if (m <= 0) {
            return std::nullopt;
        }
        return PicturePoint{sx / m, sy / m};
    };
    PicturePoint centre = start;
    for (int round = 0; round < 10; ++round) {
        const std::optional<PicturePoint> here = momentOf(centre);
        const std::optional<PicturePoint> right =
            momentOf({centre.x + kClumpTuning.momentStep, centre.y});
        const std::optional<PicturePoint> down =
            momentOf({centre.x, centre.y + kClumpTuning.momentStep});
        if (!here || !right || !down) {
            break;
        }
        const double fx = here->x - target.x, fy = here->y - target.y;
        const double a = (right->x - here->x) / kClumpTuning.momentStep,
                     b = (down->x - here->x) / kClumpTuning.momentStep;
        const double c = (right->y - here->y) / kClumpTuning.momentStep,
                     d = (down->y - here->y) / kClumpTuning.momentStep;
        const double det = a * d - b * c;
        if (std::abs(det) < 1e-6) {
            break;
        }
        const PicturePoint step = halfPixelAtMost((d * fx - b * fy) / det, (a * fy - c * fx) / det);
        centre = {centre.x - step.x, centre.y - step.y};
        if (std::hypot(step.x, step.y) < 1e-3) {
            break;
        }
    }
    return centre;
}

// Whether a marker of another shape is told by the squared differences: a filled marker on a
// soft picture.
bool bySquares(const MarkerTemplate &shape);

// The misfit of the template laid at a centre over the pixels that count, in parts of its mass,
// the part of its mass those pixels hold, and the sum of the squared differences in parts of it.
struct Fit {
    double misfit = 0;
    double counted = 0;
    double squares = 0;
};

template <typename Coverage, typename LeftOut>
Fit fitAt(const MarkerTemplate &shape, PicturePoint centre, const Coverage &coverageAt,
          const LeftOut &leftOut)
{
    const auto [xa, xb] = shape.columns(centre);
    const auto [ya, yb] = shape.rows(centre);
    double misfit = 0, counted = 0, squares = 0;
    for (int y = ya; y <= yb; ++y) {
        for (int x = xa; x <= xb; ++x) {
            if (!shape.inFootprint(centre, x, y) || leftOut(x, y)) {
                continue;
            }
            const double t = shape.coverage(centre, x, y);
            const double c = coverageAt(x, y);
            counted += t;
            misfit += std::max(0.0, std::abs(c - t) - kClumpTuning.tolerated);
            squares += (c - t) * (c - t);
        }
    }
    return {misfit / shape.mass(), counted / shape.mass(), squares / shape.mass()};
}

// The same, the template and the picture each moved half the way from the picked marker's place
// to the centre and read between their pixels there: read so, both are softened alike, where the
// template moved the whole way is softened by its fraction of a pixel and the marker not at all
// (a small sharp disc then seems to differ from its own kind by its fraction of a pixel).
template <typename Coverage>
Fit fitHalfWay(const MarkerTemplate &shape, PicturePoint centre, const Coverage &coverageBetween)
{
    // The whole pixels of the move, and the fraction each side takes half of.
    const double dx = centre.x - shape.centre().x, dy = centre.y - shape.centre().y;
    const int nx = int(std::lround(dx)), ny = int(std::lround(dy));
    const double fx = dx - nx, fy = dy - ny;
    const PicturePoint halfWay{shape.centre().x + fx / 2, shape.centre().y + fy / 2};
    double misfit = 0, counted = 0, squares = 0;
    for (int j = 0; j < shape.side(); ++j) {
        for (int i = 0; i < shape.side(); ++i) {
            if (!shape.cellInFootprint(i, j)) {
                continue;
            }
            const int x = shape.x0() + i, y = shape.y0() + j;
            const double t = shape.coverage(halfWay, x, y);
            const double c = coverageBetween(x + nx + fx / 2, y + ny + fy / 2);
            counted += t;
            misfit += std::max(0.0, std::abs(c - t) - kClumpTuning.tolerated);
            squares += (c - t) * (c - t);
        }
    }
    return {misfit / shape.mass(), counted / shape.mass(), squares / shape.mass()};
}

// How many pixels the marker round a centre inks otherwise than the template does, the
// template's edge taken as where it is half covered and free to lie `slack` pixels either way
// across it, and the template's centre a quarter of a pixel either way of the given one, as
// fits best: a marker drawn without anti-aliasing, or cut to black and white, rounds its edges
// to the nearest pixel, so another marker of the shape at another fraction of a pixel differs
// from the picked one by whole pixels along its edges, and by none farther in or out. Ink beyond
// the template counts only where it touches the marker's own: another mark parted from the
// marker by blank pixels (an axis just below it) is no part of its shape.
template <typename Coverage>
int strayPixels(const MarkerTemplate &shape, PicturePoint centre, const Coverage &coverageAt,
                double slack)
{
    constexpr int kDirections = 8;
    // The least and most the template covers a pixel with its edge moved up to `slack`.
    const auto range = [&](PicturePoint at, int x, int y) {
        double least = shape.coverage(at, x, y), most = least;
        for (int k = 0; k < kDirections; ++k) {
            const double a = 2 * M_PI * k / kDirections;
            const double t =
                shape.coverage({at.x + slack * std::cos(a), at.y + slack * std::sin(a)}, x, y);
            least = std::min(least, t);
            most = std::max(most, t);
        }
        return std::pair{least, most};
    };
    const auto touchesMarker = [&](PicturePoint at, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx != 0 || dy != 0) && coverageAt(x + dx, y + dy) >= 0.5 &&
                    range(at, x + dx, y + dy).second >= 0.5) {
                    return true;
                }
            }
        }
        return false;
    };
    int fewest = 1 << 30;
    for (const double oy : {-0.25, 0.0, 0.25}) {
        for (const double ox : {-0.25, 0.0, 0.25}) {
            const PicturePoint at{centre.x + ox, centre.y + oy};
            const auto [xa, xb] = shape.columns(at);
            const auto [ya, yb] = shape.rows(at);
            int stray = 0;
            for (int y = ya; y <= yb; ++y) {
                for (int x = xa; x <= xb; ++x) {
                    if (!shape.inFootprint(at, x, y)) {
                        continue;
                    }
                    const auto [least, most] = range(at, x, y);
                    const bool inked = coverageAt(x, y) >= 0.5;
                    stray +=
                        (inked && most < 0.5 && touchesMarker(at, x, y)) || (!inked && least > 0.5)
                            ? 1
                            : 0;
                }
            }
            fewest = std::min(fewest, stray);
        }
    }
    return fewest;
}

// Whether the ink round a centre fills the box it spans: a square drawn without anti-aliasing
// comes out a whole rectangle of pixels at any fraction of a pixel, where a disc, a diamond or a
// triangle seven pixels across or more always lacks its box's corners. Nothing when ink reaches
// the edge of the template's reach there (the mark touches another).
template <typename Coverage>
std::optional<bool> fillsItsInkBox(const MarkerTemplate &shape, PicturePoint centre,
                                   const Coverage &coverageAt)
{
    const auto [xa, xb] = shape.columns(centre);
    const auto [ya, yb] = shape.rows(centre);
    int minX = xb + 1, maxX = xa - 1, minY = yb + 1, maxY = ya - 1, inked = 0;
    for (int y = ya; y <= yb; ++y) {
        for (int x = xa; x <= xb; ++x) {
            if (coverageAt(x, y) < kClumpTuning.ink) {
                continue;
            }
            if (x == xa || x == xb || y == ya || y == yb) {
                return std::nullopt;
            }
            ++inked;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    return inked > 0 && inked == (maxX - minX + 1) * (maxY - minY + 1);
}

// The centre at which the template, joined to the neighbours the window explains as marks of
// one colour join, best fits the coverage over its footprint, by Gauss-Newton steps.
PicturePoint fitAmongNeighbours(const MarkerTemplate &shape, const ClumpWindow &window,
                                PicturePoint start);

} // namespace tarlen::clumps
