#include "ui/canvas/shown_marks.h"

#include <QPainter>
#include <algorithm>
#include <span>

namespace tarlen {

bool ShownMarks::follow(const MarkLayer &layer, const QRect &view, double zoom)
{
    const bool sameView = view == view_ && zoom == zoom_ && layer.generation() == generation_ &&
                          layer.shapeCount() >= painted_;
    if (!sameView) {
        view_ = view;
        zoom_ = zoom;
        generation_ = layer.generation();
        painted_ = layer.shapeCount();
        anyShown_ = false;
        waiting_.clear();
        waitingPainted_ = 0;
        if (view.isEmpty()) {
            image_ = QImage();
        } else {
            if (image_.size() != view.size())
                image_ = QImage(view.size(), QImage::Format_ARGB32_Premultiplied);
            image_.fill(0);
            waiting_ = layer.shapesNear(view, zoom);
        }
    }
    // The shapes in view first, then those drawn since, each step a part of them.
    std::size_t budget = shapesAStep_;
    if (waitingPainted_ < waiting_.size()) {
        const std::size_t count = std::min(budget, waiting_.size() - waitingPainted_);
        if (layer.renderShapes(image_, view_, view_, zoom_,
                               std::span(waiting_).subspan(waitingPainted_, count)))
            anyShown_ = true;
        waitingPainted_ += count;
        budget -= count;
        if (waitingPainted_ < waiting_.size())
            return false;
        waiting_ = {};
        waitingPainted_ = 0;
    }
    if (layer.shapeCount() == painted_ || view_.isEmpty()) {
        painted_ = layer.shapeCount();
        return true;
    }
    if (budget == 0)
        return false;
    const std::size_t last = std::min(layer.shapeCount(), painted_ + budget);
    if (layer.render(image_, view_, view_, zoom_, painted_, last))
        anyShown_ = true;
    painted_ = last;
    return painted_ == layer.shapeCount();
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
