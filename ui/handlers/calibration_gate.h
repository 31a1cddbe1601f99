#pragma once

#include "core/calibration/point_readout.h"

class QString;
class QWidget;

namespace tarlen {

class MainWindow;

// Whether the references and values in the window give every point finite values. When they do
// not, the user is told the refusal and what is missing, and false is returned: nothing may be
// recorded or started on such a calibration.
bool calibrationGivesValues(MainWindow &mainWindow, QWidget *parent, const QString &refused);

// Whether a point's readout holds both values; when it does not, the user is told the refusal
// and which value cannot be computed there.
bool pointHasValues(MainWindow &mainWindow, QWidget *parent, const QString &refused,
                    const PointReadout &readout);

} // namespace tarlen
