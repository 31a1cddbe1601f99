#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace tarlen {

// Where a tool window of `size` (its frame) goes on `screen` beside `canvas` (the part of the
// canvas in view, in screen coordinates): right of it where the screen has room, else left of
// it, below it, above it; where none has room, wherever on the screen it covers the least of the
// canvas. It never covers a rectangle of `keepClear` (another tool window) where it can help it.
QPoint placeBesideCanvas(const QRect &canvas, const QSize &size, const QRect &screen,
                         const std::vector<QRect> &keepClear = {});

} // namespace tarlen
