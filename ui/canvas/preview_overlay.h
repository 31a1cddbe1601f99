#pragma once

#include "ui/canvas/canvas_transform.h"

#include <QColor>
#include <QPointF>
#include <QVector>

namespace tarlen {

// Found points shown over everything on screen only, each as a small cross on its exact
// position in a colour of its own, the points left out of them grey; positions in picture
// pixels with fractions. No mark is drawn and nothing is kept when they are cleared.
class PreviewOverlay : public CanvasOverlay {
public:
    void set(QVector<QPointF> points, QColor colour, QVector<QPointF> dropped)
    {
        points_ = std::move(points);
        colour_ = colour;
        dropped_ = std::move(dropped);
    }
    const QVector<QPointF> &points() const { return points_; }
    const QVector<QPointF> &dropped() const { return dropped_; }
    QColor colour() const { return colour_; }

    void paintOver(QPainter &painter, const QRect &exposed,
                   const CanvasTransform &transform) const override;

private:
    QVector<QPointF> points_;
    QVector<QPointF> dropped_;
    QColor colour_;
};

} // namespace tarlen
