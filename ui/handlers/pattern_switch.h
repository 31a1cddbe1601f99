#pragma once

namespace tarlen {

class MainWindow;

// Where the calibration of an axis spans values that its chosen pattern cannot write with four
// significant digits (a logarithmic axis from 1e-9 under "0.0000"), selects "0.000E+00" for
// that axis and says so on the status line. Each calibration of an axis is judged once: a
// pattern the user chooses afterwards stands (its records still keep their digits, see
// formatKeepingDigits).
void keepDigitsOfCalibration(MainWindow &mainWindow);

// Judges the calibration where it changes: a value box left, a log box clicked, an assign
// button, a line started and a press that records. Called by the number-format handlers.
void connectPatternSwitch(MainWindow &mainWindow);

} // namespace tarlen
