#pragma once

#include "core/calibration/calibration_model.h"

namespace tarlen {

class MainWindow;

// The calibration as it stands, in the user's decimal separator: what a press, a move, the grid,
// the gate and the work file read.
const Calibration &currentCalibration(MainWindow &mainWindow);

} // namespace tarlen
