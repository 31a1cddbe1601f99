#pragma once

namespace tarlen {

class MainWindow;

// The work file of the confirmed picture: written at every change of the calibration, the
// lines and the points, and offered back when the picture is opened again.

// Connects the commands whose changes the work file follows; after the other subsystems, so
// that their handlers have run when it writes.
void connectWorkContinuity(MainWindow &form);

// A press recorded a point of the current line at the canvas position, in the current style.
void noteRecordedPoint(MainWindow &form, float x, float y);

// "Son Noktayı Sil" took the last record of the current line away.
void noteLastPointDeleted(MainWindow &form);

// A picture was confirmed: a work file of the same picture is offered back (a question through
// the platform), any other is kept aside under a new name, and a new one begins.
void takeUpWorkOfGraph(MainWindow &form);

} // namespace tarlen
