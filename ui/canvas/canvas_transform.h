#pragma once

#include <QPointF>
#include <QRect>

class QPainter;

namespace tarlen {

// Where the canvas shows a position at its zoom and scroll: for what is drawn on screen only,
// over the picture and its marks (a preview, a grid).
struct CanvasTransform {
    // The widget position of the picture's top-left corner and screen pixels per picture pixel.
    QPointF origin;
    double zoom = 1;

    // The widget position of a position in picture pixels, unrounded.
    QPointF toWidget(const QPointF &pixels) const;
    // The position in picture pixels under a widget position.
    QPointF toPicture(const QPointF &widget) const;
};

// Something drawn over the picture and its marks on screen only, never into the picture (the
// calibrated grid, the extraction's preview): it paints the exposed part of the canvas at the
// canvas's zoom and scroll, the painter clipped to what is repainted.
class CanvasOverlay {
public:
    virtual void paintOver(QPainter &painter, const QRect &exposed,
                           const CanvasTransform &transform) const = 0;

protected:
    ~CanvasOverlay() = default;
};

} // namespace tarlen
