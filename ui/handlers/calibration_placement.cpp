#include "ui/handlers/calibration_placement.h"

#include "ui/canvas/graph_canvas.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>
#include <optional>

namespace tarlen {

namespace {
// A title bar and a desktop panel.
constexpr int kWindowFrameHeight = 64;
// The x groups reach 75 pixels below the canvas (the assign buttons at 50, 25 high).
constexpr int kBelowCanvas = 80;
// The hidden y2 group stands right of the canvas; a small margin keeps the edge clear.
constexpr int kRightOfCanvas = 10;
// Between two check boxes of a row under the canvas.
constexpr int kRowGap = 6;

QRect spanOf(std::initializer_list<const QWidget *> group)
{
    QRect span;
    for (const QWidget *control : group)
        span |= control->geometry();
    return span;
}

void moveBy(std::initializer_list<QWidget *> group, QPoint by)
{
    for (QWidget *control : group)
        control->move(control->pos() + by);
}

// The first shown control of the window, other than those the placement moves, that the
// rectangle meets.
std::optional<QRect> fixedControlMet(const MainWindowControls &c, const QRect &at)
{
    const QWidget *const placed[] = {
        c.canvas,         c.x0ValueBox,     c.y0ValueBox,     c.x1ValueBox,      c.y2ValueBox,
        c.x0Label,        c.y0Label,        c.x1Label,        c.y2Label,         c.x0AssignButton,
        c.y0AssignButton, c.x1AssignButton, c.y2AssignButton, c.xLogarithmicBox, c.yLogarithmicBox,
        c.tiltedAxesBox,  c.showScaleBox,   c.perspectiveBox};
    for (const QWidget *control :
         c.canvas->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden() || control->isWindow() ||
            std::find(std::begin(placed), std::end(placed), control) != std::end(placed))
            continue;
        if (control->geometry().intersects(at))
            return control->geometry();
    }
    return std::nullopt;
}

// Where a column group may stand: moved up or down just clear of every fixed control it meets,
// or nothing when that way leads above the window's top.
std::optional<int> clearTop(const MainWindowControls &c, QRect span, bool up)
{
    while (const std::optional<QRect> fixed = fixedControlMet(c, span)) {
        span.moveTop(up ? fixed->top() - span.height() : fixed->bottom() + 1);
        if (span.top() < 0)
            return std::nullopt;
    }
    return span.top();
}

// The y0 group stands where the rule puts it unless it would lie under a control that stays
// put (the y1 group above it, the magnifier button below): then it moves just clear of it, to
// the side it comes from, so that the column reads in the same order; the other side when
// that leaves no room.
void keepY0GroupClear(const MainWindowControls &c)
{
    const QRect span = spanOf({c.y0AssignButton, c.y0Label, c.y0ValueBox});
    const std::optional<QRect> fixed = fixedControlMet(c, span);
    if (!fixed)
        return;
    const bool up = span.top() < fixed->top();
    std::optional<int> top = clearTop(c, span, up);
    if (!top)
        top = clearTop(c, span, !up);
    if (top)
        moveBy({c.y0AssignButton, c.y0Label, c.y0ValueBox}, QPoint(0, *top - span.top()));
}

// Under a canvas narrower than the row of the x0 group, the check boxes and the x1 group, the
// row keeps its order from left to right: the check boxes (both rows) move right just clear of
// the x0 group, and the x1 group just clear of what stands left of it.
void keepRowUnderCanvasApart(const MainWindowControls &c)
{
    const int x0Right = spanOf({c.x0ValueBox, c.x0Label, c.x0AssignButton}).right();
    const QRect boxes =
        spanOf({c.xLogarithmicBox, c.yLogarithmicBox, c.tiltedAxesBox, c.showScaleBox});
    moveBy({c.xLogarithmicBox, c.yLogarithmicBox, c.tiltedAxesBox, c.showScaleBox},
           QPoint(std::max(x0Right + 1 - boxes.left(), 0), 0));
    const int leftOfX1 = std::max(
        x0Right,
        spanOf({c.xLogarithmicBox, c.yLogarithmicBox, c.tiltedAxesBox, c.showScaleBox}).right());
    const QRect x1 = spanOf({c.x1ValueBox, c.x1Label, c.x1AssignButton});
    moveBy({c.x1ValueBox, c.x1Label, c.x1AssignButton},
           QPoint(std::max(leftOfX1 + 1 - x1.left(), 0), 0));
}

// "Perspektif düzlemi" ends the lower row under the canvas where the canvas leaves it room before
// the x1 group. A narrower canvas leaves room right of it instead (the window is at least as
// wide as its top row): there the box stands at the canvas's top, clear of the y2 group's place.
void placePerspectiveBox(const MainWindowControls &c)
{
    QCheckBox *box = c.perspectiveBox;
    const QRect canvas = c.canvas->geometry();
    const int x1Left = spanOf({c.x1ValueBox, c.x1Label, c.x1AssignButton}).left();
    const int inRow = c.showScaleBox->geometry().right() + 1 + kRowGap;
    if (inRow + box->width() + kRowGap <= x1Left) {
        box->move(inRow, c.showScaleBox->y());
        return;
    }
    const QRect y2Group = spanOf({c.y2ValueBox, c.y2Label, c.y2AssignButton});
    box->move(std::max(canvas.right() + 1, y2Group.right() + 1) + kRightOfCanvas, canvas.y());
}

} // namespace

