#pragma once

#include "core/calibration/digitizer_state.h"

#include <QImage>
#include <QObject>
#include <string>

namespace tarlen {

class GraphCanvas;

// The graph whose names the run uses, kept while the chooser shows other pictures on the
// canvas, so that abandoning the choice can put it back. It says when a choice begins, is
// abandoned and is confirmed, so that the work file of the graph follows.
class GraphSelection : public QObject {
    Q_OBJECT

public:
    GraphSelection(GraphCanvas &canvas, DigitizerState &state, QObject *parent);

    // A clicked picture waits for "Tamam"; the confirmed one is what the canvas showed before.
    // The names of the run then still belong to the confirmed graph, so no point may be
    // recorded on it.
    bool awaitsConfirmation() const { return awaiting_; }

    // "&Grafik Değiştir": the chooser may show other pictures from now on.
    void startChoice();
    // Called before a clicked picture replaces the canvas's one: keeps its picture, path, page
    // and resolution.
    void keepConfirmed(const QImage &picture);
    // "Tamam": the picture shown is the graph from now on.
    void confirm();
    // The confirmed graph's names are set: its work can be taken up.
    void finishConfirmation();
    // "Vazgeç": puts the confirmed picture back on the canvas, with its graphPath.
    void abandon();

signals:
    void choiceStarted();
    void choiceAbandoned();
    void graphConfirmed();

private:
    GraphCanvas &canvas_;
    DigitizerState &state_;
    bool awaiting_ = false;
    QImage confirmedPicture_;
    std::string confirmedPath_;
    int confirmedPage_ = 0;
    int confirmedDpi_ = 0;
};

} // namespace tarlen
