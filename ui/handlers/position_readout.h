#pragma once

#include "core/calibration/point_readout.h"

class QCheckBox;

namespace tarlen {

class MainWindow;
struct MainWindowControls;

// A check box as the transform reads it: 0 unticked, 1 ticked, 2 for the third state, which
// selects no rule.
int axisModeOf(const QCheckBox &box);

// The pattern options Option4..6 (x) and Option7..9 (y) into the state's format indices.
void readPatternOptions(const MainWindowControls &controls, DigitizerState &state);

// A position's real values and texts, with the run's calibration and the state's patterns: what
// a press records, a move shows and curve extraction adds. Everything that turns a position
// into values reads it here.
PointReadout readOutPoint(MainWindow &mainWindow, float x, float y);

} // namespace tarlen
