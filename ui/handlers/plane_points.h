#pragma once

namespace tarlen {

class MainWindow;

// Shows the plane points of the state in their list, each with its residual, and the fit or
// why there is none; shows their frame while "Perspektif" is ticked.
void showPlanePoints(MainWindow &form);

} // namespace tarlen
