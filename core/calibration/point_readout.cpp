/*
 * Converts a canvas position to real values with toReal and writes each as text that keeps its
 * digits over its axis's span. The spans default to the typed reference values. Under perspective
 * with a plane calibration, they come from the plane's low and high values instead.
 */
#include "core/calibration/point_readout.h"

#include "core/calibration/kept_digits.h"

namespace tarlen {

PointReadout readOutPoint(const Calibration &calibration, NumberFormatIndex xIndex,
                          NumberFormatIndex yIndex, float x, float y)
{
    const CalibrationSetting &s = calibration.setting();
    PointReadout readout;
    readout.real = toReal(calibration, x, y);
    readout.typed = calibration.typed();
    const TypedValues &typed = readout.typed;
    // The third field is true only when that axis's mode is 1, and the same holds for the plane
    // spans below.
    AxisSpan xSpan{typed.x0, typed.x1, s.xAxisMode == 1};
    AxisSpan ySpan{typed.y0, typed.y1, s.yAxisMode == 1};
    // The plane's values span what was typed for its points.
    if (s.perspective && calibration.plane().calibration) {
        const PlaneCalibration &p = *calibration.plane().calibration;
        xSpan = {p.xLow, p.xHigh, s.xAxisMode == 1};
        ySpan = {p.yLow, p.yHigh, s.yAxisMode == 1};
    }
    readout.xText = formatKeepingDigits(readout.real.x, xIndex, xSpan, s.decimalSeparator);
    readout.yText = formatKeepingDigits(readout.real.y, yIndex, ySpan, s.decimalSeparator);
    return readout;
}

} // namespace tarlen
