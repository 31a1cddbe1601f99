#include "core/extraction/marks_left_out.h"

#include "core/extraction/nearby_points.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace tarlen {
namespace {

// One mark: pixels covered at least half, joined side by side or corner to corner.
struct Mark {
    int minX = 0;
    int minY = 0;
    int maxX = 0;
    int maxY = 0;
    std::vector<std::pair<int, int>> pixels; // kept only while the mark stays small
    std::size_t count = 0;
    bool large = false;     // grown past any marker of the series' size
    bool atTheEdge = false; // cut by the picture's edge
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

class InkMarks {
public:
    explicit InkMarks(const CoverageField &field)
        : width_(field.view().width), height_(field.view().height),
          ink_(std::size_t(width_) * std::size_t(height_), 0), seen_(ink_.size(), 0)
    {
        std::vector<float> row(static_cast<std::size_t>(width_));
        for (int y = 0; y < height_; ++y) {
            field.row(y, 0, width_, row.data());
            for (int x = 0; x < width_; ++x) {
                ink_[index(x, y)] = row[std::size_t(x)] >= 0.5f ? 1 : 0;
            }
        }
    }

    bool ink(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width_ && y < height_ && ink_[index(x, y)];
    }
    bool seen(int x, int y) const { return seen_[index(x, y)]; }

    // The mark through an inked pixel not seen before; its pixels are kept while its box stays
    // within `largest` pixels either way.
    Mark flood(int x, int y, int largest)
    {
        Mark mark{x, y, x, y, {}, 0, false, false};
        std::vector<std::pair<int, int>> stack{{x, y}};
        seen_[index(x, y)] = 1;
        while (!stack.empty()) {
            const auto [px, py] = stack.back();
            stack.pop_back();
            ++mark.count;
            mark.minX = std::min(mark.minX, px);
            mark.maxX = std::max(mark.maxX, px);
            mark.minY = std::min(mark.minY, py);
            mark.maxY = std::max(mark.maxY, py);
            mark.atTheEdge =
                mark.atTheEdge || px == 0 || py == 0 || px == width_ - 1 || py == height_ - 1;
            mark.large = mark.large || mark.width() > largest || mark.height() > largest;
            if (!mark.large) {
                mark.pixels.push_back({px, py});
            }
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = px + dx, ny = py + dy;
                    if (ink(nx, ny) && !seen_[index(nx, ny)]) {
                        seen_[index(nx, ny)] = 1;
                        stack.push_back({nx, ny});
                    }
                }
            }
        }
        if (mark.large) {
            mark.pixels.clear();
        }
        return mark;
    }

    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::size_t index(int x, int y) const
    {
        return std::size_t(y) * std::size_t(width_) + std::size_t(x);
    }

    int width_;
    int height_;
    std::vector<std::uint8_t> ink_;
    std::vector<std::uint8_t> seen_;
};

// A mark's outline filled in, laid on a square grid over its box, so marks of a shape compare
// whatever their size; and whether it closes round background (an outline, not a filled shape).
struct Silhouette {
    static constexpr int kGrid = 12;
    std::vector<float> cells = std::vector<float>(kGrid * kGrid, 0.0f);
    bool hollow = false;
};

Silhouette silhouetteOf(const Mark &mark)
{
    // Its box and a pixel round it; the background joined to the border side by side.
    const int x0 = mark.minX - 1, y0 = mark.minY - 1;
    const int w = mark.width() + 2, h = mark.height() + 2;
    std::vector<std::uint8_t> cell(std::size_t(w * h), 0); // 1 ink, 2 outside
    for (const auto &[x, y] : mark.pixels) {
        cell[std::size_t((y - y0) * w + (x - x0))] = 1;
    }
    std::vector<std::pair<int, int>> stack{{0, 0}};
    cell[0] = 2;
    while (!stack.empty()) {
        const auto [i, j] = stack.back();
        stack.pop_back();
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto &step : steps) {
            const int ni = i + step[0], nj = j + step[1];
            if (ni >= 0 && nj >= 0 && ni < w && nj < h && cell[std::size_t(nj * w + ni)] == 0) {
                cell[std::size_t(nj * w + ni)] = 2;
                stack.push_back({ni, nj});
            }
        }
    }
    Silhouette s;
    s.hollow = std::find(cell.begin(), cell.end(), std::uint8_t{0}) != cell.end();
    // Each grid cell read at the pixel under its middle.
    const int n = Silhouette::kGrid;
    for (int gj = 0; gj < n; ++gj) {
        for (int gi = 0; gi < n; ++gi) {
            const int i = 1 + (2 * gi + 1) * mark.width() / (2 * n);
            const int j = 1 + (2 * gj + 1) * mark.height() / (2 * n);
            s.cells[std::size_t(gj * n + gi)] = cell[std::size_t(j * w + i)] != 2 ? 1.0f : 0.0f;
        }
    }
    return s;
}

