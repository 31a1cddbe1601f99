#include "core/calibration/calibration_grid.h"

#include "core/calibration/axis_lines.h"
#include "core/calibration/axis_scale.h"
#include "core/calibration/calibration_model.h"
#include "core/calibration/plane_calibration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace tarlen {

namespace {

// About this many lines across the view on a linear axis, so the grid neither crowds the picture
// nor leaves a stretch unchecked.
constexpr double kLinesInView = 10;
// A logarithmic axis shows every step 1 to 9 of a decade up to this many decades in view, 1, 2
// and 5 up to the next, and beyond that the decades alone, as most log paper is ruled.
constexpr double kAllStepsUpToDecades = 2;
constexpr double kThreeStepsUpToDecades = 4;

// 1, 2 or 5 times a power of ten, the smallest of them not below the raw step.
double roundStep(double raw)
{
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * power >= raw) {
            return m * power;
        }
    }
    return 10 * power;
}

struct Point {
    double x;
    double y;
};

// The part of the line through a point along a direction that lies in the rectangle.
std::optional<std::pair<Point, Point>> clipLine(Point at, Point direction, const CanvasRect &r)
{
    double lowest = -std::numeric_limits<double>::infinity();
    double highest = std::numeric_limits<double>::infinity();
    const auto clip = [&](double start, double step, double from, double to) {
        if (step == 0) {
            return start >= from && start <= to;
        }
        const double t1 = (from - start) / step;
        const double t2 = (to - start) / step;
        lowest = std::max(lowest, std::min(t1, t2));
        highest = std::min(highest, std::max(t1, t2));
        return lowest <= highest;
    };
    if (!clip(at.x, direction.x, r.left, r.right) || !clip(at.y, direction.y, r.top, r.bottom)) {
        return std::nullopt;
    }
    return std::pair{Point{at.x + lowest * direction.x, at.y + lowest * direction.y},
                     Point{at.x + highest * direction.x, at.y + highest * direction.y}};
}

// One axis: its line from the first reference point to the second, the other axis's direction
// (along which its grid lines run) and its scale.
struct GridAxis {
    Point origin;
    Point along;
    Point across;
    AxisScale scale;
};

std::vector<GridLine> gridLines(const GridAxis &axis, const std::array<double, 4> &cornerFractions,
                                const CanvasRect &visible)
{
    const auto [lowFraction, highFraction] =
        std::minmax_element(cornerFractions.begin(), cornerFractions.end());
    const OptionalReal a = valueAtFraction(axis.scale, *lowFraction);
    const OptionalReal b = valueAtFraction(axis.scale, *highFraction);
    if (!a || !b) {
        return {};
    }
    const double low = std::min(a->value, b->value);
    const double high = std::max(a->value, b->value);
    std::vector<double> values;
    switch (axis.scale.rule) {
    case AxisRule::Linear:
        values = roundLinearValues(low, high);
        break;
    case AxisRule::Logarithmic:
        values = roundLogarithmicValues(low, high);
        break;
    }
    std::vector<GridLine> lines;
    for (const double value : values) {
        const auto fraction = fractionOfValue(axis.scale, value);
        if (!fraction) {
            continue;
        }
        const Point at{axis.origin.x + *fraction * axis.along.x,
                       axis.origin.y + *fraction * axis.along.y};
        if (const auto ends = clipLine(at, axis.across, visible)) {
            lines.push_back({value, ends->first.x, ends->first.y, ends->second.x, ends->second.y});
        }
    }
    return lines;
}

double valueOfCoordinate(AxisRule rule, double coordinate)
{
    switch (rule) {
    case AxisRule::Linear:
        return coordinate;
    case AxisRule::Logarithmic:
        return std::pow(10.0, coordinate);
    }
    return coordinate;
}

// Through the plane: the lines of a round value are straight on the canvas too, where the
// plane's line of that value meets it. None when the view reaches the horizon.
CalibrationGrid planeGrid(const PlaneCalibration &plane, const CanvasRect &visible)
{
    const PlaneMap &map = plane.fit.map;
    std::array<PlaneXY, 4> corners{};
    const Point canvasCorners[] = {{visible.left, visible.top},
                                   {visible.right, visible.top},
                                   {visible.left, visible.bottom},
                                   {visible.right, visible.bottom}};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto at = map.toPlane(canvasCorners[i].x, canvasCorners[i].y);
        if (!at) {
            return {};
        }
        corners[i] = *at;
    }
    const auto linesOf = [&](AxisRule rule, bool isX) {
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        for (const PlaneXY &corner : corners) {
            low = std::min(low, isX ? corner.x : corner.y);
            high = std::max(high, isX ? corner.x : corner.y);
        }
        std::vector<double> values;
        switch (rule) {
        case AxisRule::Linear:
            values = roundLinearValues(low, high);
            break;
        case AxisRule::Logarithmic:
            values =
                roundLogarithmicValues(valueOfCoordinate(rule, low), valueOfCoordinate(rule, high));
            break;
        }
        const std::array<double, 9> &h = map.toPlaneMatrix;
        const std::size_t row = isX ? 0 : 3;
        std::vector<GridLine> lines;
        for (const double value : values) {
            const auto coordinate = planeCoordinate(rule, value);
            if (!coordinate) {
                continue;
            }
            // The canvas line a u + b v + k = 0 where the plane coordinate is the value's.
            const double a = h[row] - *coordinate * h[6];
            const double b = h[row + 1] - *coordinate * h[7];
            const double k = h[row + 2] - *coordinate * h[8];
            const double norm = a * a + b * b;
            if (!(norm > 0) || !std::isfinite(norm)) {
                continue;
            }
            const Point at{-k * a / norm, -k * b / norm};
            if (const auto ends = clipLine(at, {-b, a}, visible)) {
                lines.push_back(
                    {value, ends->first.x, ends->first.y, ends->second.x, ends->second.y});
            }
        }
        return lines;
    };
    return {linesOf(plane.xRule, true), linesOf(plane.yRule, false)};
}

} // namespace

