#include "core/extraction/marker_separation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <unordered_set>

namespace tarlen {
namespace {

constexpr float kInk = 0.35f; // a pixel at least this covered belongs to a mark's shape
// A colour this near the mark's direction from the background is of its hue (cosine).
constexpr double kSameHue = 0.95;
// Ink this much farther from the background than the mark's colour is a fuller ink of it, no
// JPEG's noise.
constexpr double kFuller = 1.04;
constexpr float kFaintInk = 0.15f; // on a soft picture, a pixel this covered joins two marks
// Marks this close are one clump: a neighbour nearer than that lies in a marker's footprint.
constexpr int kJoin = 2;
constexpr double kTolerated = 0.25;   // a difference of coverage this small is no misfit
constexpr float kStray = 0.1f;        // ink at the footprint's edge: the marker is not alone
constexpr std::size_t kThickMark = 4; // pixels inked all round, in a mark thicker than a line
constexpr double kClaimed = 0.02;     // a pixel a found marker covers this much is its own
// A marker of the shape fits at least this well: the middle one of three small hollow markers in
// a row, its neighbours' outlines in the ring round it, fits by 0.79.
constexpr double kBestFit = 0.75;
constexpr double kFirstFit = 0.5; // and at the nearest whole-pixel shift, at least this
// A marker of another shape differs from the template by more than this, in parts of its mass:
// a circle in a triangle's place lacks its corners, a triangle in a circle's lacks its sides
// (0.11 and more, on a JPEG copy too). A marker of the shape differs by under 0.06, crossed by a
// faint grid line included.
constexpr double kLargestMisfit = 0.08;
// On a soft picture the blur spreads those differences below the tolerance: there the squared
// differences tell, in parts of the mass they are read over: a marker of the shape under 0.008
// (on a JPEG copy too), a marker of another shape 0.034 and more.
constexpr double kLargestSoftMisfit = 0.015;
constexpr double kMostUnexplained = 0.1; // of a clump's ink, what its markers may leave
constexpr double kMostlyOpen = 0.6;      // of a marker's ink, left uncovered by its neighbours
// A centroid over a marker's open pixels that moves further than this (pixels) when a pixel more
// round its neighbours is left out depends on where the cut falls.
constexpr double kSteadyCentroid = 0.08;
constexpr int kRounds = 3;        // of fitting each marker of a clump again, its neighbours known
constexpr double kLeastOwn = 0.6; // a marker in a clump shows this much of its ink uncovered

// A window of the picture's coverage round a clump, the pixels away from it left blank, so that
// a neighbouring mark that does not touch the clump plays no part.
class ClumpWindow {
public:
    ClumpWindow(const CoverageField &field, const std::vector<std::pair<int, int>> &clump,
                int margin)
    {
        int minX = clump.front().first, maxX = minX;
        int minY = clump.front().second, maxY = minY;
        for (const auto &[x, y] : clump) {
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        x0_ = minX - margin;
        y0_ = minY - margin;
        width_ = maxX - minX + 2 * margin + 1;
        height_ = maxY - minY + 2 * margin + 1;
        coverage_.assign(std::size_t(width_) * std::size_t(height_), 0.0f);
        explained_.assign(coverage_.size(), 0.0f);
        foreign_.assign(coverage_.size(), 0);
        // The clump and its soft edge: two pixels round each of its inked pixels.
        for (const auto &[x, y] : clump) {
            for (int dy = -2; dy <= 2; ++dy) {
                for (int dx = -2; dx <= 2; ++dx) {
                    if (contains(x + dx, y + dy)) {
                        coverage_[index(x + dx, y + dy)] = field.at(x + dx, y + dy);
                    }
                }
            }
        }
        clumpMinX_ = minX;
        clumpMaxX_ = maxX;
        clumpMinY_ = minY;
        clumpMaxY_ = maxY;
    }
    bool contains(int x, int y) const
    {
        return x >= x0_ && y >= y0_ && x < x0_ + width_ && y < y0_ + height_;
    }
    std::size_t index(int x, int y) const
    {
        return std::size_t(y - y0_) * std::size_t(width_) + std::size_t(x - x0_);
    }
    float coverage(int x, int y) const { return contains(x, y) ? coverage_[index(x, y)] : 0.0f; }
    float explained(int x, int y) const { return contains(x, y) ? explained_[index(x, y)] : 0.0f; }
    // Adds a found marker's coverage to what is explained, as marks of one colour join.
    void explain(const MarkerTemplate &shape, PicturePoint centre)
    {
        const auto [xa, xb] = shape.columns(centre);
        const auto [ya, yb] = shape.rows(centre);
        for (int y = ya; y <= yb; ++y) {
            for (int x = xa; x <= xb; ++x) {
                if (contains(x, y)) {
                    float &e = explained_[index(x, y)];
                    e = float(1 - (1 - e) * (1 - shape.coverage(centre, x, y)));
                }
            }
        }
    }
    void forgetExplained() { std::fill(explained_.begin(), explained_.end(), 0.0f); }
    void forgetForeign() { std::fill(foreign_.begin(), foreign_.end(), 0); }
    // Ink of another mark joined to the clump (a marker of another shape): left out of
    // every fit.
    bool foreign(int x, int y) const { return contains(x, y) && foreign_[index(x, y)]; }
    void markForeign(int x, int y)
    {
        if (contains(x, y)) {
            foreign_[index(x, y)] = 1;
        }
    }
    int x0() const { return x0_; }
    int y0() const { return y0_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int clumpMinX() const { return clumpMinX_; }
    int clumpMaxX() const { return clumpMaxX_; }
    int clumpMinY() const { return clumpMinY_; }
    int clumpMaxY() const { return clumpMaxY_; }

private:
    int x0_ = 0, y0_ = 0, width_ = 0, height_ = 0;
    int clumpMinX_ = 0, clumpMaxX_ = 0, clumpMinY_ = 0, clumpMaxY_ = 0;
    std::vector<float> coverage_;
    std::vector<float> explained_; // the joined coverage of the markers found so far
    std::vector<char> foreign_;
};

// A Newton step of (sx, sy) cut to half a pixel at most: far from the fit the linear model
// overshoots.
PicturePoint halfPixelAtMost(double sx, double sy)
{
    const double length = std::hypot(sx, sy);
    return length > 0.5 ? PicturePoint{sx * (0.5 / length), sy * (0.5 / length)}
                        : PicturePoint{sx, sy};
}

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
    constexpr double kStep = 0.05;
    for (int round = 0; round < 10; ++round) {
        const std::optional<PicturePoint> here = momentOf(centre);
        const std::optional<PicturePoint> right = momentOf({centre.x + kStep, centre.y});
        const std::optional<PicturePoint> down = momentOf({centre.x, centre.y + kStep});
        if (!here || !right || !down) {
            break;
        }
        const double fx = here->x - target.x, fy = here->y - target.y;
        const double a = (right->x - here->x) / kStep, b = (down->x - here->x) / kStep;
        const double c = (right->y - here->y) / kStep, d = (down->y - here->y) / kStep;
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

// Whether a marker of another shape is told by the squared differences: a filled marker on a soft
// picture. A hollow one's thin outline differs more between fractions of a pixel, its own shape
// included, and keeps the tolerant misfit alone.
bool bySquares(const MarkerTemplate &shape)
{
    return shape.soft() && shape.coverage(shape.centre(), int(std::lround(shape.centre().x)),
                                          int(std::lround(shape.centre().y))) >= kInk;
}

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
            misfit += std::max(0.0, std::abs(c - t) - kTolerated);
            squares += (c - t) * (c - t);
        }
    }
    return {misfit / shape.mass(), counted / shape.mass(), squares / shape.mass()};
}

// The centre at which the template, joined to the neighbours the window explains as marks of
// one colour join, best fits the coverage over its footprint, by Gauss-Newton steps.
PicturePoint fitAmongNeighbours(const MarkerTemplate &shape, const ClumpWindow &window,
                                PicturePoint start)
{
    std::vector<std::pair<int, int>> pixels;
    const auto [xa, xb] = shape.columns(start);
    const auto [ya, yb] = shape.rows(start);
    for (int y = ya; y <= yb; ++y) {
        for (int x = xa; x <= xb; ++x) {
            if (shape.inFootprint(start, x, y) && !window.foreign(x, y)) {
                pixels.push_back({x, y});
            }
        }
    }
    PicturePoint centre = start;
    for (int round = 0; round < 10; ++round) {
        double jxx = 0, jxy = 0, jyy = 0, gx = 0, gy = 0;
        for (const auto &[x, y] : pixels) {
            const double open = 1 - window.explained(x, y); // left for this marker to cover
            const MarkerTemplate::Sample t = shape.sample(centre, x, y);
            const double residual =
                std::min(1.0f, window.coverage(x, y)) - (1 - open * (1 - t.coverage));
            const double dx = open * t.slopeX;
            const double dy = open * t.slopeY;
            jxx += dx * dx;
            jxy += dx * dy;
            jyy += dy * dy;
            gx += dx * residual;
            gy += dy * residual;
        }
        const double det = jxx * jyy - jxy * jxy;
        if (det <= 1e-9) {
            break;
        }
        const PicturePoint step =
            halfPixelAtMost((jyy * gx - jxy * gy) / det, (jxx * gy - jxy * gx) / det);
        centre = {centre.x + step.x, centre.y + step.y};
        if (std::hypot(step.x, step.y) < 1e-3) {
            break;
        }
    }
    return centre;
}

} // namespace

MarkerTemplate::MarkerTemplate(const CoverageField &field, const MarkerShape &picked)
    : centre_(picked.centre), x0_(picked.footprintX0), y0_(picked.footprintY0),
      side_(picked.footprintSide), cells_(picked.footprint.size(), 0.0f),
      footprint_(picked.footprint.size(), 0)
{
    for (int j = 0; j < side_; ++j) {
        for (int i = 0; i < side_; ++i) {
            const std::size_t k = std::size_t(j * side_ + i);
            if (picked.footprint[k] > 0) {
                footprint_[k] = 1;
                cells_[k] = std::min(1.0f, field.at(x0_ + i, y0_ + j));
            }
        }
    }
    // Another mark's edge inside the footprint, parted from the marker by blank pixels (the tip
    // of a triangle just below the picked one's base): it is no part of the marker's shape.
    if (!standsAlone()) {
        keepConnectedInk();
    }
    for (float c : cells_) {
        mass_ += c;
        inkCells_ += c >= kInk ? 1 : 0;
    }
    double squares = 0, steps = 0;
    for (int j = -1; j < side_; ++j) {
        for (int i = -1; i < side_; ++i) {
            for (const double step : {cell(i + 1, j) - cell(i, j), cell(i, j + 1) - cell(i, j)}) {
                squares += step * step;
                steps += std::abs(step);
            }
        }
    }
    sharpness_ = steps > 0 ? squares / steps : 1;
    int minI = side_, maxI = -1, minJ = side_, maxJ = -1;
    for (int j = 0; j < side_; ++j) {
        for (int i = 0; i < side_; ++i) {
            if (cell(i, j) >= kInk) {
                minI = std::min(minI, i);
                maxI = std::max(maxI, i);
                minJ = std::min(minJ, j);
                maxJ = std::max(maxJ, j);
            }
        }
    }
    inkWidth_ = std::max(0, maxI - minI + 1);
    inkHeight_ = std::max(0, maxJ - minJ + 1);
}

void MarkerTemplate::keepConnectedInk()
{
    constexpr float kBlank = 0.02f; // a pixel this little covered parts two marks
    const int ci = int(std::lround(centre_.x)) - x0_;
    const int cj = int(std::lround(centre_.y)) - y0_;
    // From the marker's inked cell nearest its centre, through cells not blank.
    std::optional<std::pair<int, int>> start;
    int nearest = 1 << 30;
    for (int j = 0; j < side_; ++j) {
        for (int i = 0; i < side_; ++i) {
            const int d = (i - ci) * (i - ci) + (j - cj) * (j - cj);
            if (cell(i, j) >= kInk && d < nearest) {
                nearest = d;
                start = {i, j};
            }
        }
    }
    if (!start) {
        return;
    }
    std::vector<char> reached(cells_.size(), 0);
    std::queue<std::pair<int, int>> queue;
    queue.push(*start);
    reached[std::size_t(start->second * side_ + start->first)] = 1;
    while (!queue.empty()) {
        const auto [i, j] = queue.front();
        queue.pop();
        for (int dj = -1; dj <= 1; ++dj) {
            for (int di = -1; di <= 1; ++di) {
                const int ni = i + di, nj = j + dj;
                if (ni < 0 || nj < 0 || ni >= side_ || nj >= side_) {
                    continue;
                }
                const std::size_t k = std::size_t(nj * side_ + ni);
                if (!reached[k] && cells_[k] > kBlank) {
                    reached[k] = 1;
                    queue.push({ni, nj});
                }
            }
        }
    }
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        if (!reached[k]) {
            cells_[k] = 0;
        }
    }
}

