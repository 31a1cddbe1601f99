#include "core/extraction/marker_separation.h"

#include "core/extraction/clump_fit.h"
#include "core/extraction/clump_separation.h"
#include "core/extraction/marker_tuning.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <queue>
#include <unordered_set>

namespace tarlen {
using namespace clumps;

namespace {

// A mark's inked pixels, counted, and how far they reach across and down.
struct InkExtent {
    std::size_t cells = 0;
    int wide = 0;
    int high = 0;
};

InkExtent inkExtentOf(const CoverageField &field, const std::vector<std::pair<int, int>> &mark)
{
    InkExtent extent;
    int minX = 0, maxX = -1, minY = 0, maxY = -1;
    for (const auto &[cx, cy] : mark) {
        if (field.at(cx, cy) < kClumpTuning.ink) {
            continue;
        }
        if (extent.cells++ == 0) {
            minX = maxX = cx;
            minY = maxY = cy;
        }
        minX = std::min(minX, cx);
        maxX = std::max(maxX, cx);
        minY = std::min(minY, cy);
        maxY = std::max(maxY, cy);
    }
    extent.wide = maxX - minX + 1;
    extent.high = maxY - minY + 1;
    return extent;
}

InkExtent inkExtentOf(const MarkerTemplate &shape)
{
    return {std::size_t(std::max(0, shape.inkCells())), shape.inkWidth(), shape.inkHeight()};
}

// Whether a clump holds clearly more than one marker of an extent: more ink, or reaching clearly
// further (hollow markers overlapping share their outlines, adding little ink; see-through ones
// overlapping by most of their width add little too).
bool clearlyLarger(const InkExtent &clump, const InkExtent &marker)
{
    const auto further = [](int reach, int own) {
        return reach >=
               own + std::max(kClumpTuning.furtherAtLeast, kClumpTuning.clearlyFurther * own);
    };
    return double(clump.cells) > kClumpTuning.clearlyLarger * double(marker.cells) ||
           further(clump.wide, marker.wide) || further(clump.high, marker.high);
}

} // namespace

ClumpSeparation::ClumpSeparation(const CoverageField &field, const MarkerShape &picked)
    : field_(field), shape_(field, picked), reach_(int(std::ceil(picked.halfSize)) + 1),
      beside_(shape_.besideFootprint()), footprint_(shape_.footprintOffsets())
{
    for (int j = 0; j < shape_.side(); ++j) {
        for (int i = 0; i < shape_.side(); ++i) {
            fullest_ = std::max(fullest_, double(shape_.cellCoverage(i, j)));
        }
    }
}

std::optional<std::vector<PicturePoint>> ClumpSeparation::separate(int x, int y)
{
    if (!shape_.standsAlone()) {
        return std::nullopt;
    }
    // Most marks stand alone: no ink just outside the footprint laid at the candidate, nor in its
    // edge where the marker has none.
    auto inkBesideAt = [&](int cx, int cy) {
        std::vector<std::pair<int, int>> inked;
        for (const auto &[dx, dy] : beside_) {
            if (field_.at(cx + dx, cy + dy) >= kClumpTuning.ink) {
                inked.push_back({cx + dx, cy + dy});
            }
        }
        return inked;
    };
    // Looked at round the ink's centroid under the footprint: a candidate may lie a pixel or two
    // off its marker's centre, its own edge then in the footprint's clear cells.
    double under = 0, underX = 0, underY = 0;
    int darker = 0;
    for (const auto &[dx, dy] : footprint_) {
        const double v = field_.at(x + dx, y + dy);
        darker += v > kClumpTuning.darkerBy * fullest_ ? 1 : 0;
        under += v;
        underX += v * (x + dx);
        underY += v * (y + dy);
    }
    // Nor ink darker than the marker's own: see-through markers overlapping by most of their
    // width lie inside one footprint, darker where they overlap.
    if (under <= 0 ||
        (darker < kClumpTuning.fewestDarker &&
         inkBesideAt(int(std::lround(underX / under)), int(std::lround(underY / under))).empty())) {
        return std::nullopt;
    }
    const std::optional<std::pair<int, int>> ink = inkNear(field_, x, y, reach_);
    if (!ink || single_.count(keyOf(ink->first, ink->second))) {
        return std::nullopt;
    }
    if (separated_.count(keyOf(ink->first, ink->second))) {
        return std::vector<PicturePoint>{};
    }
    const std::size_t largest = 12 * std::size_t(std::max(1, shape_.inkCells()));
    // On a soft picture the blur between touching markers may fall below ink: they are joined
    // through fainter pixels, their size counted in ink.
    const float level = shape_.soft() ? kClumpTuning.faintInk : kClumpTuning.ink;
    std::vector<std::pair<int, int>> clump =
        clumpAt(field_, ink->first, ink->second, largest, level);
    // A mark of one marker's size with a neighbour close by that does not quite touch it (the tip
    // of a triangle a pixel or two below another's base): the neighbour, seen round the mark's
    // own centre, joins the clump, unless it is part of something large (a line passing by).
    if (!clump.empty()) {
        double mass = 0, mx = 0, my = 0;
        for (const auto &[cx, cy] : clump) {
            const double v = field_.at(cx, cy);
            mass += v;
            mx += v * cx;
            my += v * cy;
        }
        std::vector<std::pair<int, int>> seeds =
            inkBesideAt(int(std::lround(mx / mass)), int(std::lround(my / mass)));
        if (!seeds.empty()) {
            seeds.push_back(*ink);
            std::vector<std::pair<int, int>> joined = clumpFrom(field_, seeds, largest, level);
            if (joined.size() > clump.size()) {
                clump = std::move(joined);
            }
        }
    }
    // Clearly larger than the picked marker.
    if (!clearlyLarger(inkExtentOf(field_, clump), inkExtentOf(shape_))) {
        return std::nullopt;
    }
    // One marker with other marks of its colour near it (text, a line) is centred as such, unless
    // another mark is joined to it: that mark is then left out of its fit.
    Separated apart = separateClump(field_, shape_, clump);
    const bool taken = apart.markers.size() > 1 || (apart.markers.size() == 1 && apart.foreign);
    std::unordered_set<std::int64_t> &seen = taken ? separated_ : single_;
    for (const auto &[cx, cy] : clump) {
        seen.insert(keyOf(cx, cy));
    }
    if (!taken) {
        return std::nullopt;
    }
    return std::move(apart.markers);
}

namespace {

// A mark near a press: its inked pixel nearest its centroid, and how far that centroid lies.
struct Mark {
    std::pair<int, int> middle;
    double distance;
};

// The mark flooded from an inked pixel inside a window (x0, y0, side), each pixel marked visited;
// nothing where it reaches the window's edge.
template <typename Visited>
std::optional<std::vector<std::pair<int, int>>> floodInWindow(const CoverageField &field, int x,
                                                              int y, int x0, int y0, int side,
                                                              const Visited &visited)
{
    std::vector<std::pair<int, int>> cells;
    std::queue<std::pair<int, int>> queue;
    queue.push({x, y});
    visited(x, y) = 1;
    bool cut = false; // reaches the window's edge
    while (!queue.empty()) {
        const auto [cx, cy] = queue.front();
        queue.pop();
        cells.push_back({cx, cy});
        for (int dy = -kClumpTuning.join; dy <= kClumpTuning.join; ++dy) {
            for (int dx = -kClumpTuning.join; dx <= kClumpTuning.join; ++dx) {
                const int nx = cx + dx, ny = cy + dy;
                if (nx < x0 || ny < y0 || nx >= x0 + side || ny >= y0 + side) {
                    cut = true;
                    continue;
                }
                if (!visited(nx, ny) && field.at(nx, ny) >= kClumpTuning.ink) {
                    visited(nx, ny) = 1;
                    queue.push({nx, ny});
                }
            }
        }
    }
    if (cut) {
        return std::nullopt;
    }
    return cells;
}

// A mark about as wide as high, as markers are (a dash or a stroke of text is not): its middle.
std::optional<Mark> markerLikeMark(const std::vector<std::pair<int, int>> &cells,
                                   PicturePoint press)
{
    double sx = 0, sy = 0;
    int minX = cells.front().first, maxX = minX, minY = cells.front().second, maxY = minY;
    for (const auto &[cx, cy] : cells) {
        sx += cx;
        sy += cy;
        minX = std::min(minX, cx);
        maxX = std::max(maxX, cx);
        minY = std::min(minY, cy);
        maxY = std::max(maxY, cy);
    }
    const int wide = maxX - minX + 1, high = maxY - minY + 1;
    if (std::max(wide, high) > 2 * std::min(wide, high) + 1) {
        return std::nullopt;
    }
    sx /= double(cells.size());
    sy /= double(cells.size());
    const auto middle = *std::min_element(cells.begin(), cells.end(), [&](auto a, auto b) {
        return std::hypot(a.first - sx, a.second - sy) < std::hypot(b.first - sx, b.second - sy);
    });
    return Mark{middle, std::hypot(sx - press.x, sy - press.y)};
}

// The marks within `radius` of the press smaller than the pressed clump, nearest first.
std::vector<Mark> marksRound(const CoverageField &field, PicturePoint press,
                             const std::vector<std::pair<int, int>> &pressed, int radius)
{
    const int px = int(std::lround(press.x));
    const int py = int(std::lround(press.y));
    const int x0 = px - radius, y0 = py - radius, side = 2 * radius + 1;
    std::vector<char> seen(std::size_t(side) * std::size_t(side), 0);
    auto visited = [&](int x, int y) -> char & {
        return seen[std::size_t(y - y0) * std::size_t(side) + std::size_t(x - x0)];
    };
    for (const auto &[x, y] : pressed) {
        if (x >= x0 && y >= y0 && x < x0 + side && y < y0 + side) {
            visited(x, y) = 1;
        }
    }
    const InkExtent pressedExtent = inkExtentOf(field, pressed);
    std::vector<Mark> marks;
    for (int y = y0; y < y0 + side; ++y) {
        for (int x = x0; x < x0 + side; ++x) {
            if (visited(x, y) || field.at(x, y) < kClumpTuning.ink) {
                continue;
            }
            // Flooded whole inside the window, however large, so each pixel is seen once.
            const auto cells = floodInWindow(field, x, y, x0, y0, side, visited);
            if (!cells || cells->size() < kClumpTuning.smallestMarker ||
                !clearlyLarger(pressedExtent, inkExtentOf(field, *cells))) {
                continue;
            }
            if (const std::optional<Mark> mark = markerLikeMark(*cells, press)) {
                marks.push_back(*mark);
            }
        }
    }
    std::sort(marks.begin(), marks.end(),
              [](const Mark &a, const Mark &b) { return a.distance < b.distance; });
    return marks;
}

// Whether a lone marker's shape takes the pressed clump apart, one of its markers covering the
// pressed pixel.
bool takesApart(const CoverageField &field, const MarkerShape &lone,
                const std::vector<std::pair<int, int>> &pressed, std::pair<int, int> pressedInk)
{
    // A mark with another close beside it (one of a pair that nearly touch) is no lone
    // marker: its template would carry its neighbour's edge.
    const MarkerTemplate shape(field, lone);
    if (!shape.standsAlone() || !clearlyLarger(inkExtentOf(field, pressed), inkExtentOf(shape))) {
        return false;
    }
    const Separated apart = separateClump(field, shape, pressed);
    // A thin outline may half cover the pressed pixel, its fuller pixel beside it.
    const auto covers = [&](const PicturePoint &c) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (shape.coverage(c, pressedInk.first + dx, pressedInk.second + dy) >= 0.5) {
                    return true;
                }
            }
        }
        return false;
    };
    const bool underThePress = std::any_of(apart.markers.begin(), apart.markers.end(), covers);
    const bool taken = apart.markers.size() > 1 || (!apart.markers.empty() && apart.foreign);
    return taken && underThePress;
}

} // namespace

