/*
 * Turns the recorder's points into the work file's points. A point is kept when it has a record or
 * a marker; its state comes from the two flags. For a whole write, the kept points are grouped by
 * line with a stable counting sort, built on the first call of the returned function and then
 * reused. Styles come either from each point's kept style or, for a write on another thread, from
 * a copied style table indexed by the point's place.
 */
#include "ui/session/recorded_work_points.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace tarlen {

bool keptInWorkFile(const RecordedPoint &point)
{
    return point.inFile || point.marked;
}

namespace {

WorkPoint workPointStyled(const RecordedPoint &point, const WorkMarkerStyle &style)
{
    // An unmarked point is Cleared even with a record. A marked point without one is Deleted. Only
    // a point with both is Marked.
    WorkPointState state = WorkPointState::Marked;
    if (!point.marked)
        state = WorkPointState::Cleared;
    else if (!point.inFile)
        state = WorkPointState::Deleted;
    return WorkPoint{point.position.x, point.position.y, style, state};
}

} // namespace

std::optional<WorkPoint> workPointOf(const RecordedPoint &point)
{
    if (!keptInWorkFile(point))
        return std::nullopt;
    return workPointStyled(point, point.style);
}

namespace {

// The kept points' places in the recorder, grouped by line in the order of `lines` (a stable
// counting sort): line i's are order[starts[i]] to order[starts[i + 1]].
struct PointsByLine {
    std::vector<std::uint32_t> order;
    std::vector<std::size_t> starts;
};

PointsByLine sortedByLine(const std::vector<RecordedPoint> &points,
                          const std::vector<WorkLine> &lines)
{
    // Each kept point's line index, or lines.size() for a line the file does not hold; points
    // come in runs of one line, so the last line found is tried first.
    std::size_t last = lines.size();
    // The lower_bound search needs `lines` in ascending number. A number not found gives
    // lines.size(), a bucket past every real line.
    const auto lineIndex = [&](std::int16_t number) {
        if (last < lines.size() && lines[last].number == number)
            return last;
        const auto at = std::lower_bound(
            lines.begin(), lines.end(), number,
            [](const WorkLine &line, std::int16_t wanted) { return line.number < wanted; });
        last = at != lines.end() && at->number == number
                   ? static_cast<std::size_t>(at - lines.begin())
                   : lines.size();
        return last;
    };
    PointsByLine sorted;
    sorted.starts.assign(lines.size() + 2, 0);
    for (const RecordedPoint &point : points)
        if (keptInWorkFile(point))
            ++sorted.starts[lineIndex(point.line) + 2];
    for (std::size_t i = 2; i < sorted.starts.size(); ++i)
        sorted.starts[i] += sorted.starts[i - 1];
    sorted.order.resize(sorted.starts.back());
    // Points are placed in their taken order, so each line keeps it. In the example, the starts
    // end as [0,1,3,3] and the order as {1,0,2}.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keptInWorkFile(points[i]))
            sorted.order[sorted.starts[lineIndex(points[i].line) + 1]++] =
                static_cast<std::uint32_t>(i);
    // Dropping the last start leaves the unknown-line bucket out of reach, so points of lines the
    // file lacks are never given.
    sorted.starts.pop_back();
    return sorted;
}

} // namespace

namespace {

// `styleOf` gives a kept point's style.
template <typename StyleOf>
WorkLinePoints pointsOfLinesStyled(const std::vector<RecordedPoint> &points,
                                   const std::vector<WorkLine> &lines, StyleOf styleOf)
{
    // The order is shared by every copy of the function and made once, so it reflects `points` as
    // they were at the first call.
    auto sorted = std::make_shared<std::optional<PointsByLine>>();
    return [&points, &lines, sorted, styleOf](std::size_t lineIndex, const EachWorkPoint &each) {
        if (!*sorted)
            *sorted = sortedByLine(points, lines);
        const PointsByLine &byLine = **sorted;
        for (std::size_t k = byLine.starts[lineIndex]; k < byLine.starts[lineIndex + 1]; ++k) {
            const RecordedPoint &point = points[byLine.order[k]];
            each(workPointStyled(point, styleOf(point)));
        }
    };
}

} // namespace

WorkLinePoints recordedPointsOfLines(const std::vector<RecordedPoint> &points,
                                     const std::vector<WorkLine> &lines)
{
    return pointsOfLinesStyled(
        points, lines, [](const RecordedPoint &point) { return WorkMarkerStyle(point.style); });
}

WorkLinePoints recordedPointsOfLines(const std::vector<RecordedPoint> &points,
                                     const std::vector<WorkLine> &lines,
                                     const std::vector<WorkMarkerStyle> &styles)
{
    return pointsOfLinesStyled(points, lines, [&styles](const RecordedPoint &point) {
        // Every kept point's place must lie within `styles`.
        return styles[point.style.place()];
    });
}

} // namespace tarlen
