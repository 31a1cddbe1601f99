#include "core/vector/vector_markers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace tarlen {

namespace {

// Two shapes are the same when their points differ by less than this, in points.
constexpr double kSameShape = 1e-6;

// A shape drawn on the page: one path of its own, or all paths of one drawing of a form.
struct Shape {
    std::vector<const DrawnPath *> paths;
    PageRect bounds{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};

    PagePoint centre() const
    {
        return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    }
    double width() const { return bounds.right - bounds.left; }
    double height() const { return bounds.bottom - bounds.top; }
};

void include(Shape &shape, const DrawnPath &path)
{
    shape.paths.push_back(&path);
    for (const DrawnSubpath &subpath : path.subpaths)
        for (const PathPoint &point : subpath.points) {
            shape.bounds.left = std::min(shape.bounds.left, point.at.x);
            shape.bounds.top = std::min(shape.bounds.top, point.at.y);
            shape.bounds.right = std::max(shape.bounds.right, point.at.x);
            shape.bounds.bottom = std::max(shape.bounds.bottom, point.at.y);
        }
}

std::vector<Shape> shapesOf(const PageDrawing &page)
{
    std::vector<Shape> shapes;
    std::map<int, std::size_t> formShapes;
    for (const DrawnPath &path : page.paths) {
        if (path.formInstance >= 0) {
            const auto [at, added] = formShapes.try_emplace(path.formInstance, shapes.size());
            if (added)
                shapes.emplace_back();
            include(shapes[at->second], path);
        } else {
            shapes.emplace_back();
            include(shapes.back(), path);
        }
    }
    std::erase_if(shapes,
                  [](const Shape &shape) { return shape.bounds.left > shape.bounds.right; });
    return shapes;
}

bool isMarker(const Shape &shape)
{
    return shape.width() <= kMaxMarkerSize && shape.height() <= kMaxMarkerSize;
}

// Whether two shapes draw the same: the same paths in the same order, each with the same
// style and the same points about the shape's centre.
bool sameShape(const Shape &a, const Shape &b)
{
    if (a.paths.size() != b.paths.size())
        return false;
    const PagePoint ca = a.centre(), cb = b.centre();
    for (std::size_t i = 0; i < a.paths.size(); ++i) {
        const DrawnPath &pa = *a.paths[i], &pb = *b.paths[i];
        if (pa.stroked != pb.stroked || pa.colour != pb.colour ||
            std::abs(pa.lineWidth - pb.lineWidth) > kSameShape ||
            pa.subpaths.size() != pb.subpaths.size())
            return false;
        for (std::size_t s = 0; s < pa.subpaths.size(); ++s) {
            const auto &qa = pa.subpaths[s].points, &qb = pb.subpaths[s].points;
            if (qa.size() != qb.size())
                return false;
            for (std::size_t k = 0; k < qa.size(); ++k)
                if (qa[k].control != qb[k].control ||
                    std::abs((qa[k].at.x - ca.x) - (qb[k].at.x - cb.x)) > kSameShape ||
                    std::abs((qa[k].at.y - ca.y) - (qb[k].at.y - cb.y)) > kSameShape)
                    return false;
        }
    }
    return true;
}

// The bounds of a subpath that draws an upright rectangle: four corners (a fifth closing it).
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

// Legend boxes: stroked rectangles larger than a marker that also hold text.
std::vector<PageRect> legendBoxes(const PageDrawing &page)
{
    std::vector<PageRect> boxes;
    for (const DrawnPath &path : page.paths) {
        if (!path.stroked || path.formInstance >= 0)
            continue;
        for (const DrawnSubpath &subpath : path.subpaths) {
            const std::optional<PageRect> box = rectangleOf(subpath);
            if (!box || (box->right - box->left <= kMaxMarkerSize &&
                         box->bottom - box->top <= kMaxMarkerSize))
                continue;
            if (std::any_of(page.text.begin(), page.text.end(),
                            [&](PagePoint p) { return box->contains(p); }))
                boxes.push_back(*box);
        }
    }
    return boxes;
}

} // namespace

std::optional<std::vector<PagePoint>> markerSeries(const PageDrawing &page, PagePoint press,
                                                   double tolerance)
{
    const std::vector<Shape> shapes = shapesOf(page);
    const Shape *picked = nullptr;
    double pickedDistance = std::numeric_limits<double>::max();
    for (const Shape &shape : shapes) {
        if (!isMarker(shape))
            continue;
        const PageRect &b = shape.bounds;
        const PageRect reach{b.left - tolerance, b.top - tolerance, b.right + tolerance,
                             b.bottom + tolerance};
        const PagePoint c = shape.centre();
        const double d = std::hypot(press.x - c.x, press.y - c.y);
        if (reach.contains(press) && d < pickedDistance) {
            pickedDistance = d;
            picked = &shape;
        }
    }
    if (!picked)
        return std::nullopt;

    const std::vector<PageRect> legends = legendBoxes(page);
    std::vector<PagePoint> centres;
    for (const Shape &shape : shapes) {
        if (!isMarker(shape) || !sameShape(shape, *picked))
            continue;
        const PagePoint c = shape.centre();
        if (std::any_of(legends.begin(), legends.end(),
                        [&](const PageRect &box) { return box.contains(c); }))
            continue;
        centres.push_back(c);
    }
    std::sort(centres.begin(), centres.end(),
              [](PagePoint a, PagePoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return centres;
}

} // namespace tarlen
