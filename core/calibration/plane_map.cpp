#include "core/calibration/plane_map.h"

#include "core/calibration/canvas_point.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarlen {

namespace {

// Presses closer than this (canvas twips) are at one place.
constexpr double kSamePlaceTwips = 1;
// Three points are on a line when the third stands off the line through the two farthest apart
// by less than this share of their distance (measured with each side's spread made alike): the
// map through them would swing on a fraction of a pixel.
constexpr double kOnALine = 0.01;
// A map is single when every direction but one leaves the equations this far from solved,
// against the largest.
constexpr double kSingleSolution = 1e-10;

using Matrix = std::array<double, 9>;

Matrix product(const Matrix &a, const Matrix &b)
{
    Matrix c{};
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                c[r * 3 + j] += a[r * 3 + k] * b[k * 3 + j];
    return c;
}

std::optional<Matrix> inverse(const Matrix &m)
{
    const Matrix adjugate = {
        m[4] * m[8] - m[5] * m[7], m[2] * m[7] - m[1] * m[8], m[1] * m[5] - m[2] * m[4],
        m[5] * m[6] - m[3] * m[8], m[0] * m[8] - m[2] * m[6], m[2] * m[3] - m[0] * m[5],
        m[3] * m[7] - m[4] * m[6], m[1] * m[6] - m[0] * m[7], m[0] * m[4] - m[1] * m[3]};
    const double det = m[0] * adjugate[0] + m[1] * adjugate[3] + m[2] * adjugate[6];
    if (!std::isfinite(det) || det == 0)
        return std::nullopt;
    Matrix result{};
    for (std::size_t i = 0; i < 9; ++i)
        result[i] = adjugate[i] / det;
    return result;
}

std::optional<PlaneXY> apply(const Matrix &m, double x, double y)
{
    const double w = m[6] * x + m[7] * y + m[8];
    if (!(w > 0))
        return std::nullopt;
    const PlaneXY mapped{(m[0] * x + m[1] * y + m[2]) / w, (m[3] * x + m[4] * y + m[5]) / w};
    if (!std::isfinite(mapped.x) || !std::isfinite(mapped.y))
        return std::nullopt;
    return mapped;
}

// Moves a set of points to their centroid and scales them to a spread of about 1, the same
// both ways (isotropic) or each way on its own, so that the equations are well balanced
// whatever the units.
struct Normalisation {
    double meanX = 0;
    double meanY = 0;
    double scaleX = 1;
    double scaleY = 1;

