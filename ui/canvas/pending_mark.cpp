#include "ui/canvas/pending_mark.h"

#include "ui/look/twips.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <cmath>

namespace tarlen {

namespace {

// The palette's red: no data marker's default, so the waiting press is not taken for a point.
const QColor kPendingColour(255, 0, 0);

double halfSizePixels()
{
    return PendingMarkOverlay::kHalfSize / kTwipsPerPixel;
}

} // namespace

QRect PendingMarkOverlay::widgetBounds(const CanvasTransform &transform) const
{
    if (!at_)
        return {};
    const QPointF centre = transform.toWidget(*at_);
    const int reach = int(std::ceil(halfSizePixels())) + 3;
    return QRect(centre.toPoint() - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1));
}

void PendingMarkOverlay::paintOver(QPainter &painter, const QRect &exposed,
                                   const CanvasTransform &transform) const
{
    if (!at_ || !exposed.intersects(widgetBounds(transform)))
        return;
    const QPointF c = transform.toWidget(*at_);
    const double a = halfSizePixels();
    // The plus's arms reach a third of a pixel further right and down, as a marker's plus does.
    const double longer = 20 / kTwipsPerPixel;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kPendingColour, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(c.x() - a, c.y()), QPointF(c.x() + a + longer, c.y()));
    painter.drawLine(QPointF(c.x(), c.y() - a), QPointF(c.x(), c.y() + a + longer));
    painter.drawEllipse(c, a, a);
    painter.restore();
}

} // namespace tarlen
