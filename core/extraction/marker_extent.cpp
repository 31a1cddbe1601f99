#include "core/extraction/marker_extent.h"

#include "core/extraction/clump_tuning.h"
#include "core/extraction/settled_centroid.h"
#include "core/extraction/strung_markers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarlen::markers {

namespace {

// How far a hole's outline reaches beyond it: the thinnest ink run outward from the hole, where
// no line leaves.
int outlineBeyond(const Patch &patch, const Region &hole)
{
    const int side = patch.side();
    const int midX = (hole.minX + hole.maxX) / 2;
    const int midY = (hole.minY + hole.maxY) / 2;
    // Walked from the hole's middle outward: through the hole, then across the outline (a
    // triangle's hole is narrower than its box away from its base). The ink pixels crossed, and
    // their coverage summed with the soft edge beyond.
    struct Crossing {
        int pixels = 0;
        double coverage = 0;
    };
    auto across = [&](int di, int dj) {
        int i = midX, j = midY;
        for (int k = 0; k < side && !patch.ink(i, j); ++k) {
            i += di;
            j += dj;
        }
        Crossing crossing;
        for (int k = 0; k < side && patch.at(i, j) >= 0.05f; ++k) {
            crossing.pixels += patch.ink(i, j) ? 1 : 0;
            crossing.coverage += patch.at(i, j);
            i += di;
            j += dj;
        }
        return crossing;
    };
    const std::array<Crossing, 4> crossings{across(-1, 0), across(1, 0), across(0, -1),
                                            across(0, 1)};
    // The second thinnest: the thinnest may be one pixel short where the outline falls between
    // pixels, and a line leaving lengthens the others.
    std::array<int, 4> runs{};
    double thinnest = 1e9;
    for (std::size_t k = 0; k < crossings.size(); ++k) {
        runs[k] = crossings[k].pixels;
        thinnest = std::min(thinnest, crossings[k].coverage);
    }
    std::sort(runs.begin(), runs.end());
    const int outline = runs[1];
    // A hole filling little of its box has corners (a triangle's): the outline reaches twice
    // as far beyond the hole there. Measured by coverage, as a pixel count reads a 1.2 px
    // outline crossed aslant as two, which would grow a small triangle by four.
    const double filled = double(hole.cells.size()) /
                          double((hole.maxX - hole.minX + 1) * (hole.maxY - hole.minY + 1));
    return filled < 0.65 ? std::max(1, int(std::lround(2 * thinnest))) : outline;
}

// The depth of a tiny filled marker, drawn without anti-aliasing (a disc of rows 2, 4, 2
// pixels long): a cell whose nearest background is a diagonal neighbour.
constexpr float kSmallestDepth = 1.4f;
// How much deeper than its line such a marker must lie: a line's depth is a whole pixel or a
// diagonal's, and one thick enough to be as deep as the marker leaves it no deeper.
constexpr float kDeeperThanItsLine = 0.3f;

// How deep the line a marker is strung on lies: the middle depth of the patch's ink, most of
// which is line.
float lineDepth(const Patch &patch, const std::vector<float> &depth)
{
    std::vector<float> inked;
    for (int j = 0; j < patch.side(); ++j) {
        for (int i = 0; i < patch.side(); ++i) {
            if (patch.ink(i, j)) {
                inked.push_back(depth[std::size_t(j * patch.side() + i)]);
            }
        }
    }
    if (inked.empty()) {
        return 0;
    }
    const auto middle = inked.begin() + std::ptrdiff_t(inked.size() / 2);
    std::nth_element(inked.begin(), middle, inked.end());
    return *middle;
}

} // namespace

