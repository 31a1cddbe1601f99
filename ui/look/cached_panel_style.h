#pragma once

#include <QHash>
#include <QPixmap>
#include <QProxyStyle>

namespace tarlen {

// Everything of a line edit's option its panel's look depends on: the style draws it from the
// option alone. Compared as numbers: a text key made at every paint cost more than the copy.
struct PanelLook {
    QSize size;
    int state = 0;
    int direction = 0;
    qint64 palette = 0;
    int lineWidth = 0;
    int midLineWidth = 0;
    int features = 0;
    int frameShape = 0;

    bool operator==(const PanelLook &) const = default;
};
size_t qHash(const PanelLook &look, size_t seed = 0);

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

    mutable QHash<PanelLook, QPixmap> panels_;
};

} // namespace tarlen
