#pragma once

namespace tarlen {

class MainWindow;
class PatternSwitch;

// Where the calibration of an axis spans values that its chosen pattern cannot write with four
// significant digits (a logarithmic axis from 1e-9 under "0.0000"), selects "0.000E+00" for
// that axis and says so on the status line. Each calibration of an axis is judged once: a
// pattern the user chooses afterwards stands (its records still keep their digits, see
// formatKeepingDigits).
void keepDigitsOfCalibration(PatternSwitch &digits);

// Judges the calibration when a value box is left and keeps the user's own choice of pattern.
// The commands that change the calibration more (an assign button, a log box clicked, a line
// started, a press that records, the axes read) judge it themselves once they are done.
PatternSwitch &connectPatternSwitch(MainWindow &mainWindow);

} // namespace tarlen
