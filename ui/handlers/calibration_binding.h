#pragma once

#include "core/calibration/calibration_model.h"

class QLineEdit;

namespace tarlen {

class MainWindow;

// The calibration as it stands, in the user's decimal separator: what a press, a move, the grid,
// the gate and the work file read.
const Calibration &currentCalibration(MainWindow &mainWindow);

// A value typed in a calibration box goes into the calibration at once. Qt tells the edit
// (textEdited) before the change (textChanged, on which the binding takes every text, the
// program's too), so what follows the user's edit calls this first.
void takeTypedValue(MainWindow &mainWindow, const QLineEdit &box);

} // namespace tarlen