// How much two silhouettes overlap: their common part over their union.
double overlap(const Silhouette &a, const Silhouette &b)
{
    double common = 0, either = 0;
    for (std::size_t k = 0; k < a.cells.size(); ++k) {
        common += std::min(a.cells[k], b.cells[k]);
        either += std::max(a.cells[k], b.cells[k]);
    }
    return either > 0 ? common / either : 0;
}

// The centroid of the coverage over a mark's box and a pixel round it.
PicturePoint coverageCentroid(const CoverageField &field, const Mark &mark)
{
    double mass = 0, mx = 0, my = 0;
    for (int y = mark.minY - 1; y <= mark.maxY + 1; ++y) {
        for (int x = mark.minX - 1; x <= mark.maxX + 1; ++x) {
            const double c = std::min(1.0f, field.at(x, y));
            mass += c;
            mx += c * x;
            my += c * y;
        }
    }
    if (mass <= 0) {
        return {(mark.minX + mark.maxX) / 2.0, (mark.minY + mark.maxY) / 2.0};
    }
    return {mx / mass, my / mass};
}

} // namespace

std::vector<PicturePoint> marksLeftOut(const CoverageField &field, const MarkerSearch &search)
{
    std::vector<PicturePoint> left;
    if (search.outcome != MarkerOutcome::Found || search.centres.empty()) {
        return left;
    }
    InkMarks marks(field);
    // The picked marker's own mark: the inked pixel nearest its centre.
    const PicturePoint c = search.picked.centre;
    const int reach = int(std::ceil(search.picked.halfSize)) + 1;
    std::optional<std::pair<int, int>> seed;
    double seedDistance = 1e300;
    for (int y = int(c.y) - reach; y <= int(c.y) + reach; ++y) {
        for (int x = int(c.x) - reach; x <= int(c.x) + reach; ++x) {
            const double d = std::hypot(x - c.x, y - c.y);
            if (marks.ink(x, y) && d < seedDistance) {
                seed = {x, y};
                seedDistance = d;
            }
        }
    }
    if (!seed) {
        return left;
    }
    const int largest = 4 * reach + 4;
    // A marker on its line is one mark with the line: its like are not told apart by their ink.
    const Mark picked = marks.flood(seed->first, seed->second, largest);
    if (picked.large) {
        return left;
    }
    const Silhouette pickedShape = silhouetteOf(picked);
    const int side = std::max(picked.width(), picked.height());
    // A marker drawn a pixel wider or narrower (a small disc then has half or twice the
    // pixels), or a fax's ragged edge; of the same shape (a circle and a triangle of a size
    // overlap by under four fifths).
    const double sizeSlack = std::max(2.0, 0.3 * side);
    constexpr double kFewestPixels = 0.45, kMostPixels = 2.2;
    constexpr double kLeastOverlap = 0.7;
    auto alike = [&](const Mark &m) {
        if (m.large || m.atTheEdge || std::abs(m.width() - picked.width()) > sizeSlack ||
            std::abs(m.height() - picked.height()) > sizeSlack ||
            double(m.count) < kFewestPixels * double(picked.count) ||
            double(m.count) > kMostPixels * double(picked.count)) {
            return false;
        }
        const Silhouette shape = silhouetteOf(m);
        return shape.hollow == pickedShape.hollow && overlap(shape, pickedShape) >= kLeastOverlap;
    };
    const double nearby = 6 * search.picked.halfSize + 12;
    NearbyPoints found(nearby);
    for (const PicturePoint &p : search.centres) {
        found.add(p);
    }
    const SeriesSpread spread(search.centres);
    for (int y = 0; y < marks.height(); ++y) {
        for (int x = 0; x < marks.width(); ++x) {
            if (!marks.ink(x, y) || marks.seen(x, y)) {
                continue;
            }
            const Mark m = marks.flood(x, y, largest);
            if (!alike(m)) {
                continue;
            }
            const PicturePoint centre = coverageCentroid(field, m);
            if (found.anyCloserThan(centre, side / 2.0 + 1.5)) {
                continue;
            }
            std::vector<PicturePoint> around = found.around(centre);
            if (markBesideText(field, centre, search.picked.halfSize, around, spread)) {
                continue;
            }
            left.push_back(centre);
        }
    }
    std::sort(left.begin(), left.end(), [](const PicturePoint &a, const PicturePoint &b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    return left;
}

} // namespace tarlen
