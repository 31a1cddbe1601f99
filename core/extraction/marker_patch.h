#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_tuning.h"

#include <algorithm>
#include <cstddef>
#include <queue>
#include <utility>
#include <vector>

// A window of the picture's coverage round a press, and the regions of ink or background in it
// that a marker's shape is read from.
namespace tarlen::markers {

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
    bool ink(int i, int j) const { return at(i, j) >= kMarkerTuning.ink; }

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
// The 8-connected region of cells equal to `wanted` (ink or not) from a start cell. Background
// regions join only side by side, so a diagonal ink outline closes.
Region flood(const Patch &patch, int si, int sj, bool wanted, std::vector<char> &seen);

} // namespace tarlen::markers
