#include "core/vector/vector_markers.h"

#include "core/vector/plot_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

namespace tarlen {

namespace {

// Two shapes are the same when their points, about their centres, differ by no more than this:
// each point and each centre may be rounded by the coordinates' precision.
constexpr double kSameShape = 2 * kCoordinatePrecision;
// Markers of a colour-mapped series differ in colour by no more than this from one to the next
// (in any of red, green and blue): neighbouring colours of a colour map, fifteen points across
// matplotlib's viridis too.
constexpr int kColourStep = 72;
// A colour map gives a series at least this many colours; fewer, a few steps apart, are the
// colours of a palette, each its own series (tab:orange and darkorange).
constexpr std::ptrdiff_t kColourMapColours = 6;
// Colours of one series that differ by no more than this were rounded apart by the writer.
constexpr int kColourRounding = 2;
// A triangle whose sides differ by less than this share of the longest is drawn within a circle
// about its data point (R, gnuplot); any other is drawn within a box about it.
constexpr double kEquilateral = 0.1;
// A legend's text begins within this many points to the right of its sample, or within three
// of its sizes where it is larger: after a short line through the sample and a space.
constexpr double kLegendTextReach = 30;
// A legend's text stands on the sample's line: its middle within this of the sample's height.
constexpr double kLegendLineSlack = 2;

// A shape drawn on the page: one path of its own, or all paths of one drawing of a form.
struct Shape {
    std::vector<const DrawnPath *> paths;
    PageRect bounds{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};

    PagePoint boxCentre() const
    {
        return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    }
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
    const std::vector<int> markerDrawing = markerDrawingOfPaths(page);
    std::vector<Shape> shapes;
    std::map<int, std::size_t> formShapes;
    for (std::size_t p = 0; p < page.paths.size(); ++p) {
        const DrawnPath &path = page.paths[p];
        if (markerDrawing[p] >= 0) {
            const auto [at, added] = formShapes.try_emplace(markerDrawing[p], shapes.size());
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
    return shape.bounds.width() <= kMaxMarkerSize && shape.bounds.height() <= kMaxMarkerSize;
}

// Whether two shapes are drawn alike: the same paths in the same order, each with the same
// structure, width and points about the shape's centre; their colours are compared apart.
bool sameGeometry(const Shape &a, const Shape &b)
{
    if (a.paths.size() != b.paths.size())
        return false;
    const PagePoint ca = a.boxCentre(), cb = b.boxCentre();
    for (std::size_t i = 0; i < a.paths.size(); ++i) {
        const DrawnPath &pa = *a.paths[i], &pb = *b.paths[i];
        if (pa.stroked != pb.stroked || !(std::abs(pa.lineWidth - pb.lineWidth) <= kSameShape) ||
            pa.subpaths.size() != pb.subpaths.size())
            return false;
        for (std::size_t s = 0; s < pa.subpaths.size(); ++s) {
            const auto &qa = pa.subpaths[s].points, &qb = pb.subpaths[s].points;
            if (qa.size() != qb.size())
                return false;
            for (std::size_t k = 0; k < qa.size(); ++k)
                if (qa[k].control != qb[k].control ||
                    !(std::abs((qa[k].at.x - ca.x) - (qb[k].at.x - cb.x)) <= kSameShape) ||
                    !(std::abs((qa[k].at.y - ca.y) - (qb[k].at.y - cb.y)) <= kSameShape))
                    return false;
        }
    }
    return true;
}

// The colours of a shape's paths, in order.
std::vector<DrawnColour> coloursOf(const Shape &shape)
{
    std::vector<DrawnColour> colours;
    for (const DrawnPath *path : shape.paths)
        colours.push_back(path->colour);
    return colours;
}

// Whether two shapes' colours are at most `step` apart: every path's in each of its channels.
bool withinStep(const std::vector<DrawnColour> &a, const std::vector<DrawnColour> &b, int step)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (std::abs(a[i].red - b[i].red) > step || std::abs(a[i].green - b[i].green) > step ||
            std::abs(a[i].blue - b[i].blue) > step)
            return false;
    return true;
}

// Which of the colours lead from colours[first] a step of at most `step` at a time.
std::vector<bool> coloursReached(const std::vector<std::vector<DrawnColour>> &colours,
                                 std::size_t first, int step)
{
    std::vector<bool> reached(colours.size(), false);
    std::vector<std::size_t> toVisit{first};
    reached[first] = true;
    while (!toVisit.empty()) {
        const std::size_t from = toVisit.back();
        toVisit.pop_back();
        for (std::size_t to = 0; to < colours.size(); ++to)
            if (!reached[to] && withinStep(colours[from], colours[to], step)) {
                reached[to] = true;
                toVisit.push_back(to);
            }
    }
    return reached;
}

// The three corners of a shape drawn as a closed triangle (its first subpath), if it is one.
std::optional<std::array<PagePoint, 3>> triangleOf(const Shape &shape)
{
    if (shape.paths.front()->subpaths.empty())
        return std::nullopt;
    const DrawnSubpath &outline = shape.paths.front()->subpaths.front();
    std::vector<PagePoint> corners;
    for (const PathPoint &point : outline.points) {
        if (point.control)
            return std::nullopt;
        if (corners.empty() || point.at != corners.back())
            corners.push_back(point.at);
    }
    if (corners.size() == 4 && corners.front() == corners.back())
        corners.pop_back();
    if (corners.size() != 3)
        return std::nullopt;
    return std::array<PagePoint, 3>{corners[0], corners[1], corners[2]};
}

// The data point a marker's drawing implies. A triangle drawn within a circle about its point
// is equilateral and its point is its centroid; any other triangle, and every other shape
// (symmetric about its point), has its point at the middle of its box.
PagePoint dataPointOf(const Shape &shape)
{
    if (const auto triangle = triangleOf(shape)) {
        const auto &[p, q, r] = *triangle;
        const double sides[] = {std::hypot(p.x - q.x, p.y - q.y), std::hypot(q.x - r.x, q.y - r.y),
                                std::hypot(r.x - p.x, r.y - p.y)};
        const auto [shortest, longest] = std::minmax({sides[0], sides[1], sides[2]});
        if (longest > 0 && longest - shortest <= kEquilateral * longest)
            return {(p.x + q.x + r.x) / 3, (p.y + q.y + r.y) / 3};
    }
    return shape.boxCentre();
}

PageRect boundsOf(const DrawnPath &path)
{
    Shape shape;
    include(shape, path);
    return shape.bounds;
}

// The direction a character's text runs, and places along it and across it.
struct TextDirection {
    PagePoint along;

