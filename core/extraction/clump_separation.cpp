#include "core/extraction/clump_separation.h"

#include "core/extraction/clump_fit.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <unordered_set>

namespace tarlen::clumps {

// The marks joined to inked pixels: those pixels and the pixels within two pixels of them,
// inked at least `level`, and so on. Empty when no seed is ink or when more than `limit` pixels
// are joined (a line, a frame, an axis).
std::vector<std::pair<int, int>> clumpFrom(const CoverageField &field,
                                           const std::vector<std::pair<int, int>> &seeds,
                                           std::size_t limit, float level, int join)
{
    std::vector<std::pair<int, int>> cells;
    auto key = [](int px, int py) {
        return (std::int64_t(py) << 32) ^ std::int64_t(std::uint32_t(px));
    };
    std::unordered_set<std::int64_t> seen;
    std::queue<std::pair<int, int>> queue;
    for (const auto &[x, y] : seeds) {
        if (field.at(x, y) >= kInk && seen.insert(key(x, y)).second) {
            queue.push({x, y});
        }
    }
    while (!queue.empty()) {
        const auto [cx, cy] = queue.front();
        queue.pop();
        cells.push_back({cx, cy});
        if (cells.size() > limit) {
            return {};
        }
        for (int dy = -join; dy <= join; ++dy) {
            for (int dx = -join; dx <= join; ++dx) {
                const int nx = cx + dx, ny = cy + dy;
                if (field.at(nx, ny) >= level && seen.insert(key(nx, ny)).second) {
                    queue.push({nx, ny});
                }
            }
        }
    }
    return cells;
}

std::vector<std::pair<int, int>> clumpAt(const CoverageField &field, int x, int y,
                                         std::size_t limit, float level)
{
    return clumpFrom(field, {{x, y}}, limit, level);
}

// Marks as foreign the ink the window's explained markers leave unexplained where a connected
// stretch of it reaches past every found marker's footprint and is thicker than a line (a
// marker of another shape: markers on a line are left to the mirror test), and the pixels beside
// it; whether there was any.
bool markForeignInk(ClumpWindow &window, const MarkerTemplate &shape,
                    const std::vector<PicturePoint> &found)
{
    const int w = window.width(), h = window.height();
    auto stray = [&](int x, int y) {
        return window.coverage(x, y) - window.explained(x, y) > kInk;
    };
    std::vector<char> seen(std::size_t(w) * std::size_t(h), 0);
    bool any = false;
    std::vector<std::pair<int, int>> stretch;
    for (int y = window.y0(); y < window.y0() + h; ++y) {
        for (int x = window.x0(); x < window.x0() + w; ++x) {
            if (seen[window.index(x, y)] || !stray(x, y)) {
                continue;
            }
            stretch.clear();
            std::queue<std::pair<int, int>> queue;
            queue.push({x, y});
            seen[window.index(x, y)] = 1;
            bool past = false;
            while (!queue.empty()) {
                const auto [cx, cy] = queue.front();
                queue.pop();
                stretch.push_back({cx, cy});
                // Captured by copy: clang 14 cannot capture a structured binding.
                past = past || std::none_of(found.begin(), found.end(),
                                            [&shape, px = cx, py = cy](const PicturePoint &c) {
                                                return shape.inFootprint(c, px, py);
                                            });
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = cx + dx, ny = cy + dy;
                        if (window.contains(nx, ny) && !seen[window.index(nx, ny)] &&
                            stray(nx, ny)) {
                            seen[window.index(nx, ny)] = 1;
                            queue.push({nx, ny});
                        }
                    }
                }
            }
            // Thick: some of its pixels have it all round.
            const std::size_t inside =
                std::count_if(stretch.begin(), stretch.end(), [&](const auto &cell) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            if (!stray(cell.first + dx, cell.second + dy)) {
                                return false;
                            }
                        }
                    }
                    return true;
                });
            if (!past || inside < kThickMark) {
                continue;
            }
            any = true;
            for (const auto &[sx, sy] : stretch) {
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        window.markForeign(sx + dx, sy + dy);
                    }
                }
            }
        }
    }
    return any;
}

