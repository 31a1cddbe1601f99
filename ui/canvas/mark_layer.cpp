#include "ui/canvas/mark_layer.h"

#include "ui/canvas/canvas_pixels.h"
#include "ui/canvas/raster_pen.h"

#include <algorithm>
#include <cmath>

namespace tarlen {

namespace {
// Picture pixels along one side of a cell of the shapes' index.
constexpr int kCell = 16;

// The pixels a pen-wide primitive between these corner pixels may cover.
QRect penArea(const QPoint &p, const QPoint &q, int pen)
{
    const int low = raster::stampLow(pen);
    return {QPoint(std::min(p.x(), q.x()) + low, std::min(p.y(), q.y()) + low),
            QPoint(std::max(p.x(), q.x()) + low + pen - 1, std::max(p.y(), q.y()) + low + pen - 1)};
}

int floorDiv(int value, int divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}
} // namespace

void MarkLayer::reset(QSize pictureSize)
{
    shapes_.clear();
    shapes_.shrink_to_fit();
    cellsAcross_ = std::max(1, (pictureSize.width() + kCell - 1) / kCell);
    cellsDown_ = std::max(1, (pictureSize.height() + kCell - 1) / kCell);
    cells_.assign(static_cast<std::size_t>(cellsAcross_) * static_cast<std::size_t>(cellsDown_),
                  {});
    ++generation_;
    reach_ = 0;
    current_ = QPointF(0, 0);
    anchor_.reset();
}

void MarkLayer::clear()
{
    shapes_.clear();
    shapes_.shrink_to_fit();
    for (std::vector<std::uint32_t> &cell : cells_)
        std::vector<std::uint32_t>().swap(cell);
    ++generation_;
    reach_ = 0;
    current_ = QPointF(0, 0);
}

void MarkLayer::setPenWidth(int pixels)
{
    penWidth_ = std::max(1, pixels);
}

QPoint MarkLayer::anchorPixel(const QPointF &twips, double zoom)
{
    return {static_cast<int>(std::floor((twips.x() / kTwipsPerPixel + 0.5) * zoom)),
            static_cast<int>(std::floor((twips.y() / kTwipsPerPixel + 0.5) * zoom))};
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
        return penArea(shape.a - QPoint(shape.radius, shape.radius),
                       shape.a + QPoint(shape.radius, shape.radius), shape.pen);
    }
    return {};
}

std::uint32_t MarkLayer::cellOf(float anchorX, float anchorY) const
{
    const QPoint pixel = nearestPixel(QPointF(anchorX, anchorY));
    const int column = std::clamp(floorDiv(pixel.x(), kCell), 0, cellsAcross_ - 1);
    const int row = std::clamp(floorDiv(pixel.y(), kCell), 0, cellsDown_ - 1);
    return static_cast<std::uint32_t>(row * cellsAcross_ + column);
}

MarkLayer::Footprint MarkLayer::add(const QPointF &ownAnchor, Kind kind, const QPoint &a,
                                    const QPoint &b, int radius, QRgb colour)
{
    const QPointF anchor = anchor_.value_or(ownAnchor);
    const QPoint base = nearestPixel(anchor);
    if (cells_.empty())
        cells_.resize(1);
    const auto anchorX = static_cast<float>(anchor.x());
    const auto anchorY = static_cast<float>(anchor.y());
    Shape shape{anchorX,
                anchorY,
                a - base,
                b - base,
                radius,
                colour,
                cellOf(anchorX, anchorY),
                kind,
                static_cast<std::uint8_t>(std::min(penWidth_, 255))};
    const QRect around = aroundOf(shape);
    reach_ = std::max({reach_, std::abs(around.left()), std::abs(around.right()),
                       std::abs(around.top()), std::abs(around.bottom())});
    cells_[shape.cell].push_back(static_cast<std::uint32_t>(shapes_.size()));
    shapes_.push_back(shape);
    return {anchor, around};
}

