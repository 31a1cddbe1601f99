#pragma once

#include "core/work/work_file_format.h"
#include "ui/session/point_recorder.h"

#include <optional>
#include <vector>

namespace tarlen {

// Whether the work file keeps the point: it has a record or a marker to bring back.
bool keptInWorkFile(const RecordedPoint &point);

// The work file's point for a recorded point, its state told by its record and its marker;
// absent when the work file does not keep it.
std::optional<WorkPoint> workPointOf(const RecordedPoint &point);

// The recorded points the work file keeps, line by line, for writing it whole: the line at
// lineIndex of `lines` is given the points of its number, in the order they were taken. The
// work file keeps no copy of them; the order of the lines is made at the first call. Both
// vectors must outlive the result.
WorkLinePoints recordedPointsOfLines(const std::vector<RecordedPoint> &points,
                                     const std::vector<WorkLine> &lines);
// The same with each point's style read from `styles` (a copy of keptStyleTable()), for
// writing the file on another thread.
WorkLinePoints recordedPointsOfLines(const std::vector<RecordedPoint> &points,
                                     const std::vector<WorkLine> &lines,
                                     const std::vector<WorkMarkerStyle> &styles);

} // namespace tarlen
