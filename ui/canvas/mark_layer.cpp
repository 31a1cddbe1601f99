/*
 * Keeps drawn marks as an anchor plus an index into a table of shared looks, and paints them onto
 * screen-resolution images at any zoom. Each drawing call goes through add, which turns the shape
 * into pixels relative to the anchor's pixel, finds or builds its look through lookAfter and
 * lookOf, and links the mark into a chain per 16-pixel cell of the picture (lastInCell_ heads it,
 * previousInCell continues it). A full render gathers candidates from those chains, or takes every
 * mark when the area is wide. It then walks them newest first through MarkPlaces to drop earlier
 * marks hidden by a later mark of the same look on the same pixel, and paints the rest in drawing
 * order. Until reset sizes the grid, every mark falls into one cell; clear and truncate keep the
 * chains consistent and bump generation_ whenever marks go.
 */
#include "ui/canvas/mark_layer.h"

#include "ui/canvas/canvas_pixels.h"
#include "ui/canvas/raster_pen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarlen {

namespace {
// Picture pixels along one side of a cell of the marks' index.
constexpr int kCell = 16;
// An area spanning at most this share of the cells is searched cell by cell, a larger one mark
// by mark.
constexpr int kCellSearchShare = 8;

// The pixels a pen-wide primitive between these corner pixels may cover.
QRect penArea(const QPoint &p, const QPoint &q, int pen)
{
    // low is where a stamp's first pixel lies from the pixel it is centred on, the offset paint
    // also uses. So the box runs from the smaller corner plus low to the larger corner plus low +
    // pen - 1 on each axis, covering every stamp of the primitive.
    const int low = raster::stampLow(pen);
    return {QPoint(std::min(p.x(), q.x()) + low, std::min(p.y(), q.y()) + low),
            QPoint(std::max(p.x(), q.x()) + low + pen - 1, std::max(p.y(), q.y()) + low + pen - 1)};
}

int floorDiv(int value, int divisor)
{
    // Rounds toward negative infinity, unlike plain division: floorDiv(-1, 16) is -((1 + 15) / 16)
    // = -1 and floorDiv(-17, 16) is -2. Pixels left of or above the picture therefore fall into
    // negative cells before clamping.
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

void appendInt(std::string &bytes, int value)
{
    // The int's bytes in the machine's own order; the result only serves as a lookIndex_ key
    // within one run, so byte order does not matter.
    char raw[sizeof value];
    std::memcpy(raw, &value, sizeof value);
    bytes.append(raw, sizeof raw);
}
} // namespace

bool MarkPlaces::firstOn(std::uint32_t look, const QPoint &pixel)
{
    // Pixels outside the area are not followed, and their marks are always kept.
    if (!area_.contains(pixel))
        return true;
    // lastLook_ remembers the entry used last, so a run of marks of one look skips the search.
    if (lastLook_ >= taken_.size() || taken_[lastLook_].first != look) {
        const auto found = std::find_if(taken_.begin(), taken_.end(),
                                        [look](const auto &taken) { return taken.first == look; });
        if (found == taken_.end()) {
            // Once kLooksFollowed looks have bit sets, a further look is never followed and all
            // its marks are kept.
            if (taken_.size() >= kLooksFollowed)
                return true;
            const auto pixels =
                static_cast<std::size_t>(area_.width()) * static_cast<std::size_t>(area_.height());
            // One bit per area pixel, rounded up to whole 64-bit words: a 10 by 7 area has 70
            // pixels and gets 2 words.
            taken_.emplace_back(look, std::vector<std::uint64_t>((pixels + 63) / 64));
            lastLook_ = taken_.size() - 1;
        } else {
            lastLook_ = static_cast<std::size_t>(found - taken_.begin());
        }
    }
    std::vector<std::uint64_t> &bits = taken_[lastLook_].second;
    // Row-major index within the area: pixel (left + 3, top + 2) in an area 10 wide is 2 * 10 + 3
    // = bit 23 of word 0.
    const std::size_t at = static_cast<std::size_t>(pixel.y() - area_.top()) *
                               static_cast<std::size_t>(area_.width()) +
                           static_cast<std::size_t>(pixel.x() - area_.left());
    const std::uint64_t bit = std::uint64_t{1} << (at % 64);
    if (bits[at / 64] & bit)
        return false;
    bits[at / 64] |= bit;
    return true;
}

void MarkLayer::reset(QSize pictureSize)
{
    // Cells needed to cover the picture, rounded up and at least one: a width of 100 gives (100 +
    // 15) / 16 = 7 columns.
    cellsAcross_ = std::max(1, (pictureSize.width() + kCell - 1) / kCell);
    cellsDown_ = std::max(1, (pictureSize.height() + kCell - 1) / kCell);
    lastInCell_.assign(
        static_cast<std::size_t>(cellsAcross_) * static_cast<std::size_t>(cellsDown_), kNone);
    clear();
    // The anchor is dropped too, so the first shape on the new picture starts its own mark.
    anchor_.reset();
}

void MarkLayer::clear()
{
    // Swapping with empty vectors releases their memory, which clearing alone would keep.
    std::vector<Mark>().swap(marks_);
    std::vector<Look>().swap(looks_);
    lookIndex_.clear();
    // The cached steps name look indices, which restart from zero once looks_ is emptied; left in
    // place they would hand out looks that no longer exist.
    lookSteps_.fill(LookStep{});
    // The grid keeps its size; only reset changes it.
    std::fill(lastInCell_.begin(), lastInCell_.end(), kNone);
    ++generation_;
    reach_ = 0;
    current_ = QPointF(0, 0);
    growing_ = false;
}

void MarkLayer::reserve(std::size_t marks)
{
    marks_.reserve(marks);
}

void MarkLayer::setPenWidth(int pixels)
{
    penWidth_ = std::max(1, pixels);
}

void MarkLayer::setAnchor(std::optional<QPointF> pixels)
{
    anchor_ = pixels;
    // A new or dropped anchor ends the mark that was taking shapes, so the next shape starts a new
    // mark.
    growing_ = false;
}

QPoint MarkLayer::anchorPixel(const QPointF &pixels, double zoom)
{
    return contentPixelAt(pixels, zoom);
}

QRect MarkLayer::contentArea(const Footprint &footprint, double zoom)
{
    return footprint.around.translated(anchorPixel(footprint.anchor, zoom));
}

QRect MarkLayer::aroundOf(const Shape &shape)
{
    switch (shape.kind) {
    case Kind::Dot:
        return penArea(shape.a, shape.a, shape.pen);
    case Kind::Line:
    case Kind::Rectangle:
        return penArea(shape.a, shape.b, shape.pen);
    case Kind::Circle:
        // A circle's box is its centre plus or minus the radius on both axes, widened by the pen.
        return penArea(shape.a - QPoint(shape.radius, shape.radius),
                       shape.a + QPoint(shape.radius, shape.radius), shape.pen);
    }
    return {};
}

std::uint32_t MarkLayer::cellOf(const QPointF &anchor) const
{
    const QPoint pixel = nearestPixel(anchor);
    // Anchors off the picture are clamped into the edge cells, so every anchor has a cell. For
    // example, pixel (-3, 40) gives column floorDiv(-3, 16) = -1, clamped to 0, and row 2.
    const int column = std::clamp(floorDiv(pixel.x(), kCell), 0, cellsAcross_ - 1);
    const int row = std::clamp(floorDiv(pixel.y(), kCell), 0, cellsDown_ - 1);
    return static_cast<std::uint32_t>(row * cellsAcross_ + column);
}

QRect MarkLayer::coverOf(const Mark &mark, double zoom) const
{
    return looks_[mark.look].around.translated(anchorPixel(mark.anchor, zoom));
}

std::uint32_t MarkLayer::lookOf(std::vector<Shape> shapes)
{
    std::string bytes;
    bytes.reserve(shapes.size() * 24);
    for (const Shape &shape : shapes) {
        // Every field of each shape goes into the key in order, so two shape lists share a look
        // only when they match field for field, order included.
        for (const int value : {shape.a.x(), shape.a.y(), shape.b.x(), shape.b.y(), shape.radius,
                                static_cast<int>(shape.colour)})
            appendInt(bytes, value);
        bytes += static_cast<char>(shape.kind);
        bytes += static_cast<char>(shape.pen);
    }
    const auto [at, added] =
        lookIndex_.try_emplace(std::move(bytes), static_cast<std::uint32_t>(looks_.size()));
    // A look already known keeps its index, and the new copy of its shapes is dropped.
    if (!added)
        return at->second;
    QRect around;
    // A default QRect is null and uniting with it yields the other rectangle, so around ends as
    // the union of all the shapes' boxes.
    for (const Shape &shape : shapes)
        around |= aroundOf(shape);
    // reach_ only grows here. truncate keeps looks_, so reach_ still covers looks whose marks were
    // taken away, until clear sets it back to zero.
    reach_ = std::max({reach_, std::abs(around.left()), std::abs(around.right()),
                       std::abs(around.top()), std::abs(around.bottom())});
    looks_.push_back(Look{std::move(shapes), around});
    return at->second;
}

std::uint32_t MarkLayer::lookAfter(std::uint32_t before, const Shape &shape)
{
    // Markers of one style go through the same few steps, one after another.
    for (const LookStep &step : lookSteps_)
        if (step.before == before && step.shape == shape && step.after != kNone)
            return step.after;
    // On a miss the new look is the old one's shapes plus this one, found or made through lookOf.
    std::vector<Shape> shapes;
    if (before != kNone)
        shapes = looks_[before].shapes;
    shapes.push_back(shape);
    const std::uint32_t after = lookOf(std::move(shapes));
    // Steps are stored round robin, overwriting the oldest of the eight.
    lookSteps_[nextLookStep_] = LookStep{before, shape, after};
    nextLookStep_ = (nextLookStep_ + 1) % lookSteps_.size();
    return after;
}

MarkLayer::Footprint MarkLayer::add(const QPointF &ownAnchor, Kind kind, const QPoint &a,
                                    const QPoint &b, int radius, QRgb colour)
{
    // While an anchor is set every shape uses it, so all shapes of one marker are stored relative
    // to the same pixel.
    const QPointF anchor = anchor_.value_or(ownAnchor);
    const QPoint base = nearestPixel(anchor);
    // Before reset the layer has one cell, matching the default one-by-one grid, so every mark
    // falls into it.
    if (lastInCell_.empty())
        lastInCell_.assign(1, kNone);
    // Pen widths above 255 are stored as 255, the most a byte holds.
    const Shape shape{a - base, b - base, radius,
                      colour,   kind,     static_cast<std::uint8_t>(std::min(penWidth_, 255))};
    if (growing_) {
        // Another shape of the mark being drawn under the anchor.
        marks_.back().look = lookAfter(marks_.back().look, shape);
    } else {
        // A new mark heads its cell's chain and points at the cell's previous head, so each chain
        // runs from newest to oldest.
        const std::uint32_t cell = cellOf(anchor);
        marks_.push_back(Mark{anchor, lookAfter(kNone, shape), lastInCell_[cell]});
        lastInCell_[cell] = static_cast<std::uint32_t>(marks_.size() - 1);
        // Later shapes join this mark only while an anchor is set; otherwise each shape stays its
        // own mark.
        growing_ = anchor_.has_value();
    }
    // The footprint is of this shape alone, not of the mark's whole look.
    return {anchor, aroundOf(shape)};
}

MarkLayer::Footprint MarkLayer::plotPoint(const QPointF &at, QRgb colour)
{
    const QPoint p = nearestPixel(at);
    current_ = at;
    // A dot is anchored at its own point, and the current point moves there.
    return add(at, Kind::Dot, p, p, 0, colour);
}

MarkLayer::Footprint MarkLayer::drawLine(const QPointF &from, const QPointF &to, QRgb colour)
{
    const QPoint a = nearestPixel(from);
    const QPoint b = nearestPixel(to);
    current_ = to;
    // The line is anchored at its start and leaves the current point at its end, where drawLineTo
    // continues.
    return add(from, Kind::Line, a, b, 0, colour);
}

MarkLayer::Footprint MarkLayer::drawLineTo(const QPointF &to, QRgb colour)
{
    // A copy: drawing moves the current point before the line's anchor is taken.
    const QPointF from = current_;
    return drawLine(from, to, colour);
}

MarkLayer::Footprint MarkLayer::drawCircle(const QPointF &centre, double radius, QRgb colour)
{
    const QPoint c = nearestPixel(centre);
    // A negative radius counts by its size and is rounded to whole pixels; the circle is anchored
    // at its centre, which also becomes the current point.
    const int r = nearestPixel(std::abs(radius));
    current_ = centre;
    return add(centre, Kind::Circle, c, c, r, colour);
}

MarkLayer::Footprint MarkLayer::drawRectangle(const QPointF &corner, const QPointF &opposite,
                                              QRgb colour)
{
    const QPoint a = nearestPixel(corner);
    const QPoint b = nearestPixel(opposite);
    current_ = opposite;
    // Corners are stored as (left, top) and (right, bottom) whatever order they came in. The
    // anchor stays the first corner given, and the current point is the second.
    return add(corner, Kind::Rectangle, QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())), 0, colour);
}

