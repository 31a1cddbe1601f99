#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "core/extraction/marker_patch.h"

#include <optional>

namespace tarlen::markers {

// The marker's extent in a region strung on a line: the hole of a hollow marker nearest the
// press, grown by its outline.
std::optional<Region> hollowExtent(const Patch &patch, int si, int sj);

// The extent of a filled marker strung on a line: the ink left once everything as thin as the
// line is taken away, round the thickest point near the press.
std::optional<Region> filledExtent(const Patch &patch, int si, int sj, bool onALine);

// The picked marker; on a strung series, taken as strung on its line even where the line's
// stubs beside it are too short to tell.
std::optional<MarkerShape> pickMarkerAs(const CoverageField &field, PicturePoint press,
                                        bool strungSeries);

} // namespace tarlen::markers
