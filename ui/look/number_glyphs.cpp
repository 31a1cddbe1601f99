/*
 * Builds runs of glyphs for a number's text by looking each character up once in a raw font and
 * placing the glyphs one advance apart, with no text shaping. setFont replaces the raw font and
 * empties the cache; glyphFor fills the cache, storing misses as well as hits; runOf walks the
 * text through glyphFor and gives up on the first character that has no glyph.
 */
#include "ui/look/number_glyphs.h"

#include <QFont>
#include <cmath>

namespace tarlen {

namespace {
// The characters of a number's text.
constexpr QStringView kNumberCharacters = u"0123456789+-.,E ";
} // namespace

void NumberGlyphs::setFont(const QFont &font)
{
    rawFont_ = QRawFont::fromFont(font);
    // Cached glyphs belong to the previous font, so they are dropped.
    glyphs_.clear();
}

std::optional<NumberGlyphs::Glyph> NumberGlyphs::glyphFor(QChar character)
{
    const auto known = glyphs_.constFind(character.unicode());
    if (known != glyphs_.constEnd())
        return *known;
    std::optional<Glyph> glyph;
    if (kNumberCharacters.contains(character) && rawFont_.isValid()) {
        const QList<quint32> indexes = rawFont_.glyphIndexesForString(QString(character));
        // Glyph index 0 is a font's missing glyph, and more than one index means the character is
        // not a single glyph.
        if (indexes.size() == 1 && indexes.front() != 0) {
            const QList<QPointF> advances = rawFont_.advancesForGlyphIndexes(indexes);
            glyph = Glyph{indexes.front(), advances.front().x()};
        }
    }
    // A miss is cached as nothing too, so such a character is not looked up again.
    glyphs_.insert(character.unicode(), glyph);
    return glyph;
}

std::optional<NumberGlyphs::Run> NumberGlyphs::runOf(QStringView text)
{
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    qreal width = 0;
    for (const QChar character : text) {
        const std::optional<Glyph> glyph = glyphFor(character);
        if (!glyph)
            return std::nullopt;
        indexes.append(glyph->index);
        positions.append(QPointF(width, 0));
        width += glyph->advance;
    }
    Run run;
    run.glyphs.setRawFont(rawFont_);
    run.glyphs.setGlyphIndexes(indexes);
    run.glyphs.setPositions(positions);
    run.width = width;
    return run;
}

qreal inLayoutSteps(qreal pixels)
{
    // For example, 10.3 pixels becomes 659/64 = 10.296875; negative values are cut toward zero.
    return std::trunc(pixels * 64) / 64;
}

} // namespace tarlen
