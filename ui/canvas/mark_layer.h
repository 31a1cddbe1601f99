#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarlen {

// The marks drawn on the canvas, kept as a list of drawn shapes above its picture until they
// are cleared, and painted at screen resolution over the part in view. Positions are in twips.
// Each shape lies around an anchor, its true position: at any zoom the anchor falls on the
// screen pixel that holds its zoomed position (picture pixel k centred on position k) and the
// shape keeps its size in screen pixels around it. At 100 % this gives exactly the pixels of
// drawing each shape on the picture.
class MarkLayer {
public:
    // Where a shape lies: its anchor and its pixels around the anchor's pixel, pen included.
    struct Footprint {
        QPointF anchor;
        QRect around;
    };

    // Starts an empty layer over a picture of this size.
    void reset(QSize pictureSize);
    // Empties the layer and moves the current drawing point to (0, 0).
    void clear();
    bool isEmpty() const { return shapes_.empty(); }

    void setPenWidth(int pixels);
    int penWidth() const { return penWidth_; }
    // Where the last primitive ended, in twips; continued lines start here.
    QPointF currentPoint() const { return current_; }
    // Shapes drawn while an anchor is set keep their size around it at every zoom (a marker
    // around its centre); without one each shape is anchored at its own first point.
    void setAnchor(std::optional<QPointF> twips) { anchor_ = twips; }

    Footprint plotPoint(float x, float y, QRgb colour);
    // Paints from the first point up to, but not including, the second.
    Footprint drawLine(float x1, float y1, float x2, float y2, QRgb colour);
    Footprint drawLineTo(float x2, float y2, QRgb colour);
    Footprint drawCircle(float x, float y, float radius, QRgb colour);
    Footprint drawRectangle(float x1, float y1, float x2, float y2, QRgb colour);

    // The content pixel (the picture at the zoom, in screen pixels) of an anchor.
    static QPoint anchorPixel(const QPointF &twips, double zoom);
    // The content pixels a shape covers at a zoom.
    static QRect contentArea(const Footprint &footprint, double zoom);

    // Paints the marks that reach into a rectangle of content pixels, in the order drawn, onto
    // an image whose top-left pixel is that rectangle's corner; only pixels inside clip (in
    // content pixels) are painted. From `first` on, only the shapes drawn since the first
    // `first` are painted (over a rendering of those). False when no mark reaches into it.
    bool render(QImage &target, const QRect &area, const QRect &clip, double zoom,
                std::size_t first = 0) const;

    // The shapes drawn so far, and taking away those drawn after the first `count`.
    std::size_t shapeCount() const { return shapes_.size(); }
    void truncate(std::size_t count);
    // Goes up whenever shapes are taken away (cleared, truncated, another picture); drawing
    // more leaves it, so a rendering of the first shapes stays true while it is unchanged.
    std::uint64_t generation() const { return generation_; }

private:
    enum class Kind : std::uint8_t { Dot, Line, Circle, Rectangle };
    struct Shape {
        float anchorX;
        float anchorY;
        // Offsets from the anchor's pixel: a dot's centre, a line's ends, a circle's centre,
        // a rectangle's corners (left, top) and (right, bottom).
        QPoint a;
        QPoint b;
        int radius;
        QRgb colour;
        // The cell of the index that lists it.
        std::uint32_t cell;
        Kind kind;
        std::uint8_t pen;
    };

    Footprint add(const QPointF &ownAnchor, Kind kind, const QPoint &a, const QPoint &b, int radius,
                  QRgb colour);
    static QRect aroundOf(const Shape &shape);
    // The shapes whose anchors lie near enough to reach into the area, in the order drawn.
    std::vector<std::uint32_t> shapesNear(const QRect &area, double zoom) const;
    std::uint32_t cellOf(float anchorX, float anchorY) const;
    // Paints one shape whose anchor's pixel lies at `base` in the target, inside `open`.
    static void paint(const Shape &shape, QImage &target, const QPoint &base, const QRect &open);

    std::vector<Shape> shapes_;
    // The shapes by the cell of picture pixels that holds their anchor's pixel, each cell in
    // the order drawn. Cells are small, so that the shapes of a small area are found among
    // few others however many crowd elsewhere.
    std::vector<std::vector<std::uint32_t>> cells_;
    int cellsAcross_ = 1;
    int cellsDown_ = 1;
    std::uint64_t generation_ = 0;
    // How far any shape reaches from its anchor's pixel, in screen pixels.
    int reach_ = 0;
    int penWidth_ = 1;
    QPointF current_;
    std::optional<QPointF> anchor_;
};

} // namespace tarlen
