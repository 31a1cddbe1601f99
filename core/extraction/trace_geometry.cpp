/*
 * Supplies the vector arithmetic, the cut test and the fits the tracker measures with. fitLine
 * takes a run of traced points along their principal axis and accepts it only when every point
 * lies within half a pixel of that axis. fitCubic and fitQuadratic share one least-squares solver
 * that builds the normal equations and solves them by Gauss-Jordan elimination. None of the
 * functions keeps state between calls.
 */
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
    // A zero vector has no direction, so (1, 0) is returned and callers never divide by zero.
    return l > 0 ? Vec{v.x / l, v.y / l} : Vec{1, 0};
}
Vec between(PicturePoint a, PicturePoint b)
{
    return {b.x - a.x, b.y - a.y};
}

bool clean(const std::optional<Cut> &cut, double predicted, double expected)
{
    // Both tolerances grow with the expected width: for a width of 3 the centre may be 1.5 pixels
    // from the prediction and the mass must lie between 2.25 and 4.55.
    return cut && !cut->overlong && std::abs(cut->centre - predicted) <= 0.6 + 0.3 * expected &&
           cut->mass <= 1.35 * expected + 0.5 && cut->mass >= 0.75 * expected;
}

std::optional<FittedLine> fitLine(const std::vector<PicturePoint> &points, std::size_t first,
                                  std::size_t last)
{
    // Expects first <= last within points; n counts the fitted points with both ends included.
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
    // Half the angle of (2 sxy, sxx - syy) is the direction of the points' largest spread, the
    // principal axis of their scatter.
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    Vec d{std::cos(angle), std::sin(angle)};
    const Vec run = between(points[first], points[last]);
    // Ends under 2 pixels apart give no reliable direction, so such a run is refused.
    if (length(run) < 2.0) {
        return std::nullopt;
    }
    // The principal axis has no sign, so it is turned to run from the first point towards the
    // last.
    if (d.x * run.x + d.y * run.y < 0) {
        d = {-d.x, -d.y};
    }
    // Straight: no point further than half a pixel from the fitted line.
    for (std::size_t i = first; i <= last; ++i) {
        // The cross product with the unit direction is each point's perpendicular distance from
        // the line through the mean.
        if (std::abs((points[i].x - mx) * d.y - (points[i].y - my) * d.x) > 0.5) {
            return std::nullopt;
        }
    }
    return FittedLine{{mx, my}, d};
}

namespace {

// The polynomial of N coefficients through points (along, across) nearest them by least squares,
// in x = along / scale - 0.5, its coefficients from the constant term up.
template <std::size_t N>
std::optional<std::array<double, N>>
fitPolynomial(const std::vector<std::pair<double, double>> &points, double scale)
{
    std::array<std::array<double, N + 1>, N> normal{}; // the normal equations, right side last
    for (const auto &[along, across] : points) {
        // Mapping along into about -0.5 to 0.5 (along = scale gives 0.5) keeps the powers small,
        // so the normal equations stay well conditioned.
        const double x = along / scale - 0.5;
        std::array<double, N> powers{};
        powers[0] = 1;
        for (std::size_t k = 1; k < N; ++k) {
            powers[k] = powers[k - 1] * x;
        }
        for (std::size_t r = 0; r < N; ++r) {
            for (std::size_t c = 0; c < N; ++c) {
                normal[r][c] += powers[r] * powers[c];
            }
            normal[r][N] += powers[r] * across;
        }
    }
    // Partial pivoting: the row with the largest entry in this column is swapped up, then the
    // column is cleared from every other row.
    for (std::size_t col = 0; col < N; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < N; ++r) {
            if (std::abs(normal[r][col]) > std::abs(normal[pivot][col])) {
                pivot = r;
            }
        }
        // A near-zero pivot means the points do not fix the polynomial, for instance when there
        // are fewer distinct along values than coefficients.
        if (std::abs(normal[pivot][col]) < 1e-12) {
            return std::nullopt;
        }
        std::swap(normal[col], normal[pivot]);
        for (std::size_t r = 0; r < N; ++r) {
            if (r != col) {
                const double f = normal[r][col] / normal[col][col];
                for (std::size_t c = col; c <= N; ++c) {
                    normal[r][c] -= f * normal[col][c];
                }
            }
        }
    }
    std::array<double, N> coefficients{};
    for (std::size_t k = 0; k < N; ++k) {
        // After elimination the matrix is diagonal, so each coefficient is its row's right side
        // over its diagonal entry.
        coefficients[k] = normal[k][N] / normal[k][k];
    }
    return coefficients;
}

} // namespace

std::optional<std::array<double, 4>> fitCubic(const std::vector<std::pair<double, double>> &points,
                                              double scale)
{
    return fitPolynomial<4>(points, scale);
}

std::optional<std::array<double, 3>>
fitQuadratic(const std::vector<std::pair<double, double>> &points, double scale)
{
    return fitPolynomial<3>(points, scale);
}

} // namespace tarlen::tracing
