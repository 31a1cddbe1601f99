#pragma once

#include "ui/canvas/canvas_transform.h"
#include "ui/canvas/crosshair.h"
#include "ui/canvas/mark_layer.h"
#include "ui/canvas/pending_mark.h"
#include "ui/canvas/preview_overlay.h"
#include "ui/canvas/scale_overlay.h"
#include "ui/canvas/shown_marks.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QLineF>
#include <QPointF>
#include <QVector>
#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace tarlen {

class CanvasViewport;

// The pointer shapes the canvas can be given; Default is the plain pointer before any is set.
enum class CanvasPointer { Default, Arrow, Cross };

// What a press on the canvas (a click, or Space at the pointer) does: Record reports it as a
// press (mousePressed), Pick as a choice of what to find (pickPressed, pickRightPressed) and
// records nothing.
enum class PressMode { Record, Pick };

// The graph canvas Picture1: a picture under a persistent drawing layer inside a two-pixel sunken
// border. Every position it takes or reports is in picture pixels with fractions, pixel k
// centred on k (origin at the picture's top-left pixel, y down). The widget takes
// the mouse and the keyboard, scrolls, zooms and paints; the marks live in a MarkLayer and the
// arms in a Crosshair.
class GraphCanvas : public QFrame {
    Q_OBJECT

public:
    static constexpr int kBorderWidth = 2;
    // The zoom steps, in per cent.
    static constexpr std::array<int, 10> kZoomSteps = {25,  50,  100, 200,  300,
                                                       400, 600, 800, 1200, 1600};

    explicit GraphCanvas(QWidget *parent = nullptr);

    // Shows the picture at 100 %; the canvas takes its size plus the border, or the room when
    // that is smaller, and keeps its top-left corner. The drawing layer starts empty.
    void setPicture(const QImage &picture);

    // The largest outer size the canvas may take; a larger picture is shown through scroll
    // bars. Every position the canvas reports or draws at stays a picture position.
    void setRoom(QSize room);
    // The pixel of the zoomed picture shown at the inside's top-left corner (a picture pixel
    // at 100 %).
    QPoint scrollOffset() const;
    void scrollTo(QPoint offset);
    // The picture as it is kept: 8-bit grey, 32-bit colour, or indexed at one byte a pixel with
    // its colour table.
    const QImage &picture() const { return picture_; }

    // The zoom in per cent, one of kZoomSteps. The canvas keeps its outer size: the zoomed
    // picture is shown inside it, through the scroll bars where it is larger. A widget point
    // given stays over the same picture position; by default the inside's centre.
    int zoomPercent() const { return zoomPercent_; }
    void setZoomPercent(int percent, std::optional<QPointF> anchor = std::nullopt);
    void zoomIn(std::optional<QPointF> anchor = std::nullopt);
    void zoomOut(std::optional<QPointF> anchor = std::nullopt);
    // "Sığdır": the largest zoom at which the whole picture fits the room, the canvas taking
    // the size of the zoomed picture (larger than at 100 % for a small picture); it keeps that
    // size while zooming, until fitToPicture() or another picture.
    void fitToRoomZoom();
    // Back to 100 % with the canvas the size of its picture (or the room).
    void fitToPicture();
    CanvasTransform transform() const;

    // What has been drawn, picture-sized at 100 %, transparent where nothing was drawn. Made
    // afresh at each call, for inspection.
    QImage drawingLayer() const;
    // Empties the drawing layer and moves the current drawing point to (0, 0).
    void clearDrawing();

    void setPenWidth(int pixels);
    int penWidth() const { return marks_.penWidth(); }
    // Where the last primitive ended; continued lines start here.
    QPointF currentPoint() const { return marks_.currentPoint(); }
    // Primitives drawn while an anchor is set keep their screen size around it at every zoom.
    void setMarkAnchor(std::optional<QPointF> at) { marks_.setAnchor(at); }

    // Drawing primitives.
    void plotPoint(const QPointF &at, const QColor &colour);
    // Paints from the first point up to, but not including, the second.
    void drawLine(const QPointF &from, const QPointF &to, const QColor &colour);
    void drawLineTo(const QPointF &to, const QColor &colour);
    void drawCircle(const QPointF &centre, double radius, const QColor &colour);
    void drawRectangle(const QPointF &corner, const QPointF &opposite, const QColor &colour);

    // The crosshair arms, drawn above picture and drawing layer.
    void setLine(CrosshairLine line, const QLineF &ends);
    QLineF line(CrosshairLine line) const;
    void setLineVisible(CrosshairLine line, bool visible);
    bool isLineVisible(CrosshairLine line) const;

    // Arm moves are repainted at once. Held, only the strips the arms leave are marked at once
    // and the strips they enter when showArmMoves() is called just before a paint, so that
    // positions passed between two paints of a frame-paced window are never painted.
    void holdArmMoves(bool hold);
    void showArmMoves();

    // Lines over the picture and its marks, drawn on screen only (the calibrated grid).
    void setOverlayLines(QVector<QLineF> lines);
    const QVector<QLineF> &overlayLines() const { return grid_.lines(); }
    // The part of the picture in view.
    QRectF visiblePart() const;

