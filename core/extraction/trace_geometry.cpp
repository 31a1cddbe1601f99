#include "core/extraction/trace_geometry.h"

#include <algorithm>

namespace tarlen::tracing {

double length(Vec v)
{
    return std::hypot(v.x, v.y);
}
Vec unit(Vec v)
{
    const double l = length(v);
    return l > 0 ? Vec{v.x / l, v.y / l} : Vec{1, 0};
}
Vec between(PicturePoint a, PicturePoint b)
{
    return {b.x - a.x, b.y - a.y};
}

bool clean(const std::optional<Cut> &cut, double predicted, double expected)
{
    return cut && !cut->overlong && std::abs(cut->centre - predicted) <= 0.6 + 0.3 * expected &&
           cut->mass <= 1.35 * expected + 0.5 && cut->mass >= 0.75 * expected;
}

std::optional<FittedLine> fitLine(const std::vector<PicturePoint> &points, std::size_t first,
                                  std::size_t last)
{
    const double n = double(last - first + 1);
    double mx = 0, my = 0;
    for (std::size_t i = first; i <= last; ++i) {
        mx += points[i].x;
        my += points[i].y;
    }
    mx /= n;
    my /= n;
    double sxx = 0, sxy = 0, syy = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const double dx = points[i].x - mx, dy = points[i].y - my;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    Vec d{std::cos(angle), std::sin(angle)};
    const Vec run = between(points[first], points[last]);
    if (length(run) < 2.0) {
        return std::nullopt;
    }
    if (d.x * run.x + d.y * run.y < 0) {
        d = {-d.x, -d.y};
    }
    // Straight: no point further than half a pixel from the fitted line.
    for (std::size_t i = first; i <= last; ++i) {
        if (std::abs((points[i].x - mx) * d.y - (points[i].y - my) * d.x) > 0.5) {
            return std::nullopt;
        }
    }
    return FittedLine{{mx, my}, d};
}

std::optional<std::array<double, 4>> fitCubic(const std::vector<std::pair<double, double>> &points,
                                              double scale)
{
    std::array<std::array<double, 5>, 4> normal{}; // the normal equations, right side last
    for (const auto &[along, across] : points) {
        const double x = along / scale - 0.5;
        const std::array<double, 4> powers{1, x, x * x, x * x * x};
        for (std::size_t r = 0; r < 4; ++r) {
            for (std::size_t c = 0; c < 4; ++c) {
                normal[r][c] += powers[r] * powers[c];
            }
            normal[r][4] += powers[r] * across;
        }
    }
    for (std::size_t col = 0; col < 4; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < 4; ++r) {
            if (std::abs(normal[r][col]) > std::abs(normal[pivot][col])) {
                pivot = r;
            }
        }
        if (std::abs(normal[pivot][col]) < 1e-12) {
            return std::nullopt;
        }
        std::swap(normal[col], normal[pivot]);
        for (std::size_t r = 0; r < 4; ++r) {
            if (r != col) {
                const double f = normal[r][col] / normal[col][col];
                for (std::size_t c = col; c < 5; ++c) {
                    normal[r][c] -= f * normal[col][c];
                }
            }
        }
    }
    return std::array<double, 4>{normal[0][4] / normal[0][0], normal[1][4] / normal[1][1],
                                 normal[2][4] / normal[2][2], normal[3][4] / normal[3][3]};
}

} // namespace tarlen::tracing