    PlaneXY apply(double x, double y) const { return {(x - meanX) * scaleX, (y - meanY) * scaleY}; }
    Matrix forward() const
    {
        return {scaleX, 0, -meanX * scaleX, 0, scaleY, -meanY * scaleY, 0, 0, 1};
    }
    Matrix backward() const { return {1 / scaleX, 0, meanX, 0, 1 / scaleY, meanY, 0, 0, 1}; }
};

// No normalisation when the points spread along one way only (all on one line).
std::optional<Normalisation> normalisationOf(const std::vector<PlaneXY> &points, bool eachWay)
{
    Normalisation n;
    for (const PlaneXY &p : points) {
        n.meanX += p.x;
        n.meanY += p.y;
    }
    n.meanX /= static_cast<double>(points.size());
    n.meanY /= static_cast<double>(points.size());
    double sumX = 0;
    double sumY = 0;
    for (const PlaneXY &p : points) {
        sumX += (p.x - n.meanX) * (p.x - n.meanX);
        sumY += (p.y - n.meanY) * (p.y - n.meanY);
    }
    const double count = static_cast<double>(points.size());
    if (eachWay) {
        if (!(sumX > 0) || !(sumY > 0))
            return std::nullopt;
        n.scaleX = 1 / std::sqrt(sumX / count);
        n.scaleY = 1 / std::sqrt(sumY / count);
    } else {
        if (!(sumX + sumY > 0))
            return std::nullopt;
        n.scaleX = n.scaleY = std::sqrt(2 / ((sumX + sumY) / count));
    }
    if (!std::isfinite(n.scaleX) || !std::isfinite(n.scaleY))
        return std::nullopt;
    return n;
}

bool onALine(const PlaneXY &a, const PlaneXY &b, const PlaneXY &c)
{
    const auto squared = [](const PlaneXY &p, const PlaneXY &q) {
        return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
    };
    const double longest = std::max({squared(a, b), squared(b, c), squared(a, c)});
    const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // The third point's distance from the line through the other two, over their distance.
    return !(std::fabs(cross) > kOnALine * longest);
}

// The first three of the four points (indices) that lie on a line, if any.
std::optional<std::array<std::size_t, 3>> threeOnALine(const std::vector<PlaneXY> &points,
                                                       const std::array<std::size_t, 4> &four)
{
    constexpr std::array<std::array<std::size_t, 3>, 4> kTriples = {
        {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}};
    for (const auto &t : kTriples) {
        if (onALine(points[four[t[0]]], points[four[t[1]]], points[four[t[2]]]))
            return std::array{four[t[0]], four[t[1]], four[t[2]]};
    }
    return std::nullopt;
}

// Whether some four of the points lie apart (no three on a line) on the canvas and in the plane.
bool someFourApart(const std::vector<PlaneXY> &canvas, const std::vector<PlaneXY> &plane)
{
    const std::size_t n = canvas.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            for (std::size_t k = j + 1; k < n; ++k)
                for (std::size_t l = k + 1; l < n; ++l) {
                    const std::array four{i, j, k, l};
                    if (!threeOnALine(canvas, four) && !threeOnALine(plane, four))
                        return true;
                }
    return false;
}

// The right singular vector of the smallest singular value of the rows (one-sided Jacobi, which
// works on the rows themselves rather than their squares), and whether it is the only one
// that small.
struct NullVector {
    std::array<double, 9> vector{};
    bool single = false;
};

NullVector smallestSingularVector(std::vector<std::array<double, 9>> rows)
{
    // Four points give eight rows: a zero row makes the matrix square.
    while (rows.size() < 9)
        rows.push_back({});
    std::array<std::array<double, 9>, 9> v{};
    for (std::size_t i = 0; i < 9; ++i)
        v[i][i] = 1;
    for (int sweep = 0; sweep < 100; ++sweep) {
        bool rotated = false;
        for (std::size_t p = 0; p < 8; ++p)
            for (std::size_t q = p + 1; q < 9; ++q) {
                double alpha = 0;
                double beta = 0;
                double gamma = 0;
                for (const auto &row : rows) {
                    alpha += row[p] * row[p];
                    beta += row[q] * row[q];
                    gamma += row[p] * row[q];
                }
                if (!(std::fabs(gamma) > 1e-15 * std::sqrt(alpha * beta)))
                    continue;
                rotated = true;
                const double zeta = (beta - alpha) / (2 * gamma);
                const double t =
                    (zeta >= 0 ? 1.0 : -1.0) / (std::fabs(zeta) + std::sqrt(1 + zeta * zeta));
                const double c = 1 / std::sqrt(1 + t * t);
                const double s = c * t;
                for (auto &row : rows) {
                    const double a = row[p];
                    const double b = row[q];
                    row[p] = c * a - s * b;
                    row[q] = s * a + c * b;
                }
                for (auto &row : v) {
                    const double a = row[p];
                    const double b = row[q];
                    row[p] = c * a - s * b;
                    row[q] = s * a + c * b;
                }
            }
        if (!rotated)
            break;
    }
    std::array<double, 9> norms{};
    for (std::size_t j = 0; j < 9; ++j) {
        double sum = 0;
        for (const auto &row : rows)
            sum += row[j] * row[j];
        norms[j] = std::sqrt(sum);
    }
    std::array<std::size_t, 9> order{};
    for (std::size_t j = 0; j < 9; ++j)
        order[j] = j;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return norms[a] < norms[b]; });
    NullVector result;
    for (std::size_t i = 0; i < 9; ++i)
        result.vector[i] = v[i][order[0]];
    result.single = norms[order[1]] > kSingleSolution * norms[order[8]];
    return result;
}

PlaneFitOutcome refuse(PlaneRefusal refusal, std::vector<std::size_t> points = {})
{
    return {std::nullopt, refusal, std::move(points)};
}

} // namespace

std::optional<PlaneXY> PlaneMap::toPlane(double canvasX, double canvasY) const
{
    return apply(toPlaneMatrix, canvasX, canvasY);
}

std::optional<PlaneXY> PlaneMap::toCanvas(double planeX, double planeY) const
{
    return apply(toCanvasMatrix, planeX, planeY);
}

std::optional<double> PlaneMap::sizeRatio(double fromX, double fromY, double toX, double toY) const
{
    // The map's local area change goes as its determinant over the cube of the homogeneous
    // weight: between two points only the weights differ.
    const std::array<double, 9> &m = toPlaneMatrix;
    const double from = m[6] * fromX + m[7] * fromY + m[8];
    const double to = m[6] * toX + m[7] * toY + m[8];
    if (!(from > 0) || !(to > 0))
        return std::nullopt;
    return std::pow(to / from, 1.5);
}

