#pragma once

#include "core/extraction/clump_tuning.h"
#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_template.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// What the separation of touching markers measures with: its limits, and the window of coverage
// round a clump that its fits read.
namespace tarlen::clumps {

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

} // namespace tarlen::clumps