MarkLayer::Footprint MarkLayer::plotPoint(float x, float y, QRgb colour)
{
    const QPoint p = nearestPixel(QPointF(x, y));
    current_ = QPointF(x, y);
    return add(QPointF(x, y), Kind::Dot, p, p, 0, colour);
}

MarkLayer::Footprint MarkLayer::drawLine(float x1, float y1, float x2, float y2, QRgb colour)
{
    const QPoint from = nearestPixel(QPointF(x1, y1));
    const QPoint to = nearestPixel(QPointF(x2, y2));
    current_ = QPointF(x2, y2);
    return add(QPointF(x1, y1), Kind::Line, from, to, 0, colour);
}

MarkLayer::Footprint MarkLayer::drawLineTo(float x2, float y2, QRgb colour)
{
    return drawLine(static_cast<float>(current_.x()), static_cast<float>(current_.y()), x2, y2,
                    colour);
}

MarkLayer::Footprint MarkLayer::drawCircle(float x, float y, float radius, QRgb colour)
{
    const QPoint c = nearestPixel(QPointF(x, y));
    const int r = nearestPixel(std::abs(radius));
    current_ = QPointF(x, y);
    return add(QPointF(x, y), Kind::Circle, c, c, r, colour);
}

MarkLayer::Footprint MarkLayer::drawRectangle(float x1, float y1, float x2, float y2, QRgb colour)
{
    const QPoint a = nearestPixel(QPointF(x1, y1));
    const QPoint b = nearestPixel(QPointF(x2, y2));
    current_ = QPointF(x2, y2);
    return add(QPointF(x1, y1), Kind::Rectangle,
               QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())), 0, colour);
}

void MarkLayer::truncate(std::size_t count)
{
    if (count >= shapes_.size())
        return;
    // Each cell lists its shapes in the order drawn: the ones taken away, last first, are at
    // its end.
    for (std::size_t index = shapes_.size(); index-- > count;)
        cells_[shapes_[index].cell].pop_back();
    shapes_.resize(count);
    ++generation_;
}

std::vector<std::uint32_t> MarkLayer::shapesNear(const QRect &area, double zoom) const
{
    std::vector<std::uint32_t> near;
    if (shapes_.empty() || area.isEmpty())
        return near;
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
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const auto &cell =
                cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cellsAcross_) +
                       static_cast<std::size_t>(column)];
            for (std::uint32_t index : cell) {
                const Shape &shape = shapes_[index];
                const QRect covers = aroundOf(shape).translated(
                    anchorPixel(QPointF(shape.anchorX, shape.anchorY), zoom));
                if (covers.intersects(area))
                    near.push_back(index);
            }
        }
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
            auto *row = reinterpret_cast<QRgb *>(target.scanLine(y));
            for (int x = left; x <= right; ++x)
                if (raster::insideRoundStamp(pen, x - (px + low), y - (py + low)))
                    row[x] = colour;
        }
    };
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
                       std::size_t first) const
{
    const QRect reached = area.intersected(clip);
    if (first >= shapes_.size() || reached.isEmpty())
        return false;
    // Target pixels that may be painted.
    const QRect open = clip.translated(-area.topLeft()).intersected(target.rect());
    const auto paintAt = [&](const Shape &shape, const QPoint &anchor) {
        paint(shape, target, anchor - area.topLeft(), open);
    };
    if (first == 0) {
        const std::vector<std::uint32_t> near = shapesNear(reached, zoom);
        for (std::uint32_t index : near) {
            const Shape &shape = shapes_[index];
            paintAt(shape, anchorPixel(QPointF(shape.anchorX, shape.anchorY), zoom));
        }
        return !near.empty();
    }
    // Shapes drawn lately are few: each is tried in turn.
    bool painted = false;
    for (std::size_t index = first; index < shapes_.size(); ++index) {
        const Shape &shape = shapes_[index];
        const QPoint anchor = anchorPixel(QPointF(shape.anchorX, shape.anchorY), zoom);
        if (!aroundOf(shape).translated(anchor).intersects(reached))
            continue;
        paintAt(shape, anchor);
        painted = true;
    }
    return painted;
}

} // namespace tarlen