PlaneFitOutcome fitPlaneMap(const std::vector<PlanePair> &pairs)
{
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const PlanePair &p = pairs[i];
        if (!std::isfinite(p.canvasX) || !std::isfinite(p.canvasY) || !std::isfinite(p.planeX) ||
            !std::isfinite(p.planeY))
            return refuse(PlaneRefusal::NotFinite, {i});
    }
    if (pairs.size() < 4)
        return refuse(PlaneRefusal::TooFewPoints);
    for (std::size_t i = 0; i < pairs.size(); ++i)
        for (std::size_t j = i + 1; j < pairs.size(); ++j) {
            const PlanePair &a = pairs[i];
            const PlanePair &b = pairs[j];
            if (std::hypot(a.canvasX - b.canvasX, a.canvasY - b.canvasY) < kSamePlaceTwips)
                return refuse(PlaneRefusal::SamePlace, {i, j});
            if (a.planeX == b.planeX && a.planeY == b.planeY)
                return refuse(PlaneRefusal::SameValues, {i, j});
        }

    std::vector<PlaneXY> canvas;
    std::vector<PlaneXY> plane;
    for (const PlanePair &p : pairs) {
        canvas.push_back({p.canvasX, p.canvasY});
        plane.push_back({p.planeX, p.planeY});
    }
    const std::optional<Normalisation> canvasNorm = normalisationOf(canvas, false);
    const std::optional<Normalisation> planeNorm = normalisationOf(plane, true);
    std::vector<PlaneXY> canvasN;
    std::vector<PlaneXY> planeN;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        canvasN.push_back(canvasNorm ? canvasNorm->apply(canvas[i].x, canvas[i].y) : PlaneXY{});
        planeN.push_back(planeNorm ? planeNorm->apply(plane[i].x, plane[i].y) : PlaneXY{});
    }
    if (pairs.size() == 4) {
        if (const auto three = threeOnALine(canvasN, {0, 1, 2, 3}); !canvasNorm || three)
            return refuse(PlaneRefusal::PlacesOnALine,
                          three ? std::vector<std::size_t>(three->begin(), three->end())
                                : std::vector<std::size_t>{0, 1, 2, 3});
        if (const auto three = threeOnALine(planeN, {0, 1, 2, 3}); !planeNorm || three)
            return refuse(PlaneRefusal::ValuesOnALine,
                          three ? std::vector<std::size_t>(three->begin(), three->end())
                                : std::vector<std::size_t>{0, 1, 2, 3});
    } else if (!canvasNorm || !planeNorm || !someFourApart(canvasN, planeN)) {
        return refuse(PlaneRefusal::NoFourApart);
    }

    // Two equations a point, in the normalised coordinates: X (h6 u + h7 v + h8) = h0 u + h1 v +
    // h2, and the same for Y with h3, h4, h5.
    std::vector<std::array<double, 9>> rows;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const double u = canvasN[i].x;
        const double v = canvasN[i].y;
        const double x = planeN[i].x;
        const double y = planeN[i].y;
        rows.push_back({u, v, 1, 0, 0, 0, -x * u, -x * v, -x});
        rows.push_back({0, 0, 0, u, v, 1, -y * u, -y * v, -y});
    }
    const NullVector solution = smallestSingularVector(std::move(rows));
    if (!solution.single)
        return refuse(PlaneRefusal::NoFourApart);
    Matrix normalised = solution.vector;

    // Every point on the positive side of the horizon; a photo shows nothing behind it.
    int positive = 0;
    for (const PlaneXY &p : canvasN) {
        const double w = normalised[6] * p.x + normalised[7] * p.y + normalised[8];
        if (std::fabs(w) < 1e-12)
            return refuse(PlaneRefusal::NoSingleView);
        positive += w > 0 ? 1 : 0;
    }
    if (positive != 0 && positive != static_cast<int>(pairs.size()))
        return refuse(PlaneRefusal::NoSingleView);
    if (positive == 0)
        for (double &h : normalised)
            h = -h;

    PlaneMap map;
    map.toPlaneMatrix = product(planeNorm->backward(), product(normalised, canvasNorm->forward()));
    const std::optional<Matrix> back = inverse(map.toPlaneMatrix);
    if (!back)
        return refuse(PlaneRefusal::NoSingleView);
    map.toCanvasMatrix = *back;

    PlaneFit fit{map, {}};
    for (const PlanePair &p : pairs) {
        const std::optional<PlaneXY> seen = map.toCanvas(p.planeX, p.planeY);
        if (!seen)
            return refuse(PlaneRefusal::NoSingleView);
        fit.residualPixels.push_back(
            pixelsOf(std::hypot(seen->x - p.canvasX, seen->y - p.canvasY)));
    }
    return {std::move(fit), PlaneRefusal::TooFewPoints, {}};
}

} // namespace tarlen
