/*
 * Files points in a hash map keyed by square cells as wide as the reach. A question about a point
 * then scans only the 3 × 3 cells round its own, and a visitor can stop that scan early.
 */
#include "core/extraction/nearby_points.h"

#include <cmath>

namespace tarlen {

namespace {

std::int64_t cellKey(std::int64_t column, std::int64_t row)
{
    // Pictures are far narrower than 2^31 cells, so a column and a row share one key.
    return (row << 32) ^ (column & 0xffffffff);
}

} // namespace

// A reach of zero or less becomes 1, keeping the cell division finite.
NearbyPoints::NearbyPoints(double reach) : reach_(reach > 0 ? reach : 1) {}

std::int64_t NearbyPoints::cellOf(double x, double y) const
{
    // floor keeps negative coordinates in their own cells: with a reach of 10, (25, -3) falls in
    // column 2, row -1.
    return cellKey(std::int64_t(std::floor(x / reach_)), std::int64_t(std::floor(y / reach_)));
}

void NearbyPoints::add(PicturePoint p)
{
    cells_[cellOf(p.x, p.y)].push_back(p);
}

template <typename Visit> void NearbyPoints::visitAround(PicturePoint p, Visit &&visit) const
{
    // With cells as wide as the reach, every point within it lies in the 3 × 3 cells round p's.
    const auto column = std::int64_t(std::floor(p.x / reach_));
    const auto row = std::int64_t(std::floor(p.y / reach_));
    for (std::int64_t r = row - 1; r <= row + 1; ++r) {
        for (std::int64_t c = column - 1; c <= column + 1; ++c) {
            const auto cell = cells_.find(cellKey(c, r));
            if (cell == cells_.end()) {
                continue;
            }
            for (const PicturePoint &q : cell->second) {
                // A visitor returning true ends the whole search.
                if (visit(q)) {
                    return;
                }
            }
        }
    }
}

bool NearbyPoints::anyCloserThan(PicturePoint p, double distance) const
{
    bool found = false;
    visitAround(p, [&](const PicturePoint &q) {
        // found is set from each point seen, and the first closer point stops the search, so it
        // stays true.
        found = std::hypot(q.x - p.x, q.y - p.y) < distance;
        return found;
    });
    return found;
}

std::vector<PicturePoint> NearbyPoints::around(PicturePoint p) const
{
    std::vector<PicturePoint> near;
    visitAround(p, [&](const PicturePoint &q) {
        // Points equal to p are left out, and the bound is strict, so a point exactly a reach away
        // along either axis is not returned.
        if (!(q == p) && std::abs(q.x - p.x) < reach_ && std::abs(q.y - p.y) < reach_) {
            near.push_back(q);
        }
        return false;
    });
    return near;
}

} // namespace tarlen
