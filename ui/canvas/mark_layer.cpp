#include "ui/canvas/mark_layer.h"

#include "ui/canvas/canvas_pixels.h"
#include "ui/canvas/raster_pen.h"

#include <algorithm>
#include <cmath>

namespace tarlen {

void MarkLayer::reset(const QImage &picture)
{
    drawing_ = QImage(picture.size(), QImage::Format_ARGB32);
    drawing_.fill(Qt::transparent);
    shown_ = picture.copy();
}

void MarkLayer::clear(const QImage &picture)
{
    drawing_.fill(Qt::transparent);
    shown_ = picture.copy();
    current_ = QPointF(0, 0);
}

void MarkLayer::setPenWidth(int pixels)
{
    penWidth_ = std::max(1, pixels);
}

void MarkLayer::stamp(int px, int py, QRgb colour)
{
    const int low = raster::stampLow(penWidth_);
    const int left = std::max(px + low, 0);
    const int top = std::max(py + low, 0);
    const int right = std::min(px + low + penWidth_ - 1, drawing_.width() - 1);
    const int bottom = std::min(py + low + penWidth_ - 1, drawing_.height() - 1);
    for (int y = top; y <= bottom; ++y) {
        auto *layerRow = reinterpret_cast<QRgb *>(drawing_.scanLine(y));
        auto *shownRow = reinterpret_cast<QRgb *>(shown_.scanLine(y));
        for (int x = left; x <= right; ++x) {
            if (!raster::insideRoundStamp(penWidth_, x - (px + low), y - (py + low)))
                continue;
            layerRow[x] = colour;
            shownRow[x] = colour;
        }
    }
}

QRect MarkLayer::penArea(int left, int top, int right, int bottom) const
{
    const int low = raster::stampLow(penWidth_);
    return {QPoint(std::min(left, right) + low, std::min(top, bottom) + low),
            QPoint(std::max(left, right) + low + penWidth_ - 1,
                   std::max(top, bottom) + low + penWidth_ - 1)};
}

QRect MarkLayer::plotPoint(float x, float y, QRgb colour)
{
    const QPoint p = nearestPixel(QPointF(x, y));
    stamp(p.x(), p.y(), colour);
    current_ = QPointF(x, y);
    return penArea(p.x(), p.y(), p.x(), p.y());
}

QRect MarkLayer::drawLine(float x1, float y1, float x2, float y2, QRgb colour)
{
    const QPoint from = nearestPixel(QPointF(x1, y1));
    const QPoint to = nearestPixel(QPointF(x2, y2));
    raster::lineUpTo(from, to, [&](int px, int py) { stamp(px, py, colour); });
    current_ = QPointF(x2, y2);
    return penArea(from.x(), from.y(), to.x(), to.y());
}

QRect MarkLayer::drawLineTo(float x2, float y2, QRgb colour)
{
    return drawLine(static_cast<float>(current_.x()), static_cast<float>(current_.y()), x2, y2,
                    colour);
}

QRect MarkLayer::drawCircle(float x, float y, float radius, QRgb colour)
{
    const QPoint c = nearestPixel(QPointF(x, y));
    const int r = nearestPixel(std::abs(radius));
    raster::circle(c, r, [&](int px, int py) { stamp(px, py, colour); });
    current_ = QPointF(x, y);
    return penArea(c.x() - r, c.y() - r, c.x() + r, c.y() + r);
}

QRect MarkLayer::drawRectangle(float x1, float y1, float x2, float y2, QRgb colour)
{
    const QPoint a = nearestPixel(QPointF(x1, y1));
    const QPoint b = nearestPixel(QPointF(x2, y2));
    const int left = std::min(a.x(), b.x());
    const int right = std::max(a.x(), b.x());
    const int top = std::min(a.y(), b.y());
    const int bottom = std::max(a.y(), b.y());
    raster::rectangleOutline(left, top, right, bottom,
                             [&](int px, int py) { stamp(px, py, colour); });
    current_ = QPointF(x2, y2);
    return penArea(left, top, right, bottom);
}

} // namespace tarlen
