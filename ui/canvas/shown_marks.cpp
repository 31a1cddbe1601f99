/*
 * Keeps an off-screen image of the marks over the content rectangle in view and brings it up to
 * date in bounded steps. follow restarts on a new view, zoom or layer generation, or when marks
 * were taken away. It then picks among the marks that existed at the restart, paints the picked
 * ones, and renders marks finished since, each phase held to marksAStep_. paintOver copies the
 * kept image once a mark has reached it.
 */
#include "ui/canvas/shown_marks.h"

#include <QPainter>
#include <algorithm>
#include <span>

namespace tarlen {

void ShownMarks::restart(const MarkLayer &layer, const QRect &view, double zoom)
{
    view_ = view;
    zoom_ = zoom;
    generation_ = layer.generation();
    painted_ = layer.finishedCount();
    anyShown_ = false;
    picked_ = {};
    pickedPainted_ = 0;
    picking_ = 0;
    places_ = MarkPlaces();
    imageCleared_ = false;
    if (view.isEmpty()) {
        image_ = QImage();
        return;
    }
    // With an empty view picking_ stays 0, so nothing is picked and follow only moves painted_ on.
    picking_ = painted_;
    places_ = MarkPlaces(layer.anchorsReaching(view));
}

QImage &ShownMarks::imageToPaint()
{
    if (!imageCleared_) {
        if (image_.size() != view_.size())
            image_ = QImage(view_.size(), QImage::Format_ARGB32_Premultiplied);
        image_.fill(0);
        imageCleared_ = true;
    }
    return image_;
}

bool ShownMarks::follow(const MarkLayer &layer, const QRect &view, double zoom)
{
    const std::size_t finished = layer.finishedCount();
    // A finished count below painted_ means marks were taken away, which painting over the kept
    // image cannot undo.
    if (view != view_ || zoom != zoom_ || layer.generation() != generation_ || finished < painted_)
        restart(layer, view, zoom);
    // The marks in view are picked, then painted in the order drawn, then those drawn since;
    // each step a part of them.
    if (picking_ > 0) {
        layer.collectShown(view_, zoom_, picking_, marksAStep_ * kLooksAPaint, places_, picked_);
        // While picking_ is still above zero after the call, picking is unfinished and another
        // step is needed.
        if (picking_ > 0)
            return false;
        places_ = MarkPlaces();
        // The picks arrive last mark first; reversing them paints in the order drawn, so a later
        // mark lands on top.
        std::reverse(picked_.begin(), picked_.end());
    }
    std::size_t budget = marksAStep_;
    if (pickedPainted_ < picked_.size()) {
        const std::size_t count = std::min(budget, picked_.size() - pickedPainted_);
        if (layer.renderMarks(imageToPaint(), view_, view_, zoom_,
                              std::span(picked_).subspan(pickedPainted_, count)))
            anyShown_ = true;
        pickedPainted_ += count;
        // Painting picked marks spends the same budget that newer marks draw on.
        budget -= count;
        if (pickedPainted_ < picked_.size())
            return false;
        picked_ = {};
        pickedPainted_ = 0;
    }
    if (finished == painted_ || view_.isEmpty()) {
        painted_ = finished;
        return true;
    }
    if (budget == 0)
        return false;
    const std::size_t last = std::min(finished, painted_ + budget);
    if (layer.render(imageToPaint(), view_, view_, zoom_, painted_, last))
        anyShown_ = true;
    painted_ = last;
    return painted_ == finished;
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