void MarkLayer::truncate(std::size_t count)
{
    // Nothing happens when count is not below the number of marks.
    if (count >= marks_.size())
        return;
    // Each cell's last mark, taken away last first, hands its place to the one before it.
    for (std::size_t index = marks_.size(); index-- > count;) {
        const Mark &mark = marks_[index];
        // Say marks 3, 5 and 8 share a cell and truncate(4) runs. Removing 8 makes 5 the head,
        // then removing 5 makes 3 the head. Going oldest first would leave the removed 5 as head.
        lastInCell_[cellOf(mark.anchor)] = mark.previousInCell;
    }
    // Looks stay, so later marks of the same style reuse them.
    marks_.resize(count);
    // The mark that was taking shapes may be gone, so the next shape starts a new mark.
    growing_ = false;
    ++generation_;
}

QRect MarkLayer::anchorsReaching(const QRect &area) const
{
    // One pixel beyond reach_ on each side, since any mark's cover lies within reach_ pixels of
    // its anchor's content pixel.
    return area.adjusted(-reach_ - 1, -reach_ - 1, reach_ + 1, reach_ + 1);
}

void MarkLayer::collectShown(const QRect &area, double zoom, std::size_t &next, std::size_t count,
                             MarkPlaces &places, std::vector<std::uint32_t> &shown) const
{
    // Walks at most count marks below next, newest first. With next 100 and count 30 it looks at
    // 99 down to 70 and leaves next at 70.
    const std::size_t stop = next > count ? next - count : 0;
    for (std::size_t index = std::min(next, marks_.size()); index-- > stop;) {
        const Mark &mark = marks_[index];
        const QPoint pixel = anchorPixel(mark.anchor, zoom);
        const QRect &around = looks_[mark.look].around;
        // The same test as coverOf intersecting area, done on the look's box without building a
        // rectangle.
        if (pixel.x() + around.right() < area.left() || pixel.x() + around.left() > area.right() ||
            pixel.y() + around.bottom() < area.top() || pixel.y() + around.top() > area.bottom())
            continue;
        // places carries across calls, so a mark from an earlier, newer batch still hides older
        // ones here; shown thus fills newest first.
        if (places.firstOn(mark.look, pixel))
            shown.push_back(static_cast<std::uint32_t>(index));
    }
    next = stop;
}

