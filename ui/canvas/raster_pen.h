#pragma once

#include <QPoint>
#include <array>
#include <cstdlib>

// The pixels of the canvas's drawing primitives, in whole pixels, handed one by one to a plot
// function: a pen-wide round dot, a line, a circle and a rectangle outline.
namespace tarlen::raster {

// A pen-wide stamp runs from this offset to low + width - 1 around its pixel.
constexpr int stampLow(int width)
{
    return -(width - 1) / 2;
}

// Whether a pixel of a pen-wide stamp, at an offset from low, belongs to the round dot: its
// centre lies within a circle a quarter pixel inside the pen's edge, so that a three-pixel dot
// loses its corners and is not a square.
constexpr bool insideRoundStamp(int width, int dx, int dy)
{
    const double centre = (width - 1) / 2.0;
    const double radius = (width - 0.5) / 2.0;
    const double rx = dx - centre;
    const double ry = dy - centre;
    return rx * rx + ry * ry <= radius * radius;
}

// Bresenham's line from the first pixel up to but not including the second.
template <class Plot> void lineUpTo(QPoint from, QPoint to, Plot &&plot)
{
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    int err = dx + dy;
    int x = from.x();
    int y = from.y();
    while (x != to.x() || y != to.y()) {
        plot(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The midpoint circle around a centre pixel.
template <class Plot> void circle(QPoint centre, int radius, Plot &&plot)
{
    int dx = radius;
    int dy = 0;
    int err = 1 - radius;
    while (dx >= dy) {
        const std::array<QPoint, 8> octants = {QPoint(dx, dy),  QPoint(dy, dx),   QPoint(-dy, dx),
                                               QPoint(-dx, dy), QPoint(-dx, -dy), QPoint(-dy, -dx),
                                               QPoint(dy, -dx), QPoint(dx, -dy)};
        for (const QPoint &o : octants)
            plot(centre.x() + o.x(), centre.y() + o.y());
        ++dy;
        if (err < 0) {
            err += 2 * dy + 1;
        } else {
            --dx;
            err += 2 * (dy - dx) + 1;
        }
    }
}

// The outline of a rectangle given by its edge pixels, both included.
template <class Plot> void rectangleOutline(int left, int top, int right, int bottom, Plot &&plot)
{
    for (int px = left; px <= right; ++px) {
        plot(px, top);
        plot(px, bottom);
    }
    for (int py = top; py <= bottom; ++py) {
        plot(left, py);
        plot(right, py);
    }
}

} // namespace tarlen::raster
