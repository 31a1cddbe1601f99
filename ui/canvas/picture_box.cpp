/*
 * A framed widget that paints a pixmap inside an optional border one or two pixels wide and
 * reports mouse presses in the pixmap's own pixels. setBorder sets both the painted border and the
 * contents margins from borderWidth, so paintEvent's contentsRect and mousePressEvent's inset take
 * off the same width.
 */
#include "ui/canvas/picture_box.h"

#include "ui/look/sunken_border.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace tarlen {

PictureBox::PictureBox(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
}

int PictureBox::borderWidth() const
{
    switch (border_) {
    case Border::None:
        return 0;
    case Border::Flat:
        return 1;
    case Border::Sunken:
        return 2;
    }
    return 0;
}

void PictureBox::setBorder(Border border)
{
    border_ = border;
    const int width = borderWidth();
    setContentsMargins(width, width, width, width);
    update();
}

void PictureBox::setPicture(const QPixmap &picture)
{
    picture_ = picture;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    switch (border_) {
    case Border::None:
        break;
    case Border::Flat:
        drawFlatBorder(painter, rect());
        break;
    case Border::Sunken:
        drawSunkenBorder(painter, rect());
        break;
    }
    const QRect inside = contentsRect();
    // Clipping keeps a pixmap larger than the inside from painting over the border drawn just
    // above.
    painter.setClipRect(inside);
    painter.drawPixmap(inside.topLeft(), picture_);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    const int inset = borderWidth();
    // Example: a press at widget x 10.7 with a sunken border floors to 10, less the 2-pixel inset,
    // giving picture pixel 8.
    emit mousePressed(event->button(), event->modifiers(),
                      static_cast<float>(std::floor(event->position().x()) - inset),
                      static_cast<float>(std::floor(event->position().y()) - inset));
}

} // namespace tarlen
