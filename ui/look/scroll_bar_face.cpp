#include "ui/look/scroll_bar_face.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>

namespace tarlen {

namespace {

// The application's style, except that a scroll bar's track is light and its thumb a mid grey,
// darker while pressed: some styles draw the thumb lighter than the track, which reads as a
// thumb at the other end, running backwards.
class ClearThumbStyle : public QProxyStyle {
public:
    ClearThumbStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const QPalette &palette = bar->palette;
        painter->save();
        painter->fillRect(bar->rect, palette.color(QPalette::Base));

        QStyleOptionSlider arrows = *bar;
        arrows.subControls = bar->subControls & (SC_ScrollBarAddLine | SC_ScrollBarSubLine);
        QProxyStyle::drawComplexControl(control, &arrows, painter, widget);

        const QRect groove = subControlRect(control, bar, SC_ScrollBarGroove, widget);
        const QRect thumb = subControlRect(control, bar, SC_ScrollBarSlider, widget);
        painter->fillRect(groove, palette.color(QPalette::Base));
        if (thumb.isValid() && (bar->state & State_Enabled)) {
            const bool pressed =
                (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
            // A margin across the bar keeps the thumb clear of the track's edges.
            const QRect shown = bar->orientation == Qt::Horizontal ? thumb.adjusted(0, 2, 0, -2)
                                                                   : thumb.adjusted(2, 0, -2, 0);
            painter->setPen(palette.color(QPalette::Shadow));
            painter->setBrush(palette.color(pressed ? QPalette::Dark : QPalette::Mid));
            painter->drawRect(shown.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }
};

// One style for every such bar, living as long as the application.
QStyle *clearThumbStyle()
{
    static QPointer<ClearThumbStyle> style;
    if (!style) {
        style = new ClearThumbStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

void giveClearThumb(QScrollBar &bar)
{
    bar.setStyle(clearThumbStyle());
}

} // namespace tarlen
