#pragma once

#include "ui/canvas/mark_layer.h"

#include <QImage>
#include <QRect>
#include <cstddef>
#include <cstdint>

class QPainter;

namespace tarlen {

// The marks as painted over the part of the picture in view, kept from one paint to the next.
// Marks drawn since are painted over it, each on top as it is drawn last, so that a new marker
// costs its own pixels however many lie beneath; only another view (scrolled, zoomed, resized)
// or marks taken away paint it afresh from every shape in view.
class ShownMarks {
public:
    // Brings the marks over a rectangle of content pixels (the picture at the zoom, in screen
    // pixels) up to date with the layer.
    void follow(const MarkLayer &layer, const QRect &view, double zoom);
    // Paints the marks kept over a rectangle of content pixels, its top-left corner at
    // `origin` + that corner in the painter.
    void paintOver(QPainter &painter, const QRect &content, const QPoint &origin) const;

private:
    QImage image_;
    QRect view_;
    double zoom_ = 0;
    // The layer's generation and how many of its shapes are painted.
    std::uint64_t generation_ = 0;
    std::size_t painted_ = 0;
    // Whether any shape reaches into the view.
    bool anyShown_ = false;
};

} // namespace tarlen
