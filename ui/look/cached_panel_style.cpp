#include "ui/look/cached_panel_style.h"

#include <QAbstractSpinBox>
#include <QPainter>
#include <QStyleOptionFrame>
#include <cmath>

namespace tarlen {

namespace {

// A painter that puts a copied picture on the same pixels the style would paint: a whole-pixel
// shift, full opacity, plain blending, one device pixel a pixel.
bool copiesExactly(const QPainter &painter)
{
    const QTransform shift = painter.deviceTransform();
    return shift.type() <= QTransform::TxTranslate && shift.dx() == std::trunc(shift.dx()) &&
           shift.dy() == std::trunc(shift.dy()) && painter.opacity() == 1.0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.device() != nullptr && painter.device()->devicePixelRatio() == 1.0;
}

// A panel filled with one opaque colour: a copy of it blends with what lies beneath exactly as
// the style's own drawing does (a half-transparent fill would round otherwise).
bool opaquelyFilled(const QStyleOptionFrame &frame)
{
    const QBrush &base = frame.palette.base();
    return base.style() == Qt::SolidPattern && base.color().alpha() == 255;
}

} // namespace

size_t qHash(const PanelLook &look, size_t seed)
{
    return qHashMulti(seed, look.size.width(), look.size.height(), look.state, look.direction,
                      look.palette, look.lineWidth, look.midLineWidth, look.features,
                      look.frameShape);
}

void CachedPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                     QPainter *painter, const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    // A spin box's line edit takes its panel from the spin box: the style draws that one.
    const bool inSpinBox = widget && qobject_cast<const QAbstractSpinBox *>(widget->parentWidget());
    if (element != PE_PanelLineEdit || !frame || !painter || inSpinBox || frame->rect.isEmpty() ||
        !opaquelyFilled(*frame) || !copiesExactly(*painter)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // A spin box's line edit is left to the style (above), so the option alone tells the look.
    const PanelLook key{frame->rect.size(),        int(frame->state),     int(frame->direction),
                        frame->palette.cacheKey(), frame->lineWidth,      frame->midLineWidth,
                        int(frame->features),      int(frame->frameShape)};
    auto known = panels_.constFind(key);
    if (known == panels_.constEnd()) {
        QPixmap panel(frame->rect.size());
        panel.fill(Qt::transparent);
        QStyleOptionFrame atOrigin = *frame;
        atOrigin.rect.moveTo(0, 0);
        QPainter onPanel(&panel);
        QProxyStyle::drawPrimitive(element, &atOrigin, &onPanel, widget);
        onPanel.end();
        if (panels_.size() >= kMostLooks)
            panels_.clear();
        known = panels_.insert(key, panel);
    }
    painter->drawPixmap(frame->rect.topLeft(), *known);
}

} // namespace tarlen