// The marker's extent in a region strung on a line: the hole of a hollow marker nearest the
// press, grown by its outline.
std::optional<Region> hollowExtent(const Patch &patch, int si, int sj)
{
    const int side = patch.side();
    std::vector<char> seen(std::size_t(side * side), 0);
    std::vector<Region> holes;
    std::optional<std::size_t> nearest;
    double bestDistance = 1e9;
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            if (seen[std::size_t(j * side + i)] || patch.ink(i, j)) {
                continue;
            }
            Region hole = flood(patch, i, j, false, seen);
            if (hole.touchesBorder || hole.cells.size() < 2) {
                continue;
            }
            const double d =
                std::hypot((hole.minX + hole.maxX) / 2.0 - si, (hole.minY + hole.maxY) / 2.0 - sj);
            if (d < bestDistance) {
                bestDistance = d;
                nearest = holes.size();
            }
            holes.push_back(std::move(hole));
        }
    }
    if (!nearest) {
        return std::nullopt;
    }
    std::optional<Region> best = holes[*nearest];
    if (bestDistance > std::max(best->maxX - best->minX, best->maxY - best->minY) + 4) {
        return std::nullopt;
    }
    // A marker drawn without a fill shows its line across its hole: a line one pixel wide
    // parts the hole in two, and the part nearest the press is but half of it. Holes a single
    // ink pixel apart from it are the rest.
    auto besideBest = [&](const Region &other) {
        if (other.minX > best->maxX + 2 || other.maxX < best->minX - 2 ||
            other.minY > best->maxY + 2 || other.maxY < best->minY - 2) {
            return false;
        }
        for (const auto &[i, j] : other.cells) {
            for (const auto &[bi, bj] : holes[*nearest].cells) {
                if (std::abs(i - bi) <= 2 && std::abs(j - bj) <= 2) {
                    return true;
                }
            }
        }
        return false;
    };
    for (std::size_t k = 0; k < holes.size(); ++k) {
        if (k != *nearest && besideBest(holes[k])) {
            best->cells.insert(best->cells.end(), holes[k].cells.begin(), holes[k].cells.end());
            best->minX = std::min(best->minX, holes[k].minX);
            best->maxX = std::max(best->maxX, holes[k].maxX);
            best->minY = std::min(best->minY, holes[k].minY);
            best->maxY = std::max(best->maxY, holes[k].maxY);
        }
    }
    const int grow = outlineBeyond(patch, *best);
    best->minX -= grow;
    best->maxX += grow;
    best->minY -= grow;
    best->maxY += grow;
    return best;
}

