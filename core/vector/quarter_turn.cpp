/*
 * Maps points between a page holding a quarter-turned figure and that page turned upright, and
 * applies the map to a whole PageDrawing. turnedBack undoes turnedUpright for the same page and
 * turn, and both read the width and height of the page as drawn.
 */
#include "core/vector/quarter_turn.h"

#include <algorithm>
#include <utility>

namespace tarlen {

PagePoint turnedUpright(PagePoint p, QuarterTurn turn, const PageDrawing &page)
{
    switch (turn) {
    case QuarterTurn::Left:
        // For example, on a page 600 wide and 800 high, (100, 50) becomes (750, 100) on the
        // upright page, which is 800 wide and 600 high.
        return {page.height - p.y, p.x};
    case QuarterTurn::Right:
        return {p.y, page.width - p.x};
    }
    // Reached only by a value outside the two enumerators.
    return p;
}

PagePoint turnedBack(PagePoint p, QuarterTurn turn, const PageDrawing &page)
{
    switch (turn) {
    case QuarterTurn::Left:
        return {p.y, page.height - p.x};
    case QuarterTurn::Right:
        return {page.width - p.y, p.x};
    }
    return p;
}

PageDrawing uprightDrawing(const PageDrawing &page, QuarterTurn turn)
{
    PageDrawing upright = page;
    std::swap(upright.width, upright.height);
    // Uses the original page, since upright's width and height are already swapped.
    const auto turned = [&](PagePoint p) { return turnedUpright(p, turn, page); };
    for (DrawnPath &path : upright.paths) {
        for (DrawnSubpath &subpath : path.subpaths)
            for (PathPoint &point : subpath.points)
                point.at = turned(point.at);
        const PagePoint a = turned({path.clip.left, path.clip.top});
        const PagePoint b = turned({path.clip.right, path.clip.bottom});
        // Turned corners may change sides, so min and max rebuild an upright rectangle.
        path.clip = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                     std::max(a.y, b.y)};
    }
    for (PagePoint &p : upright.text)
        p = turned(p);
    for (DrawnCharacter &c : upright.characters) {
        c.middle = turned(c.middle);
        c.origin = turned(c.origin);
        c.end = turned(c.end);
    }
    return upright;
}

} // namespace tarlen
