#include "core/extraction/line_tracker.h"

#include "core/extraction/tracker.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace tarlen {
namespace tracing {

std::optional<Cut> Tracker::measure(Axis axis, int major, double predicted, double window,
                                    int maxRun) const
{
    if (major < 0 || major >= majorSize(axis)) {
        return std::nullopt;
    }
    const int lo = int(std::floor(predicted - window));
    const int hi = int(std::ceil(predicted + window));
    std::optional<int> anchor;
    double anchorDistance = 1e9;
    for (int j = std::max(lo, 0); j <= std::min(hi, minorSize(axis) - 1); ++j) {
        const double d = std::abs(j - predicted);
        if (d <= window + 0.5 && d < anchorDistance &&
            coverage(axis, major, j) >= kLineTuning.strong) {
            anchor = j;
            anchorDistance = d;
        }
    }
    if (!anchor) {
        return std::nullopt;
    }
    // A shelf of even, faint ink beside the line from here on (a shaded band it runs along or
    // through): where the line's own ink ends on that side, and how strong the shelf is.
    auto shelfFrom = [&](int j, int way) -> std::optional<float> {
        const float level = coverage(axis, major, j);
        if (level < kLineTuning.faint || level > kLineTuning.shelfStrongest) {
            return std::nullopt;
        }
        // Even along the cut, and either side of it further off (a band's edge runs beside the
        // line): a band, not a rule lying along the cut. A pixel read against other paper (the
        // band taken for the paper there) tells nothing.
        for (int k = 1; k <= kLineTuning.shelfLength; ++k) {
            for (const int side :
                 {k == kLineTuning.shelfLength ? -1 : 0, 0, k == kLineTuning.shelfLength ? 1 : 0}) {
                const int minor = j + way * k;
                if (std::abs(coverage(axis, major + side, minor) - level) > kLineTuning.shelfEven &&
                    !otherPaper(axis, major, j, major + side, minor)) {
                    return std::nullopt;
                }
            }
        }
        return level;
    };
    int first = *anchor;
    int last = *anchor;
    std::optional<float> lowShelf;
    std::optional<float> highShelf;
    while (last - first + 1 < maxRun && coverage(axis, major, first - 1) >= kLineTuning.faint &&
           !(lowShelf = shelfFrom(first - 1, -1))) {
        --first;
    }
    while (last - first + 1 < maxRun && coverage(axis, major, last + 1) >= kLineTuning.faint &&
           !(highShelf = shelfFrom(last + 1, 1))) {
        ++last;
    }
    // The line's share of each pixel laid over a shelf: its coverage above the shelf's.
    const double lowBase = lowShelf.value_or(0.0f);
    const double highBase = highShelf.value_or(0.0f);
    Cut cut;
    double moment = 0;
    for (int j = first; j <= last; ++j) {
        const double base = j < *anchor   ? lowBase
                            : j > *anchor ? highBase
                                          : std::max(lowBase, highBase);
        const double c = std::max(0.0, (coverage(axis, major, j) - base) / (1 - base));
        cut.mass += c;
        moment += c * j;
    }
    cut.centre = moment / cut.mass;
    cut.overlong = last - first + 1 >= maxRun;
    return cut;
}

std::optional<PicturePoint> Tracker::seedPixel(PicturePoint press) const
{
    const int px = int(std::lround(press.x));
    const int py = int(std::lround(press.y));
    std::optional<PicturePoint> best;
    double bestScore = 1e9;
    for (int y = py - kLineTuning.seedReach; y <= py + kLineTuning.seedReach; ++y) {
        for (int x = px - kLineTuning.seedReach; x <= px + kLineTuning.seedReach; ++x) {
            const float c = field_.at(x, y);
            if (c < 0.3f) {
                continue;
            }
            const double score = std::hypot(x - press.x, y - press.y) - c;
            if (score < bestScore) {
                bestScore = score;
                best = PicturePoint{double(x), double(y)};
            }
        }
    }
    return best;
}

LineTrace Tracker::trace(PicturePoint press)
{
    LineTrace trace;
    const std::optional<PicturePoint> seed = seedPixel(press);
    if (!seed) {
        return trace;
    }
    const int sx = int(seed->x);
    const int sy = int(seed->y);
    const std::optional<Cut> column = measure(Axis::Columns, sx, sy, 0.5, 40);
    const std::optional<Cut> row = measure(Axis::Rows, sy, sx, 0.5, 40);
    if (!column || !row) {
        return trace;
    }
    const Axis axis = column->mass <= row->mass ? Axis::Columns : Axis::Rows;
    const int major = axis == Axis::Columns ? sx : sy;
    const Cut &across = axis == Axis::Columns ? *column : *row;
    // The line's slope from the cuts two pixels either side.
    const std::optional<Cut> before = measure(axis, major - 2, across.centre, 2.5, 40);
    const std::optional<Cut> after = measure(axis, major + 2, across.centre, 2.5, 40);
    double slope = 0;
    if (before && after) {
        slope = (after->centre - before->centre) / 4;
    } else if (after) {
        slope = (after->centre - across.centre) / 2;
    } else if (before) {
        slope = (across.centre - before->centre) / 2;
    }
    const Vec direction = unit(axis == Axis::Columns ? Vec{1, slope} : Vec{slope, 1});
    const double width = across.mass / std::sqrt(1 + slope * slope);
    const PicturePoint start = pointOf(axis, major, across.centre);

    Walk forward = walk(start, direction, width, true);
    forward.dropDoubledEnd();
    forward.replaceMerged(kLineTuning.widerAtLeast, width, *this);
    if (cancelled_) {
        trace.outcome = TraceOutcome::Cancelled;
        return trace;
    }
    if (forward.closed) {
        trace.closed = true;
        trace.centre.push_back(start);
        trace.centre.insert(trace.centre.end(), forward.points.begin(), forward.points.end());
        const auto leftmost = std::min_element(
            trace.centre.begin(), trace.centre.end(),
            [](const PicturePoint &a, const PicturePoint &b) { return a.x < b.x; });
        std::rotate(trace.centre.begin(), leftmost, trace.centre.end());
    } else {
        Walk backward = walk(start, {-direction.x, -direction.y}, width, false);
        backward.dropDoubledEnd();
        backward.replaceMerged(kLineTuning.widerAtLeast, width, *this);
        if (cancelled_) {
            trace.outcome = TraceOutcome::Cancelled;
            return trace;
        }
        trace.centre.assign(backward.points.rbegin(), backward.points.rend());
        trace.centre.push_back(start);
        trace.centre.insert(trace.centre.end(), forward.points.begin(), forward.points.end());
        const PicturePoint &a = trace.centre.front();
        const PicturePoint &b = trace.centre.back();
        if (b.x < a.x || (b.x == a.x && b.y < a.y)) {
            std::reverse(trace.centre.begin(), trace.centre.end());
        }
        trace.centre = measuredAcrossBridges(field_, withCorners(trace.centre, width), width);
    }
    if (trace.centre.size() < 3) {
        trace.centre.clear();
        trace.closed = false;
        trace.outcome = TraceOutcome::TooShort;
        return trace;
    }
    trace.outcome = TraceOutcome::Traced;
    return trace;
}

namespace {

// Places on the line's ink a few pixels round a press, where a trace may start instead: the
// middle of each run of ink crossed by circles about it.
std::vector<PicturePoint> startsAround(const CoverageField &field, PicturePoint press)
{
    std::vector<PicturePoint> starts;
    for (const double radius : {4.0, 7.0, 10.0}) {
        const int n = int(std::ceil(2 * std::numbers::pi * radius / 0.5));
        std::vector<bool> inked(std::size_t(n), false);
        for (int k = 0; k < n; ++k) {
            const double a = 2 * std::numbers::pi * k / n;
            inked[std::size_t(k)] =
                field.sample(press.x + radius * std::cos(a), press.y + radius * std::sin(a)) >=
                kLineTuning.strong;
        }
        const auto gap = std::find(inked.begin(), inked.end(), false);
        if (gap == inked.end()) {
            continue;
        }
        const int start = int(gap - inked.begin());
        for (int i = 0; i < n;) {
            if (!inked[std::size_t((start + i) % n)]) {
                ++i;
                continue;
            }
            const int first = i;
            while (i < n && inked[std::size_t((start + i) % n)]) {
                ++i;
            }
            const double a = 2 * std::numbers::pi * (start + (first + i - 1) / 2.0) / n;
            starts.push_back({press.x + radius * std::cos(a), press.y + radius * std::sin(a)});
        }
    }
    return starts;
}

// The distance from a press to the nearest pixel a trace could start on, as the trace seeks it.
double toInk(const CoverageField &field, PicturePoint press)
{
    double nearest = 1e9;
    for (int y = int(std::lround(press.y)) - 8; y <= int(std::lround(press.y)) + 8; ++y) {
        for (int x = int(std::lround(press.x)) - 8; x <= int(std::lround(press.x)) + 8; ++x) {
            if (field.at(x, y) >= 0.3f) {
                nearest = std::min(nearest, std::hypot(x - press.x, y - press.y));
            }
        }
    }
    return nearest;
}

} // namespace
} // namespace tracing