// The extent of a filled marker strung on a line: the ink left after an opening by a disk wider
// than the line, around the thickest point near the press. A marker known to stand on a line
// may be as thin as two pixels from its middle to its edge (a small triangle); a mark not known
// to must be thicker, or the crossing of a cross's strokes would pass for a marker.
std::optional<Region> filledExtent(const Patch &patch, int si, int sj, bool onALine)
{
    const int side = patch.side();
    // Distance of each ink cell to the nearest non-ink cell, searched in a small window.
    std::vector<float> depth(std::size_t(side * side), 0.0f);
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            if (!patch.ink(i, j)) {
                continue;
            }
            int nearest = kMarkerTuning.depthWindow *
                          kMarkerTuning.depthWindow; // squared, so the search needs no root
            for (int dj = -kMarkerTuning.depthWindow; dj <= kMarkerTuning.depthWindow; ++dj) {
                for (int di = -kMarkerTuning.depthWindow; di <= kMarkerTuning.depthWindow; ++di) {
                    const int d = di * di + dj * dj;
                    if (d < nearest && !patch.ink(i + di, j + dj)) {
                        nearest = d;
                    }
                }
            }
            depth[std::size_t(j * side + i)] = float(std::sqrt(double(nearest)));
        }
    }
    int ci = -1, cj = -1;
    float deepest = 0;
    for (int j = std::max(0, sj - 10); j <= std::min(side - 1, sj + 10); ++j) {
        for (int i = std::max(0, si - 10); i <= std::min(side - 1, si + 10); ++i) {
            if (depth[std::size_t(j * side + i)] > deepest) {
                deepest = depth[std::size_t(j * side + i)];
                ci = i;
                cj = j;
            }
        }
    }
    // On a line, a tiny marker drawn hard (R's smallest dots) is shallower than that, yet deeper
    // than the thin line it is strung on.
    const bool tinyOnThinLine = onALine && deepest >= kSmallestDepth &&
                                deepest > lineDepth(patch, depth) + kDeeperThanItsLine;
    if (deepest < (onALine ? 1.9f : 2.5f) && !tinyOnThinLine) {
        return std::nullopt; // nothing thicker than a line here
    }
    // Opening: every cell within `radius` of a cell deeper than `radius`, and of those the cells
    // joined to the thickest point: markers strung close beside it on the same line are left
    // apart once the line is taken away.
    const double farthest = 3 * deepest + 2;
    auto openedBy = [&](float radius) {
        const int reach = int(std::ceil(radius));
        std::vector<char> opened(std::size_t(side * side), 0);
        for (int j = 0; j < side; ++j) {
            for (int i = 0; i < side; ++i) {
                if (!patch.ink(i, j)) {
                    continue;
                }
                bool kept = false;
                for (int dj = -reach; dj <= reach && !kept; ++dj) {
                    for (int di = -reach; di <= reach && !kept; ++di) {
                        const int ni = i + di, nj = j + dj;
                        kept = ni >= 0 && nj >= 0 && ni < side && nj < side &&
                               std::hypot(di, dj) <= radius &&
                               depth[std::size_t(nj * side + ni)] > radius;
                    }
                }
                opened[std::size_t(j * side + i)] = kept && std::hypot(i - ci, j - cj) <= farthest;
            }
        }
        opened[std::size_t(cj * side + ci)] = 0;
        return floodFrom(side, ci, cj, true, [&](int i, int j) {
            char &o = opened[std::size_t(j * side + i)];
            const bool admitted = o != 0;
            o = 0;
            return admitted;
        });
    };
    // A tiny marker no deeper than a diagonal neighbour is opened by its cells' next neighbours.
    const float radius = deepest < 1.5f ? 1.0f : std::max(1.5f, deepest / 2);
    Region r = openedBy(radius);
    // Run out to as far as it is looked for: a line as thick as the opening's disk is left
    // (a 2 px line three pixels deep where it lies level); a wider disk takes it away.
    const float wider = std::min(2.0f, deepest - 0.5f);
    const bool runsOut = std::any_of(r.cells.begin(), r.cells.end(), [&](const auto &cell) {
        return std::hypot(cell.first - ci, cell.second - cj) > farthest - 1;
    });
    if (runsOut && wider > radius) {
        r = openedBy(wider);
    }
    if (r.maxX < 0) {
        return std::nullopt;
    }
    return r;
}

