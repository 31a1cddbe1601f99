#include "core/vector/marker_forms.h"

#include <algorithm>
#include <limits>

namespace tarlen {

namespace {

struct Bounds {
    double left = std::numeric_limits<double>::max();
    double top = std::numeric_limits<double>::max();
    double right = std::numeric_limits<double>::lowest();
    double bottom = std::numeric_limits<double>::lowest();

    void include(const Bounds &other)
    {
        left = std::min(left, other.left);
        top = std::min(top, other.top);
        right = std::max(right, other.right);
        bottom = std::max(bottom, other.bottom);
    }
    // Empty bounds (a form that draws nothing) are small too.
    bool small() const
    {
        return !(right - left > kMaxMarkerSize) && !(bottom - top > kMaxMarkerSize);
    }
};

Bounds boundsOf(const DrawnPath &path)
{
    Bounds b;
    for (const DrawnSubpath &subpath : path.subpaths)
        for (const PathPoint &point : subpath.points)
            b.include({point.at.x, point.at.y, point.at.x, point.at.y});
    return b;
}

} // namespace

std::vector<int> markerDrawingOfPaths(const PageDrawing &page)
{
    // Drawings named by a path but never begun (a drawing made by hand) stand on the page.
    int drawings = int(page.formParents.size());
    for (const DrawnPath &path : page.paths)
        drawings = std::max(drawings, path.formInstance + 1);
    const auto parentOf = [&](int drawing) {
        return drawing < int(page.formParents.size()) ? page.formParents[std::size_t(drawing)] : -1;
    };
    // Each drawing's bounds hold what the drawings inside it draw; a drawing begins after its
    // parent, so children come later and are added to their parents from the last one back.
    std::vector<Bounds> bounds(static_cast<std::size_t>(drawings));
    for (const DrawnPath &path : page.paths)
        if (path.formInstance >= 0)
            bounds[std::size_t(path.formInstance)].include(boundsOf(path));
    for (int drawing = drawings - 1; drawing >= 0; --drawing)
        if (const int parent = parentOf(drawing); parent >= 0 && parent < drawing)
            bounds[std::size_t(parent)].include(bounds[std::size_t(drawing)]);

    std::vector<int> marker(page.paths.size(), -1);
    for (std::size_t i = 0; i < page.paths.size(); ++i) {
        int outermostSmall = -1;
        // Up from the innermost drawing; a parent always began before its child.
        for (int drawing = page.paths[i].formInstance; drawing >= 0;) {
            if (bounds[std::size_t(drawing)].small())
                outermostSmall = drawing;
            const int parent = parentOf(drawing);
            drawing = parent < drawing ? parent : -1;
        }
        marker[i] = outermostSmall;
    }
    return marker;
}

} // namespace tarlen