std::vector<std::uint32_t> MarkLayer::marksInCellsNear(const QRect &area, double zoom) const
{
    std::vector<std::uint32_t> near;
    // The picture pixels whose anchors could reach into the area.
    const double margin = (reach_ + 2) / zoom + 1;
    const int left = static_cast<int>(std::floor(area.left() / zoom - margin));
    const int top = static_cast<int>(std::floor(area.top() / zoom - margin));
    const int right = static_cast<int>(std::ceil((area.right() + 1) / zoom + margin));
    const int bottom = static_cast<int>(std::ceil((area.bottom() + 1) / zoom + margin));
    const int firstColumn = std::clamp(floorDiv(left, kCell), 0, cellsAcross_ - 1);
    const int lastColumn = std::clamp(floorDiv(right, kCell), 0, cellsAcross_ - 1);
    const int firstRow = std::clamp(floorDiv(top, kCell), 0, cellsDown_ - 1);
    const int lastRow = std::clamp(floorDiv(bottom, kCell), 0, cellsDown_ - 1);
    const std::size_t cells = static_cast<std::size_t>(lastColumn - firstColumn + 1) *
                              static_cast<std::size_t>(lastRow - firstRow + 1);
    // Most of the picture: every mark in turn is as quick.
    if (cells * kCellSearchShare > lastInCell_.size()) {
        near.resize(marks_.size());
        for (std::size_t index = 0; index < near.size(); ++index)
            near[index] = static_cast<std::uint32_t>(index);
        return near;
    }
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column)
            for (std::uint32_t index = lastInCell_[static_cast<std::size_t>(row) *
                                                       static_cast<std::size_t>(cellsAcross_) +
                                                   static_cast<std::size_t>(column)];
                 index != kNone; index = marks_[index].previousInCell)
                near.push_back(index);
    // Chains of several cells interleave, so sorting restores drawing order.
    std::sort(near.begin(), near.end());
    return near;
}