LineTrace traceLine(const CoverageField &field, PicturePoint press, const TraceOptions &options,
                    const WorkHooks &hooks)
{
    LineTrace traced = tracing::Tracker(field, options, hooks).trace(press);
    if (traced.outcome != TraceOutcome::TooShort || !options.fromInkBeside) {
        return traced;
    }
    // Pressed where the line can give no way to follow (where a grid line crosses it, on a
    // step's short riser between two corners), the line is traced from its ink a few pixels
    // off, and taken where that trace runs through the press.
    const double reach = tracing::toInk(field, press) + 2.5;
    std::optional<LineTrace> best;
    for (const PicturePoint &start : tracing::startsAround(field, press)) {
        LineTrace another = tracing::Tracker(field, options, hooks).trace(start);
        if (another.outcome == TraceOutcome::Cancelled) {
            return another;
        }
        // Its points run through the press: a corner's points may lie either side of it.
        bool throughPress = false;
        for (std::size_t i = 0; i < another.centre.size() && !throughPress; ++i) {
            const PicturePoint a = another.centre[i];
            const PicturePoint b = another.centre[i + 1 < another.centre.size() ? i + 1 : i];
            const tracing::Vec ab = tracing::between(a, b);
            const double l2 = ab.x * ab.x + ab.y * ab.y;
            const double t =
                l2 > 0
                    ? std::clamp(((press.x - a.x) * ab.x + (press.y - a.y) * ab.y) / l2, 0.0, 1.0)
                    : 0.0;
            throughPress = std::hypot(a.x + t * ab.x - press.x, a.y + t * ab.y - press.y) <= reach;
        }
        if (another.outcome == TraceOutcome::Traced && throughPress &&
            (!best || another.centre.size() > best->centre.size())) {
            best = std::move(another);
        }
    }
    return best ? *best : traced;
}

} // namespace tarlen
