#include "ui/canvas/graph_canvas.h"

#include "ui/canvas/canvas_pixels.h"
#include "ui/canvas/canvas_viewport.h"
#include "ui/look/sunken_border.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarlen {

namespace {
// One notch of a common mouse wheel.
constexpr int kWheelNotch = 120;
// Screen pixels an arrow key moves the pointer, and with Shift.
constexpr int kNudge = 1;
constexpr int kShiftNudge = 10;

int floorDiv(int value, int divisor)
{
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

void fillPixels(QImage &image, const QRect &area, QRgb colour)
{
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        std::fill_n(reinterpret_cast<QRgb *>(image.scanLine(y)) + inside.left(), inside.width(),
                    colour);
}

// One crosshair arm painted from end to end like a one-pixel line of the canvas, but only
// inside clip.
void plotArm(QImage &image, const QRect &clip, const QPoint &from, const QPoint &to, QRgb colour)
{
    // Long arms are cut to the clip first; the arms are horizontal or vertical in practice.
    if (from.y() == to.y() || from.x() == to.x()) {
        // Both end pixels belong to the arm, whichever way it runs.
        const QRect run = QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                                QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())))
                              .intersected(clip);
        fillPixels(image, run, colour);
        return;
    }
    const int dx = std::abs(to.x() - from.x());
    const int dy = -std::abs(to.y() - from.y());
    const int sx = from.x() < to.x() ? 1 : -1;
    const int sy = from.y() < to.y() ? 1 : -1;
    int err = dx + dy;
    QPoint p = from;
    for (;;) {
        if (clip.contains(p))
            reinterpret_cast<QRgb *>(image.scanLine(p.y()))[p.x()] = colour;
        if (p == to)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            p.rx() += sx;
        }
        if (e2 <= dx) {
            err += dx;
            p.ry() += sy;
        }
    }
}

constexpr std::array kArms = {CrosshairLine::LeftArm, CrosshairLine::UpperArm,
                              CrosshairLine::RightArm, CrosshairLine::LowerArm};
} // namespace

// Picture pixel k is centred on position k: at a zoom it covers the screen from k * zoom to
// (k + 1) * zoom.
QPointF CanvasTransform::toWidget(const QPointF &pixels) const
{
    return origin + (pixels + QPointF(0.5, 0.5)) * zoom;
}

QPointF CanvasTransform::toPicture(const QPointF &widget) const
{
    return (widget - origin) / zoom - QPointF(0.5, 0.5);
}

