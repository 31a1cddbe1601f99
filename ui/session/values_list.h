#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <cstddef>
#include <memory>
#include <optional>

namespace tarlen {

class PointRecorder;
class SecondaryWindows;
class ValuesWindow;

// The values window as a view of the point recorder's rows: made (also again, after its close
// box discarded it) showing every row the recorder lists, then following it as rows are added,
// struck out or cleared; a row's text is made only when the window shows it. It keeps
// the colour of the current line, and shows itself without taking the keyboard from the main
// window.
class ValuesList : public QObject {
    Q_OBJECT

public:
    ValuesList(SecondaryWindows &windows, QWidget &mainWindow, const PointRecorder &recorder);

    std::unique_ptr<QWidget> createWindow();
    void setColour(const QColor &colour);
    // Shows the window, without activating it, when it holds any line.
    void showWhenFilled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rowsAdded();
    void rowStruckOut(std::size_t row);
    void rowsCleared();
    // The loaded window, if any, without making one.
    ValuesWindow *loaded() const;

    SecondaryWindows &windows_;
    QWidget &mainWindow_;
    const PointRecorder &recorder_;
    std::optional<QColor> colour_;
    // The values window just shown from hidden while the main window was active.
    QPointer<QWidget> handBackFrom_;
};

} // namespace tarlen
