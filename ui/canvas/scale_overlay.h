#pragma once

#include "ui/canvas/canvas_transform.h"

#include <QColor>
#include <QLineF>
#include <QPoint>
#include <QRect>
#include <QVector>

class QPainter;

namespace tarlen {

// Thin lines laid over the picture and its marks on screen only, such as the calibrated grid.
// They are never drawn into the drawing layer, so nothing that reads or clears the marks sees
// them.
class ScaleOverlay : public CanvasOverlay {
public:
    // The colour of the calibrated grid: an orange that no marker colour and few scans use.
    static QColor gridColour() { return QColor(255, 128, 0); }

    // Lines in picture pixels; an empty list shows nothing.
    void setLines(QVector<QLineF> pixels) { lines_ = std::move(pixels); }
    const QVector<QLineF> &lines() const { return lines_; }

    // The widget rectangle the lines cover at the canvas's zoom and scroll; empty when none.
    QRect widgetBounds(const CanvasTransform &transform) const;

    // Paints the lines one pixel wide at screen resolution, through the screen pixels that
    // hold their ends' true positions, the painter clipped to the part being repainted.
    void paintOver(QPainter &painter, const QRect &exposed,
                   const CanvasTransform &transform) const override;

private:
    QVector<QLineF> lines_;
};

} // namespace tarlen
