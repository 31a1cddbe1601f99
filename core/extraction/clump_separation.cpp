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
        if (field.at(x, y) >= kClumpTuning.ink && seen.insert(key(x, y)).second) {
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
        return window.coverage(x, y) - window.explained(x, y) > kClumpTuning.ink;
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
            if (!past || inside < kClumpTuning.thickMark) {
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

namespace {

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
        if (t < kClumpTuning.claimed) {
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

// One clump taken apart: its markers found one by one, fitted among their neighbours, and judged.
class ClumpReading {
public:
    ClumpReading(const CoverageField &field, const MarkerTemplate &shape,
                 const std::vector<std::pair<int, int>> &clump)
        : shape_(shape), clump_(clump), home_(shape.centre()),
          window_(field, clump, footprintSide() + 1)
    {
        const auto [hx0, hx1] = shape.columns(home_);
        const auto [hy0, hy1] = shape.rows(home_);
        for (int y = hy0; y <= hy1; ++y) {
            for (int x = hx0; x <= hx1; ++x) {
                const double t = shape.coverage(home_, x, y);
                ownSquares_ += t * t;
            }
        }
        dx0_ = int(std::floor(window_.clumpMinX() - home_.x));
        dx1_ = int(std::ceil(window_.clumpMaxX() - home_.x));
        dy0_ = int(std::floor(window_.clumpMinY() - home_.y));
        dy1_ = int(std::ceil(window_.clumpMaxY() - home_.y));
        middleI_ = int(std::lround(home_.x)) - shape.x0();
        middleJ_ = int(std::lround(home_.y)) - shape.y0();
        middle_ = shape.coverage(home_, int(std::lround(home_.x)), int(std::lround(home_.y)));
    }

    Separated separate()
    {
        findOneByOne();
        keep_.assign(found_.size(), 1);
        split_.assign(found_.size(), 0);
        bool foreign = leaveOutForeignInk();
        fitEach();
        if (std::find(keep_.begin(), keep_.end(), 0) != keep_.end()) {
            foreign = leaveOutForeignInk();
            fitEach();
        }
        splitOverlapping();
        centreWhereOpen();
        return judged(foreign);
    }

private:
    int footprintSide() const
    {
        const auto [hx0, hx1] = shape_.columns(home_);
        const auto [hy0, hy1] = shape_.rows(home_);
        return std::max(hx1 - hx0, hy1 - hy0) + 1;
    }
    float coverageAt(int x, int y) const { return std::min(1.0f, window_.coverage(x, y)); }

    // How well the template laid at a centre fits there, on the pixels no earlier marker
    // explains.
    std::optional<double> scoreAt(PicturePoint centre) const
    {
        const auto [xa, xb] = shape_.columns(centre);
        const auto [ya, yb] = shape_.rows(centre);
        FitSums sums;
        for (int y = ya; y <= yb; ++y) {
            for (int x = xa; x <= xb; ++x) {
                if (!shape_.inFootprint(centre, x, y) || window_.explained(x, y) >= 0.5f) {
                    continue;
                }
                sums.add(shape_.coverage(centre, x, y), coverageAt(x, y));
            }
        }
        return sums.score(ownSquares_, shape_.mass());
    }

    // The same at a whole-pixel shift of the picked marker, read cell by cell.
    std::optional<double> scoreShifted(int dx, int dy) const
    {
        // A marker's middle is inked as the picked one's is (a filled marker's) or not (a hollow
        // one's): elsewhere no marker lies.
        const int mx = shape_.x0() + middleI_ + dx, my = shape_.y0() + middleJ_ + dy;
        if (std::abs(coverageAt(mx, my) - middle_) > 0.5) {
            return std::nullopt;
        }
        FitSums sums;
        for (int j = 0; j < shape_.side(); ++j) {
            for (int i = 0; i < shape_.side(); ++i) {
                const int x = shape_.x0() + i + dx, y = shape_.y0() + j + dy;
                if (!shape_.cellInFootprint(i, j) || window_.explained(x, y) >= 0.5f) {
                    continue;
                }
                sums.add(shape_.cellCoverage(i, j), coverageAt(x, y));
            }
        }
        return sums.score(ownSquares_, shape_.mass());
    }

    std::optional<double> &scoreOf(int dx, int dy)
    {
        return scores_[std::size_t(dy - dy0_) * std::size_t(dx1_ - dx0_ + 1) +
                       std::size_t(dx - dx0_)];
    }
    void rescore(int fromX, int toX, int fromY, int toY)
    {
        for (int dy = std::max(dy0_, fromY); dy <= std::min(dy1_, toY); ++dy) {
            for (int dx = std::max(dx0_, fromX); dx <= std::min(dx1_, toX); ++dx) {
                scoreOf(dx, dy) = scoreShifted(dx, dy);
            }
        }
    }

    // The best fit between whole pixels near a whole-pixel one, in steps of a quarter, an
    // eighth and a sixteenth; `bestScore` rises with it.
    PicturePoint refined(PicturePoint best, double &bestScore) const
    {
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
        return centre;
    }

    // Found one by one: the template laid at whole-pixel shifts of the picked marker, scored on
    // the pixels no earlier marker explains by how much of its ink is there, less the ink round
    // it where it has none. The scores at whole-pixel shifts are kept: a found marker changes
    // only those within a footprint of it.
    void findOneByOne()
    {
        const int most = 2 * int(clump_.size()) / std::max(1, shape_.inkCells()) + 2;
        scores_.assign(std::size_t(dx1_ - dx0_ + 1) * std::size_t(dy1_ - dy0_ + 1), std::nullopt);
        rescore(dx0_, dx1_, dy0_, dy1_);
        const int side = footprintSide();
        while (int(found_.size()) < most) {
            double bestScore = -1;
            PicturePoint best;
            for (int dy = dy0_; dy <= dy1_; ++dy) {
                for (int dx = dx0_; dx <= dx1_; ++dx) {
                    const std::optional<double> &score = scoreOf(dx, dy);
                    if (score && *score > bestScore) {
                        bestScore = *score;
                        best = {home_.x + dx, home_.y + dy};
                    }
                }
            }
            if (bestScore < kClumpTuning.firstFit) {
                break;
            }
            const PicturePoint centre = refined(best, bestScore);
            // Whole-pixel shifts may lie half a pixel off: the fit is judged at the centre found.
            if (bestScore < kClumpTuning.bestFit) {
                break;
            }
            found_.push_back(centre);
            window_.explain(shape_, centre);
            const int sx = int(std::lround(centre.x - home_.x));
            const int sy = int(std::lround(centre.y - home_.y));
            rescore(sx - side, sx + side, sy - side, sy + side);
        }
    }

    // The window explaining every kept marker but the i-th.
    void explainAllBut(std::size_t i)
    {
        window_.forgetExplained();
        for (std::size_t k = 0; k < found_.size(); ++k) {
            if (k != i && keep_[k]) {
                window_.explain(shape_, found_[k]);
            }
        }
    }

    // Each centred again with all its neighbours known: the template, joined to theirs as marks
    // of one colour join, fitted to the clump's coverage round it by least squares.
    void fitEach()
    {
        for (int round = 0; round < kClumpTuning.rounds; ++round) {
            for (std::size_t i = 0; i < found_.size(); ++i) {
                if (!keep_[i]) {
                    continue;
                }
                explainAllBut(i);
                found_[i] = fitAmongNeighbours(shape_, window_, found_[i]);
                if (round == kClumpTuning.rounds - 1) {
                    keep_[i] = settledFits(found_[i], split_[i] ? kClumpTuning.leastOwnSplit
                                                                : kClumpTuning.leastOwn);
                }
            }
        }
    }

    // Judged once settled: of the shape, and showing enough of its own ink. On a soft picture the
    // squared differences are read where no neighbour lies: where blurred markers overlap, their
    // joined coverage is not quite the joined blurred templates.
    bool settledFits(PicturePoint centre, double leastOwn) const
    {
        const auto uncovered = [&](int x, int y) {
            return coverageAt(x, y) - window_.explained(x, y);
        };
        const Fit fit = fitAt(shape_, centre, uncovered, [&](int x, int y) {
            return window_.explained(x, y) >= 0.5f || window_.foreign(x, y);
        });
        const Fit open = fitAt(shape_, centre, uncovered, [&](int x, int y) {
            return window_.explained(x, y) >= kClumpTuning.claimed || window_.foreign(x, y);
        });
        const double squares = open.counted > 0 ? open.squares / open.counted : fit.squares;
        return fit.misfit <= kClumpTuning.largestMisfit &&
               (!bySquares(shape_) || squares <= kClumpTuning.largestSoftMisfit) &&
               fit.counted >= leastOwn;
    }

    // The clump's ink and what the kept markers leave of it unexplained, beyond the tolerated;
    // the window left explaining them.
    std::pair<double, double> inkLeft()
    {
        window_.forgetExplained();
        for (std::size_t i = 0; i < found_.size(); ++i) {
            if (keep_[i]) {
                window_.explain(shape_, found_[i]);
            }
        }
        double ink = 0, unexplained = 0;
        for (const auto &[x, y] : clump_) {
            if (window_.foreign(x, y)) {
                continue;
            }
            ink += coverageAt(x, y);
            unexplained +=
                std::max(0.0, coverageAt(x, y) - window_.explained(x, y) - kClumpTuning.tolerated);
        }
        return {ink, unexplained};
    }

    // Where a found marker's ink beyond its neighbours' reaches clearly further along one way
    // than the template's: two markers overlapping by more than half their width, one found
    // between them, each one's own crescent too thin to be found alone. Their centres, the
    // template laid at either end of that ink.
    std::optional<std::pair<PicturePoint, PicturePoint>> halvesOf(std::size_t i)
    {
        explainAllBut(i);
        const PicturePoint c = found_[i];
        const double reach = footprintSide();
        double mass = 0, sxx = 0, sxy = 0, syy = 0;
        std::vector<std::pair<double, double>> own; // offsets of its ink from its centre
        for (const auto &[x, y] : clump_) {
            const double dx = x - c.x, dy = y - c.y;
            if (window_.foreign(x, y) || window_.explained(x, y) >= 0.5f ||
                std::hypot(dx, dy) > reach || coverageAt(x, y) < kClumpTuning.ink) {
                continue;
            }
            const double v = coverageAt(x, y);
            mass += v;
            sxx += v * dx * dx;
            sxy += v * dx * dy;
            syy += v * dy * dy;
            own.push_back({dx, dy});
        }
        if (mass <= 0) {
            return std::nullopt;
        }
        // The long axis of that ink.
        const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
        const double ux = std::cos(angle), uy = std::sin(angle);
        double p0 = 0, p1 = 0;
        for (const auto &[dx, dy] : own) {
            p0 = std::min(p0, dx * ux + dy * uy);
            p1 = std::max(p1, dx * ux + dy * uy);
        }
        const PicturePoint home = shape_.centre();
        double m0 = 0, m1 = 0;
        for (int j = 0; j < shape_.side(); ++j) {
            for (int k = 0; k < shape_.side(); ++k) {
                if (shape_.cellCoverage(k, j) >= kClumpTuning.ink) {
                    const double p =
                        (shape_.x0() + k - home.x) * ux + (shape_.y0() + j - home.y) * uy;
                    m0 = std::min(m0, p);
                    m1 = std::max(m1, p);
                }
            }
        }
        const double from = p0 - m0, to = p1 - m1;
        if (to - from < 1) {
            return std::nullopt;
        }
        return std::pair{PicturePoint{c.x + from * ux, c.y + from * uy},
                         PicturePoint{c.x + to * ux, c.y + to * uy}};
    }

    // Markers overlapping by more than half their width split in two where that leaves less of the
    // clump's ink unexplained and both halves, fitted among their neighbours, are of the shape (a
    // marker found between two is dropped as no fit).
    void splitOverlapping()
    {
        auto [ink, left] = inkLeft();
        const std::size_t found = found_.size();
        for (std::size_t i = 0; i < found && left > kClumpTuning.mostUnexplained * ink; ++i) {
            const std::optional<std::pair<PicturePoint, PicturePoint>> halves = halvesOf(i);
            if (!halves) {
                continue;
            }
            const std::vector<PicturePoint> before = found_;
            const std::vector<char> kept = keep_;
            const std::vector<char> wasSplit = split_;
            found_[i] = halves->first;
            keep_[i] = 1;
            split_[i] = 1;
            found_.push_back(halves->second);
            keep_.push_back(1);
            split_.push_back(1);
            fitEach();
            const double after = inkLeft().second;
            if (after < left && keep_[i] && keep_.back()) {
                left = after;
            } else {
                found_ = before;
                keep_ = kept;
                split_ = wasSplit;
            }
        }
    }

    // Ink the markers leave unexplained and that reaches past their footprints belongs to another
    // mark joined to them (a marker of another shape): it is left out of their fits. Once the
    // markers that do not fit are dropped, the ink they took may turn out to be such a mark.
    bool leaveOutForeignInk()
    {
        window_.forgetExplained();
        window_.forgetForeign();
        std::vector<PicturePoint> kept;
        for (std::size_t i = 0; i < found_.size(); ++i) {
            if (keep_[i]) {
                kept.push_back(found_[i]);
                window_.explain(shape_, found_[i]);
            }
        }
        return !kept.empty() && markForeignInk(window_, shape_, kept);
    }

    // Where the neighbours cover little of a marker, its centroid over the rest is exact: the
    // template's blur between its cells no longer counts.
    void centreWhereOpen()
    {
        auto coverage = [this](int x, int y) { return coverageAt(x, y); };
        // Pixels of foreign ink, or within `band` pixels of a pixel a neighbour covers at all.
        auto besideNeighbours = [this](int band) {
            return [this, band](int x, int y) {
                if (window_.foreign(x, y)) {
                    return true;
                }
                for (int dy = -band; dy <= band; ++dy) {
                    for (int dx = -band; dx <= band; ++dx) {
                        if (window_.explained(x + dx, y + dy) >= kClumpTuning.claimed) {
                            return true;
                        }
                    }
                }
                return false;
            };
        };
        for (std::size_t i = 0; i < found_.size(); ++i) {
            if (!keep_[i]) {
                continue;
            }
            explainAllBut(i);
            const Fit open = fitAt(shape_, found_[i], coverage, besideNeighbours(1));
            if (open.counted < kClumpTuning.mostlyOpen) {
                continue;
            }
            // Trusted only when it stays put as the band left out round the neighbours widens:
            // where the band cuts through the marker's own outline lengthwise (large hollow
            // squares sharing a side or crossing at a corner), the centroid follows the cut, and
            // the joint fit stands.
            const PicturePoint narrow =
                fitByMoments(shape_, found_[i], coverage, besideNeighbours(1));
            const PicturePoint wide =
                fitByMoments(shape_, found_[i], coverage, besideNeighbours(2));
            if (std::hypot(narrow.x - wide.x, narrow.y - wide.y) <= kClumpTuning.steadyCentroid) {
                found_[i] = narrow;
            }
        }
    }

    // Markers of the shape, and foreign ink, only: ink they leave unexplained leaves the clump to
    // be read marker by marker.
    Separated judged(bool foreign)
    {
        const auto [ink, unexplained] = inkLeft();
        if (unexplained > kClumpTuning.mostUnexplained * ink) {
            return {};
        }
        std::vector<PicturePoint> markers;
        for (std::size_t i = 0; i < found_.size(); ++i) {
            if (keep_[i]) {
                markers.push_back(found_[i]);
            }
        }
        return {markers, foreign};
    }

    const MarkerTemplate &shape_;
    const std::vector<std::pair<int, int>> &clump_;
    const PicturePoint home_; // the picked marker's centre
    ClumpWindow window_;
    double ownSquares_ = 0;
    int dx0_ = 0, dx1_ = 0, dy0_ = 0, dy1_ = 0; // the whole-pixel shifts over the clump
    int middleI_ = 0, middleJ_ = 0;             // the template's cell at its centre
    double middle_ = 0;                         // and its coverage
    std::vector<std::optional<double>> scores_;
    std::vector<PicturePoint> found_;
    std::vector<char> keep_;
    std::vector<char> split_; // one of two markers found overlapping by most of their width
};

} // namespace

Separated separateClump(const CoverageField &field, const MarkerTemplate &shape,
                        const std::vector<std::pair<int, int>> &clump)
{
    if (clump.empty() || shape.mass() <= 0) {
        return {};
    }
    return ClumpReading(field, shape, clump).separate();
}

// The inked pixel nearest to a pixel, within `reach`.
std::optional<std::pair<int, int>> inkNear(const CoverageField &field, int x, int y, int reach)
{
    std::optional<std::pair<int, int>> nearest;
    int best = reach * reach + 1;
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (dx * dx + dy * dy < best && field.at(x + dx, y + dy) >= kClumpTuning.ink) {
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
