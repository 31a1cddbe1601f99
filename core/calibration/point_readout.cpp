#include "core/calibration/point_readout.h"

#include "core/calibration/kept_digits.h"
#include "core/calibration/plane_calibration.h"

namespace tarlen {

PointReadout readOutPoint(const DigitizerState &state, const CalibrationInputs &inputs, float x,
                          float y)
{
    const Conversion conversion = canvasToReal(state.references(), inputs, x, y);
    PointReadout readout;
    readout.real = conversion.real;
    readout.typed = conversion.typed;
    const TypedValues &typed = conversion.typed;
    AxisSpan xSpan{typed.x0, typed.x1, inputs.xAxisMode == 1};
    AxisSpan ySpan{typed.y0, typed.y1, inputs.yAxisMode == 1};
    if (inputs.perspective) {
        // The plane's values span what was typed for its points; without a fit, nothing.
        const PlaneCalibrationOutcome plane = planeCalibration(
            state.planePoints, inputs.xAxisMode, inputs.yAxisMode, inputs.decimalSeparator);
        readout.real = {};
        if (plane.calibration) {
            const PlaneCalibration &p = *plane.calibration;
            readout.real = planeCanvasToReal(p, x, y);
            xSpan = {p.xLow, p.xHigh, inputs.xAxisMode == 1};
            ySpan = {p.yLow, p.yHigh, inputs.yAxisMode == 1};
        }
    }
    readout.xText =
        formatKeepingDigits(readout.real.x, state.xFormatIndex, xSpan, inputs.decimalSeparator);
    readout.yText =
        formatKeepingDigits(readout.real.y, state.yFormatIndex, ySpan, inputs.decimalSeparator);
    return readout;
}

} // namespace tarlen
