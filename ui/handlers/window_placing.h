#pragma once

#include <QList>
#include <QRect>
#include <QSize>

class QWidget;

namespace tarlen {

class GraphCanvas;
class MainWindow;

// The part of the canvas in view on the screen, in screen coordinates.
QRect canvasInView(const GraphCanvas &canvas, const QSize &screen);

// Moves a top-level window beside the canvas, whole on the screen, clear of the other tool
// windows showing; where no place beside has room, where it covers the least of the canvas and
// of the main window's controls in use (`inUse`, those of them that show).
void placeWindowBesideCanvas(MainWindow &mainWindow, QWidget &window,
                             const QList<QWidget *> &inUse = {});

} // namespace tarlen
