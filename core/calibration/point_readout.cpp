#include "core/calibration/point_readout.h"

#include "core/calibration/number_format.h"

namespace tarlen {

PointReadout readOutPoint(const DigitizerState &state, const CalibrationInputs &inputs, float x,
                          float y)
{
    const Conversion conversion = canvasToReal(state.references(), inputs, x, y);
    PointReadout readout;
    readout.real = conversion.real;
    readout.typed = conversion.typed;
    readout.xText =
        formatOptionalValue(readout.real.x, state.xFormatIndex, inputs.decimalSeparator);
    readout.yText =
        formatOptionalValue(readout.real.y, state.yFormatIndex, inputs.decimalSeparator);
    return readout;
}

} // namespace tarlen
