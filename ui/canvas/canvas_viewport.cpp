/*
 * Decides which part of an owner widget's picture is shown, using two scroll bars and a corner
 * filler that are children of the owner. fit() works out which bars the picture and border need
 * within the room, sets each bar's range and page step to the shown size and returns the owner's
 * outer size. The owner then lays the bars out with placeBars() on the inside rectangle, whose bar
 * strips barMargins() reports. offset() reads the bar values, and scrolled is emitted when either
 * bar moves or fit() shifts the offset.
 */
#include "ui/canvas/canvas_viewport.h"

#include "ui/look/scroll_bar_face.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

namespace tarlen {

namespace {
// Pixels one arrow click moves; a wheel notch moves the desktop's number of lines of these.
constexpr int kLineStep = 20;
// Wheel turns arrive in angleDelta units, 120 to a notch.
constexpr int kWheelNotch = 120;
} // namespace

CanvasViewport::CanvasViewport(QWidget &owner) : QObject(&owner), owner_(owner)
{
    horizontal_ = new QScrollBar(Qt::Horizontal, &owner);
    vertical_ = new QScrollBar(Qt::Vertical, &owner);
    horizontal_->setObjectName(QStringLiteral("Picture1HScroll"));
    vertical_->setObjectName(QStringLiteral("Picture1VScroll"));
    corner_ = new QWidget(&owner);
    corner_->setAutoFillBackground(true);
    for (QWidget *part :
         {static_cast<QWidget *>(horizontal_), static_cast<QWidget *>(vertical_), corner_}) {
        // The window's tab order stays as it is: the keyboard reaches the canvas, not its bars.
        part->setFocusPolicy(Qt::NoFocus);
        part->hide();
    }
    for (QScrollBar *bar : {horizontal_, vertical_}) {
        giveClearThumb(*bar);
        bar->setSingleStep(kLineStep);
        // Every bar value change, from the user or scrollTo(), reaches listeners as scrolled.
        connect(bar, &QScrollBar::valueChanged, this, &CanvasViewport::scrolled);
    }
}

void CanvasViewport::setRoom(QSize room)
{
    room_ = room;
}

int CanvasViewport::barExtent() const
{
    return owner_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, horizontal_);
}

QSize CanvasViewport::fit(QSize picture, int border)
{
    return fit(picture, border, room_);
}

QSize CanvasViewport::fit(QSize picture, int border, QSize room)
{
    const QSize whole = picture + QSize(2 * border, 2 * border);
    bool across = false;
    bool down = false;
    // With an empty room no bar is shown and the whole picture is shown.
    if (!room.isEmpty()) {
        // A bar along one edge takes room from the other direction, so decide twice.
        const int bar = barExtent();
        // Example: room 800 x 600, bar 16, picture with border 790 x 610. Pass 0 finds no
        // horizontal bar (790 <= 800) but a vertical one (610 > 600); pass 1 adds 16 to the width,
        // 806 > 800, so both bars show.
        for (int pass = 0; pass < 2; ++pass) {
            across = whole.width() + (down ? bar : 0) > room.width();
            down = whole.height() + (across ? bar : 0) > room.height();
        }
    }
    const int bar = across || down ? barExtent() : 0;
    // A shown side never falls below one pixel, even in a room smaller than the border and bar.
    const QSize shown(
        across ? std::max(1, room.width() - 2 * border - (down ? bar : 0)) : picture.width(),
        down ? std::max(1, room.height() - 2 * border - (across ? bar : 0)) : picture.height());

    // Signals stay blocked while the ranges change, so the clamping of values emits no scrolled
    // midway; one scrolled follows below if the offset changed in the end.
    const QSignalBlocker blockAcross(horizontal_);
    const QSignalBlocker blockDown(vertical_);
    const QPoint before = offset();
    // setRange clamps the current value, so an offset still in range is kept and one past the new
    // end moves to it.
    horizontal_->setRange(0, std::max(0, picture.width() - shown.width()));
    horizontal_->setPageStep(shown.width());
    vertical_->setRange(0, std::max(0, picture.height() - shown.height()));
    vertical_->setPageStep(shown.height());
    horizontal_->setVisible(across);
    vertical_->setVisible(down);
    corner_->setVisible(across && down);
    if (offset() != before)
        emit scrolled();
    return shown + QSize(2 * border + (down ? bar : 0), 2 * border + (across ? bar : 0));
}

QMargins CanvasViewport::barMargins() const
{
    const int bar = barExtent();
    // isVisibleTo the owner tells whether the bar will show even while the owner itself is hidden.
    return {0, 0, vertical_->isVisibleTo(&owner_) ? bar : 0,
            horizontal_->isVisibleTo(&owner_) ? bar : 0};
}

void CanvasViewport::placeBars(const QRect &inside)
{
    const int bar = barExtent();
    // QRect's bottom() and right() are the last pixel inside, so the bars start one pixel past
    // them.
    horizontal_->setGeometry(inside.left(), inside.bottom() + 1, inside.width(), bar);
    vertical_->setGeometry(inside.right() + 1, inside.top(), bar, inside.height());
    corner_->setGeometry(inside.right() + 1, inside.bottom() + 1, bar, bar);
}

QPoint CanvasViewport::offset() const
{
    return {horizontal_->value(), vertical_->value()};
}

void CanvasViewport::scrollTo(QPoint offset)
{
    horizontal_->setValue(offset.x());
    vertical_->setValue(offset.y());
}

bool CanvasViewport::wheel(const QWheelEvent &event)
{
    const QPoint delta = event.angleDelta();
    // Some desktops turn a Shift+wheel into a sideways turn themselves.
    const bool sideways = (event.modifiers() & Qt::ShiftModifier) || delta.y() == 0;
    QScrollBar *bar = sideways ? horizontal_ : vertical_;
    const int turn = delta.y() != 0 ? delta.y() : delta.x();
    if (!bar->isVisibleTo(&owner_) || turn == 0)
        return false;
    const int before = bar->value();
    // Example: a 120-unit turn with 3 wheel lines moves 120 * 3 * 20 / 120 = 60 pixels back, up or
    // left; setValue clamps at the range's ends.
    bar->setValue(before - turn * QApplication::wheelScrollLines() * kLineStep / kWheelNotch);
    // False also when the bar was already at the end the turn pushes towards.
    return bar->value() != before;
}

} // namespace tarlen
