#include "core/extraction/legend_samples.h"

#include "core/extraction/marker_tuning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace tarlen {

namespace {

// A pixel written on the page: farther from its background than faint noise or a grid seen
// through a legend's half-opaque fill (by default), in any colour.
bool written(const CoverageField &field, int x, int y, double faintest = 80)
{
    const PictureView &view = field.view();
    if (!view.contains(x, y)) {
        return false;
    }
    const Rgb p = view.at(x, y);
    const Rgb b = field.backgroundAt(x, y);
    const double dr = p.r - b.r, dg = p.g - b.g, db = p.b - b.b;
    return dr * dr + dg * dg + db * db > faintest * faintest;
}

// Whether a pixel's colour is a mix of the mark's and the background's, as on a line of the
// mark's colour and its blurred edges, and not a darker ink of another hue (black text) that the
// coverage takes in part for the mark.
bool ofTheMarksColour(const CoverageField &field, int x, int y)
{
    const Rgb p = field.view().at(x, y);
    const Rgb b = field.backgroundAt(x, y);
    const Rgb m = field.markAt(x, y);
    const double px = p.r - b.r, py = p.g - b.g, pz = p.b - b.b;
    const double mx = m.r - b.r, my = m.g - b.g, mz = m.b - b.b;
    const double mm = mx * mx + my * my + mz * mz;
    if (mm <= 0) {
        return false;
    }
    const double t = (px * mx + py * my + pz * mz) / mm;
    const double rx = px - t * mx, ry = py - t * my, rz = pz - t * mz;
    // Black text beside a coloured mark lies off the mix by a third of its distance or more.
    constexpr double kOffTheMix = 0.2;
    return t > 0 && t < 1.15 &&
           rx * rx + ry * ry + rz * rz < kOffTheMix * kOffTheMix * (px * px + py * py + pz * pz);
}

// Whether a pixel lies on ink of the mark's own colour or on its edge, blurred by a scan: within
// a few pixels of a pixel the mark covers well in its own hue.
bool nearTheMarksLine(const CoverageField &field, int x, int y)
{
    constexpr int kBlurReach = 3;
    for (int dy = -kBlurReach; dy <= kBlurReach; ++dy) {
        for (int dx = -kBlurReach; dx <= kBlurReach; ++dx) {
            if (field.at(x + dx, y + dy) >= markers::kMarkerTuning.ink &&
                ofTheMarksColour(field, x + dx, y + dy)) {
                return true;
            }
        }
    }
    return false;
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
        // The box round it, which holds a square's corners too.
        if (std::abs(x - o.x) <= halfSize + 1.5 && std::abs(y - o.y) <= halfSize + 1.5) {
            return true;
        }
        const double dx = o.x - centre.x, dy = o.y - centre.y;
        const double ll = dx * dx + dy * dy;
        const double t = ll > 0 ? ((x - centre.x) * dx + (y - centre.y) * dy) / ll : 0;
        return t > 0 && t < 1 &&
               std::abs((x - centre.x) * dy - (y - centre.y) * dx) / std::sqrt(ll) <= 2.0;
    });
}

