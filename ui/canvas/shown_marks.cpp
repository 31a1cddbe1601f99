#include "ui/canvas/shown_marks.h"

#include <QPainter>

namespace tarlen {

void ShownMarks::follow(const MarkLayer &layer, const QRect &view, double zoom)
{
    const bool sameView = view == view_ && zoom == zoom_ && layer.generation() == generation_ &&
                          layer.shapeCount() >= painted_;
    if (!sameView) {
        view_ = view;
        zoom_ = zoom;
        generation_ = layer.generation();
        painted_ = 0;
        anyShown_ = false;
        if (view.isEmpty()) {
            image_ = QImage();
        } else {
            if (image_.size() != view.size())
                image_ = QImage(view.size(), QImage::Format_ARGB32_Premultiplied);
            image_.fill(0);
        }
    }
    if (layer.shapeCount() == painted_)
        return;
    if (!view_.isEmpty() && layer.render(image_, view_, view_, zoom_, painted_))
        anyShown_ = true;
    painted_ = layer.shapeCount();
}

void ShownMarks::paintOver(QPainter &painter, const QRect &content, const QPoint &origin) const
{
    if (!anyShown_)
        return;
    const QRect part = content.intersected(view_);
    if (!part.isEmpty())
        painter.drawImage(part.topLeft() + origin, image_, part.translated(-view_.topLeft()));
}

} // namespace tarlen
