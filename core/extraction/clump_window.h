#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_template.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// What the separation of touching markers measures with: its limits, and the window of coverage
// round a clump that its fits read.
namespace tarlen::clumps {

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

} // namespace tarlen::clumps
