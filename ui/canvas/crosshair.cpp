#include "ui/canvas/crosshair.h"

#include "ui/canvas/canvas_pixels.h"

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace tarlen {

namespace {
constexpr std::size_t armIndex(CrosshairLine line)
{
    switch (line) {
    case CrosshairLine::LeftArm:
        return 0;
    case CrosshairLine::UpperArm:
        return 1;
    case CrosshairLine::RightArm:
        return 2;
    case CrosshairLine::LowerArm:
        return 3;
    }
    return 0;
}

// A level or upright line covers exactly the pixels of the rectangle from end to end.
bool isLevelOrUpright(const QLineF &ends)
{
    const QPoint p1 = pixelAtOrBefore(ends.p1());
    const QPoint p2 = pixelAtOrBefore(ends.p2());
    return p1.x() == p2.x() || p1.y() == p2.y();
}

// Whether one rectangle covering both costs less than painting the two: a strip and the same
// strip a few pixels on, or the two arms of one row or column on either side of the pointer.
bool worthJoining(const QRect &a, const QRect &b)
{
    const auto area = [](const QRect &r) { return qint64(r.width()) * r.height(); };
    return area(a.united(b)) <= area(a) + area(b) + std::min(area(a), area(b));
}
} // namespace

QPoint CanvasView::armPixel(const QPointF &end) const
{
    return origin + contentPixelAt(pointer, zoom) + pixelAtOrBefore(end) - pixelAtOrBefore(pointer);
}

Crosshair::Crosshair(QWidget &canvas, std::function<CanvasView()> view)
    : canvas_(canvas), view_(std::move(view))
{
    // The arms start just outside the visible area, as stored on the window.
    arms_[armIndex(CrosshairLine::LowerArm)].ends = QLineF(16, -8, 96, -8);
    arms_[armIndex(CrosshairLine::RightArm)].ends = QLineF(-8, 176, -8, 248);
    arms_[armIndex(CrosshairLine::UpperArm)].ends = QLineF(-8, 16, -8, 128);
    arms_[armIndex(CrosshairLine::LeftArm)].ends = QLineF(96, -8, 312, -8);
}

QRect Crosshair::widgetArea(const Arm &arm) const
{
    if (!arm.visible)
        return {};
    const CanvasView view = view_();
    const QPoint p1 = view.armPixel(arm.ends.p1());
    const QPoint p2 = view.armPixel(arm.ends.p2());
    // A slanting arm is given a pixel more on every side.
    const int margin = isLevelOrUpright(arm.ends) ? 0 : 1;
    const QRect pixels(
        QPoint(std::min(p1.x(), p2.x()) - margin, std::min(p1.y(), p2.y()) - margin),
        QPoint(std::max(p1.x(), p2.x()) + margin, std::max(p1.y(), p2.y()) + margin));
    return pixels.intersected(view.inside);
}

void Crosshair::setLine(CrosshairLine line, const QLineF &ends)
{
    Arm &arm = arms_[armIndex(line)];
    if (arm.ends == ends)
        return;
    arm.ends = ends;
    moved();
}

QLineF Crosshair::line(CrosshairLine line) const
{
    return arms_[armIndex(line)].ends;
}

void Crosshair::setVisible(CrosshairLine line, bool visible)
{
    Arm &arm = arms_[armIndex(line)];
    if (arm.visible == visible)
        return;
    arm.visible = visible;
    moved();
}

bool Crosshair::isVisible(CrosshairLine line) const
{
    return arms_[armIndex(line)].visible;
}

void Crosshair::holdMoves(bool hold)
{
    hold_ = hold;
    if (!hold)
        showMoves();
}

void Crosshair::moved()
{
    if (!hold_) {
        showMoves();
        return;
    }
    if (movesWaiting_)
        return;
    movesWaiting_ = true;
    // What the screen shows must go in any case; this also asks for the paint that will show
    // the arms' new places.
    bool marked = false;
    for (const QRect &shown : onScreen_)
        if (!shown.isEmpty()) {
            canvas_.update(shown);
            marked = true;
        }
    if (!marked)
        for (const Arm &arm : arms_)
            canvas_.update(widgetArea(arm));
}

void Crosshair::showMoves()
{
    movesWaiting_ = false;
    // The strips the arms leave and enter, joined where they lie along one another, each
    // repainted with one update().
    std::array<QRect, 8> strips;
    std::size_t count = 0;
    const auto add = [&](QRect strip) {
        if (strip.isEmpty())
            return;
        for (std::size_t i = 0; i < count;) {
            if (worthJoining(strips[i], strip)) {
                strip = strip.united(strips[i]);
                strips[i] = strips[--count];
                i = 0;
            } else {
                ++i;
            }
        }
        strips[count++] = strip;
    };
    for (std::size_t i = 0; i < arms_.size(); ++i) {
        const QRect now = widgetArea(arms_[i]);
        if (now == onScreen_[i])
            continue;
        add(onScreen_[i]);
        add(now);
        onScreen_[i] = now;
    }
    for (std::size_t i = 0; i < count; ++i)
        canvas_.update(strips[i]);
    if (!stray_.isEmpty()) {
        canvas_.update(stray_);
        stray_ = QRegion();
    }
}

void Crosshair::forgetShown()
{
    for (std::size_t i = 0; i < arms_.size(); ++i)
        onScreen_[i] = widgetArea(arms_[i]);
    movesWaiting_ = false;
    stray_ = QRegion();
}

Crosshair::Frame Crosshair::frame() const
{
    Frame frame;
    for (std::size_t i = 0; i < arms_.size(); ++i) {
        frame.areas[i] = widgetArea(arms_[i]);
        frame.coversArea[i] = isLevelOrUpright(arms_[i].ends);
    }
    return frame;
}

bool Crosshair::coversWhole(const Frame &frame, const QRect &target)
{
    for (std::size_t i = 0; i < frame.areas.size(); ++i)
        if (frame.coversArea[i] && frame.areas[i].contains(target))
            return true;
    return false;
}

void Crosshair::paint(QPainter &painter, const Frame &frame, const QRect &target,
                      const QColor &colour)
{
    const CanvasView view = view_();
    for (std::size_t i = 0; i < arms_.size(); ++i) {
        if (!frame.areas[i].intersects(target))
            continue;
        // An arm painted while its move is held shows here too, until the move is shown.
        if (movesWaiting_)
            stray_ += frame.areas[i].intersected(target);
        // A level or upright arm covers the same pixels as the line, ends included.
        if (frame.coversArea[i])
            painter.fillRect(frame.areas[i].intersected(target), colour);
        else
            painter.drawLine(view.armPixel(arms_[i].ends.p1()), view.armPixel(arms_[i].ends.p2()));
    }
}

} // namespace tarlen