void MarkLayer::paint(const Shape &shape, QImage &target, const QPoint &base, const QRect &open)
{
    const int pen = shape.pen;
    const int low = raster::stampLow(pen);
    const QRgb colour = shape.colour;
    // One pen-wide round dot centred on a pixel, cut to the open pixels.
    const auto stamp = [&](int px, int py) {
        const int left = std::max(px + low, open.left());
        const int top = std::max(py + low, open.top());
        const int right = std::min(px + low + pen - 1, open.right());
        const int bottom = std::min(py + low + pen - 1, open.bottom());
        for (int y = top; y <= bottom; ++y) {
            // Pixels are written straight into the scan line as QRgb, so the target has to hold 32
            // bits per pixel, and each write replaces the pixel rather than blending.
            auto *row = reinterpret_cast<QRgb *>(target.scanLine(y));
            for (int x = left; x <= right; ++x)
                if (raster::insideRoundStamp(pen, x - (px + low), y - (py + low)))
                    row[x] = colour;
        }
    };
    // Shape coordinates are relative to the anchor's pixel; base places that pixel in the target.
    const QPoint a = base + shape.a;
    const QPoint b = base + shape.b;
    switch (shape.kind) {
    case Kind::Dot:
        stamp(a.x(), a.y());
        break;
    case Kind::Line:
        raster::lineUpTo(a, b, stamp);
        break;
    case Kind::Circle:
        raster::circle(a, shape.radius, stamp);
        break;
    case Kind::Rectangle:
        raster::rectangleOutline(a.x(), a.y(), b.x(), b.y(), stamp);
        break;
    }
}

