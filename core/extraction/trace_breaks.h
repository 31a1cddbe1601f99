#pragma once

#include "core/extraction/line_tracker.h"
#include "core/extraction/mark_coverage.h"
#include "core/extraction/picture_view.h"

#include <vector>

namespace tarlen {

// Where a traced line stops though it plainly goes on: beyond a gap wider than the tracer
// bridges, a legend box drawn over it, or a bar it meets.
struct TraceBreak {
    PicturePoint stop;   // the end of the trace
    PicturePoint resume; // a point on the line's own ink beyond, where a press traces the rest
};

// For each end of an open trace, ink of the line's colour and width that goes on beyond it: a
// line of its own, long enough to be no glyph nor a legend's sample, starting ahead of the end
// within a widening cone and leaving it in about the trace's direction. Ends in the order of
// the trace.
std::vector<TraceBreak> breaksBeyondEnds(const CoverageField &field, const LineTrace &trace);

} // namespace tarlen
