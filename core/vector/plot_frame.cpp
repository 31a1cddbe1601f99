#include "core/vector/plot_frame.h"

#include "core/vector/marker_forms.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tarlen {

std::optional<PageRect> rectangleOf(const DrawnSubpath &subpath)
{
    std::vector<PagePoint> corners;
    for (const PathPoint &point : subpath.points) {
        if (point.control)
            return std::nullopt;
        corners.push_back(point.at);
    }
    if (corners.size() == 5 && corners.front() == corners.back())
        corners.pop_back();
    if (corners.size() != 4)
        return std::nullopt;
    for (std::size_t i = 0; i < 4; ++i) {
        const PagePoint a = corners[i], b = corners[(i + 1) % 4];
        if (a.x != b.x && a.y != b.y)
            return std::nullopt;
    }
    const auto [left, right] =
        std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [top, bottom] =
        std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return PageRect{left, top, right, bottom};
}

std::optional<PageRect> plotFrameAround(const PageDrawing &page, PagePoint at)
{
    std::optional<PageRect> smallest;
    double smallestArea = 0;
    const auto consider = [&](const PageRect &r) {
        const double area = r.width() * r.height();
        if (!(r.width() > kMaxMarkerSize && r.height() > kMaxMarkerSize) || !std::isfinite(area) ||
            !r.reaches(at, kCoordinatePrecision))
            return;
        if (!smallest || area < smallestArea) {
            smallest = r;
            smallestArea = area;
        }
    };
    for (const DrawnPath &path : page.paths) {
        consider(path.clip);
        if (path.stroked)
            for (const DrawnSubpath &subpath : path.subpaths)
                if (const std::optional<PageRect> box = rectangleOf(subpath))
                    consider(*box);
    }
    return smallest;
}

} // namespace tarlen
