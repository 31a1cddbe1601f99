#pragma once

#include "core/calibration/digitizer_state.h"
#include "core/work/work_file_format.h"

#include <QColor>

namespace tarlen {

class MainWindow;

// Colours the values list for the current line. The colour is kept with the main window, so a
// values window created later (also after its close box discarded the old one) starts with it.
void setValuesListColor(MainWindow &mainWindow, const QColor &colour);

// The marker style of the points taken now on the state's line. A marker of size 0 is drawn as
// 1 on a marked line, and the size is kept as 1.
WorkMarkerStyle markerStyleOfLine(DigitizerState &state);

} // namespace tarlen
