#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>

namespace tarlen {

// The marks drawn on the canvas, kept above its picture until they are cleared. Positions are
// in twips; each primitive returns the picture pixels it may have changed.
class MarkLayer {
public:
    // Starts an empty layer over a picture; the picture is what clear() shows again.
    void reset(const QImage &picture);
    // Empties the layer and moves the current drawing point to (0, 0).
    void clear(const QImage &picture);

    // What has been drawn, picture-sized, transparent where nothing was drawn.
    const QImage &drawing() const { return drawing_; }
    // The picture with the marks on it, so that a repaint is one plain copy.
    const QImage &shown() const { return shown_; }

    void setPenWidth(int pixels);
    int penWidth() const { return penWidth_; }
    // Where the last primitive ended, in twips; continued lines start here.
    QPointF currentPoint() const { return current_; }

    QRect plotPoint(float x, float y, QRgb colour);
    // Paints from the first point up to, but not including, the second.
    QRect drawLine(float x1, float y1, float x2, float y2, QRgb colour);
    QRect drawLineTo(float x2, float y2, QRgb colour);
    QRect drawCircle(float x, float y, float radius, QRgb colour);
    QRect drawRectangle(float x1, float y1, float x2, float y2, QRgb colour);

private:
    // Paints one pen-wide round dot centred on a pixel.
    void stamp(int px, int py, QRgb colour);
    // The pixels a primitive between these corner pixels may cover with the current pen.
    QRect penArea(int left, int top, int right, int bottom) const;

    QImage drawing_;
    QImage shown_;
    int penWidth_ = 1;
    QPointF current_;
};

} // namespace tarlen
