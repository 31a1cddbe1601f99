#pragma once

#include <QWidget>

namespace tarlen {

// "Tarlen Kullanma Kılavuzu": the annotated guide picture beside the scrollable guide text.
// Its own button only hides it, so the next opening shows it as it was left.
class UserGuideWindow : public QWidget {
    Q_OBJECT

public:
    explicit UserGuideWindow(QWidget *parent = nullptr);

    // How the guide is opened: at its own size where it was placed the first time, afterwards
    // as it was left; then brought to the front.
    void showGuide();
};

} // namespace tarlen