bool MarkerTemplate::standsAlone() const
{
    auto in = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < side_ && j < side_ && footprint_[std::size_t(j * side_ + i)];
    };
    auto edge = [&](int i, int j) {
        return in(i, j) && (!in(i - 1, j) || !in(i + 1, j) || !in(i, j - 1) || !in(i, j + 1));
    };
    auto faint = [&](int i, int j) { return edge(i, j) && cell(i, j) > kStray; };
    // Another mark shows as ink at the edge, or faint ink over neighbouring edge pixels: one
    // faint pixel alone is a noisy scan's grain.
    for (int j = 0; j < side_; ++j) {
        for (int i = 0; i < side_; ++i) {
            if (!faint(i, j)) {
                continue;
            }
            if (cell(i, j) >= kInk) {
                return false;
            }
            for (int dj = -1; dj <= 1; ++dj) {
                for (int di = -1; di <= 1; ++di) {
                    if ((di != 0 || dj != 0) && faint(i + di, j + dj)) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

double MarkerTemplate::cell(int i, int j) const
{
    return i < 0 || j < 0 || i >= side_ || j >= side_ ? 0.0 : cells_[std::size_t(j * side_ + i)];
}

double MarkerTemplate::coverage(PicturePoint centre, int x, int y) const
{
    const double u = x - centre.x + centre_.x - x0_;
    const double v = y - centre.y + centre_.y - y0_;
    const double fu = std::floor(u), fv = std::floor(v);
    const int i = int(fu), j = int(fv);
    const double a = u - fu, b = v - fv;
    return (cell(i, j) * (1 - a) + cell(i + 1, j) * a) * (1 - b) +
           (cell(i, j + 1) * (1 - a) + cell(i + 1, j + 1) * a) * b;
}

MarkerTemplate::Sample MarkerTemplate::sample(PicturePoint centre, int x, int y) const
{
    const double u = x - centre.x + centre_.x - x0_;
    const double v = y - centre.y + centre_.y - y0_;
    const double fu = std::floor(u), fv = std::floor(v);
    const int i = int(fu), j = int(fv);
    const double a = u - fu, b = v - fv;
    const double c00 = cell(i, j), c10 = cell(i + 1, j);
    const double c01 = cell(i, j + 1), c11 = cell(i + 1, j + 1);
    // Moving the centre right moves the template's cells left under the pixel.
    return {(c00 * (1 - a) + c10 * a) * (1 - b) + (c01 * (1 - a) + c11 * a) * b,
            -((c10 - c00) * (1 - b) + (c11 - c01) * b), -((c01 - c00) * (1 - a) + (c11 - c10) * a)};
}

bool MarkerTemplate::inFootprint(PicturePoint centre, int x, int y) const
{
    const int i = int(std::lround(x - centre.x + centre_.x)) - x0_;
    const int j = int(std::lround(y - centre.y + centre_.y)) - y0_;
    return i >= 0 && j >= 0 && i < side_ && j < side_ && footprint_[std::size_t(j * side_ + i)];
}

std::vector<std::pair<int, int>> MarkerTemplate::besideFootprint() const
{
    auto in = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < side_ && j < side_ && footprint_[std::size_t(j * side_ + i)];
    };
    const int ci = int(std::lround(centre_.x)) - x0_;
    const int cj = int(std::lround(centre_.y)) - y0_;
    // A footprint cell with none of the marker's ink in or beside it.
    auto clear = [&](int i, int j) {
        for (int dj = -1; dj <= 1; ++dj) {
            for (int di = -1; di <= 1; ++di) {
                if (cell(i + di, j + dj) >= kStray) {
                    return false;
                }
            }
        }
        return true;
    };
    std::vector<std::pair<int, int>> offsets;
    for (int j = -2; j < side_ + 2; ++j) {
        for (int i = -2; i < side_ + 2; ++i) {
            if (in(i, j)) {
                if (clear(i, j)) {
                    offsets.push_back({i - ci, j - cj});
                }
                continue;
            }
            bool near = false;
            for (int dj = -2; dj <= 2 && !near; ++dj) {
                for (int di = -2; di <= 2 && !near; ++di) {
                    near = in(i + di, j + dj);
                }
            }
            if (near) {
                offsets.push_back({i - ci, j - cj});
            }
        }
    }
    return offsets;
}

std::vector<std::pair<int, int>> MarkerTemplate::footprintOffsets() const
{
    const int ci = int(std::lround(centre_.x)) - x0_;
    const int cj = int(std::lround(centre_.y)) - y0_;
    std::vector<std::pair<int, int>> offsets;
    for (int j = 0; j < side_; ++j) {
        for (int i = 0; i < side_; ++i) {
            if (footprint_[std::size_t(j * side_ + i)]) {
                offsets.push_back({i - ci, j - cj});
            }
        }
    }
    return offsets;
}

std::pair<int, int> MarkerTemplate::columns(PicturePoint centre) const
{
    const double shift = centre.x - centre_.x;
    return {int(std::floor(x0_ + shift)) - 1, int(std::ceil(x0_ + side_ - 1 + shift)) + 1};
}

std::pair<int, int> MarkerTemplate::rows(PicturePoint centre) const
{
    const double shift = centre.y - centre_.y;
    return {int(std::floor(y0_ + shift)) - 1, int(std::ceil(y0_ + side_ - 1 + shift)) + 1};
}

namespace {

// The marks joined to inked pixels: those pixels and the pixels within two pixels of them,
// inked at least `level`, and so on. Empty when no seed is ink or when more than `limit` pixels
// are joined (a line, a frame, an axis).
std::vector<std::pair<int, int>> clumpFrom(const CoverageField &field,
                                           const std::vector<std::pair<int, int>> &seeds,
                                           std::size_t limit, float level = kInk, int join = kJoin)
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
                                         std::size_t limit, float level = kInk)
{
    return clumpFrom(field, {{x, y}}, limit, level);
}

// The markers found in a clump, and whether ink of another mark joined to them was left out.
struct Separated {
    std::vector<PicturePoint> markers;
    bool foreign = false;
};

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

} // namespace

ClumpSeparation::ClumpSeparation(const CoverageField &field, const MarkerShape &picked)
    : field_(field), shape_(field, picked), reach_(int(std::ceil(picked.halfSize)) + 1),
      beside_(shape_.besideFootprint()), footprint_(shape_.footprintOffsets())
{
}

std::optional<std::vector<PicturePoint>> ClumpSeparation::separate(int x, int y)
{
    if (!shape_.standsAlone()) {
        return std::nullopt;
    }
    // Most marks stand alone: no ink just outside the footprint laid at the candidate, nor in its
    // edge where the marker has none.
    auto inkBesideAt = [&](int cx, int cy) {
        std::vector<std::pair<int, int>> inked;
        for (const auto &[dx, dy] : beside_) {
            if (field_.at(cx + dx, cy + dy) >= kInk) {
                inked.push_back({cx + dx, cy + dy});
            }
        }
        return inked;
    };
    // Looked at round the ink's centroid under the footprint: a candidate may lie a pixel or two
    // off its marker's centre, its own edge then in the footprint's clear cells.
    double under = 0, underX = 0, underY = 0;
    for (const auto &[dx, dy] : footprint_) {
        const double v = field_.at(x + dx, y + dy);
        under += v;
        underX += v * (x + dx);
        underY += v * (y + dy);
    }
    if (under <= 0 ||
        inkBesideAt(int(std::lround(underX / under)), int(std::lround(underY / under))).empty()) {
        return std::nullopt;
    }
    const std::optional<std::pair<int, int>> ink = inkNear(field_, x, y, reach_);
    if (!ink || single_.count(keyOf(ink->first, ink->second))) {
        return std::nullopt;
    }
    if (separated_.count(keyOf(ink->first, ink->second))) {
        return std::vector<PicturePoint>{};
    }
    const std::size_t largest = 12 * std::size_t(std::max(1, shape_.inkCells()));
    // On a soft picture the blur between touching markers may fall below ink: they are joined
    // through fainter pixels, their size counted in ink.
    const float level = shape_.soft() ? kFaintInk : kInk;
    std::vector<std::pair<int, int>> clump =
        clumpAt(field_, ink->first, ink->second, largest, level);
    // A mark of one marker's size with a neighbour close by that does not quite touch it (the tip
    // of a triangle a pixel or two below another's base): the neighbour, seen round the mark's
    // own centre, joins the clump, unless it is part of something large (a line passing by).
    if (!clump.empty()) {
        double mass = 0, mx = 0, my = 0;
        for (const auto &[cx, cy] : clump) {
            const double v = field_.at(cx, cy);
            mass += v;
            mx += v * cx;
            my += v * cy;
        }
        std::vector<std::pair<int, int>> seeds =
            inkBesideAt(int(std::lround(mx / mass)), int(std::lround(my / mass)));
        if (!seeds.empty()) {
            seeds.push_back(*ink);
            std::vector<std::pair<int, int>> joined = clumpFrom(field_, seeds, largest, level);
            if (joined.size() > clump.size()) {
                clump = std::move(joined);
            }
        }
    }
    const auto inked = std::count_if(clump.begin(), clump.end(), [&](const auto &cell) {
        return field_.at(cell.first, cell.second) >= kInk;
    });
    // Clearly larger than the picked marker: more ink, or reaching clearly further (hollow
    // markers overlapping share their outlines, adding little ink).
    int minX = ink->first, maxX = minX, minY = ink->second, maxY = minY;
    for (const auto &[cx, cy] : clump) {
        if (field_.at(cx, cy) >= kInk) {
            minX = std::min(minX, cx);
            maxX = std::max(maxX, cx);
            minY = std::min(minY, cy);
            maxY = std::max(maxY, cy);
        }
    }
    const bool further =
        maxX - minX + 1 >= 1.35 * shape_.inkWidth() || maxY - minY + 1 >= 1.35 * shape_.inkHeight();
    if (double(inked) <= 1.35 * shape_.inkCells() && !further) {
        return std::nullopt;
    }
    // One marker with other marks of its colour near it (text, a line) is centred as such, unless
    // another mark is joined to it: that mark is then left out of its fit.
    Separated apart = separateClump(field_, shape_, clump);
    const bool taken = apart.markers.size() > 1 || (apart.markers.size() == 1 && apart.foreign);
    std::unordered_set<std::int64_t> &seen = taken ? separated_ : single_;
    for (const auto &[cx, cy] : clump) {
        seen.insert(keyOf(cx, cy));
    }
    if (!taken) {
        return std::nullopt;
    }
    return std::move(apart.markers);
}

std::optional<PicturePoint> loneMarkerLike(const CoverageField &field, PicturePoint press)
{
    const int px = int(std::lround(press.x));
    const int py = int(std::lround(press.y));
    // As far as a pick looks for its mark: a press in a large hollow marker's hole lies several
    // pixels from its outline.
    constexpr int kPickReach = 10;
    const std::optional<std::pair<int, int>> pressedInk = inkNear(field, px, py, kPickReach);
    if (!pressedInk) {
        return std::nullopt;
    }
    constexpr std::size_t kLargestClump = 4000;
    // Marks a few pixels apart count as one clump here: on a soft picture a marker that nearly
    // touches another carries its neighbour's blurred edge, and a marker standing clear is
    // wanted to take the pair apart.
    constexpr int kNearlyTouching = 2 * kJoin;
    const std::vector<std::pair<int, int>> pressed =
        clumpFrom(field, {*pressedInk}, kLargestClump, kInk, kNearlyTouching);
    constexpr std::size_t kSmallestMarker = 8; // pixels of ink
    if (pressed.size() < 2 * kSmallestMarker) {
        return std::nullopt;
    }
    // The marks round the press smaller than the pressed clump, nearest first.
    std::vector<std::pair<int, int>> triedAt;
    for (const int radius : {60, 240}) {
        const int x0 = px - radius, y0 = py - radius, side = 2 * radius + 1;
        std::vector<char> seen(std::size_t(side) * std::size_t(side), 0);
        auto visited = [&](int x, int y) -> char & {
            return seen[std::size_t(y - y0) * std::size_t(side) + std::size_t(x - x0)];
        };
        for (const auto &[x, y] : pressed) {
            if (x >= x0 && y >= y0 && x < x0 + side && y < y0 + side) {
                visited(x, y) = 1;
            }
        }
        struct Mark {
            std::pair<int, int> middle; // its inked pixel nearest its centroid
            double distance;
        };
        std::vector<Mark> marks;
        std::vector<std::pair<int, int>> cells;
        for (int y = y0; y < y0 + side; ++y) {
            for (int x = x0; x < x0 + side; ++x) {
                if (visited(x, y) || field.at(x, y) < kInk) {
                    continue;
                }
                // Flooded whole inside the window, however large, so each pixel is seen once.
                cells.clear();
                std::queue<std::pair<int, int>> queue;
                queue.push({x, y});
                visited(x, y) = 1;
                bool cut = false; // reaches the window's edge
                while (!queue.empty()) {
                    const auto [cx, cy] = queue.front();
                    queue.pop();
                    cells.push_back({cx, cy});
                    for (int dy = -kJoin; dy <= kJoin; ++dy) {
                        for (int dx = -kJoin; dx <= kJoin; ++dx) {
                            const int nx = cx + dx, ny = cy + dy;
                            if (nx < x0 || ny < y0 || nx >= x0 + side || ny >= y0 + side) {
                                cut = true;
                                continue;
                            }
                            if (!visited(nx, ny) && field.at(nx, ny) >= kInk) {
                                visited(nx, ny) = 1;
                                queue.push({nx, ny});
                            }
                        }
                    }
                }
                if (cut || cells.size() < kSmallestMarker ||
                    double(cells.size()) * 1.35 >= double(pressed.size())) {
                    continue;
                }
                // Markers are about as wide as high; a dash or a stroke of text is not.
                double sx = 0, sy = 0;
                int minX = x, maxX = x, minY = y, maxY = y;
                for (const auto &[cx, cy] : cells) {
                    sx += cx;
                    sy += cy;
                    minX = std::min(minX, cx);
                    maxX = std::max(maxX, cx);
                    minY = std::min(minY, cy);
                    maxY = std::max(maxY, cy);
                }
                const int wide = maxX - minX + 1, high = maxY - minY + 1;
                if (std::max(wide, high) > 2 * std::min(wide, high) + 1) {
                    continue;
                }
                sx /= double(cells.size());
                sy /= double(cells.size());
                const auto middle =
                    *std::min_element(cells.begin(), cells.end(), [&](auto a, auto b) {
                        return std::hypot(a.first - sx, a.second - sy) <
                               std::hypot(b.first - sx, b.second - sy);
                    });
                marks.push_back({middle, std::hypot(sx - press.x, sy - press.y)});
            }
        }
        std::sort(marks.begin(), marks.end(),
                  [](const Mark &a, const Mark &b) { return a.distance < b.distance; });
        // The nearest few not tried in the smaller window.
        constexpr std::size_t kTried = 8;
        std::size_t tried = 0;
        for (std::size_t k = 0; k < marks.size() && tried < kTried; ++k) {
            const PicturePoint at{double(marks[k].middle.first), double(marks[k].middle.second)};
            if (std::find(triedAt.begin(), triedAt.end(), marks[k].middle) != triedAt.end()) {
                continue;
            }
            triedAt.push_back(marks[k].middle);
            ++tried;
            const std::optional<MarkerShape> lone = pickMarker(field, at);
            if (!lone || lone->strung) {
                continue;
            }
            // A mark with another close beside it (one of a pair that nearly touch) is no lone
            // marker: its template would carry its neighbour's edge.
            const MarkerTemplate shape(field, *lone);
            if (!shape.standsAlone() || double(pressed.size()) <= 1.35 * shape.inkCells()) {
                continue;
            }
            // The lone mark's shape must take the pressed clump apart, one of its markers
            // covering the pressed pixel.
            const Separated apart = separateClump(field, shape, pressed);
            // A thin outline may half cover the pressed pixel, its fuller pixel beside it.
            const auto covers = [&](const PicturePoint &c) {
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (shape.coverage(c, pressedInk->first + dx, pressedInk->second + dy) >=
                            0.5) {
                            return true;
                        }
                    }
                }
                return false;
            };
            const bool underThePress =
                std::any_of(apart.markers.begin(), apart.markers.end(), covers);
            const bool taken =
                apart.markers.size() > 1 || (!apart.markers.empty() && apart.foreign);
            if (taken && underThePress) {
                return lone->centre;
            }
        }
    }
    return std::nullopt;
}