std::vector<double> roundLinearValues(double low, double high)
{
    const double span = high - low;
    if (!std::isfinite(span) || !(span > 0)) {
        return {};
    }
    const double step = roundStep(span / kLinesInView);
    const double first = std::ceil(low / step);
    // Far from 0 the multiples of a step this small are no longer apart as doubles.
    if (!(std::fabs(first) < 0x1p52)) {
        return {};
    }
    std::vector<double> values;
    for (double k = first; k * step <= high; ++k) {
        // A multiple of the step, so 0 is exactly 0 and 0.3 is the nearest double to 0.3.
        const double value = step >= 1 ? k * step : k / std::round(1 / step);
        values.push_back(value == 0 ? 0.0 : value); // never -0
    }
    return values;
}

std::vector<double> roundLogarithmicValues(double low, double high)
{
    if (!(low > 0) || !std::isfinite(high) || !(high > low)) {
        return {};
    }
    const double lowDecade = std::log10(low);
    const double highDecade = std::log10(high);
    const double decades = highDecade - lowDecade;
    // Less than a decade in view: the even steps of a linear axis read better than a lone 10^k.
    if (decades < 1) {
        return roundLinearValues(low, high);
    }
    std::vector<double> steps;
    double decadeStep = 1;
    if (decades <= kAllStepsUpToDecades) {
        steps = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    } else if (decades <= kThreeStepsUpToDecades) {
        steps = {1, 2, 5};
    } else {
        steps = {1};
        decadeStep = roundStep(decades / kLinesInView);
    }
    std::vector<double> values;
    for (double k = std::floor(lowDecade / decadeStep) * decadeStep; k <= highDecade;
         k += decadeStep) {
        const double power = std::pow(10.0, k);
        for (const double m : steps) {
            const double value = m * power;
            if (value >= low && value <= high) {
                values.push_back(value);
            }
        }
    }
    return values;
}

CalibrationGrid calibrationGrid(const Calibration &calibration, const CanvasRect &visible)
{
    const CalibrationInputs inputs = calibration.inputs();
    if (inputs.perspective) {
        const auto &plane = calibration.plane().calibration;
        return plane ? planeGrid(*plane, visible) : CalibrationGrid{};
    }
    const AxisReferences &references = calibration.setting().references;
    const AxisLines axes =
        inputs.tiltedAxes ? tiltedAxisLines(references) : uprightAxisLines(references);
    const Point corners[] = {{visible.left, visible.top},
                             {visible.right, visible.top},
                             {visible.left, visible.bottom},
                             {visible.right, visible.bottom}};
    std::array<double, 4> xFractions{};
    std::array<double, 4> yFractions{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto fractions = axisFractions(axes, corners[i].x, corners[i].y);
        if (!fractions) {
            return {};
        }
        xFractions[i] = fractions->x;
        yFractions[i] = fractions->y;
    }
    const Point xAlong{static_cast<double>(axes.x1.x) - axes.x0.x,
                       static_cast<double>(axes.x1.y) - axes.x0.y};
    const Point yAlong{static_cast<double>(axes.y1.x) - axes.y0.x,
                       static_cast<double>(axes.y1.y) - axes.y0.y};
    const ReferenceTexts &texts = inputs.texts;
    CalibrationGrid grid;
    if (const auto scale =
            axisScale(inputs.xAxisMode, texts.x0, texts.x1, inputs.decimalSeparator)) {
        grid.xLines =
            gridLines({{axes.x0.x, axes.x0.y}, xAlong, yAlong, *scale}, xFractions, visible);
    }
    if (const auto scale =
            axisScale(inputs.yAxisMode, texts.y0, texts.y1, inputs.decimalSeparator)) {
        grid.yLines =
            gridLines({{axes.y0.x, axes.y0.y}, yAlong, xAlong, *scale}, yFractions, visible);
    }
    return grid;
}

} // namespace tarlen