std::optional<PicturePoint> loneMarkerLike(const CoverageField &field, PicturePoint press)
{
    const int px = int(std::lround(press.x));
    const int py = int(std::lround(press.y));
    const std::optional<std::pair<int, int>> pressedInk =
        inkNear(field, px, py, kClumpTuning.pickReach);
    if (!pressedInk) {
        return std::nullopt;
    }
    // Marks a few pixels apart count as one clump here: on a soft picture a marker that nearly
    // touches another carries its neighbour's blurred edge, and a marker standing clear is
    // wanted to take the pair apart.
    constexpr int kNearlyTouching = 2 * kClumpTuning.join;
    const std::vector<std::pair<int, int>> pressed = clumpFrom(
        field, {*pressedInk}, kClumpTuning.largestClump, kClumpTuning.ink, kNearlyTouching);
    if (pressed.size() < 2 * kClumpTuning.smallestMarker) {
        return std::nullopt;
    }
    // The marks round the press smaller than the pressed clump, nearest first.
    std::vector<std::pair<int, int>> triedAt;
    for (const int radius : {60, 240}) {
        const std::vector<Mark> marks = marksRound(field, press, pressed, radius);
        // The nearest few not tried in the smaller window.
        std::size_t tried = 0;
        for (std::size_t k = 0; k < marks.size() && tried < kClumpTuning.marksTried; ++k) {
            const PicturePoint at{double(marks[k].middle.first), double(marks[k].middle.second)};
            if (std::find(triedAt.begin(), triedAt.end(), marks[k].middle) != triedAt.end()) {
                continue;
            }
            triedAt.push_back(marks[k].middle);
            ++tried;
            const std::optional<MarkerShape> lone = pickMarker(field, at);
            if (!lone || lone->strung) {
                continue;
            }
            if (takesApart(field, *lone, pressed, *pressedInk)) {
                return lone->centre;
            }
            // Pressed where see-through markers overlap, darker than any of them alone: they are
            // taken apart in the lone marker's own, paler ink.
            if (const std::optional<Rgb> ink = palerInk(field, *lone)) {
                const CoverageField paler(field.view(), *ink, field.tolerance(),
                                          field.light().value_or(UnevenLight{}));
                const std::vector<std::pair<int, int>> inPaler =
                    clumpFrom(paler, {*pressedInk}, kClumpTuning.largestClump, kClumpTuning.ink,
                              kNearlyTouching);
                const std::optional<MarkerShape> paleLone = pickMarker(paler, at);
                if (paleLone && !paleLone->strung &&
                    takesApart(paler, *paleLone, inPaler, *pressedInk)) {
                    return lone->centre;
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<Rgb> palerInk(const CoverageField &field, const MarkerShape &picked)
{
    float fullest = 0;
    int fullestX = 0, fullestY = 0;
    for (int j = 0; j < picked.footprintSide; ++j) {
        for (int i = 0; i < picked.footprintSide; ++i) {
            const int x = picked.footprintX0 + i, y = picked.footprintY0 + j;
            if (picked.footprint[std::size_t(j * picked.footprintSide + i)] > 0 &&
                field.view().contains(x, y) && field.at(x, y) > fullest) {
                fullest = field.at(x, y);
                fullestX = x, fullestY = y;
            }
        }
    }
    if (fullest <= 0 || fullest >= markers::kMarkerTuning.seeThroughAtMost) {
        return std::nullopt;
    }
    return field.view().at(fullestX, fullestY);
}

std::optional<Rgb> fullerInk(const CoverageField &field, const MarkerShape &picked,
                             const std::vector<PicturePoint> &centres)
{
    const PictureView &view = field.view();
    // The footprint's pixels of the mark's hue: how far each lies from its background, in parts
    // of the mark's distance from it.
    std::vector<std::pair<double, Rgb>> inked;
    std::unordered_set<std::int64_t> seen; // footprints of touching markers overlap
    for (const PicturePoint &centre : centres) {
        const int sx = int(std::lround(centre.x - picked.centre.x));
        const int sy = int(std::lround(centre.y - picked.centre.y));
        for (int j = 0; j < picked.footprintSide; ++j) {
            for (int i = 0; i < picked.footprintSide; ++i) {
                const int x = picked.footprintX0 + i + sx, y = picked.footprintY0 + j + sy;
                if (picked.footprint[std::size_t(j * picked.footprintSide + i)] <= 0 ||
                    !view.contains(x, y) || !seen.insert(keyOf(x, y)).second) {
                    continue;
                }
                const Rgb background = field.backgroundAt(x, y);
                const Rgb mark = field.markAt(x, y);
                const Rgb c = view.at(x, y);
                const double dr = mark.r - background.r, dg = mark.g - background.g,
                             db = mark.b - background.b;
                const double qr = c.r - background.r, qg = c.g - background.g,
                             qb = c.b - background.b;
                const double markInk = std::sqrt(dr * dr + dg * dg + db * db);
                const double ink = std::sqrt(qr * qr + qg * qg + qb * qb);
                if (markInk > 0 &&
                    qr * dr + qg * dg + qb * db >= kClumpTuning.sameHue * ink * markInk) {
                    inked.push_back({ink / markInk, field.underMarkLight(c, x, y)});
                }
            }
        }
    }
    // Among the most inked, not the very most, so that a few pixels of noise or a JPEG's ringing
    // do not set the colour.
    const std::size_t trusted = std::max<std::size_t>(3, inked.size() / 50);
    if (inked.size() < trusted) {
        return std::nullopt;
    }
    std::nth_element(inked.begin(), inked.begin() + std::ptrdiff_t(trusted - 1), inked.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    const auto &[ink, colour] = inked[trusted - 1];
    if (ink < kClumpTuning.fuller) {
        return std::nullopt;
    }
    return colour;
}

bool ClumpSeparation::ofTheShape(PicturePoint centre) const
{
    if (!shape_.standsAlone()) {
        return true;
    }
    const auto coverage = [&](int x, int y) { return std::min(1.0f, field_.at(x, y)); };
    if (shape_.hard()) {
        if (strayPixels(shape_, centre, coverage, kClumpTuning.edgeSlack) >
            std::max(1.0, kClumpTuning.mostStray * shape_.inkCells())) {
            return false;
        }
        // A square and a disc of one width differ only at the square's corners, by no more than
        // the edges of two renderings of one shape may: whether the ink fills its box tells them.
        if (std::min(shape_.inkWidth(), shape_.inkHeight()) < kClumpTuning.boxesTold) {
            return true;
        }
        const std::optional<bool> filled = fillsItsInkBox(shape_, centre, coverage);
        return !filled || *filled == shape_.fillsItsInkBox();
    }
    const Fit f = fitHalfWay(
        shape_, centre, [&](double x, double y) { return std::min(1.0f, field_.sample(x, y)); });
    return f.misfit <= kClumpTuning.largestMisfit &&
           (!bySquares(shape_) || f.squares <= kClumpTuning.largestSoftMisfit);
}

} // namespace tarlen
