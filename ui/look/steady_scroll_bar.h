#pragma once

#include <QRect>
#include <QScrollBar>
#include <optional>

namespace tarlen {

// A scroll bar that repaints only when what it shows changes: where its thumb stands and how
// long it is, and whether it stands at an end. A list that grows by a line at every press changes
// the bar's range each time, while among a thousand lines its thumb keeps its pixels.
class SteadyScrollBar : public QScrollBar {
    Q_OBJECT

public:
    SteadyScrollBar(Qt::Orientation orientation, QWidget *parent);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Shown {
        QRect thumb;
        bool atStart = false;
        bool atEnd = false;

        bool operator==(const Shown &) const = default;
    };
    // What a paint now would show.
    Shown showing() const;

    // What the last paint showed, none before the first.
    std::optional<Shown> painted_;
    // A change waits to be weighed against what was painted.
    bool weighing_ = false;
};

} // namespace tarlen