QSize availableClientArea(QSize screen)
{
    return {screen.width(), std::max(0, screen.height() - kWindowFrameHeight)};
}

QSize canvasRoom(QSize screen, QPoint canvasCorner)
{
    if (screen.isEmpty())
        return {};
    const QSize area = availableClientArea(screen);
    return {std::max(1, area.width() - canvasCorner.x() - kRightOfCanvas),
            std::max(1, area.height() - canvasCorner.y() - kBelowCanvas)};
}

void placeCalibrationControls(const MainWindowControls &c, int x0LabelOffset, int x1LabelOffset)
{
    const QRect canvas = c.canvas->geometry();
    const int pl = canvas.x();
    const int pt = canvas.y();
    const int pw = canvas.width();
    const int bottom = pt + canvas.height();
    const int right = pl + pw;

    // Later rows read the place just given to Text3.
    c.x1ValueBox->move(right - c.x1ValueBox->width(), bottom + 10);
    c.x1AssignButton->move(c.x1ValueBox->x(), c.x1ValueBox->y() + 40);
    c.x1Label->move(c.x1ValueBox->x() + x1LabelOffset, c.x1ValueBox->y() + 25);
    c.x0ValueBox->move(pl, bottom + 10);
    c.x0AssignButton->move(pl, c.x1ValueBox->y() + 40);
    c.x0Label->move(pl + x0LabelOffset, c.x1ValueBox->y() + 25);
    c.y0ValueBox->move(pl - c.y0ValueBox->width() - 10, bottom - c.y0ValueBox->height());
    c.y0AssignButton->move(pl - c.y0ValueBox->width() - 10, bottom - c.y0ValueBox->height() - 42);
    c.y0Label->move(pl - 50, bottom - c.y0ValueBox->height() - 15);
    c.y2ValueBox->move(right + 10, pt);
    c.y2Label->move(right + 25, pt + 25);
    c.y2AssignButton->move(right + 10, pt + 40);
    c.xLogarithmicBox->move(pw / 2 + pl - 100, bottom + 20);
    c.yLogarithmicBox->move(pw / 2 + pl + 10, bottom + 20);
    // A row lower and within the log boxes' span, so the row keeps their room.
    c.tiltedAxesBox->move(c.xLogarithmicBox->x(), bottom + 45);
    c.showScaleBox->move(c.yLogarithmicBox->geometry().right() + 1 - c.showScaleBox->width(),
                         bottom + 45);

    keepRowUnderCanvasApart(c);
    keepY0GroupClear(c);
    placePerspectiveBox(c);
}

} // namespace tarlen
