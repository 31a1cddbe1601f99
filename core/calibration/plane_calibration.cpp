/*
 * Builds the Perspektif calibration from the marked plane points and converts canvas positions
 * through it. planeCalibration checks each point's two texts and turns the values into plane
 * coordinates (log10 on a logarithmic axis). It also records the range of the typed values and
 * hands the pairs to fitPlaneMap. planeCanvasToReal runs the fitted map and undoes the logarithm.
 * planeCoordinate is the shared step from a value to its coordinate.
 */
#include "core/calibration/plane_calibration.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarlen {

namespace {

OptionalReal valueOfCoordinate(AxisRule rule, double coordinate)
{
    double value = coordinate;
    switch (rule) {
    case AxisRule::Linear:
        break;
    case AxisRule::Logarithmic:
        // Undoes planeCoordinate: coordinate 2 gives 100. A coordinate above about 308 overflows
        // to infinity, and the value is then absent.
        value = std::pow(10.0, coordinate);
        break;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return RealValue{value, Precision::Double};
}

} // namespace

std::optional<double> planeCoordinate(AxisRule rule, double value)
{
    switch (rule) {
    case AxisRule::Linear:
        return std::isfinite(value) ? std::optional(value) : std::nullopt;
    case AxisRule::Logarithmic:
        // Zero, negative values and NaN all fail the > 0 test; 1000 gives 3.
        if (!(value > 0) || !std::isfinite(value))
            return std::nullopt;
        return std::log10(value);
    }
    return std::nullopt;
}

PlaneCalibrationOutcome planeCalibration(const std::vector<PlanePoint> &points, int xAxisMode,
                                         int yAxisMode, char decimalSeparator)
{
    const auto xRule = axisRuleFromCheckBox(xAxisMode);
    const auto yRule = axisRuleFromCheckBox(yAxisMode);
    // A box state that axisRuleFromCheckBox maps to no rule refuses the fit before any point is
    // read.
    if (!xRule || !yRule)
        return {std::nullopt, PlaneRefusal::NoAxisRule, {}};
    PlaneCalibration plane;
    plane.xRule = *xRule;
    plane.yRule = *yRule;
    std::vector<PlanePair> pairs;
    // Points are checked in order, and the first failure returns with that point's index alone.
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Only a text that is all number is read: its leading number alone could be wrong.
        for (const std::string &text : {points[i].xText, points[i].yText})
            if (text.find_first_not_of(" \t\n") == std::string::npos ||
                !textAfterLeadingNumber(text, decimalSeparator).empty())
                return {std::nullopt, PlaneRefusal::NotANumber, {i}};
        const double x = leadingNumber(points[i].xText, decimalSeparator);
        const double y = leadingNumber(points[i].yText, decimalSeparator);
        if (!std::isfinite(x) || !std::isfinite(y))
            return {std::nullopt, PlaneRefusal::NotFinite, {i}};
        const auto px = planeCoordinate(*xRule, x);
        const auto py = planeCoordinate(*yRule, y);
        if (!px || !py)
            return {std::nullopt, PlaneRefusal::NotPositive, {i}};
        pairs.push_back({points[i].at.x, points[i].at.y, *px, *py});
        // The first point sets the low and high values and later points widen them. These are the
        // typed values, not their logarithms.
        plane.xLow = i == 0 ? x : std::min(plane.xLow, x);
        plane.xHigh = i == 0 ? x : std::max(plane.xHigh, x);
        plane.yLow = i == 0 ? y : std::min(plane.yLow, y);
        plane.yHigh = i == 0 ? y : std::max(plane.yHigh, y);
    }
    // A refusal from the fit is passed on with fitPlaneMap's own point indices.
    PlaneFitOutcome outcome = fitPlaneMap(pairs);
    if (!outcome.fit)
        return {std::nullopt, outcome.refusal, std::move(outcome.points)};
    plane.fit = std::move(*outcome.fit);
    // On success the refusal field keeps its default.
    return {std::move(plane), PlaneRefusal::TooFewPoints, {}};
}

RealPoint planeCanvasToReal(const PlaneCalibration &plane, double x, double y)
{
    // A position on the far side of the horizon leaves both values absent.
    const std::optional<PlaneXY> at = plane.fit.map.toPlane(x, y);
    if (!at)
        return {};
    return {valueOfCoordinate(plane.xRule, at->x), valueOfCoordinate(plane.yRule, at->y)};
}

} // namespace tarlen