    double alongOf(PagePoint p) const { return p.x * along.x + p.y * along.y; }
    double acrossOf(PagePoint p) const { return p.x * along.y - p.y * along.x; }
    // How far a box reaches along the text's direction, and across it.
    double lengthOf(const PageRect &b) const
    {
        return std::abs(along.x) * b.width() + std::abs(along.y) * b.height();
    }
    double thicknessOf(const PageRect &b) const
    {
        return std::abs(along.y) * b.width() + std::abs(along.x) * b.height();
    }
};

// None for a character of no advance.
std::optional<TextDirection> directionOf(const DrawnCharacter &c)
{
    const double dx = c.end.x - c.origin.x, dy = c.end.y - c.origin.y;
    const double advance = std::hypot(dx, dy);
    if (!(advance > 1e-9))
        return std::nullopt;
    return TextDirection{{dx / advance, dy / advance}};
}

PagePoint centreOf(const PageRect &b)
{
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

// The character nearest a marker on its line, in the direction its text runs (a figure turned
// on the page turns its legend too), beginning just after it (a legend's text after its sample)
// or ending just before it (right-justified text before it). Text running across the marker's
// line, a label turned 90° beside the data points, is none.
struct TextBeside {
    const DrawnCharacter *character = nullptr;
    TextDirection direction;
    bool after = true;

    // Where the text meets its sample, along its direction: where it begins, or where it ends.
    double edge() const { return edgeOf(*character); }
    double edgeOf(const DrawnCharacter &c) const
    {
        return direction.alongOf(after ? c.origin : c.end);
    }
};

std::optional<TextBeside> textBeside(const Shape &shape, const PageDrawing &page)
{
    const PagePoint c = shape.boxCentre();
    std::optional<TextBeside> nearest;
    double nearestAway = std::numeric_limits<double>::max();
    for (const DrawnCharacter &character : page.characters) {
        const std::optional<TextDirection> direction = directionOf(character);
        if (character.text == " " || !direction)
            continue;
        const double halfLength = direction->lengthOf(shape.bounds) / 2;
        const double halfThickness = direction->thicknessOf(shape.bounds) / 2;
        const PagePoint offset{character.middle.x - c.x, character.middle.y - c.y};
        if (!(std::abs(direction->acrossOf(offset)) <=
              std::max(halfThickness, kLegendLineSlack) + kLegendLineSlack))
            continue;
        const double reach = std::max(kLegendTextReach, 3 * direction->lengthOf(shape.bounds));
        const double along = direction->alongOf(offset);
        const double away = std::abs(along);
        if (away > halfLength && away <= halfLength + reach && away < nearestAway) {
            nearestAway = away;
            nearest = TextBeside{&character, *direction, along > 0};
        }
    }
    return nearest;
}

// Whether another entry stands in the legend's column: text running the same way and meeting
// its sample at the same place, a line or two over, with a sample drawn at the marker's place
// along the text.
bool hasEntryAligned(const Shape &shape, const TextBeside &beside, const PageDrawing &page)
{
    const DrawnCharacter &own = *beside.character;
    const TextDirection &direction = beside.direction;
    const double size = std::max(own.size, 1.0);
    const double centre = direction.alongOf(shape.boxCentre());
    for (const DrawnCharacter &other : page.characters) {
        const std::optional<TextDirection> otherDirection = directionOf(other);
        if (other.text == " " || !otherDirection ||
            otherDirection->alongOf(direction.along) < 0.999)
            continue;
        const double otherAcross = direction.acrossOf(other.middle);
        const double apart = std::abs(otherAcross - direction.acrossOf(own.middle));
        if (apart < size / 2 || apart > 4 * size ||
            !(std::abs(beside.edgeOf(other) - beside.edge()) <= kSameShape))
            continue;
        for (const DrawnPath &path : page.paths) {
            const PageRect b = boundsOf(path);
            if (std::abs(direction.alongOf(centreOf(b)) - centre) <= kSameShape &&
                std::abs(direction.acrossOf(centreOf(b)) - otherAcross) <= size &&
                direction.lengthOf(b) <= 2 * kLegendTextReach &&
                direction.thicknessOf(b) <= kMaxMarkerSize)
                return true;
        }
    }
    return false;
}

// Whether a path goes round an area: filled, closed, or back where it began (a curve's
// bounds are no box).
bool goesRound(const DrawnPath &path)
{
    if (!path.stroked)
        return true;
    for (const DrawnSubpath &subpath : path.subpaths) {
        if (subpath.closed)
            return true;
        if (subpath.points.size() > 2) {
            const PagePoint a = subpath.points.front().at, b = subpath.points.back().at;
            if (std::hypot(a.x - b.x, a.y - b.y) <= kCoordinatePrecision)
                return true;
        }
    }
    return false;
}

// Whether a box smaller than the plot's frame holds the marker and the text beside it: the
// frame a legend is drawn in. A legend draws its box first and its samples on it; a box drawn
// over a marker is a note's laid on the data, and takes nothing away.
bool inLegendBox(const Shape &shape, const TextBeside &beside, const PageDrawing &page,
                 const std::optional<PageRect> &frame)
{
    const double frameArea = frame ? frame->width() * frame->height() : page.width * page.height;
    const DrawnPath *firstOfMarker = shape.paths.front();
    for (const DrawnPath &path : page.paths) {
        if (&path >= firstOfMarker)
            break;
        const PageRect b = boundsOf(path);
        if (b.width() > kMaxMarkerSize && b.height() > kMaxMarkerSize && goesRound(path) &&
            b.width() * b.height() < frameArea / 2 && b.contains(shape.boxCentre()) &&
            b.contains(beside.character->middle))
            return true;
    }
    return false;
}

// Whether a marker is a legend's sample: text stands just beside it on its line, and the two
// are in a box or in a column of entries. A data point labelled beside is no sample.
bool isLegendSample(const Shape &shape, const PageDrawing &page,
                    const std::optional<PageRect> &frame)
{
    const std::optional<TextBeside> beside = textBeside(shape, page);
    return beside &&
           (inLegendBox(shape, *beside, page, frame) || hasEntryAligned(shape, *beside, page));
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
        const PagePoint c = shape.boxCentre();
        const double d = std::hypot(press.x - c.x, press.y - c.y);
        if (shape.bounds.reaches(press, tolerance) && d < pickedDistance) {
            pickedDistance = d;
            picked = &shape;
        }
    }
    if (!picked)
        return std::nullopt;

    // The markers drawn alike within the picked one's plot, then those whose colours lead to
    // the picked one's (each distinct colour once: a colour map repeats its colours).
    const std::optional<PageRect> frame = plotFrameAround(page, picked->boxCentre());
    std::vector<const Shape *> alike;
    for (const Shape &shape : shapes)
        if (isMarker(shape) &&
            (!frame || frame->reaches(shape.boxCentre(), kCoordinatePrecision)) &&
            sameGeometry(shape, *picked))
            alike.push_back(&shape);
    std::vector<std::vector<DrawnColour>> colours;
    std::vector<std::size_t> colourOf;
    for (const Shape *shape : alike) {
        const std::vector<DrawnColour> own = coloursOf(*shape);
        const auto known = std::find(colours.begin(), colours.end(), own);
        colourOf.push_back(std::size_t(known - colours.begin()));
        if (known == colours.end())
            colours.push_back(own);
    }
    const auto pickedColour = std::find(colours.begin(), colours.end(), coloursOf(*picked));
    // A shape whose points cannot be compared (not finite) is a series of its own.
    if (pickedColour == colours.end())
        return std::vector<PagePoint>{dataPointOf(*picked)};
    // A colour map's steps join its colours; a few colours a few steps apart are a palette's.
    const std::size_t first = std::size_t(pickedColour - colours.begin());
    std::vector<bool> reached = coloursReached(colours, first, kColourStep);
    if (std::count(reached.begin(), reached.end(), true) < kColourMapColours)
        reached = coloursReached(colours, first, kColourRounding);

    std::vector<PagePoint> centres;
    for (std::size_t i = 0; i < alike.size(); ++i)
        if (reached[colourOf[i]] && !isLegendSample(*alike[i], page, frame))
            centres.push_back(dataPointOf(*alike[i]));
    std::sort(centres.begin(), centres.end(),
              [](PagePoint a, PagePoint b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return centres;
}

} // namespace tarlen
