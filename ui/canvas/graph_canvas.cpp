#include "ui/canvas/graph_canvas.h"

#include "ui/canvas/canvas_viewport.h"
#include "ui/look/sunken_border.h"
#include "ui/look/twips.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace tarlen {

GraphCanvas::GraphCanvas(QWidget *parent)
    : QFrame(parent), crosshair_(*this, [this] {
          return CanvasView{pictureOrigin(), contentsRect()};
      })
{
    setObjectName(QStringLiteral("Picture1"));
    setFrameStyle(QFrame::NoFrame);
    setContentsMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted here, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);

    viewport_ = new CanvasViewport(*this);
    connect(viewport_, &CanvasViewport::scrolled, this, [this] {
        repaintInside();
        emit viewChanged();
        // The picture moved under a still pointer: the readout follows the pixel now under it.
        const QPoint pointer = mapFromGlobal(QCursor::pos());
        if (underMouse())
            if (const std::optional<QPointF> at = insideTwips(pointer))
                emit mouseMoved(QGuiApplication::mouseButtons(),
                                QGuiApplication::keyboardModifiers(), static_cast<float>(at->x()),
                                static_cast<float>(at->y()));
    });
}

void GraphCanvas::setRoom(QSize room)
{
    viewport_->setRoom(room);
    fitToRoom();
    update();
    repaintInside();
}

QPoint GraphCanvas::scrollOffset() const
{
    return viewport_->offset();
}

void GraphCanvas::scrollTo(QPoint offset)
{
    viewport_->scrollTo(offset);
}

void GraphCanvas::fitToRoom()
{
    const QSize outer = viewport_->fit(picture_.size(), kBorderWidth);
    setContentsMargins(QMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth) +
                       viewport_->barMargins());
    resize(outer);
    viewport_->placeBars(contentsRect());
    emit viewChanged();
}

QRectF GraphCanvas::visibleTwips() const
{
    const QRect shown = contentsRect().translated(-pictureOrigin()).intersected(picture_.rect());
    if (shown.isEmpty())
        return {};
    return {QPointF(shown.left(), shown.top()) * kTwipsPerPixel,
            QSizeF(shown.width(), shown.height()) * kTwipsPerPixel};
}

void GraphCanvas::setOverlayLines(QVector<QLineF> twips)
{
    const QPoint origin = pictureOrigin();
    const QRect before = overlay_.widgetBounds(origin);
    overlay_.setLines(std::move(twips));
    update(before | overlay_.widgetBounds(origin));
}

QPoint GraphCanvas::pictureOrigin() const
{
    return contentsRect().topLeft() - viewport_->offset();
}

void GraphCanvas::setPicture(const QImage &picture)
{
    picture_ = picture.convertToFormat(QImage::Format_RGB32);
    marks_.reset(picture_);
    fitToRoom();
    update();
    repaintInside();
}

void GraphCanvas::clearDrawing()
{
    marks_.clear(picture_);
    repaintInside();
}

void GraphCanvas::setPenWidth(int pixels)
{
    marks_.setPenWidth(pixels);
}

void GraphCanvas::updatePicturePixels(const QRect &pixels)
{
    update(pixels.translated(pictureOrigin()).intersected(contentsRect()));
}

void GraphCanvas::plotPoint(float x, float y, const QColor &colour)
{
    updatePicturePixels(marks_.plotPoint(x, y, colour.rgb()));
}

void GraphCanvas::drawLine(float x1, float y1, float x2, float y2, const QColor &colour)
{
    updatePicturePixels(marks_.drawLine(x1, y1, x2, y2, colour.rgb()));
}

void GraphCanvas::drawLineTo(float x2, float y2, const QColor &colour)
{
    updatePicturePixels(marks_.drawLineTo(x2, y2, colour.rgb()));
}

void GraphCanvas::drawCircle(float x, float y, float radius, const QColor &colour)
{
    updatePicturePixels(marks_.drawCircle(x, y, radius, colour.rgb()));
}

