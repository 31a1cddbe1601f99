/*
 * Paints each dropped point and then each found point as a small X, 1.5 pixels wide and smoothed,
 * in widget coordinates, so a found cross lies over a dropped one.
 */
#include "ui/canvas/preview_overlay.h"

#include <QPainter>
#include <QPen>
#include <utility>

namespace tarlen {

void PreviewOverlay::paintOver(QPainter &painter, const QRect &exposed,
                               const CanvasTransform &transform) const
{
    if (points_.isEmpty() && dropped_.isEmpty())
        return;
    // Clear of the marks' colours; a dropped point grey.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const auto &[points, colour] :
         {std::pair{&dropped_, QColor(Qt::gray)}, std::pair{&points_, colour_}}) {
        painter.setPen(QPen(colour, 1.5));
        for (const QPointF &p : *points) {
            const QPointF at = transform.toWidget(p);
            // The exposed rectangle is widened by the cross's 3-pixel reach plus one, so a cross
            // centred just outside it still paints its part inside.
            if (!exposed.adjusted(-4, -4, 4, 4).contains(at.toPoint()))
                continue;
            painter.drawLine(at + QPointF(-3, -3), at + QPointF(3, 3));
            painter.drawLine(at + QPointF(-3, 3), at + QPointF(3, -3));
        }
    }
    painter.restore();
}

} // namespace tarlen
