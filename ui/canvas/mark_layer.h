#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tarlen {

// Which screen pixels of an area already hold a later mark of a look, so that an earlier mark of
// the same look on the same pixel, which the later one paints over whole, is left out. A few looks
// are followed; marks of any further look are all kept.
class MarkPlaces {
public:
    explicit MarkPlaces(const QRect &area = {}) : area_(area) {}

    // True the first time a look's mark is offered on a pixel of the area.
    bool firstOn(std::uint32_t look, const QPoint &pixel);

private:
    static constexpr std::size_t kLooksFollowed = 32;
    QRect area_;
    // One bit a pixel of the area for each look followed.
    std::vector<std::pair<std::uint32_t, std::vector<std::uint64_t>>> taken_;
    std::size_t lastLook_ = 0;
};

// The marks drawn on the canvas, kept above its picture until they are cleared, and painted at
// screen resolution over the part in view. Positions are in picture pixels. Each mark lies around
// an anchor, its true position: at any zoom the anchor falls on the screen pixel that holds its
// zoomed position (picture pixel k centred on position k) and the mark keeps its size in screen
// pixels around it. At 100 % this gives exactly the pixels of drawing each mark on the picture.
// A mark is kept as its anchor and its look: the shapes it is drawn with around the anchor's
// pixel, their colours and pens. Marks of one style share their look, so that a mark costs its
// position.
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
    bool isEmpty() const { return marks_.empty(); }
    // Room for this many marks in all, so that a large restore does not move them while growing.
    void reserve(std::size_t marks);

    void setPenWidth(int pixels);
    int penWidth() const { return penWidth_; }
    // Where the last primitive ended; continued lines start here.
    QPointF currentPoint() const { return current_; }
    // The shapes drawn while an anchor is set make one mark and keep their size around it at
    // every zoom (a marker around its centre); without one each shape is a mark anchored at its
    // own first point.
    void setAnchor(std::optional<QPointF> pixels);

    Footprint plotPoint(const QPointF &at, QRgb colour);
    // Paints from the first point up to, but not including, the second.
    Footprint drawLine(const QPointF &from, const QPointF &to, QRgb colour);
    Footprint drawLineTo(const QPointF &to, QRgb colour);
    Footprint drawCircle(const QPointF &centre, double radius, QRgb colour);
    Footprint drawRectangle(const QPointF &corner, const QPointF &opposite, QRgb colour);

    // The content pixel (the picture at the zoom, in screen pixels) of an anchor.
    static QPoint anchorPixel(const QPointF &pixels, double zoom);
    // The content pixels a shape covers at a zoom.
    static QRect contentArea(const Footprint &footprint, double zoom);

    // Paints the marks that reach into a rectangle of content pixels, in the order drawn, onto
    // an image whose top-left pixel is that rectangle's corner; only pixels inside clip (in
    // content pixels) are painted. From `first` on, only the marks drawn since the first
    // `first` are painted (over a rendering of those), and up to `last` when given. False when
    // no mark reaches into it.
    bool render(QImage &target, const QRect &area, const QRect &clip, double zoom,
                std::size_t first = 0, std::size_t last = SIZE_MAX) const;
    // Takes up to `count` marks before `next`, last first, and adds to `shown` those that reach
    // into a rectangle of content pixels and are not painted over whole by a later mark of their
    // look on their pixel (`places` holds those taken so far); `next` moves down past them.
    void collectShown(const QRect &area, double zoom, std::size_t &next, std::size_t count,
                      MarkPlaces &places, std::vector<std::uint32_t> &shown) const;
    // The area whose pixels may hold the anchor of a mark reaching into a rectangle of content
    // pixels: the places to give collectShown.
    QRect anchorsReaching(const QRect &area) const;
    // Paints some marks, in their order, as render does.
    bool renderMarks(QImage &target, const QRect &area, const QRect &clip, double zoom,
                     std::span<const std::uint32_t> marks) const;

    // The marks drawn so far, and taking away those drawn after the first `count`.
    std::size_t markCount() const { return marks_.size(); }
    // The marks whose drawing is over: all but one still taking shapes under an anchor.
    std::size_t finishedCount() const { return marks_.size() - (growing_ ? 1 : 0); }
    void truncate(std::size_t count);
    // Goes up whenever marks are taken away (cleared, truncated, another picture); drawing
    // more leaves it, so a rendering of the first marks stays true while it is unchanged.
    std::uint64_t generation() const { return generation_; }

private:
    enum class Kind : std::uint8_t { Dot, Line, Circle, Rectangle };
    // A shape of a look, in screen pixels from the anchor's pixel: a dot's centre, a line's
    // ends, a circle's centre, a rectangle's corners (left, top) and (right, bottom).
    struct Shape {
        QPoint a;
        QPoint b;
        int radius;
        QRgb colour;
        Kind kind;
        std::uint8_t pen;

        bool operator==(const Shape &) const = default;
    };
    struct Look {
        std::vector<Shape> shapes;
        // The pixels its shapes cover around the anchor's pixel, pens included.
        QRect around;
    };
    static constexpr std::uint32_t kNone = UINT32_MAX;
    struct Mark {
        QPointF anchor;
        std::uint32_t look;
        // The mark drawn before it whose anchor lies in the same cell of the index, if any.
        std::uint32_t previousInCell;
    };

    Footprint add(const QPointF &ownAnchor, Kind kind, const QPoint &a, const QPoint &b, int radius,
                  QRgb colour);
    std::uint32_t lookOf(std::vector<Shape> shapes);
    // The look of a mark of look `before` (none: a new mark) that takes one more shape.
    std::uint32_t lookAfter(std::uint32_t before, const Shape &shape);
    static QRect aroundOf(const Shape &shape);
    std::uint32_t cellOf(const QPointF &anchor) const;
    QRect coverOf(const Mark &mark, double zoom) const;
    // The marks whose anchors lie in the cells near a small rectangle of content pixels, in
    // the order drawn.
    std::vector<std::uint32_t> marksInCellsNear(const QRect &area, double zoom) const;
    // Paints one shape whose anchor's pixel lies at `base` in the target, inside `open`.
    static void paint(const Shape &shape, QImage &target, const QPoint &base, const QRect &open);

    std::vector<Mark> marks_;
    std::vector<Look> looks_;
    // Each look by its shapes, as bytes.
    std::map<std::string, std::uint32_t> lookIndex_;
    // The latest looks made by adding a shape to a look, found again without the index.
    struct LookStep {
        std::uint32_t before = kNone;
        Shape shape{};
        std::uint32_t after = kNone;
    };
    std::array<LookStep, 8> lookSteps_{};
    std::size_t nextLookStep_ = 0;
    // The last mark drawn in each cell of picture pixels that holds its anchor's pixel. Cells
    // are small, so that the marks of a small area are found among few others however many
    // crowd elsewhere.
    std::vector<std::uint32_t> lastInCell_;
    int cellsAcross_ = 1;
    int cellsDown_ = 1;
    std::uint64_t generation_ = 0;
    // How far any look reaches from its anchor's pixel, in screen pixels.
    int reach_ = 0;
    int penWidth_ = 1;
    QPointF current_;
    std::optional<QPointF> anchor_;
    // The last mark still takes the shapes drawn under the anchor.
    bool growing_ = false;
};

} // namespace tarlen
