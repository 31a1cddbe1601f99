#include "ui/canvas/scale_overlay.h"

#include <QPainter>
#include <QPen>

namespace tarlen {

namespace {

// A line's ends fall at the centres of their pixels at 100 %, at the same places of the zoomed
// picture otherwise, which an unsmoothed one-pixel pen then fills.
QLineF toWidget(const QLineF &line, const CanvasTransform &transform)
{
    return {transform.toWidget(line.p1()), transform.toWidget(line.p2())};
}

} // namespace

QRect ScaleOverlay::widgetBounds(const CanvasTransform &transform) const
{
    QRectF bounds;
    for (const QLineF &line : lines_) {
        const QLineF shown = toWidget(line, transform);
        bounds |= QRectF(shown.p1(), shown.p2()).normalized();
    }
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
        painter.drawLine(toWidget(line, transform));
    painter.restore();
}

} // namespace tarlen
