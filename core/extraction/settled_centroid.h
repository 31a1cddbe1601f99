#pragma once

#include "core/extraction/picture_view.h"

#include <cmath>
#include <optional>

namespace tarlen {

// The running sums of a weighted centroid.
struct CentroidSums {
    double mass = 0;
    double mx = 0;
    double my = 0;

    void add(double x, double y, double weight)
    {
        mass += weight;
        mx += weight * x;
        my += weight * y;
    }
};

// A centroid that follows its own estimate has settled once a round moves it less than this, in
// pixels: a thousandth of a pixel, well below what the finder's centres are good to (a few
// hundredths), or after so many rounds.
constexpr double kCentroidSettled = 1e-3;
constexpr int kCentroidRounds = 6;

// The centroid of what is seen round an estimate, taken again round each new estimate until it
// settles: `sumsAround(c)` gives the weighted sums of what is seen round c. Nothing where a round
// sees no mass at all.
template <typename SumsAround>
std::optional<PicturePoint> settledCentroid(PicturePoint start, SumsAround &&sumsAround)
{
    PicturePoint c = start;
    for (int round = 0; round < kCentroidRounds; ++round) {
        const CentroidSums sums = sumsAround(c);
        if (sums.mass <= 0) {
            return std::nullopt;
        }
        const PicturePoint next{sums.mx / sums.mass, sums.my / sums.mass};
        const bool settled = std::hypot(next.x - c.x, next.y - c.y) < kCentroidSettled;
        c = next;
        if (settled) {
            break;
        }
    }
    return c;
}

} // namespace tarlen
