#include "core/calibration/point_readout.h"

#include "core/calibration/number_format.h"

namespace tarlen {

PointReadout readOutPoint(DigitizerState &state, const CalibrationInputs &inputs, float x, float y)
{
    PointReadout readout;
    readout.real = canvasToReal(state, inputs, x, y);
    readout.xText =
        formatOptionalValue(readout.real.x, state.xFormatIndex, inputs.decimalSeparator);
    readout.yText =
        formatOptionalValue(readout.real.y, state.yFormatIndex, inputs.decimalSeparator);
    return readout;
}

} // namespace tarlen
