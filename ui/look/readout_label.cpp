#include "ui/look/readout_label.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

namespace tarlen {

ReadoutLabel::ReadoutLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    // The label fills its own background in the painter that draws the text: a new text is
    // one paint of the label alone, never of the window beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReadoutLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        glyphsOfFont_ = false;
    QLabel::changeEvent(event);
}

void ReadoutLabel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().brush(backgroundRole()));
    const QString shown = text();
    // A label without text may still show a picture, and a disabled, framed, indented or
    // margined label draws its text otherwise: the label paints those itself.
    if (shown.isEmpty() || !isEnabled() || frameWidth() != 0 || margin() != 0 || indent() > 0) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    if (!glyphsOfFont_) {
        glyphs_.setFont(font());
        glyphsOfFont_ = true;
    }
    const std::optional<NumberGlyphs::Run> run = glyphs_.runOf(shown);
    if (!run) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    const qreal width = run->width;

    // Placed as a label places one line of plain text: in the contents rectangle, at the top,
    // left, centred or right as the alignment says.
    const QRect area = contentsRect();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    qreal left = 0;
    if (align & Qt::AlignRight)
        left = area.width() - width;
    else if (align & Qt::AlignHCenter)
        left = (area.width() - width) / 2;
    qreal top = 0;
    const qreal height = glyphs_.ascent() + glyphs_.descent();
    if (align & Qt::AlignBottom)
        top = area.height() - height;
    else if (align & Qt::AlignVCenter)
        top = (area.height() - height) / 2;

    painter.setPen(QPen(palette().brush(foregroundRole()), 0));
    // A text that does not fit is cut at the contents rectangle, as in a label.
    if (!QRectF(area).contains(QRectF(area.left() + left, area.top() + top, width, height)))
        painter.setClipRect(area);
    painter.drawGlyphRun(QPointF(inLayoutSteps(area.left() + left),
                                 inLayoutSteps(area.top() + top) + glyphs_.ascent()),
                         run->glyphs);
}

} // namespace tarlen
