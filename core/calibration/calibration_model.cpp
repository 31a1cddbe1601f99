/*
 * Converts between canvas positions (twips) and real values for one calibration, either through
 * the fitted perspective plane or through the four references and each axis's rule. Calibration
 * takes the setting by value and works out the reference numbers, typed values and plane fit once
 * in its constructor. toReal, toCanvas and referenceProblems then take that one object. toCanvas
 * reverses the reference path: it turns each value into a fraction along its axis and finds the
 * canvas point that has those two fractions.
 */
#include "core/calibration/calibration_model.h"

#include "core/calibration/axis_lines.h"
#include "core/calibration/axis_scale.h"

#include <cmath>
#include <utility>

namespace tarlen {

namespace {

// The signed area of the parallelogram that a and b span; zero when the two are parallel.
double cross(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

// The position whose fractions along the axes are the given ones: the inverse of axisFractions.
std::optional<CanvasPoint> positionAtFractions(const AxisLines &axes, double fx, double fy)
{
    // u runs along the x axis from x0 to x1 and v along the y axis from y0 to y1, widened to
    // double before subtracting.
    const double ux = static_cast<double>(axes.x1.x) - axes.x0.x;
    const double uy = static_cast<double>(axes.x1.y) - axes.x0.y;
    const double vx = static_cast<double>(axes.y1.x) - axes.y0.x;
    const double vy = static_cast<double>(axes.y1.y) - axes.y0.y;
    const double spanned = cross(ux, uy, vx, vy);
    // Parallel axes, or a reference pair at one place, leave no single position for a pair of
    // fractions.
    if (spanned == 0 || !std::isfinite(spanned))
        return std::nullopt;
    // position = x0 + fx·u + t·v, with t such that the line through it along u meets the y axis
    // at fy.
    const double t = fy - cross(ux, uy, static_cast<double>(axes.x0.x) - axes.y0.x,
                                static_cast<double>(axes.x0.y) - axes.y0.y) /
                              spanned;
    // Upright example: x0 = y0 = (0, 100), x1 = (100, 100) and y1 = (0, 0) make the cross term 0,
    // so t = fy, and fx 0.5 with fy 0.25 lands at (50, 75).
    const double x = axes.x0.x + fx * ux + t * vx;
    const double y = axes.x0.y + fx * uy + t * vy;
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return CanvasPoint{static_cast<float>(x), static_cast<float>(y)};
}

} // namespace

// setting_ is declared first, so it is moved in before the other members are worked out. They must
// read setting_, because the parameter has already been moved from.
Calibration::Calibration(CalibrationSetting setting)
    : setting_(std::move(setting)),
      numbers_(referenceNumbers(setting_.texts.view(), setting_.decimalSeparator)),
      typed_(typedValues(setting_.texts.view(), setting_.decimalSeparator)),
      plane_(planeCalibration(setting_.planePoints, setting_.xAxisMode, setting_.yAxisMode,
                              setting_.decimalSeparator))
{
}

CalibrationInputs Calibration::inputs() const
{
    // A fresh value on each call, built only from setting_.
    return {
        .texts = setting_.texts.view(),
        .xAxisMode = setting_.xAxisMode,
        .yAxisMode = setting_.yAxisMode,
        .decimalSeparator = setting_.decimalSeparator,
        .tiltedAxes = setting_.tiltedAxes,
        .perspective = setting_.perspective,
    };
}

RealPoint toReal(const Calibration &calibration, float x, float y)
{
    const CalibrationSetting &s = calibration.setting();
    // With Perspektif ticked the references are not read at all; a plane that failed to fit gives
    // the default RealPoint.
    if (s.perspective) {
        const auto &plane = calibration.plane().calibration;
        return plane ? planeCanvasToReal(*plane, x, y) : RealPoint{};
    }
    // The texts were read when the calibration was made, not at every position.
    return canvasToReal(s.references, calibration.inputs(), calibration.numbers(), x, y).real;
}

std::optional<CanvasPoint> toCanvas(const Calibration &calibration, double xValue, double yValue)
{
    const CalibrationSetting &s = calibration.setting();
    if (s.perspective) {
        const auto &plane = calibration.plane().calibration;
        if (!plane)
            return std::nullopt;
        // Each value becomes its plane coordinate (log10 on a logarithmic axis) before the fitted
        // map takes it to the canvas.
        const auto px = planeCoordinate(plane->xRule, xValue);
        const auto py = planeCoordinate(plane->yRule, yValue);
        if (!px || !py)
            return std::nullopt;
        const auto at = plane->fit.map.toCanvas(*px, *py);
        if (!at)
            return std::nullopt;
        return CanvasPoint{static_cast<float>(at->x), static_cast<float>(at->y)};
    }
    // The reference path builds each axis's scale from the typed texts and the mode on every call,
    // then reads each value's fraction along that scale.
    const auto xScale = axisScale(s.xAxisMode, s.texts.x0, s.texts.x1, s.decimalSeparator);
    const auto yScale = axisScale(s.yAxisMode, s.texts.y0, s.texts.y1, s.decimalSeparator);
    if (!xScale || !yScale)
        return std::nullopt;
    const auto fx = fractionOfValue(*xScale, xValue);
    const auto fy = fractionOfValue(*yScale, yValue);
    if (!fx || !fy)
        return std::nullopt;
    // The tilted flag picks how the reference points become axis lines; positionAtFractions then
    // undoes the fractions on them.
    const AxisLines axes =
        s.tiltedAxes ? tiltedAxisLines(s.references) : uprightAxisLines(s.references);
    return positionAtFractions(axes, *fx, *fy);
}

std::vector<CalibrationProblem> referenceProblems(const Calibration &calibration)
{
    const CalibrationSetting &s = calibration.setting();
    // The assigned flags go to calibrationProblems together with the positions.
    return calibrationProblems(s.references, s.assigned, calibration.inputs());
}

} // namespace tarlen