// A template's fit at one place, summed over its footprint's open pixels: how much of its ink
// is there, weighed by its own, less the ink round it where it has none.
struct FitSums {
    double inked = 0;
    double squares = 0;
    double round = 0;

    void add(double t, double c)
    {
        inked += t * std::min(c, t);
        squares += t * t;
        if (t < kClaimed) {
            round += c;
        }
    }
    // None where too little of the template is open to judge it.
    std::optional<double> score(double ownSquares, double mass) const
    {
        if (squares < 0.4 * ownSquares) {
            return std::nullopt;
        }
        return inked / squares - 0.5 * round / mass;
    }
};

Separated separateClump(const CoverageField &field, const MarkerTemplate &shape,
                        const std::vector<std::pair<int, int>> &clump)
{
    if (clump.empty() || shape.mass() <= 0) {
        return {};
    }
    const PicturePoint home = shape.centre();
    const auto [hx0, hx1] = shape.columns(home);
    const auto [hy0, hy1] = shape.rows(home);
    ClumpWindow window(field, clump, std::max(hx1 - hx0, hy1 - hy0) + 2);
    auto coverageAt = [&](int x, int y) { return std::min(1.0f, window.coverage(x, y)); };

    // Found one by one: the template laid at whole-pixel shifts of the picked marker, scored on
    // the pixels no earlier marker explains by how much of its ink is there, less the ink round
    // it where it has none.
    std::vector<PicturePoint> found;
    const int most = 2 * int(clump.size()) / std::max(1, shape.inkCells()) + 2;
    double ownSquares = 0;
    for (int y = hy0; y <= hy1; ++y) {
        for (int x = hx0; x <= hx1; ++x) {
            const double t = shape.coverage(home, x, y);
            ownSquares += t * t;
        }
    }
    const int dx0 = int(std::floor(window.clumpMinX() - home.x));
    const int dx1 = int(std::ceil(window.clumpMaxX() - home.x));
    const int dy0 = int(std::floor(window.clumpMinY() - home.y));
    const int dy1 = int(std::ceil(window.clumpMaxY() - home.y));
    // How well the template laid at a centre fits there.
    auto scoreAt = [&](PicturePoint centre) -> std::optional<double> {
        const auto [xa, xb] = shape.columns(centre);
        const auto [ya, yb] = shape.rows(centre);
        FitSums sums;
        for (int y = ya; y <= yb; ++y) {
            for (int x = xa; x <= xb; ++x) {
                if (!shape.inFootprint(centre, x, y) || window.explained(x, y) >= 0.5f) {
                    continue;
                }
                const double t = shape.coverage(centre, x, y);
                const double c = coverageAt(x, y);
                sums.add(t, c);
            }
        }
        return sums.score(ownSquares, shape.mass());
    };
    // The same at a whole-pixel shift of the picked marker, read cell by cell.
    const int middleI = int(std::lround(home.x)) - shape.x0();
    const int middleJ = int(std::lround(home.y)) - shape.y0();
    const double middle = shape.coverage(home, int(std::lround(home.x)), int(std::lround(home.y)));
    auto scoreShifted = [&](int dx, int dy) -> std::optional<double> {
        // A marker's middle is inked as the picked one's is (a filled marker's) or not (a hollow
        // one's): elsewhere no marker lies.
        const int mx = shape.x0() + middleI + dx, my = shape.y0() + middleJ + dy;
        if (std::abs(coverageAt(mx, my) - middle) > 0.5) {
            return std::nullopt;
        }
        FitSums sums;
        for (int j = 0; j < shape.side(); ++j) {
            for (int i = 0; i < shape.side(); ++i) {
                const int x = shape.x0() + i + dx, y = shape.y0() + j + dy;
                if (!shape.cellInFootprint(i, j) || window.explained(x, y) >= 0.5f) {
                    continue;
                }
                const double t = shape.cellCoverage(i, j);
                const double c = coverageAt(x, y);
                sums.add(t, c);
            }
        }
        return sums.score(ownSquares, shape.mass());
    };
    // The scores at whole-pixel shifts, kept: a found marker changes only those within a
    // footprint of it.
    const int shiftsAcross = dx1 - dx0 + 1;
    std::vector<std::optional<double>> scores(std::size_t(shiftsAcross) *
                                              std::size_t(dy1 - dy0 + 1));
    auto rescore = [&](int fromX, int toX, int fromY, int toY) {
        for (int dy = std::max(dy0, fromY); dy <= std::min(dy1, toY); ++dy) {
            for (int dx = std::max(dx0, fromX); dx <= std::min(dx1, toX); ++dx) {
                scores[std::size_t(dy - dy0) * std::size_t(shiftsAcross) + std::size_t(dx - dx0)] =
                    scoreShifted(dx, dy);
            }
        }
    };
    rescore(dx0, dx1, dy0, dy1);
    const int footprintSide = std::max(hx1 - hx0, hy1 - hy0) + 1;
    while (int(found.size()) < most) {
        double bestScore = -1;
        PicturePoint best;
        for (int dy = dy0; dy <= dy1; ++dy) {
            for (int dx = dx0; dx <= dx1; ++dx) {
                const std::optional<double> &score =
                    scores[std::size_t(dy - dy0) * std::size_t(shiftsAcross) +
                           std::size_t(dx - dx0)];
                if (score && *score > bestScore) {
                    bestScore = *score;
                    best = {home.x + dx, home.y + dy};
                }
            }
        }
        if (bestScore < kFirstFit) {
            break;
        }
        // The best fit between whole pixels, in steps of a quarter, an eighth and a sixteenth.
        PicturePoint centre = best;
        for (const double step : {0.25, 0.125, 0.0625}) {
            const PicturePoint around = centre;
            for (int j = -1; j <= 1; ++j) {
                for (int i = -1; i <= 1; ++i) {
                    const PicturePoint at{around.x + i * step, around.y + j * step};
                    const std::optional<double> score = scoreAt(at);
                    if (score && *score > bestScore) {
                        bestScore = *score;
                        centre = at;
                    }
                }
            }
        }
        // Whole-pixel shifts may lie half a pixel off: the fit is judged at the centre found.
        if (bestScore < kBestFit) {
            break;
        }
        found.push_back(centre);
        window.explain(shape, centre);
        const int sx = int(std::lround(centre.x - home.x));
        const int sy = int(std::lround(centre.y - home.y));
        rescore(sx - footprintSide, sx + footprintSide, sy - footprintSide, sy + footprintSide);
    }

    // Each centred again with all its neighbours known: the template, joined to theirs as marks
    // of one colour join, fitted to the clump's coverage round it by least squares.
    std::vector<char> keep(found.size(), 1);
    auto fitEach = [&] {
        for (int round = 0; round < kRounds; ++round) {
            for (std::size_t i = 0; i < found.size(); ++i) {
                if (!keep[i]) {
                    continue;
                }
                window.forgetExplained();
                for (std::size_t k = 0; k < found.size(); ++k) {
                    if (k != i && keep[k]) {
                        window.explain(shape, found[k]);
                    }
                }
                found[i] = fitAmongNeighbours(shape, window, found[i]);
                if (round < kRounds - 1) {
                    continue;
                }
                // Judged once settled: of the shape, and showing enough of its own ink. On a soft
                // picture the squared differences are read where no neighbour lies: where
                // blurred markers overlap, their joined coverage is not quite the joined
                // blurred templates.
                const auto uncovered = [&](int x, int y) {
                    return coverageAt(x, y) - window.explained(x, y);
                };
                const Fit fit = fitAt(shape, found[i], uncovered, [&](int x, int y) {
                    return window.explained(x, y) >= 0.5f || window.foreign(x, y);
                });
                const Fit open = fitAt(shape, found[i], uncovered, [&](int x, int y) {
                    return window.explained(x, y) >= kClaimed || window.foreign(x, y);
                });
                const double squares = open.counted > 0 ? open.squares / open.counted : fit.squares;
                keep[i] = fit.misfit <= kLargestMisfit &&
                          (!bySquares(shape) || squares <= kLargestSoftMisfit) &&
                          fit.counted >= kLeastOwn;
            }
        }
    };
    // Ink the markers leave unexplained and that reaches past their footprints belongs to another
    // mark joined to them (a marker of another shape): it is left out of their fits. Once the
    // markers that do not fit are dropped, the ink they took may turn out to be such a mark.
    auto leaveOutForeignInk = [&] {
        window.forgetExplained();
        window.forgetForeign();
        std::vector<PicturePoint> kept;
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (keep[i]) {
                kept.push_back(found[i]);
                window.explain(shape, found[i]);
            }
        }
        return !kept.empty() && markForeignInk(window, shape, kept);
    };
    bool foreign = leaveOutForeignInk();
    fitEach();
    if (std::find(keep.begin(), keep.end(), 0) != keep.end()) {
        foreign = leaveOutForeignInk();
        fitEach();
    }
    // Where the neighbours cover little of a marker, its centroid over the rest is exact: the
    // template's blur between its cells no longer counts.
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (!keep[i]) {
            continue;
        }
        window.forgetExplained();
        for (std::size_t k = 0; k < found.size(); ++k) {
            if (k != i && keep[k]) {
                window.explain(shape, found[k]);
            }
        }
        // Pixels of foreign ink, or within `band` pixels of a pixel a neighbour covers at all.
        auto besideNeighbours = [&window](int band) {
            return [&window, band](int x, int y) {
                if (window.foreign(x, y)) {
                    return true;
                }
                for (int dy = -band; dy <= band; ++dy) {
                    for (int dx = -band; dx <= band; ++dx) {
                        if (window.explained(x + dx, y + dy) >= kClaimed) {
                            return true;
                        }
                    }
                }
                return false;
            };
        };
        const Fit open = fitAt(shape, found[i], coverageAt, besideNeighbours(1));
        if (open.counted < kMostlyOpen) {
            continue;
        }
        // Trusted only when it stays put as the band left out round the neighbours widens: where
        // the band cuts through the marker's own outline lengthwise (large hollow squares sharing
        // a side or crossing at a corner), the centroid follows the cut, and the joint fit stands.
        const PicturePoint narrow = fitByMoments(shape, found[i], coverageAt, besideNeighbours(1));
        const PicturePoint wide = fitByMoments(shape, found[i], coverageAt, besideNeighbours(2));
        if (std::hypot(narrow.x - wide.x, narrow.y - wide.y) <= kSteadyCentroid) {
            found[i] = narrow;
        }
    }
    // Markers of the shape, and foreign ink, only: ink they leave unexplained leaves the clump to
    // be read marker by marker.
    window.forgetExplained();
    std::vector<PicturePoint> markers;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (keep[i]) {
            markers.push_back(found[i]);
            window.explain(shape, found[i]);
        }
    }
    double ink = 0, unexplained = 0;
    for (const auto &[x, y] : clump) {
        if (window.foreign(x, y)) {
            continue;
        }
        ink += coverageAt(x, y);
        unexplained += std::max(0.0, coverageAt(x, y) - window.explained(x, y) - kTolerated);
    }
    if (unexplained > kMostUnexplained * ink) {
        return {};
    }
    return {markers, foreign};
}

// The inked pixel nearest to a pixel, within `reach`.
std::optional<std::pair<int, int>> inkNear(const CoverageField &field, int x, int y, int reach)
{
    std::optional<std::pair<int, int>> nearest;
    int best = reach * reach + 1;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (dx * dx + dy * dy < best && field.at(x + dx, y + dy) >= kInk) {
                best = dx * dx + dy * dy;
                nearest = {x + dx, y + dy};
            }
        }
    }
    return nearest;
}

std::int64_t keyOf(int x, int y)
{
    return (std::int64_t(y) << 32) ^ std::int64_t(std::uint32_t(x));
}

} // namespace tarlen::clumps