std::optional<Rgb> fullerInk(const CoverageField &field, const MarkerShape &picked,
                             const std::vector<PicturePoint> &centres)
{
    const PictureView &view = field.view();
    const Rgb mark = field.mark();
    // The footprint's pixels of the mark's hue: how far each lies from its background, in parts
    // of the mark's distance from it.
    std::vector<std::pair<double, Rgb>> inked;
    std::unordered_set<std::int64_t> seen; // footprints of touching markers overlap
    for (const PicturePoint &centre : centres) {
        const int sx = int(std::lround(centre.x - picked.centre.x));
        const int sy = int(std::lround(centre.y - picked.centre.y));
        for (int j = 0; j < picked.footprintSide; ++j) {
            for (int i = 0; i < picked.footprintSide; ++i) {
                const int x = picked.footprintX0 + i + sx, y = picked.footprintY0 + j + sy;
                if (picked.footprint[std::size_t(j * picked.footprintSide + i)] <= 0 ||
                    !view.contains(x, y) || !seen.insert(keyOf(x, y)).second) {
                    continue;
                }
                const Rgb background = field.backgroundAt(x, y);
                const Rgb c = view.at(x, y);
                const double dr = mark.r - background.r, dg = mark.g - background.g,
                             db = mark.b - background.b;
                const double qr = c.r - background.r, qg = c.g - background.g,
                             qb = c.b - background.b;
                const double markInk = std::sqrt(dr * dr + dg * dg + db * db);
                const double ink = std::sqrt(qr * qr + qg * qg + qb * qb);
                if (markInk > 0 && qr * dr + qg * dg + qb * db >= kSameHue * ink * markInk) {
                    inked.push_back({ink / markInk, c});
                }
            }
        }
    }
    // Among the most inked, not the very most, so that a few pixels of noise or a JPEG's ringing
    // do not set the colour.
    const std::size_t trusted = std::max<std::size_t>(3, inked.size() / 50);
    if (inked.size() < trusted) {
        return std::nullopt;
    }
    std::nth_element(inked.begin(), inked.begin() + std::ptrdiff_t(trusted - 1), inked.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    const auto &[ink, colour] = inked[trusted - 1];
    if (ink < kFuller) {
        return std::nullopt;
    }
    return colour;
}

bool ClumpSeparation::ofTheShape(PicturePoint centre) const
{
    if (!shape_.standsAlone()) {
        return true;
    }
    const Fit f = fitAt(
        shape_, centre, [&](int x, int y) { return std::min(1.0f, field_.at(x, y)); },
        [](int, int) { return false; });
    return f.misfit <= kLargestMisfit && (!bySquares(shape_) || f.squares <= kLargestSoftMisfit);
}

} // namespace tarlen
