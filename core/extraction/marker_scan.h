#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "core/extraction/marker_matching.h"
#include "core/extraction/work_hooks.h"

#include <optional>
#include <vector>

namespace tarlen::markers {

// The places where a marker of the picked one's size may lie: the local maxima of box sums of the
// coverage over the marker's size, within a band round the picked marker's own sum. Scanned band
// by band on `threads` threads, reporting up to 0.9 of the work; nothing when stopped.
std::optional<std::vector<Candidate>> scanForCandidates(const CoverageField &field,
                                                        const MarkerShape &picked, unsigned threads,
                                                        const WorkHooks &hooks);

} // namespace tarlen::markers