namespace {

// The inked cell nearest the press, within `reach` of it; `offset` is the press's cell.
std::optional<std::pair<int, int>> seedNear(const Patch &patch, PicturePoint press, int offset,
                                            int reach)
{
    std::optional<std::pair<int, int>> seed;
    double seedDistance = 1e9;
    for (int j = offset - reach; j <= offset + reach; ++j) {
        for (int i = offset - reach; i <= offset + reach; ++i) {
            const double d = std::hypot(i + patch.x0() - press.x, j + patch.y0() - press.y);
            if (d <= reach && d < seedDistance && patch.at(i, j) >= 0.5f) {
                seedDistance = d;
                seed = {i, j};
            }
        }
    }
    return seed;
}

// The marker's own cells in the mark flooded from the seed, and what was learnt of it.
struct OwnExtent {
    std::optional<Region> extent;
    bool strung = false;
    bool hollow = false;
    bool lineSeen = false;
};

// The marker's own cells: the whole mark and its soft edge when it stands alone; on a line,
// the cells inside its extent, so the line outside it does not count.
OwnExtent ownExtent(const Patch &patch, const Region &region, std::pair<int, int> seed, int offset,
                    bool strungSeries)
{
    OwnExtent own;
    // On a line: a hollow marker's hole grown by its outline, else a filled marker's body.
    auto markerOnALine = [&]() -> std::optional<Region> {
        std::optional<Region> hole = hollowExtent(patch, offset, offset);
        own.hollow = hole.has_value();
        if (!hole) {
            return filledExtent(patch, seed.first, seed.second,
                                region.touchesBorder || strungSeries);
        }
        hole->cells.clear();
        for (int j = hole->minY; j <= hole->maxY; ++j) {
            for (int i = hole->minX; i <= hole->maxX; ++i) {
                if (patch.ink(i, j)) {
                    hole->cells.push_back({i, j});
                }
            }
        }
        return hole;
    };
    if (region.touchesBorder) {
        own.strung = true;
        own.extent = markerOnALine();
        return own;
    }
    own.extent = region;
    // A mark standing alone may still carry stubs of a dashed line of its colour: where the
    // marker's own body is clearly smaller than the mark, it is strung on that line.
    const std::optional<Region> body = markerOnALine();
    const int left = body ? body->minX - region.minX : 0;
    const int right = body ? region.maxX - body->maxX : 0;
    const int top = body ? body->minY - region.minY : 0;
    const int bottom = body ? region.maxY - body->maxY : 0;
    const bool stubs = std::max({left, right, top, bottom}) >= kMarkerTuning.stub;
    if (body && (stubs || strungSeries)) {
        own.strung = true;
        own.extent = body;
        own.lineSeen = stubs;
    }
    return own;
}

// The footprint: the marker's cells and two more all round, so its soft edge lies clear of
// the marker's own soft edge whatever the marker's fraction of a pixel.
std::vector<char> footprintCells(const Region &extent, int side)
{
    std::vector<char> core(std::size_t(side * side), 0);
    for (const auto &[i, j] : extent.cells) {
        core[std::size_t(j * side + i)] = 1;
    }
    std::vector<char> mine(std::size_t(side * side), 0);
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            for (int dj = -2; dj <= 2 && !mine[std::size_t(j * side + i)]; ++dj) {
                for (int di = -2; di <= 2; ++di) {
                    const int ni = i + di, nj = j + dj;
                    if (ni >= 0 && nj >= 0 && ni < side && nj < side &&
                        core[std::size_t(nj * side + ni)]) {
                        mine[std::size_t(j * side + i)] = 1;
                        break;
                    }
                }
            }
        }
    }
    return mine;
}

// Whether the marker's cells and those round them are all but wholly covered or blank, as a
// marker drawn without anti-aliasing is.
bool drawnHard(const Patch &patch, const Region &extent)
{
    int touched = 0, partial = 0;
    for (int j = extent.minY - 1; j <= extent.maxY + 1; ++j) {
        for (int i = extent.minX - 1; i <= extent.maxX + 1; ++i) {
            const float c = patch.at(i, j);
            touched += c > clumps::kClumpTuning.blank ? 1 : 0;
            partial += c > clumps::kClumpTuning.blank && c < 1 - clumps::kClumpTuning.blank;
        }
    }
    return touched > 0 && partial <= clumps::kClumpTuning.partlyCovered * touched;
}

