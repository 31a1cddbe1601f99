#pragma once

#include "core/calibration/digitizer_state.h"
#include "core/files/point_batch.h"

#include <QPointF>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace tarlen {

class MainWindow;

// A batch of found points added to the current line by "&Ekle": the records in its file, the
// marks it drew (the canvas's marks before them, to put back) and its lines in the values window.
struct AddedPoints {
    PointBatch batch;
    std::size_t marksBefore = 0; // the canvas's marks before the batch's markers
    int listLines = 0;           // lines added to the values window
    std::int16_t pointCountBefore = 0;
    std::vector<CanvasPoint> positions; // the points' canvas positions (twips), in order
};

// Called after a batch was added and after one was taken back, for whoever keeps a record of
// the work (a batch taken back is passed as it was added).
struct PointBatchListener {
    std::function<void(const AddedPoints &)> added;
    std::function<void(const AddedPoints &)> withdrawn;
};
void setPointBatchListener(MainWindow &form, PointBatchListener listener);

// Adds the points (picture pixels with fractions) to the current line, all in one step, as
// presses would: records with the patterns in force, markers, values list lines. On a write
// failure nothing is added and the message names the file and the reason. False when nothing
// was added (line 0, a failure, no points).
bool addPointBatch(MainWindow &form, const std::vector<QPointF> &pixels);
// Takes the last added batch back whole; false (with a message) when there is none or its
// file no longer ends with it.
bool withdrawLastPointBatch(MainWindow &form);

} // namespace tarlen
