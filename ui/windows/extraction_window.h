#pragma once

#include <QDialog>
#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tarlen {

// What the window asks the finder for.
struct ExtractionSettings {
    enum class Kind { Line, Markers };
    // Vertices: a point at every vertex of a curve the PDF page draws.
    enum class Spacing { Pixels, RealXStep, Vertices };

    Kind kind = Kind::Line;
    Spacing spacing = Spacing::Pixels;
    int pixels = 10;                 // a point every this many pixels along the line
    std::optional<double> realXStep; // a point at every multiple of this real x, when typed
    int tolerance = 40;              // colour tolerance, RGB units
    // Markers: the marks of the series' colour and about its size that do not match its shape
    // pixel for pixel are taken too.
    bool looseMarkers = false;
};

// "Otomatik Çıkarım": picks a whole line or every marker of a series from one press on the
// canvas. Modeless; what it finds is previewed on the canvas and added by "Ekle" in one step.
// It only gathers the settings and shows the count and the progress; the handler does the work.
class ExtractionWindow : public QDialog {
    Q_OBJECT

public:
    explicit ExtractionWindow(QWidget *parent = nullptr);

    ExtractionSettings settings() const;
    // "Bulunan nokta: N", with why when it is none or one where more were looked for; a short
    // note (work going on, points added); the first prompt again.
    void showCount(int points, const QString &why = {});
    void showNote(const QString &note);
    void showPrompt();
    // The status line's text, as shown.
    QString status() const;
    // Work in progress: the bar from 0 to 100, with "Durdur" to cancel; off when done.
    void showProgress(std::optional<int> percent);

signals:
    void settingsChanged();
    void addRequested();
    void undoRequested();
    void cancelWorkRequested();
    // Closed by "Vazgeç", Esc or the frame's close box.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QGroupBox *makeKindBox();
    QGroupBox *makeSpacingBox();
    QLayout *makeToleranceRow();
    void makeCount();
    QLayout *makeWorkRow();
    QLayout *makeButtons();
    void connectControls(QGroupBox *spacingBox);

    QRadioButton *lineKind_ = nullptr;
    QRadioButton *markerKind_ = nullptr;
    QCheckBox *looseMarkers_ = nullptr;
    QRadioButton *byPixels_ = nullptr;
    QRadioButton *byRealX_ = nullptr;
    QRadioButton *byVertices_ = nullptr;
    QSpinBox *pixels_ = nullptr;
    QLineEdit *realXStep_ = nullptr;
    QSpinBox *tolerance_ = nullptr;
    QLabel *count_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QPushButton *stop_ = nullptr;
    QPushButton *add_ = nullptr;
    QPushButton *undo_ = nullptr;
    QPushButton *cancel_ = nullptr;
};

} // namespace tarlen