// The shape's footprint and ring laid out from the patch's footprint cells, and its centre the
// centroid of the coverage on them; nothing where they hold no ink.
bool layFootprint(MarkerShape &shape, const Patch &patch, const Region &extent,
                  const std::vector<char> &mine)
{
    const int side = patch.side();
    const int margin = 3;
    const int i0 = std::max(0, extent.minX - margin);
    const int j0 = std::max(0, extent.minY - margin);
    const int i1 = std::min(side - 1, extent.maxX + margin);
    const int j1 = std::min(side - 1, extent.maxY + margin);
    shape.footprintSide = std::max(i1 - i0, j1 - j0) + 1;
    shape.footprintX0 = patch.x0() + i0;
    shape.footprintY0 = patch.y0() + j0;
    shape.footprint.assign(std::size_t(shape.footprintSide * shape.footprintSide), 0.0f);
    shape.ring.assign(shape.footprint.size(), 0.0f);
    double mass = 0, mx = 0, my = 0;
    for (int j = j0; j < j0 + shape.footprintSide && j < side; ++j) {
        for (int i = i0; i < i0 + shape.footprintSide && i < side; ++i) {
            if (!mine[std::size_t(j * side + i)]) {
                continue;
            }
            shape.footprint[std::size_t((j - j0) * shape.footprintSide + (i - i0))] = 1.0f;
            bool clear = true; // no ink of the picked marker in or beside the cell
            for (int dj = -1; dj <= 1; ++dj) {
                for (int di = -1; di <= 1; ++di) {
                    clear = clear && patch.at(i + di, j + dj) < 0.02f;
                }
            }
            if (clear) {
                shape.ring[std::size_t((j - j0) * shape.footprintSide + (i - i0))] = 1.0f;
            }
            const double c = patch.at(i, j);
            mass += c;
            mx += c * (patch.x0() + i);
            my += c * (patch.y0() + j);
        }
    }
    if (mass <= 0) {
        return false;
    }
    shape.centre = {mx / mass, my / mass};
    // Drawn without anti-aliasing and standing alone, the marker is its own cells: a mark
    // within the footprint's margin (an axis just below the marker) is left out of the footprint,
    // and draws neither its centroid nor a match's.
    if (!shape.strung && drawnHard(patch, extent)) {
        std::vector<char> own(std::size_t(side * side), 0);
        CentroidSums sums;
        for (const auto &[i, j] : extent.cells) {
            own[std::size_t(j * side + i)] = 1;
            sums.add(patch.x0() + i, patch.y0() + j, patch.at(i, j));
        }
        for (int j = j0; j < j0 + shape.footprintSide && j < side; ++j) {
            for (int i = i0; i < i0 + shape.footprintSide && i < side; ++i) {
                if (!own[std::size_t(j * side + i)] &&
                    patch.at(i, j) > clumps::kClumpTuning.blank) {
                    shape.footprint[std::size_t((j - j0) * shape.footprintSide + (i - i0))] = 0;
                }
            }
        }
        shape.centre = {sums.mx / sums.mass, sums.my / sums.mass};
    }
    return true;
}

} // namespace

// The picked marker; on a strung series, taken as strung on its line even where the line's
// stubs beside it are too short to tell (the first marker, or one between two gaps of a dash).
std::optional<MarkerShape> pickMarkerAs(const CoverageField &field, PicturePoint press,
                                        bool strungSeries)
{
    const int px = int(std::lround(press.x));
    const int py = int(std::lround(press.y));
    const Patch patch(field, px, py, kMarkerTuning.pickBox + kMarkerTuning.pickReach);
    const int offset =
        kMarkerTuning.pickBox + kMarkerTuning.pickReach; // the press's cell in the patch
    const std::optional<std::pair<int, int>> seed =
        seedNear(patch, press, offset, kMarkerTuning.pickReach);
    if (!seed) {
        return std::nullopt;
    }
    const int side = patch.side();
    std::vector<char> seen(std::size_t(side * side), 0);
    const Region region = flood(patch, seed->first, seed->second, true, seen);
    const OwnExtent own = ownExtent(patch, region, *seed, offset, strungSeries);
    if (!own.extent) {
        return std::nullopt;
    }
    const Region &extent = *own.extent;
    const double halfSize =
        std::max(extent.maxX - extent.minX, extent.maxY - extent.minY) / 2.0 + 0.5;
    if (halfSize < 1.0) {
        return std::nullopt;
    }
    MarkerShape shape;
    shape.halfSize = halfSize;
    shape.strung = own.strung;
    shape.hollow = own.strung && own.hollow;
    shape.lineSeen = own.strung && (region.touchesBorder || own.lineSeen);
    if (!layFootprint(shape, patch, extent, footprintCells(extent, side))) {
        return std::nullopt;
    }
    if (own.strung) {
        // Its own line pulled that centroid: its body's, the line's pixels left out.
        shape.centre =
            roughCentre(field, markerBody(field, shape), shape.centre).value_or(shape.centre);
    }
    return shape;
}

} // namespace tarlen::markers
