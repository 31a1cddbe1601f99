#include "core/calibration/axis_lines.h"

#include <cmath>

namespace tarlen {

namespace {

double cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

} // namespace

AxisLines tiltedAxisLines(const AxisReferences &r)
{
    return {r.x0Point, r.x1Point, r.y0Point, r.y1Point};
}

AxisLines uprightAxisLines(const AxisReferences &r)
{
    return {{r.x0Pos, 0}, {r.x1Pos, 0}, {0, r.y0Pos}, {0, r.y1Pos}};
}

std::optional<AxisFractions> axisFractions(const AxisLines &axes, double x, double y)
{
    // u runs along the x axis, v along the y axis; all in double, from single-precision points.
    const double ux = static_cast<double>(axes.x1.x) - axes.x0.x;
    const double uy = static_cast<double>(axes.x1.y) - axes.x0.y;
    const double vx = static_cast<double>(axes.y1.x) - axes.y0.x;
    const double vy = static_cast<double>(axes.y1.y) - axes.y0.y;
    const double spanned = cross(ux, uy, vx, vy);
    if (spanned == 0 || !std::isfinite(spanned)) {
        return std::nullopt;
    }
    // position = x0 + s·u + t·v solved for s, and position = y0 + r·v + t·u for r.
    const double s = cross(x - axes.x0.x, y - axes.x0.y, vx, vy) / spanned;
    const double r = cross(ux, uy, x - axes.y0.x, y - axes.y0.y) / spanned;
    if (!std::isfinite(s) || !std::isfinite(r)) {
        return std::nullopt;
    }
    return AxisFractions{s, r};
}

} // namespace tarlen
