#pragma once

#include "core/calibration/point_readout.h"

#include <string>

class QCheckBox;

namespace tarlen {

struct MainWindowControls;

// The texts of the reference value boxes Text1, Text3, Text2 and Text4, held as UTF-8 so that
// the views handed to the core stay valid while it reads them.
struct ReferenceBoxTexts {
    std::string x0;
    std::string x1;
    std::string y0;
    std::string y1;

    ReferenceTexts view() const { return {x0, x1, y0, y1}; }
};

ReferenceBoxTexts readReferenceBoxes(const MainWindowControls &controls);

// A check box as the transform reads it: 0 unticked, 1 ticked, 2 for the third state, which
// selects no rule.
int axisModeOf(const QCheckBox &box);

// What the transform reads from the window besides the state: the boxes' texts (kept alive by
// the caller), the log boxes, "Eğik eksenler", "Perspektif" and the decimal separator. Everything
// that turns a position into values (a press, a move, the calibrated grid, curve extraction) reads
// it here.
CalibrationInputs calibrationInputs(const MainWindowControls &controls,
                                    const ReferenceBoxTexts &texts, char decimalSeparator);

// The pattern options Option4..6 (x) and Option7..9 (y) into the state's format indices.
void readPatternOptions(const MainWindowControls &controls, DigitizerState &state);

// A position's real values and texts, with the references, axis modes and patterns that the
// controls and the state hold now: what a press records and a move shows.
PointReadout readOutPoint(const MainWindowControls &controls, const DigitizerState &state,
                          char decimalSeparator, float x, float y);

} // namespace tarlen
