#pragma once

#include <QString>
#include <cstddef>

namespace tarlen {

class MainWindow;
struct PlaneCalibrationOutcome;

// Why the plane points give no fit, in Turkish, naming the points concerned; count is how many
// points there are.
QString planeRefusalText(const PlaneCalibrationOutcome &outcome, std::size_t count);

// Shows the plane points of the state in their list, each with its residual, and the fit or
// why there is none; shows their frame while "Perspektif" is ticked.
void showPlanePoints(MainWindow &mainWindow);

} // namespace tarlen
