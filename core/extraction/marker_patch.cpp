/*
 * Floods one ink or background region of a patch, marking its cells in a shared seen grid.
 */
#include "core/extraction/marker_patch.h"

namespace tarlen::markers {

Region flood(const Patch &patch, int si, int sj, bool wanted, std::vector<char> &seen)
{
    const int side = patch.side();
    seen[std::size_t(sj * side + si)] = 1;
    // `wanted` doubles as the diagonal flag, so ink joins corner to corner and background only
    // side by side.
    return floodFrom(side, si, sj, wanted, [&](int i, int j) {
        char &s = seen[std::size_t(j * side + i)];
        if (s || patch.ink(i, j) != wanted) {
            return false;
        }
        s = 1;
        return true;
    });
}

} // namespace tarlen::markers
