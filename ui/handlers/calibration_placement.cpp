#include "ui/handlers/calibration_placement.h"

#include "ui/canvas/graph_canvas.h"

#include <QCheckBox>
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
        c.Picture1,  c.Text1,  c.Text2,   c.Text3,           c.Text5,         c.Label6,
        c.Label7,    c.Label8, c.Label10, c.Command4,        c.Command5,      c.Command6,
        c.Command12, c.Check1, c.Check2,  c.CheckTiltedAxes, c.CheckShowScale};
    for (const QWidget *control :
         c.Picture1->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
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
    const QRect span = spanOf({c.Command5, c.Label7, c.Text2});
    const std::optional<QRect> fixed = fixedControlMet(c, span);
    if (!fixed)
        return;
    const bool up = span.top() < fixed->top();
    std::optional<int> top = clearTop(c, span, up);
    if (!top)
        top = clearTop(c, span, !up);
    if (top)
        moveBy({c.Command5, c.Label7, c.Text2}, QPoint(0, *top - span.top()));
}

// Under a canvas narrower than the row of the x0 group, the check boxes and the x1 group, the
// row keeps its order from left to right: the check boxes (both rows) move right just clear of
// the x0 group, and the x1 group just clear of what stands left of it.
void keepRowUnderCanvasApart(const MainWindowControls &c)
{
    const int x0Right = spanOf({c.Text1, c.Label6, c.Command4}).right();
    const QRect boxes = spanOf({c.Check1, c.Check2, c.CheckTiltedAxes, c.CheckShowScale});
    moveBy({c.Check1, c.Check2, c.CheckTiltedAxes, c.CheckShowScale},
           QPoint(std::max(x0Right + 1 - boxes.left(), 0), 0));
    const int leftOfX1 = std::max(
        x0Right, spanOf({c.Check1, c.Check2, c.CheckTiltedAxes, c.CheckShowScale}).right());
    const QRect x1 = spanOf({c.Text3, c.Label8, c.Command6});
    moveBy({c.Text3, c.Label8, c.Command6}, QPoint(std::max(leftOfX1 + 1 - x1.left(), 0), 0));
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
    const QRect canvas = c.Picture1->geometry();
    const int pl = canvas.x();
    const int pt = canvas.y();
    const int pw = canvas.width();
    const int bottom = pt + canvas.height();
    const int right = pl + pw;

    // Later rows read the place just given to Text3.
    c.Text3->move(right - c.Text3->width(), bottom + 10);
    c.Command6->move(c.Text3->x(), c.Text3->y() + 40);
    c.Label8->move(c.Text3->x() + x1LabelOffset, c.Text3->y() + 25);
    c.Text1->move(pl, bottom + 10);
    c.Command4->move(pl, c.Text3->y() + 40);
    c.Label6->move(pl + x0LabelOffset, c.Text3->y() + 25);
    c.Text2->move(pl - c.Text2->width() - 10, bottom - c.Text2->height());
    c.Command5->move(pl - c.Text2->width() - 10, bottom - c.Text2->height() - 42);
    c.Label7->move(pl - 50, bottom - c.Text2->height() - 15);
    c.Text5->move(right + 10, pt);
    c.Label10->move(right + 25, pt + 25);
    c.Command12->move(right + 10, pt + 40);
    c.Check1->move(pw / 2 + pl - 100, bottom + 20);
    c.Check2->move(pw / 2 + pl + 10, bottom + 20);
    // A row lower and within the log boxes' span, so the row keeps their room.
    c.CheckTiltedAxes->move(c.Check1->x(), bottom + 45);
    c.CheckShowScale->move(c.Check2->geometry().right() + 1 - c.CheckShowScale->width(),
                           bottom + 45);

    keepRowUnderCanvasApart(c);
    keepY0GroupClear(c);
}

} // namespace tarlen
