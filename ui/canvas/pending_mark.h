#pragma once

#include "ui/canvas/canvas_transform.h"

#include <QPointF>
#include <optional>

namespace tarlen {

// Where a press waits for its values (a plane point clicked but not yet added): a plus inside
// a circle, drawn as the markers are (thin lines, the plus's right and lower arms a little
// longer), on screen only and of one size at every zoom; position in picture pixels.
class PendingMarkOverlay : public CanvasOverlay {
public:
    // The half size of the plus and the circle's radius, in twips at 100 %: a size-2 marker's.
    static constexpr double kHalfSize = 80;

    void set(std::optional<QPointF> pixels) { at_ = pixels; }
    const std::optional<QPointF> &at() const { return at_; }
    // The widget rectangle it paints, empty when none is shown.
    QRect widgetBounds(const CanvasTransform &transform) const;

    void paintOver(QPainter &painter, const QRect &exposed,
                   const CanvasTransform &transform) const override;

private:
    std::optional<QPointF> at_;
};

} // namespace tarlen