GraphCanvas::GraphCanvas(QWidget *parent)
    : QFrame(parent), crosshair_(*this, [this] {
          return CanvasView{pictureOrigin(), contentsRect(), zoom(), pointerAt_};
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
        if (underMouse())
            reportMove(mapFromGlobal(QCursor::pos()), QGuiApplication::mouseButtons(),
                       QGuiApplication::keyboardModifiers());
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

QSize GraphCanvas::contentSize(int percent) const
{
    if (percent >= 100)
        return picture_.size() * (percent / 100);
    const int shrink = 100 / percent;
    return {(picture_.width() + shrink - 1) / shrink, (picture_.height() + shrink - 1) / shrink};
}

void GraphCanvas::fitToRoom()
{
    outer_ = viewport_->fit(picture_.size(), kBorderWidth);
    if (fittedOuter_)
        outer_ = viewport_->room().isEmpty() ? *fittedOuter_
                                             : fittedOuter_->boundedTo(viewport_->room());
    if (zoomPercent_ != 100 || fittedOuter_)
        viewport_->fit(contentSize(), kBorderWidth, outer_);
    setContentsMargins(QMargins(kBorderWidth, kBorderWidth, kBorderWidth, kBorderWidth) +
                       viewport_->barMargins());
    resize(outer_);
    viewport_->placeBars(contentsRect());
    emit viewChanged();
}

QRectF GraphCanvas::visiblePart() const
{
    const QRect shown =
        contentsRect().translated(-pictureOrigin()).intersected(QRect(QPoint(0, 0), contentSize()));
    if (shown.isEmpty())
        return {};
    return QRectF(QPointF(shown.left(), shown.top()) / zoom(),
                  QSizeF(shown.width(), shown.height()) / zoom())
        .intersected(QRectF(picture_.rect()));
}

void GraphCanvas::setOverlayLines(QVector<QLineF> lines)
{
    const QRect before = grid_.widgetBounds(transform());
    grid_.setLines(std::move(lines));
    update((before | grid_.widgetBounds(transform())).intersected(contentsRect()));
}

QPoint GraphCanvas::pictureOrigin() const
{
    return contentsRect().topLeft() - viewport_->offset();
}

CanvasTransform GraphCanvas::transform() const
{
    return {QPointF(pictureOrigin()), zoom()};
}

QPoint GraphCanvas::contentPixel(const QPointF &at) const
{
    return contentPixelAt(at, zoom());
}

namespace {
// A picture is kept once, in its own format where the canvas paints it as it is: 8-bit grey
// and opaque indexed pictures stay at one byte a pixel. Any other is made opaque 32-bit colour.
QImage keptPicture(const QImage &picture)
{
    const QImage::Format format = picture.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_Grayscale8)
        return picture;
    if (format == QImage::Format_Indexed8) {
        const QList<QRgb> colours = picture.colorTable();
        if (std::all_of(colours.begin(), colours.end(),
                        [](QRgb colour) { return qAlpha(colour) == 255; }))
            return picture;
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}
} // namespace

void GraphCanvas::setPicture(const QImage &picture)
{
    picture_ = keptPicture(picture);
    marks_.reset(picture_.size());
    // A press waiting for its values was made on the old picture.
    pending_.set(std::nullopt);
    fittedOuter_.reset();
    const bool zoomed = zoomPercent_ != 100;
    zoomPercent_ = 100;
    fitToRoom();
    update();
    repaintInside();
    if (zoomed)
        emit zoomChanged(zoomPercent_);
}

void GraphCanvas::setZoomPercent(int percent, std::optional<QPointF> anchor)
{
    if (std::find(kZoomSteps.begin(), kZoomSteps.end(), percent) == kZoomSteps.end() ||
        percent == zoomPercent_)
        return;
    const QPointF at = anchor.value_or(QRectF(contentsRect()).center());
    // The picture position under the anchor, in picture pixels, stays under it.
    const QPointF kept = (at - QPointF(pictureOrigin())) / zoom();
    zoomPercent_ = percent;
    fitToRoom();
    const QPointF inset = at - QPointF(contentsRect().topLeft());
    const QPointF offset = kept * zoom() - inset;
    viewport_->scrollTo(QPoint(static_cast<int>(std::lround(offset.x())),
                               static_cast<int>(std::lround(offset.y()))));
    update();
    repaintInside();
    emit viewChanged();
    if (pointerWidget_)
        reportMove(*pointerWidget_, QGuiApplication::mouseButtons(),
                   QGuiApplication::keyboardModifiers());
    emit zoomChanged(zoomPercent_);
}

void GraphCanvas::fitToRoomZoom()
{
    const QSize room = viewport_->room();
    if (picture_.isNull() || room.isEmpty())
        return;
    const QSize border(2 * kBorderWidth, 2 * kBorderWidth);
    int percent = kZoomSteps.front();
    for (const int step : kZoomSteps) {
        const QSize outer = contentSize(step) + border;
        if (outer.width() <= room.width() && outer.height() <= room.height())
            percent = step;
    }
    fittedOuter_ = (contentSize(percent) + border).boundedTo(room);
    showZoom(percent);
}

void GraphCanvas::fitToPicture()
{
    fittedOuter_.reset();
    showZoom(100);
}

void GraphCanvas::showZoom(int percent)
{
    const bool changed = percent != zoomPercent_;
    zoomPercent_ = percent;
    fitToRoom();
    viewport_->scrollTo(QPoint(0, 0));
    update();
    repaintInside();
    emit viewChanged();
    if (pointerWidget_)
        reportMove(*pointerWidget_, QGuiApplication::mouseButtons(),
                   QGuiApplication::keyboardModifiers());
    if (changed)
        emit zoomChanged(zoomPercent_);
}

void GraphCanvas::zoomIn(std::optional<QPointF> anchor)
{
    const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), zoomPercent_);
    if (next != kZoomSteps.end())
        setZoomPercent(*next, anchor);
}

void GraphCanvas::zoomOut(std::optional<QPointF> anchor)
{
    const auto next = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), zoomPercent_);
    if (next != kZoomSteps.begin())
        setZoomPercent(*std::prev(next), anchor);
}

