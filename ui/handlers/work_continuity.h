#pragma once

#include "core/calibration/digitizer_state.h"

#include <span>

namespace tarlen {

class MainWindow;

// The work file of the confirmed picture: written at every change of the calibration, the
// lines and the points, and offered back when the picture is opened again.

// Connects the commands whose changes the work file follows; after the other subsystems, so
// that their handlers have run when it writes.
void connectWorkContinuity(MainWindow &form);

// A press recorded a point of the current line at the canvas position, in the current style.
void noteRecordedPoint(MainWindow &form, float x, float y);
// Points recorded together on the current line, in the current style (a batch found by the
// automatic extraction, say): the work file is written once for them all.
void noteRecordedPoints(MainWindow &form, std::span<const CanvasPoint> points);

// The references, their values and the axis boxes were read from the picture at once.
void noteCalibrationRead(MainWindow &form);

// "Son Noktayı Sil" took the last record of the current line away; its marker stays.
void noteLastPointDeleted(MainWindow &form);
// The last `count` records of the current line were taken away at once (a batch undone), with
// their markers or without them.
enum class MarkersStay { Yes, No };
void noteLastPointsRemoved(MainWindow &form, int count, MarkersStay markers);

// A picture was confirmed: a work file of the same picture is offered back (a question through
// the platform), any other is kept aside under a new name, and a new one begins.
void takeUpWorkOfGraph(MainWindow &form);

} // namespace tarlen
