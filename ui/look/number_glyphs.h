#pragma once

#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QStringView>
#include <optional>

class QFont;

namespace tarlen {

// The glyphs of a font for the characters of numbers, looked up once per character, so that a
// number's text is placed without text shaping: its glyphs stand side by side, never joined,
// kerned or reordered, one advance after another.
class NumberGlyphs {
public:
    // A run of glyphs from x = 0 on the baseline, and its width.
    struct Run {
        QGlyphRun glyphs;
        qreal width = 0;
    };

    // Looks the glyphs up in this font from now on.
    void setFont(const QFont &font);
    // The text as one run, or nothing when a character is not a number's or the font has no
    // glyph for it: such a text is shaped as usual.
    std::optional<Run> runOf(QStringView text);
    qreal ascent() const { return rawFont_.ascent(); }
    qreal descent() const { return rawFont_.descent(); }

private:
    struct Glyph {
        quint32 index = 0;
        qreal advance = 0;
    };
    std::optional<Glyph> glyphFor(QChar character);

    QRawFont rawFont_;
    QHash<char16_t, std::optional<Glyph>> glyphs_;
};

// Where a line of text starts that is laid out in 1/64 pixel steps, its start cut to them first,
// so that every glyph lands on the pixel it lands on in a text layout.
qreal inLayoutSteps(qreal pixels);

} // namespace tarlen
