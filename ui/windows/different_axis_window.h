#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tarlen {

// "Farklı Eksen Tanımla": the notice shown by "&Farklı Eksen" while the calibration panel is
// unlocked for another axis of the same graph.
class DifferentAxisWindow : public QWidget {
    Q_OBJECT

public:
    explicit DifferentAxisWindow(QWidget *parent = nullptr);

    // What to do for another axis, and that values left alone are assigned as they are.
    QLabel *instructionLabel() const { return instructionLabel_; }
    QLabel *unchangedNoteLabel() const { return unchangedNoteLabel_; }
    // "Geri dön".
    QPushButton *backButton() const { return backButton_; }
    // A button out of sight, with no action.
    QPushButton *unseenButton() const { return unseenButton_; }

signals:
    // "Geri dön" has hidden the notice; the main window is to be shown and brought to the front.
    void mainWindowRequested();

private:
    QLabel *instructionLabel_ = nullptr;
    QLabel *unchangedNoteLabel_ = nullptr;
    QPushButton *backButton_ = nullptr;
    QPushButton *unseenButton_ = nullptr;
};

} // namespace tarlen