void GraphCanvas::drawRectangle(float x1, float y1, float x2, float y2, const QColor &colour)
{
    updatePicturePixels(marks_.drawRectangle(x1, y1, x2, y2, colour.rgb()));
}

void GraphCanvas::setLine(CrosshairLine line, const QLineF &twips)
{
    crosshair_.setLine(line, twips);
}

QLineF GraphCanvas::line(CrosshairLine line) const
{
    return crosshair_.line(line);
}

void GraphCanvas::setLineVisible(CrosshairLine line, bool visible)
{
    crosshair_.setVisible(line, visible);
}

bool GraphCanvas::isLineVisible(CrosshairLine line) const
{
    return crosshair_.isVisible(line);
}

void GraphCanvas::holdArmMoves(bool hold)
{
    crosshair_.holdMoves(hold);
}

void GraphCanvas::showArmMoves()
{
    crosshair_.showMoves();
}

void GraphCanvas::repaintInside()
{
    update(contentsRect());
    crosshair_.forgetShown();
}

void GraphCanvas::setPointerShape(CanvasPointer shape)
{
    pointer_ = shape;
    switch (shape) {
    case CanvasPointer::Default:
        unsetCursor();
        break;
    case CanvasPointer::Arrow:
        setCursor(Qt::ArrowCursor);
        break;
    case CanvasPointer::Cross:
        setCursor(Qt::CrossCursor);
        break;
    }
}

void GraphCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect inside = contentsRect();
    if (!inside.contains(event->rect()))
        drawSunkenBorder(painter, rect());

    const QImage &shown = marks_.shown();
    const QPoint origin = pictureOrigin();
    const QRect pictureArea(origin, shown.size());
    const Crosshair::Frame arms = crosshair_.frame();
    // Line shapes draw in the window-text colour.
    const QColor armColour = palette().color(QPalette::WindowText);
    painter.setPen(QPen(armColour, 1));
    // Each exposed rectangle is painted under a clip of its own: Qt paints a plain rectangle
    // clip in one blit, but splits a many-rectangle clip into scanlines over a thread pool,
    // which costs more than the thin strips of a moved arm.
    for (const QRect &exposed : event->region()) {
        const QRect target = exposed.intersected(inside);
        if (target.isEmpty())
            continue;
        painter.setClipRect(target);
        // What an arm covers whole shows the arm alone: the picture beneath is not drawn.
        if (!Crosshair::coversWhole(arms, target)) {
            if (!pictureArea.contains(target))
                painter.fillRect(target, palette().window());
            painter.drawImage(target.topLeft(), shown, target.translated(-origin));
            overlay_.paint(painter, origin);
        }
        crosshair_.paint(painter, arms, target, armColour);
    }
}

std::optional<QPointF> GraphCanvas::insideTwips(const QPointF &widgetPos) const
{
    const QPoint widgetPixel(static_cast<int>(std::floor(widgetPos.x())),
                             static_cast<int>(std::floor(widgetPos.y())));
    // The border, and anything beyond it while a button is held, is no position.
    if (!contentsRect().contains(widgetPixel))
        return std::nullopt;
    const int px = widgetPixel.x() - pictureOrigin().x();
    const int py = widgetPixel.y() - pictureOrigin().y();
    return QPointF(static_cast<double>(px * kTwipsPerPixel),
                   static_cast<double>(py * kTwipsPerPixel));
}

void GraphCanvas::mousePressEvent(QMouseEvent *event)
{
    const std::optional<QPointF> at = insideTwips(event->position());
    if (!at)
        return;
    emit mousePressed(event->button(), event->modifiers(), static_cast<float>(at->x()),
                      static_cast<float>(at->y()));
}

void GraphCanvas::wheelEvent(QWheelEvent *event)
{
    if (!viewport_->wheel(*event))
        event->ignore();
}

void GraphCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const std::optional<QPointF> at = insideTwips(event->position());
    if (!at)
        return;
    emit mouseMoved(event->buttons(), event->modifiers(), static_cast<float>(at->x()),
                    static_cast<float>(at->y()));
}

} // namespace tarlen
