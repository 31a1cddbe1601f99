#include "ui/canvas/scale_overlay.h"

#include <QPainter>
#include <QPen>

namespace tarlen {

namespace {

// A twips position as a widget position at the centre of its pixel at 100 %, at the same place
// of the zoomed picture otherwise, which an unsmoothed one-pixel pen then fills.
QPointF toWidget(const QPointF &twips, const CanvasTransform &transform)
{
    return transform.toWidget(twips);
}

} // namespace

QRect ScaleOverlay::widgetBounds(const CanvasTransform &transform) const
{
    QRectF bounds;
    for (const QLineF &line : lines_)
        bounds |=
            QRectF(toWidget(line.p1(), transform), toWidget(line.p2(), transform)).normalized();
    return bounds.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void ScaleOverlay::paintOver(QPainter &painter, const QRect &,
                             const CanvasTransform &transform) const
{
    if (lines_.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(gridColour(), 0));
    for (const QLineF &line : lines_)
        painter.drawLine(QLineF(toWidget(line.p1(), transform), toWidget(line.p2(), transform)));
    painter.restore();
}

} // namespace tarlen