namespace {

// Where a sample's label is looked for, in columns right of the sample's centre pixel and rows
// either side of it.
struct LabelWindow {
    int band = 0;
    int lineOfText = 0;
    int longestGlyph = 0;
    int width = 0;
    int firstColumn = 0;
    int latestStart = 0;
    int widestGap = 0;
    int lastColumn = 0;
};

LabelWindow labelWindow(double halfSize)
{
    LabelWindow w;
    w.band = int(std::ceil(halfSize));
    // A label's letters stand a little taller than the sample beside them; a glyph is no longer
    // than a letter's height.
    w.lineOfText = w.band + 3;
    w.longestGlyph = 2 * w.lineOfText + 4;
    w.width = 2 * w.band + 1;
    // The label starts within about two ems of the sample's edge, and words are parted by less
    // than a sample's width. A plotting program's marker is about two thirds of an em across
    // (matplotlib's 6 points by 10-point text), so at a scanner's resolution two ems are three
    // markers' widths; at a screen's, a marker of a few pixels still has a dozen to its label.
    w.firstColumn = w.band + 2;
    w.latestStart = w.firstColumn + std::max(w.width + 12, 3 * w.width);
    w.widestGap = std::max(6, w.width);
    w.lastColumn = w.latestStart + 2 * w.width + w.widestGap;
    return w;
}

// Whether a sample and its label stand in a box: level rules above and below them both, each
// running from beside the sample past the label's end, and ending on the left within the reach
// of a label's start and at one column, as a box's edges do and a grid's lines or the plot's
// frame, running on far across the plot, do not.
bool boxedWithItsLabel(const CoverageField &field, int cx, int cy, const LabelWindow &w,
                       int labelEnd)
{
    // A light grey rule between two rows of pixels shows in each at half its shade.
    constexpr double kFaintRule = 24;
    const auto ruled = [&](int x, int y) { return written(field, x, y, kFaintRule); };
    const int left = cx - w.band - 1;
    const int farthest = 8 * w.lineOfText; // a box of several entries, the sample in any
    const auto edge = [&](int step) -> std::optional<int> {
        for (int k = w.band + 1; k <= farthest; ++k) {
            const int y = cy + step * k;
            bool across = true;
            for (int x = left; x <= labelEnd && across; ++x) {
                across = ruled(x, y);
            }
            if (!across) {
                continue;
            }
            int end = left;
            while (ruled(end - 1, y)) {
                --end;
            }
            if (left - end <= w.latestStart) {
                return end;
            }
        }
        return std::nullopt;
    };
    const std::optional<int> top = edge(-1);
    const std::optional<int> bottom = top ? edge(1) : std::nullopt;
    // Rounded corners end the two rules alike.
    return bottom && std::abs(*top - *bottom) <= 2;
}

} // namespace

SeriesSpread::SeriesSpread(const std::vector<PicturePoint> &centres) : centres_(centres)
{
    // The series' step: the middle one of the ways between markers neighbouring left to right.
    std::vector<PicturePoint> ordered = centres;
    std::sort(ordered.begin(), ordered.end(), [](PicturePoint a, PicturePoint b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    std::vector<double> steps;
    for (std::size_t i = 1; i < ordered.size(); ++i) {
        steps.push_back(
            std::hypot(ordered[i].x - ordered[i - 1].x, ordered[i].y - ordered[i - 1].y));
    }
    if (!steps.empty()) {
        std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() / 2),
                         steps.end());
        step_ = steps[steps.size() / 2];
    }
}

bool SeriesSpread::apart(PicturePoint p, double halfSize) const
{
    // The series' markers lie a step from their nearest; a legend's sample farther off.
    const double farther = std::max(2 * halfSize, 1.5 * step_);
    for (const PicturePoint &c : centres_) {
        const double d = std::hypot(c.x - p.x, c.y - p.y);
        if (d > 0 && d <= farther) {
            return false;
        }
    }
    return true;
}

double labelReach(double halfSize)
{
    return labelWindow(halfSize).lastColumn;
}

bool legendSample(const CoverageField &field, PicturePoint centre, double halfSize,
                  const std::vector<PicturePoint> &others, const SeriesSpread &spread, bool strung)
{
    const int cx = int(std::lround(centre.x));
    const int cy = int(std::lround(centre.y));
    const LabelWindow w = labelWindow(halfSize);
    const int lineOfText = w.lineOfText, longestGlyph = w.longestGlyph, width = w.width;
    const int firstColumn = cx + w.firstColumn;
    const int latestStart = cx + w.latestStart;
    const int widestGap = w.widestGap;
    const auto columnWritten = [&](int x) {
        for (int y = cy - lineOfText; y <= cy + lineOfText; ++y) {
            // The series' own markers ruled out before the longer read of a rule through them.
            if (written(field, x, y) && !onOrTowardsAnother(centre, halfSize, others, x, y) &&
                !onALongRule(field, x, y, longestGlyph) &&
                !(strung && nearTheMarksLine(field, x, y))) {
                return true;
            }
        }
        return false;
    };
    int start = -1, last = -1;
    for (int x = firstColumn; x <= cx + w.lastColumn; ++x) {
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
    if (start < 0 || last - start + 1 < std::max(3, w.band)) {
        return false;
    }
    // A word beside a mark apart from the rest of its series is a legend's label; beside a
    // marker among them it is a note on that data point. Inside a box, even a letter or two is.
    const bool word = last - start + 1 >= 2 * width;
    return (word && spread.apart(centre, halfSize)) || boxedWithItsLabel(field, cx, cy, w, last);
}

} // namespace tarlen