    void setPointerShape(CanvasPointer shape);
    CanvasPointer pointerShape() const { return pointer_; }

    // The zoomed picture's pixels in a rectangle of them, as the inside shows them: picture,
    // marks and visible arms, the backdrop where there is no picture.
    QImage renderContent(const QRect &area, QRgb backdrop) const;
    // The pixel of the zoomed picture that holds a position.
    QPoint contentPixel(const QPointF &at) const;
    void setPressMode(PressMode mode) { pressMode_ = mode; }
    PressMode pressMode() const { return pressMode_; }

    // Points shown over everything in a colour of their own (PreviewOverlay); no mark is drawn
    // and nothing is kept when they are cleared.
    // Points left out of it (`dropped`) are shown grey, to be taken back in.
    void setPreview(const QVector<QPointF> &points, const QColor &colour,
                    const QVector<QPointF> &dropped = {});
    void clearPreview() { setPreview({}, preview_.colour()); }
    const QVector<QPointF> &preview() const { return preview_.points(); }
    const QVector<QPointF> &droppedPreview() const { return preview_.dropped(); }
    QColor previewColour() const { return preview_.colour(); }

    // A press waiting for its values, marked on screen only (see PendingMarkOverlay); none
    // clears it.
    void setPendingMark(std::optional<QPointF> pixels);
    const std::optional<QPointF> &pendingMark() const { return pending_.at(); }

    // While held, marks drawn are kept but not painted one by one; releasing paints them all
    // at once (many markers brought back together).
    void holdMarkUpdates(bool hold);

    // The marks drawn so far, and taking away those drawn after the first `count`.
    std::size_t markCount() const { return marks_.markCount(); }
    // Room for this many marks in all, so that many brought back at once are not moved.
    void reserveMarks(std::size_t count) { marks_.reserve(count); }
    void removeMarksFrom(std::size_t count);

signals:
    // The part of the picture in view changed: scrolled, resized, zoomed or another picture.
    void viewChanged();
    // The position under the pointer: a whole pixel at 100 %, the centre of the screen pixel's
    // share of a picture pixel above (a quarter of one at 400 %). Arrow keys move the pointer
    // and Space presses where it is, as the mouse does.
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF at);
    void mouseMoved(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF at);
    void zoomChanged(int percent);
    // A press while picking, at the position as a press reports it.
    void pickPressed(QPointF at);
    // A right press while picking at the exact position under the pointer, with its fraction:
    // a previewed point to drop or take back.
    void pickRightPressed(QPointF at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    double zoom() const { return zoomPercent_ / 100.0; }
    // The zoomed picture's size in screen pixels, at the zoom in force or at another.
    QSize contentSize() const { return contentSize(zoomPercent_); }
    QSize contentSize(int percent) const;
    // Shows the zoom with the canvas at its size, the picture from its top-left corner.
    void showZoom(int percent);
    // Schedules a repaint of the pixels a mark covers.
    void updateMark(const MarkLayer::Footprint &footprint);
    // Repaints the whole inside; the arms will show where they are now.
    void repaintInside();
    // Sizes the canvas for its picture at 100 % and the room, then lays the zoomed picture
    // inside with the scroll bars it needs.
    void fitToRoom();
    // Where the zoomed picture's top-left pixel lies in the widget, the scroll offset applied.
    QPoint pictureOrigin() const;
    // The inside position under a widget position; none on the border, beyond it or beside the
    // picture.
    std::optional<QPointF> insidePosition(const QPointF &widgetPos) const;
    // Reports a move to the position under a widget point, as a mouse move does.
    // Reports a press at an inside position as the press mode says; `exact` is the position
    // under the pointer with its fraction of a pixel.
    void reportPress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPointF &at,
                     const QPointF &exact);
    void reportMove(const QPointF &widgetPos, Qt::MouseButtons buttons,
                    Qt::KeyboardModifiers modifiers);
    // Paints the zoomed picture's pixels of a widget rectangle.
    void paintPicture(QPainter &painter, const QRect &target, const QPoint &origin) const;

    QImage picture_;
    MarkLayer marks_;
    // The marks in view as last painted, so that a new mark is painted over them alone.
    ShownMarks shownMarks_;
    Crosshair crosshair_;
    CanvasPointer pointer_ = CanvasPointer::Default;
    CanvasViewport *viewport_ = nullptr;
    // What is drawn over the picture on screen only: the grid under the arms, the preview
    // over everything.
    ScaleOverlay grid_;
    PreviewOverlay preview_;
    PendingMarkOverlay pending_;
    int zoomPercent_ = 100;
    // The outer size at 100 %, kept while zooming.
    QSize outer_;
    // The outer size "Sığdır" gave, kept while zooming in its place.
    std::optional<QSize> fittedOuter_;
    // The last position reported, around which the arms are drawn, and the widget point of the
    // pointer while it is over the inside.
    QPointF pointerAt_;
    std::optional<QPointF> pointerWidget_;
    // Ctrl+wheel turns smaller than one notch add up until they make one.
    int zoomWheel_ = 0;
    PressMode pressMode_ = PressMode::Record;
    bool marksHeld_ = false;
};

} // namespace tarlen
