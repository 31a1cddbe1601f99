#pragma once

#include "core/extraction/clump_window.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// Clumps of touching marks, and the markers of the picked marker's shape found in one.
namespace tarlen::clumps {

// The marks joined to inked pixels, within two pixels of one another; empty when more than
// `limit` pixels are joined (a line, a frame, an axis).
std::vector<std::pair<int, int>> clumpFrom(const CoverageField &field,
                                           const std::vector<std::pair<int, int>> &seeds,
                                           std::size_t limit, float level = kClumpTuning.ink,
                                           int join = kClumpTuning.join);

std::vector<std::pair<int, int>> clumpAt(const CoverageField &field, int x, int y,
                                         std::size_t limit, float level = kClumpTuning.ink);

// The markers found in a clump, and whether ink of another mark joined to them was left out.
struct Separated {
    std::vector<PicturePoint> markers;
    bool foreign = false;
};

// The markers of the template's shape in a clump, found one by one and fitted among their
// neighbours.
Separated separateClump(const CoverageField &field, const MarkerTemplate &shape,
                        const std::vector<std::pair<int, int>> &clump);

// The inked pixel nearest to a pixel, within `reach`.
std::optional<std::pair<int, int>> inkNear(const CoverageField &field, int x, int y, int reach);

std::int64_t keyOf(int x, int y);

} // namespace tarlen::clumps