QImage GraphCanvas::drawingLayer() const
{
    QImage layer(picture_.size(), QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    marks_.render(layer, layer.rect(), layer.rect(), 1.0);
    return layer;
}

void GraphCanvas::clearDrawing()
{
    marks_.clear();
    repaintInside();
}

void GraphCanvas::setPenWidth(int pixels)
{
    marks_.setPenWidth(pixels);
}

void GraphCanvas::holdMarkUpdates(bool hold)
{
    const bool letGo = marksHeld_ && !hold;
    marksHeld_ = hold;
    // The marks drawn while held show with one repaint; letting go of no hold repaints nothing
    // (a single press asks so before its marker, which repaints its own place).
    if (letGo)
        repaintInside();
}

void GraphCanvas::updateMark(const MarkLayer::Footprint &footprint)
{
    if (marksHeld_)
        return;
    update(MarkLayer::contentArea(footprint, zoom())
               .translated(pictureOrigin())
               .intersected(contentsRect()));
}

void GraphCanvas::plotPoint(const QPointF &at, const QColor &colour)
{
    updateMark(marks_.plotPoint(at, colour.rgb()));
}

void GraphCanvas::drawLine(const QPointF &from, const QPointF &to, const QColor &colour)
{
    updateMark(marks_.drawLine(from, to, colour.rgb()));
}

void GraphCanvas::drawLineTo(const QPointF &to, const QColor &colour)
{
    updateMark(marks_.drawLineTo(to, colour.rgb()));
}

void GraphCanvas::drawCircle(const QPointF &centre, double radius, const QColor &colour)
{
    updateMark(marks_.drawCircle(centre, radius, colour.rgb()));
}

void GraphCanvas::drawRectangle(const QPointF &corner, const QPointF &opposite,
                                const QColor &colour)
{
    updateMark(marks_.drawRectangle(corner, opposite, colour.rgb()));
}

void GraphCanvas::setLine(CrosshairLine line, const QLineF &ends)
{
    crosshair_.setLine(line, ends);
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

// Above 100 % each picture pixel is a sharp square; below, the picture is smoothed.
void GraphCanvas::paintPicture(QPainter &painter, const QRect &target, const QPoint &origin) const
{
    const QRect content = target.translated(-origin);
    if (zoomPercent_ == 100) {
        painter.drawImage(target.topLeft(), picture_, content);
        return;
    }
    if (zoomPercent_ > 100) {
        const int grow = zoomPercent_ / 100;
        const QRect source =
            QRect(QPoint(floorDiv(content.left(), grow), floorDiv(content.top(), grow)),
                  QPoint(floorDiv(content.right(), grow), floorDiv(content.bottom(), grow)))
                .intersected(picture_.rect());
        if (!source.isEmpty())
            painter.drawImage(QRect(source.topLeft() * grow + origin, source.size() * grow),
                              picture_, source);
        return;
    }
    const int shrink = 100 / zoomPercent_;
    const QRect source =
        QRect(content.topLeft() * shrink, content.size() * shrink).intersected(picture_.rect());
    if (source.isEmpty())
        return;
    const QSize shown((source.width() + shrink - 1) / shrink,
                      (source.height() + shrink - 1) / shrink);
    painter.drawImage(
        source.topLeft() / shrink + origin,
        picture_.copy(source).scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void GraphCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect inside = contentsRect();
    if (!inside.contains(event->rect()))
        drawSunkenBorder(painter, rect());

    const QPoint origin = pictureOrigin();
    const QRect pictureArea(origin, contentSize());
    const QRect onPicture(QPoint(0, 0), pictureArea.size());
    // Many marks come in over several paints, the event loop turning between them.
    if (!shownMarks_.follow(marks_, inside.translated(-origin).intersected(onPicture), zoom()))
        QTimer::singleShot(0, this, qOverload<>(&QWidget::update));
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
            paintPicture(painter, target, origin);
            shownMarks_.paintOver(painter, target.translated(-origin), origin);
            grid_.paintOver(painter, target, transform());
        }
        crosshair_.paint(painter, arms, target, armColour);
    }
    painter.setClipRect(inside);
    pending_.paintOver(painter, event->rect(), transform());
    preview_.paintOver(painter, event->rect(), transform());
}

void GraphCanvas::setPendingMark(std::optional<QPointF> pixels)
{
    if (pixels == pending_.at())
        return;
    const QRect before = pending_.widgetBounds(transform());
    pending_.set(pixels);
    update((before | pending_.widgetBounds(transform())).intersected(contentsRect()));
}

void GraphCanvas::setPreview(const QVector<QPointF> &points, const QColor &colour,
                             const QVector<QPointF> &dropped)
{
    preview_.set(points, colour, dropped);
    repaintInside();
}

void GraphCanvas::removeMarksFrom(std::size_t count)
{
    marks_.truncate(count);
    repaintInside();
}

QImage GraphCanvas::renderContent(const QRect &area, QRgb backdrop) const
{
    QImage shown(area.size(), QImage::Format_RGB32);
    shown.fill(backdrop);
    const QRect source = area.intersected(QRect(QPoint(0, 0), contentSize()));
    if (source.isEmpty())
        return shown;
    const QPoint origin = -area.topLeft();
    {
        QPainter painter(&shown);
        paintPicture(painter, source.translated(origin), origin);
    }
    marks_.render(shown, area, source, zoom());
    const QRect clip = source.translated(origin);
    const CanvasView view{origin, clip, zoom(), pointerAt_};
    const QRgb armColour = palette().color(QPalette::WindowText).rgb();
    for (CrosshairLine arm : kArms) {
        if (!crosshair_.isVisible(arm))
            continue;
        const QLineF line = crosshair_.line(arm);
        plotArm(shown, clip, view.armPixel(line.p1()), view.armPixel(line.p2()), armColour);
    }
    return shown;
}

std::optional<QPointF> GraphCanvas::insidePosition(const QPointF &widgetPos) const
{
    const QPoint widgetPixel(static_cast<int>(std::floor(widgetPos.x())),
                             static_cast<int>(std::floor(widgetPos.y())));
    // The border, and anything beyond it while a button is held, is no position; neither is
    // the room beside a picture zoomed out smaller than the inside.
    if (!contentsRect().contains(widgetPixel))
        return std::nullopt;
    const QPoint content = widgetPixel - pictureOrigin();
    if (zoomPercent_ < 100 && !QRect(QPoint(0, 0), contentSize()).contains(content))
        return std::nullopt;
    // The picture position of the screen pixel's centre, picture pixel k being centred on k: a
    // whole pixel at 100 %, a quarter of one at 400 %. Content pixel c holds picture positions
    // from c / z to (c + 1) / z, so its centre is ((2c + 1) * 100 - percent) / (2 * percent)
    // picture pixels: whole numbers and one division, the nearest double to the true position.
    const auto centre = [this](int c) {
        return double((2 * c + 1) * 100 - zoomPercent_) / (2 * zoomPercent_);
    };
    return QPointF(centre(content.x()), centre(content.y()));
}

void GraphCanvas::reportMove(const QPointF &widgetPos, Qt::MouseButtons buttons,
                             Qt::KeyboardModifiers modifiers)
{
    const std::optional<QPointF> at = insidePosition(widgetPos);
    if (!at) {
        pointerWidget_.reset();
        return;
    }
    pointerAt_ = *at;
    pointerWidget_ = widgetPos;
    emit mouseMoved(buttons, modifiers, *at);
}

void GraphCanvas::mousePressEvent(QMouseEvent *event)
{
    const std::optional<QPointF> at = insidePosition(event->position());
    if (!at)
        return;
    reportPress(event->button(), event->modifiers(), *at, transform().toPicture(event->position()));
}

void GraphCanvas::reportPress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                              const QPointF &at, const QPointF &exact)
{
    switch (pressMode_) {
    case PressMode::Record:
        emit mousePressed(button, modifiers, at);
        return;
    case PressMode::Pick:
        // A right press takes the exact position: a previewed point is told by its fraction of
        // a pixel.
        if (button == Qt::RightButton)
            emit pickRightPressed(exact);
        else
            emit pickPressed(at);
        return;
    }
}

