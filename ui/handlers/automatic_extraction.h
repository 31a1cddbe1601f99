#pragma once

#include "core/calibration/digitizer_state.h"

#include <QPointF>
#include <vector>

namespace tarlen {

class MainWindow;

// Adds the points (picture pixels with fractions) to the current line, all in one step, as
// presses would: records with the patterns in force, markers, values list lines. On a write
// failure nothing is added and the message names the file and the reason. False when nothing
// was added (line 0, a failure, no points).
bool addPointBatch(MainWindow &mainWindow, const std::vector<QPointF> &pixels);
// Takes the last added batch back whole (records, markers, values-list lines struck out, work
// file); false, with a message, when there is none, when anything was recorded or deleted or a
// line started after it, or when its file no longer ends with it.
bool withdrawLastPointBatch(MainWindow &mainWindow);

} // namespace tarlen
