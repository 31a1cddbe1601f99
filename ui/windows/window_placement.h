#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace tarlen {

// Where a tool window of `size` (its frame) goes on `screen` beside `canvas` (the part of the
// canvas in view, in screen coordinates): right of it where the screen has room, else left of
// it, below it, above it; where none has room, wherever on the screen it covers the least of the
// canvas and of `controls` (the main window's controls in use). It never covers a rectangle of
// `keepClear` (another tool window) where it can help it, and it is whole on the screen where it
// fits there.
QPoint placeBesideCanvas(const QRect &canvas, const QSize &size, const QRect &screen,
                         const std::vector<QRect> &keepClear = {},
                         const std::vector<QRect> &controls = {});

} // namespace tarlen
