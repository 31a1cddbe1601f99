#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/picture_view.h"
#include "core/extraction/work_hooks.h"

#include <vector>

namespace tarlen {

struct TraceOptions {
    // The longest stretch bridged where the line is hidden or broken: the gaps of a dashed line,
    // a marker or text drawn over it, a crossing line.
    double maxGap = 24;
    // Where the press gives no way to follow (a grid line crossing there, a step's short
    // riser), trace from the line's ink a few pixels off, through the press.
    bool fromInkBeside = true;
};

enum class TraceOutcome {
    Traced,
    NoLineAtPress, // nothing of the mark's colour within a few pixels of the press
    TooShort,      // what lies there gives fewer than three points: a dot, a glyph, a crossing
    Cancelled,
};

struct LineTrace {
    TraceOutcome outcome = TraceOutcome::NoLineAtPress;
    // The centre line in drawing order: an open line from the end nearer the picture's left
    // edge, a closed one once round from its leftmost point. About one point a pixel.
    std::vector<PicturePoint> centre;
    bool closed = false;
};

// Follows the line under a press both ways along its own direction, finding its centre across
// the line from the coverage profile at every pixel column (or row, where it is steep). It keeps
// its direction through crossings, bridges gaps up to the limit, turns at corners, and stops at
// the line's ends, at a line it meets side-on (a plot's frame) and at the picture's edge.
LineTrace traceLine(const CoverageField &field, PicturePoint press,
                    const TraceOptions &options = {}, const WorkHooks &hooks = {});

} // namespace tarlen
