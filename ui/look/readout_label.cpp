#include "ui/look/readout_label.h"

#include <QEvent>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>
#include <QStringView>
#include <QStyle>
#include <cmath>

namespace tarlen {

namespace {
// The characters of a number's text: their glyphs stand side by side, never joined, kerned or
// reordered, so they can be placed one advance after another.
constexpr QStringView kNumberCharacters = u"0123456789+-.,E ";
} // namespace

ReadoutLabel::ReadoutLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    // The label fills its own background in the painter that draws the text: a new text is
    // one paint of the label alone, never of the window beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReadoutLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        rawFont_ = QRawFont();
        glyphs_.clear();
    }
    QLabel::changeEvent(event);
}

std::optional<ReadoutLabel::Glyph> ReadoutLabel::glyphFor(QChar character)
{
    const auto known = glyphs_.constFind(character.unicode());
    if (known != glyphs_.constEnd())
        return *known;
    std::optional<Glyph> glyph;
    if (kNumberCharacters.contains(character)) {
        if (!rawFont_.isValid())
            rawFont_ = QRawFont::fromFont(font());
        const QList<quint32> indexes = rawFont_.glyphIndexesForString(QString(character));
        if (indexes.size() == 1 && indexes.front() != 0) {
            const QList<QPointF> advances = rawFont_.advancesForGlyphIndexes(indexes);
            glyph = Glyph{indexes.front(), advances.front().x()};
        }
    }
    glyphs_.insert(character.unicode(), glyph);
    return glyph;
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
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(shown.size());
    positions.reserve(shown.size());
    qreal width = 0;
    for (const QChar character : shown) {
        const std::optional<Glyph> glyph = glyphFor(character);
        if (!glyph) {
            painter.end();
            QLabel::paintEvent(event);
            return;
        }
        indexes.append(glyph->index);
        positions.append(QPointF(width, 0));
        width += glyph->advance;
    }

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
    const qreal height = rawFont_.ascent() + rawFont_.descent();
    if (align & Qt::AlignBottom)
        top = area.height() - height;
    else if (align & Qt::AlignVCenter)
        top = (area.height() - height) / 2;

    QGlyphRun run;
    run.setRawFont(rawFont_);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    painter.setPen(QPen(palette().brush(foregroundRole()), 0));
    // A text that does not fit is cut at the contents rectangle, as in a label.
    if (!QRectF(area).contains(QRectF(area.left() + left, area.top() + top, width, height)))
        painter.setClipRect(area);
    // A label's text is laid out in 1/64 pixel steps, its start cut to them first, so that
    // every glyph lands on the pixel it lands on in a label.
    const auto inLayoutSteps = [](qreal pixels) { return std::trunc(pixels * 64) / 64; };
    painter.drawGlyphRun(QPointF(inLayoutSteps(area.left() + left),
                                 inLayoutSteps(area.top() + top) + rawFont_.ascent()),
                         run);
}

} // namespace tarlen
