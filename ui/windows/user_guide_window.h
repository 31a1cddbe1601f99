#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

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

    // The guide text, read-only with its scroll bar.
    QPlainTextEdit *guideText() const { return guideText_; }
    // "Bu &Pencereyi Kapat", which only hides the window.
    QPushButton *closeButton() const { return closeButton_; }

private:
    QPlainTextEdit *guideText_ = nullptr;
    QLabel *guidePicture_ = nullptr;
    QPushButton *closeButton_ = nullptr;
};

} // namespace tarlen