bool MarkLayer::render(QImage &target, const QRect &area, const QRect &clip, double zoom,
                       std::size_t first, std::size_t last) const
{
    const QRect reached = area.intersected(clip);
    last = std::min(last, marks_.size());
    // Nothing to paint when the range is empty after clamping last to the marks there are, or when
    // the area misses the clip.
    if (first >= last || reached.isEmpty())
        return false;
    // Only a full rendering may leave marks out. A later mark of the same look on the same anchor
    // pixel writes the same pixels in the same colours, so the earlier one cannot show. Partial
    // renderings go over earlier ones and paint all their marks.
    if (first == 0 && last == marks_.size()) {
        // Last first, each mark painted over whole by a later one of its look left out.
        MarkPlaces places(anchorsReaching(reached));
        std::vector<std::uint32_t> shown;
        const std::vector<std::uint32_t> near = marksInCellsNear(reached, zoom);
        // Walking newest first makes firstOn accept the latest mark of each look on a pixel and
        // reject the earlier ones.
        for (auto index = near.rbegin(); index != near.rend(); ++index) {
            const Mark &mark = marks_[*index];
            if (coverOf(mark, zoom).intersects(reached) &&
                places.firstOn(mark.look, anchorPixel(mark.anchor, zoom)))
                shown.push_back(*index);
        }
        // shown was filled newest first; reversed, it paints in drawing order, so later marks end
        // on top.
        std::reverse(shown.begin(), shown.end());
        return renderMarks(target, area, clip, zoom, shown);
    }
    // Marks drawn lately are few: each is tried in turn.
    const QRect open = clip.translated(-area.topLeft()).intersected(target.rect());
    bool painted = false;
    for (std::size_t index = first; index < last; ++index) {
        const Mark &mark = marks_[index];
        if (!coverOf(mark, zoom).intersects(reached))
            continue;
        const QPoint base = anchorPixel(mark.anchor, zoom) - area.topLeft();
        for (const Shape &shape : looks_[mark.look].shapes)
            paint(shape, target, base, open);
        painted = true;
    }
    // True when any mark in the range reached the area, even if no pixel changed.
    return painted;
}

bool MarkLayer::renderMarks(QImage &target, const QRect &area, const QRect &clip, double zoom,
                            std::span<const std::uint32_t> marks) const
{
    // Target pixels that may be painted.
    const QRect open = clip.translated(-area.topLeft()).intersected(target.rect());
    for (std::uint32_t index : marks) {
        const Mark &mark = marks_[index];
        // base is the anchor's content pixel relative to the area's corner, which is the target's
        // top-left.
        const QPoint base = anchorPixel(mark.anchor, zoom) - area.topLeft();
        for (const Shape &shape : looks_[mark.look].shapes)
            paint(shape, target, base, open);
    }
    // True for any non-empty list, whether or not a pixel changed.
    return !marks.empty();
}

} // namespace tarlen
