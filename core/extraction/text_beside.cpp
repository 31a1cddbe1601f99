#include "core/extraction/text_beside.h"

#include "core/extraction/legend_samples.h"
#include "core/extraction/marker_patch.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <queue>

namespace tarlen::markers {

namespace {

// A legend's label: columns to the right of the mark holding a colour other than the mark's,
// none to its left.
bool labelToTheRight(const CoverageField &field, int cx, int cy, int band)
{
    const PictureView &view = field.view();
    // A label's letters may stand a little taller than the marker beside them.
    const int lineOfText = band + 2;
    auto foreignColumns = [&](int from, int to) {
        int columns = 0;
        for (int x = std::min(from, to); x <= std::max(from, to); ++x) {
            for (int y = cy - lineOfText; y <= cy + lineOfText; ++y) {
                if (!view.contains(x, y)) {
                    continue;
                }
                const Rgb p = view.at(x, y);
                const Rgb b = field.backgroundAt(x, y);
                const float far2 = (p.r - b.r) * (p.r - b.r) + (p.g - b.g) * (p.g - b.g) +
                                   (p.b - b.b) * (p.b - b.b);
                if (far2 > 80 * 80 && field.at(x, y) < 0.1f) {
                    ++columns;
                    break;
                }
            }
        }
        return columns;
    };
    const int nearGap = band + 2;
    const int farGap = 6 * band + 12;
    return foreignColumns(cx + nearGap, cx + farGap) >= 2 * band &&
           foreignColumns(cx - nearGap, cx - farGap) < band;
}

// The ink joined to the mark, within `reach` of its centre pixel, row after row.
std::vector<char> joinedInk(const CoverageField &field, int cx, int cy, int band, int reach)
{
    const int side = 2 * reach + 1;
    std::vector<char> joined(std::size_t(side * side), 0);
    std::queue<std::pair<int, int>> queue;
    auto visit = [&](int x, int y) {
        const int i = x - cx + reach, j = y - cy + reach;
        if (i < 0 || j < 0 || i >= side || j >= side || joined[std::size_t(j * side + i)] ||
            field.at(x, y) < kMarkerTuning.ink) {
            return;
        }
        joined[std::size_t(j * side + i)] = 1;
        queue.push({x, y});
    };
    for (int y = cy - band; y <= cy + band; ++y) {
        for (int x = cx - band; x <= cx + band; ++x) {
            visit(x, y);
        }
    }
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                visit(x + dx, y + dy);
            }
        }
    }
    return joined;
}

// Whether ink at a pixel is a stroke at any slope longer than a glyph: the ink joined to it
// reaches farther than `longestGlyph` and is no thicker than a line (R's type "b" draws such a
// segment stopping short of each marker; a word's letters, joined, are far thicker).
bool onALongStroke(const CoverageField &field, int x, int y, int longestGlyph)
{
    const int reach = longestGlyph + 1;
    const int side = 2 * reach + 1;
    std::vector<char> seen(std::size_t(side * side), 0);
    std::queue<std::pair<int, int>> queue;
    queue.push({x, y});
    seen[std::size_t(reach * side + reach)] = 1;
    int count = 0, minX = x, maxX = x, minY = y, maxY = y;
    while (!queue.empty()) {
        const auto [px, py] = queue.front();
        queue.pop();
        ++count;
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int i = px + dx - x + reach, j = py + dy - y + reach;
                if (i < 0 || j < 0 || i >= side || j >= side || seen[std::size_t(j * side + i)] ||
                    field.at(px + dx, py + dy) < kMarkerTuning.ink) {
                    continue;
                }
                seen[std::size_t(j * side + i)] = 1;
                queue.push({px + dx, py + dy});
            }
        }
    }
    const int length = std::max(maxX - minX, maxY - minY) + 1;
    constexpr int kThickestLine = 3;
    return length > longestGlyph && count <= kThickestLine * length;
}

} // namespace

// Whether a match stands in a line of text: a legend's sample with its label written to its
// right in another colour, or a glyph of the marker's colour with other glyphs close beside it.
bool besideText(const CoverageField &field, PicturePoint centre, double halfSize,
                const std::vector<PicturePoint> &others, const SeriesSpread &spread, bool strung)
{
    const int cx = int(std::lround(centre.x));
    const int cy = int(std::lround(centre.y));
    const int band = int(std::ceil(halfSize));
    if (labelToTheRight(field, cx, cy, band) && spread.apart(centre, halfSize)) {
        return true;
    }
    if (legendSample(field, centre, halfSize, others, spread, strung)) {
        return true;
    }
    // Ink of the marker's colour close beside it, not joined to it. Markers strung on a dashed
    // line all have such ink beside them: its dashes.
    if (strung) {
        return false;
    }
    const int reach = 3 * band + 6;
    const int side = 2 * reach + 1;
    const std::vector<char> joined = joinedInk(field, cx, cy, band, reach);
    // Other markers of the series close by are no text, nor is ink on the way to one of them:
    // the dashes of a line the markers are strung on.
    auto onAnother = [&](int x, int y) {
        return onOrTowardsAnother(centre, halfSize, others, x, y);
    };
    // A line longer than any glyph (an axis, the frame, a grid line of a darker shade of the
    // marker's colour) is no text either.
    const int longestGlyph = 2 * band + 6;
    auto run = [&](int x, int y, int dx, int dy) {
        int n = 0;
        while (n <= longestGlyph &&
               field.at(x + dx * (n + 1), y + dy * (n + 1)) >= kMarkerTuning.ink) {
            ++n;
        }
        return n;
    };
    auto onALongLine = [&](int x, int y) {
        return run(x, y, 0, 1) + run(x, y, 0, -1) + 1 > longestGlyph ||
               run(x, y, 1, 0) + run(x, y, -1, 0) + 1 > longestGlyph ||
               onALongStroke(field, x, y, longestGlyph);
    };
    int apart = 0;
    for (int y = cy - band; y <= cy + band; ++y) {
        for (int x = cx - reach; x <= cx + reach; ++x) {
            const int offset = std::abs(x - cx);
            if (offset >= band + 2 && field.at(x, y) >= kMarkerTuning.ink &&
                !joined[std::size_t((y - cy + reach) * side + (x - cx + reach))] &&
                !onAnother(x, y) && !onALongLine(x, y)) {
                ++apart;
            }
        }
    }
    return apart >= 3;
}

} // namespace tarlen::markers
