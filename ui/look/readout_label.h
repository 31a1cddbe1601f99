#pragma once

#include "ui/look/number_glyphs.h"

#include <QLabel>

class QPaintEvent;

namespace tarlen {

// A one-line plain-text label whose text changes at every pointer move. It paints its text from
// glyphs looked up once per character, so a new text costs no text shaping; it looks exactly as
// a plain label with the same font, colour and alignment. A text with a character the font has
// no glyph for, or with a line break, is painted by the label itself.
class ReadoutLabel : public QLabel {
    Q_OBJECT

public:
    explicit ReadoutLabel(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    NumberGlyphs glyphs_;
    bool glyphsOfFont_ = false;
};

} // namespace tarlen