void GraphCanvas::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        zoomWheel_ += event->angleDelta().y();
        const int notches = zoomWheel_ / kWheelNotch;
        zoomWheel_ -= notches * kWheelNotch;
        for (int i = 0; i < std::abs(notches); ++i) {
            if (notches > 0)
                zoomIn(event->position());
            else
                zoomOut(event->position());
        }
        event->accept();
        return;
    }
    if (!viewport_->wheel(*event))
        event->ignore();
}

void GraphCanvas::mouseMoveEvent(QMouseEvent *event)
{
    reportMove(event->position(), event->buttons(), event->modifiers());
}

void GraphCanvas::leaveEvent(QEvent *event)
{
    pointerWidget_.reset();
    QFrame::leaveEvent(event);
}

void GraphCanvas::keyPressEvent(QKeyEvent *event)
{
    const int step = (event->modifiers() & Qt::ShiftModifier) ? kShiftNudge : kNudge;
    QPoint nudge;
    switch (event->key()) {
    case Qt::Key_Left:
        nudge = QPoint(-step, 0);
        break;
    case Qt::Key_Right:
        nudge = QPoint(step, 0);
        break;
    case Qt::Key_Up:
        nudge = QPoint(0, -step);
        break;
    case Qt::Key_Down:
        nudge = QPoint(0, step);
        break;
    case Qt::Key_Space:
        if (!pointerWidget_ || event->isAutoRepeat())
            break;
        if (const std::optional<QPointF> at = insidePosition(*pointerWidget_)) {
            reportPress(Qt::LeftButton, event->modifiers(), *at,
                        transform().toPicture(*pointerWidget_));
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    if (nudge.isNull() || !pointerWidget_) {
        QFrame::keyPressEvent(event);
        return;
    }
    // The pointer stays over the part of the picture in view.
    const QRect shown = contentsRect().intersected(QRect(pictureOrigin(), contentSize()));
    const QPointF next(
        std::clamp(pointerWidget_->x() + nudge.x(), qreal(shown.left()), qreal(shown.right())),
        std::clamp(pointerWidget_->y() + nudge.y(), qreal(shown.top()), qreal(shown.bottom())));
    QCursor::setPos(mapToGlobal(next.toPoint()));
    reportMove(next, QGuiApplication::mouseButtons(), event->modifiers());
    event->accept();
}

} // namespace tarlen
