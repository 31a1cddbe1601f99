#include "core/calibration/point_readout.h"

#include "core/calibration/kept_digits.h"

namespace tarlen {

PointReadout readOutPoint(const DigitizerState &state, const CalibrationInputs &inputs, float x,
                          float y)
{
    const Conversion conversion = canvasToReal(state.references(), inputs, x, y);
    PointReadout readout;
    readout.real = conversion.real;
    readout.typed = conversion.typed;
    const TypedValues &typed = conversion.typed;
    readout.xText =
        formatKeepingDigits(readout.real.x, state.xFormatIndex,
                            {typed.x0, typed.x1, inputs.xAxisMode == 1}, inputs.decimalSeparator);
    readout.yText =
        formatKeepingDigits(readout.real.y, state.yFormatIndex,
                            {typed.y0, typed.y1, inputs.yAxisMode == 1}, inputs.decimalSeparator);
    return readout;
}

} // namespace tarlen
