#pragma once

#include <QHash>
#include <QPixmap>
#include <QProxyStyle>

namespace tarlen {

// The application's style with the panel of a line edit drawn once per look and then copied:
// the readouts' boxes get a new text at every pointer move, and the style's antialiased rounded
// frame cost several times their text. The copy has the very pixels the style draws; where it
// could not (a painter that scales, blends or draws on a high-density screen), the style draws.
class CachedPanelStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;

private:
    // A few looks are ever shown (a size, focused or not, enabled or not); more than this many
    // means they keep changing, and the cache starts afresh.
    static constexpr int kMostLooks = 64;

    mutable QHash<QString, QPixmap> panels_;
};

} // namespace tarlen
