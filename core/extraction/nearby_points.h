#pragma once

#include "core/extraction/picture_view.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tarlen {

// Points filed in square cells, so that the points near one are found among a few cells
// instead of by comparing every pair: a dense scatter plot holds tens of thousands of markers.
class NearbyPoints {
public:
    // `reach` is the farthest a question below looks, along either axis.
    explicit NearbyPoints(double reach);

    void add(PicturePoint p);

    // Whether a filed point lies closer than `distance` (at most the reach) to p.
    bool anyCloserThan(PicturePoint p, double distance) const;

    // The filed points other than p itself less than the reach from p along both axes.
    std::vector<PicturePoint> around(PicturePoint p) const;

private:
    std::int64_t cellOf(double x, double y) const;
    template <typename Visit> void visitAround(PicturePoint p, Visit &&visit) const;

    double reach_;
    std::unordered_map<std::int64_t, std::vector<PicturePoint>> cells_;
};

} // namespace tarlen
