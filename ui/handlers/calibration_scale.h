#pragma once

namespace tarlen {

class MainWindow;

// Draws the calibrated grid again with the references, boxes and check boxes as they are now;
// nothing while "Ölçeği göster" is cleared.
void showCalibrationScale(MainWindow &mainWindow);

} // namespace tarlen
