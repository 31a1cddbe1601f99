#pragma once

#include "core/calibration/digitizer_state.h"

#include <QImage>
#include <QObject>
#include <string>

namespace tarlen {

class MainWindow;

// The graph whose names the run uses, kept while the chooser shows other pictures on the
// canvas, so that abandoning the choice can put it back.
class GraphSelection : public QObject {
    Q_OBJECT

public:
    explicit GraphSelection(MainWindow &mainWindow);

    // A clicked picture waits for "Tamam"; the confirmed one is what the canvas showed before.
    bool awaitsConfirmation() const { return awaiting_; }

    // Called before a clicked picture replaces the canvas's one: keeps its picture, path, page
    // and resolution.
    void keepConfirmed(const QImage &picture, const DigitizerState &state);
    void confirm();
    // Puts the confirmed picture back on the canvas, with its graphPath.
    void restore(MainWindow &mainWindow);

private:
    bool awaiting_ = false;
    QImage confirmedPicture_;
    std::string confirmedPath_;
    int confirmedPage_ = 0;
    int confirmedDpi_ = 0;
};

// Whether a picture clicked in the chooser is on the canvas, waiting for "Tamam". The names of
// the run then still belong to the confirmed graph, so no point may be recorded on it.
bool pictureAwaitsConfirmation(const MainWindow &mainWindow);

} // namespace tarlen
