#include "core/extraction/clump_fit.h"

namespace tarlen::clumps {

PicturePoint halfPixelAtMost(double sx, double sy)
{
    const double length = std::hypot(sx, sy);
    return length > 0.5 ? PicturePoint{sx * (0.5 / length), sy * (0.5 / length)}
                        : PicturePoint{sx, sy};
}

// Whether a marker of another shape is told by the squared differences: a filled marker on a soft
// picture. A hollow one's thin outline differs more between fractions of a pixel, its own shape
// included, and keeps the tolerant misfit alone.
bool bySquares(const MarkerTemplate &shape)
{
    return shape.soft() && shape.coverage(shape.centre(), int(std::lround(shape.centre().x)),
                                          int(std::lround(shape.centre().y))) >= kClumpTuning.ink;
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

} // namespace tarlen::clumps
