#include "ui/look/steady_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace tarlen {

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QScrollBar(orientation, parent)
{
}

SteadyScrollBar::Shown SteadyScrollBar::showing() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum()};
}

void SteadyScrollBar::sliderChange(SliderChange change)
{
    if (!painted_) {
        QScrollBar::sliderChange(change);
        return;
    }
    // A range and a value set one after the other pass through a state never meant to show:
    // what the bar shows is weighed once they are set.
    if (weighing_)
        return;
    weighing_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            weighing_ = false;
            if (!painted_ || showing() != *painted_)
                update();
        },
        Qt::QueuedConnection);
}

void SteadyScrollBar::paintEvent(QPaintEvent *event)
{
    painted_ = showing();
    QScrollBar::paintEvent(event);
}

} // namespace tarlen
