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

namespace {

// Whether text fills a rectangle line after line from edge to edge: a box round a note or a
// legend, not a plot's frame. The middles of the characters inside, across the way their text
// runs, leave no gap wider than two of their sizes between two lines or a line and an edge.
bool holdsOnlyText(const PageDrawing &page, const PageRect &box)
{
    std::vector<double> across;
    double size = 0;
    PagePoint along{1, 0};
    for (const DrawnCharacter &c : page.characters) {
        const double dx = c.end.x - c.origin.x, dy = c.end.y - c.origin.y;
        const double advance = std::hypot(dx, dy);
        if (c.text == " " || !(advance > 1e-9) || !box.contains(c.middle))
            continue;
        const PagePoint direction{dx / advance, dy / advance};
        if (across.empty())
            along = direction;
        else if (direction.x * along.x + direction.y * along.y < 0.999)
            return false; // text running two ways: a plot's labels
        across.push_back(c.middle.x * along.y - c.middle.y * along.x);
        size = std::max(size, c.size);
    }
    if (across.empty())
        return false;
    // The box's two edges across the text, as places on the same line as the middles.
    const double corners[] = {box.left * along.y - box.top * along.x,
                              box.right * along.y - box.bottom * along.x};
    across.push_back(std::min(corners[0], corners[1]));
    across.push_back(std::max(corners[0], corners[1]));
    std::sort(across.begin(), across.end());
    for (std::size_t i = 1; i < across.size(); ++i)
        if (across[i] - across[i - 1] > 2 * size)
            return false;
    return true;
}

} // namespace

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
                if (const std::optional<PageRect> box = rectangleOf(subpath);
                    box && !holdsOnlyText(page, *box))
                    consider(*box);
    }
    return smallest;
}

} // namespace tarlen
