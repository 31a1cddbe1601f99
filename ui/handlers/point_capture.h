#pragma once

#include "core/calibration/digitizer_state.h"
#include "core/work/work_file_format.h"

namespace tarlen {

// The marker style of the points taken now on the state's line. A marker of size 0 is drawn as
// 1 on a marked line, and the size is kept as 1.
WorkMarkerStyle markerStyleOfLine(DigitizerState &state);

} // namespace tarlen
