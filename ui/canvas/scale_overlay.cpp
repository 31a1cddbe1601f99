#include "ui/canvas/scale_overlay.h"

#include "ui/look/twips.h"

#include <QPainter>
#include <QPen>

namespace tarlen {

namespace {

// A twips position as a widget position at the centre of its pixel, which an unsmoothed
// one-pixel pen then fills.
QPointF toWidget(const QPointF &twips, QPoint origin)
{
    return {twips.x() / kTwipsPerPixel + 0.5 + origin.x(),
            twips.y() / kTwipsPerPixel + 0.5 + origin.y()};
}

} // namespace

QRect ScaleOverlay::widgetBounds(QPoint origin) const
{
    QRectF bounds;
    for (const QLineF &line : lines_)
        bounds |= QRectF(toWidget(line.p1(), origin), toWidget(line.p2(), origin)).normalized();
    return bounds.toAlignedRect().adjusted(-1, -1, 1, 1);
}

void ScaleOverlay::paint(QPainter &painter, QPoint origin) const
{
    if (lines_.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(gridColour(), 0));
    for (const QLineF &line : lines_)
        painter.drawLine(QLineF(toWidget(line.p1(), origin), toWidget(line.p2(), origin)));
    painter.restore();
}

} // namespace tarlen
