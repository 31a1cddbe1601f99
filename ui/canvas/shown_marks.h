#pragma once

#include "ui/canvas/mark_layer.h"

#include <QImage>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <vector>

class QPainter;

namespace tarlen {

// The marks as painted over the part of the picture in view, kept from one paint to the next.
// Marks drawn since are painted over it, each on top as it is drawn last, so that a new marker
// costs its own pixels however many lie beneath; only another view (scrolled, zoomed, resized)
// or marks taken away paint it afresh from the marks in view. Those are first picked last first,
// a mark left out where a later one of its look on its screen pixel paints it over whole, so that
// however many crowd into the view, no more are painted than its pixels can show apart. A step
// looks through at most `marksAStep` times kLooksAPaint marks or paints at most `marksAStep`, so
// a million markers come in over a few paints and the window answers between them.
class ShownMarks {
public:
    static constexpr std::size_t kMarksAStep = 60'000;
    // Looking a mark over costs a small part of painting it.
    static constexpr std::size_t kLooksAPaint = 4;

    explicit ShownMarks(std::size_t marksAStep = kMarksAStep) : marksAStep_(marksAStep) {}

    // Brings the marks over a rectangle of content pixels (the picture at the zoom, in screen
    // pixels) a step nearer to the layer; true once they are up to date, false when another
    // step is needed.
    bool follow(const MarkLayer &layer, const QRect &view, double zoom);
    // Paints the marks kept over a rectangle of content pixels, its top-left corner at
    // `origin` + that corner in the painter.
    void paintOver(QPainter &painter, const QRect &content, const QPoint &origin) const;

private:
    // Starts the view afresh from the marks drawn so far.
    void restart(const MarkLayer &layer, const QRect &view, double zoom);
    // The image the marks are painted into, made and cleared at the first mark after a restart:
    // a view without marks (the sample graph at start) holds no pixels of its own.
    QImage &imageToPaint();

    std::size_t marksAStep_;
    QImage image_;
    bool imageCleared_ = false;
    QRect view_;
    double zoom_ = 0;
    // The layer's generation and how many of its marks are painted or being picked below.
    std::uint64_t generation_ = 0;
    std::size_t painted_ = 0;
    // The marks still to look over when the view was started afresh (those before `picking_`),
    // the pixels their looks already hold, and those picked to paint, last first.
    std::size_t picking_ = 0;
    MarkPlaces places_;
    std::vector<std::uint32_t> picked_;
    // How many of the picked marks, from the end, are painted.
    std::size_t pickedPainted_ = 0;
    // Whether any mark reaches into the view.
    bool anyShown_ = false;
};

} // namespace tarlen
