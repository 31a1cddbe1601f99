#include "core/extraction/legend_samples.h"

#include <algorithm>
#include <cmath>

namespace tarlen {

namespace {

// A pixel written on the page: farther from its background than faint noise or a grid seen
// through a legend's half-opaque fill, in any colour.
bool written(const CoverageField &field, int x, int y)
{
    const PictureView &view = field.view();
    if (!view.contains(x, y)) {
        return false;
    }
    const Rgb p = view.at(x, y);
    const Rgb b = field.backgroundAt(x, y);
    const double dr = p.r - b.r, dg = p.g - b.g, db = p.b - b.b;
    constexpr double kFaintest = 80;
    return dr * dr + dg * dg + db * db > kFaintest * kFaintest;
}

// Whether the written pixel lies on an upright or level rule longer than `longest` (a box, a
// frame, a grid line).
bool onALongRule(const CoverageField &field, int x, int y, int longest)
{
    const auto run = [&](int dx, int dy) {
        int n = 0;
        while (n <= longest && written(field, x + dx * (n + 1), y + dy * (n + 1))) {
            ++n;
        }
        return n;
    };
    return run(1, 0) + run(-1, 0) + 1 > longest || run(0, 1) + run(0, -1) + 1 > longest;
}

} // namespace

bool onOrTowardsAnother(PicturePoint centre, double halfSize,
                        const std::vector<PicturePoint> &others, double x, double y)
{
    return std::any_of(others.begin(), others.end(), [&](const PicturePoint &o) {
        if ((x - o.x) * (x - o.x) + (y - o.y) * (y - o.y) <= (halfSize + 1.5) * (halfSize + 1.5)) {
            return true;
        }
        const double dx = o.x - centre.x, dy = o.y - centre.y;
        const double ll = dx * dx + dy * dy;
        const double t = ll > 0 ? ((x - centre.x) * dx + (y - centre.y) * dy) / ll : 0;
        return t > 0 && t < 1 &&
               std::abs((x - centre.x) * dy - (y - centre.y) * dx) / std::sqrt(ll) <= 2.0;
    });
}

bool legendSample(const CoverageField &field, PicturePoint centre, double halfSize,
                  const std::vector<PicturePoint> &others)
{
    const int cx = int(std::lround(centre.x));
    const int cy = int(std::lround(centre.y));
    const int band = int(std::ceil(halfSize));
    // A label's letters stand a little taller than the sample beside them; a glyph is no longer
    // than a letter's height.
    const int lineOfText = band + 3;
    const int longestGlyph = 2 * lineOfText + 4;
    const int width = 2 * band + 1;
    // The label starts within about two ems of the sample's edge, and words are parted by less
    // than a sample's width.
    const int firstColumn = cx + band + 2;
    const int latestStart = firstColumn + width + 12;
    const int widestGap = std::max(6, width);
    const auto columnWritten = [&](int x) {
        for (int y = cy - lineOfText; y <= cy + lineOfText; ++y) {
            if (written(field, x, y) && !onALongRule(field, x, y, longestGlyph) &&
                !onOrTowardsAnother(centre, halfSize, others, x, y)) {
                return true;
            }
        }
        return false;
    };
    int start = -1, last = -1;
    for (int x = firstColumn; x <= latestStart + 2 * width + widestGap; ++x) {
        if (!columnWritten(x)) {
            if (start >= 0 && x - last > widestGap) {
                break;
            }
            continue;
        }
        if (start < 0) {
            if (x > latestStart) {
                return false;
            }
            start = x;
        }
        last = x;
    }
    return start >= 0 && last - start + 1 >= 2 * width;
}

} // namespace tarlen
