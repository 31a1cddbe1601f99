/*
 * Holds the confirmed graph aside while the chooser tries other pictures. keepConfirmed saves it
 * once, abandon restores it, and confirm drops the saved copy.
 */
#include "ui/session/graph_selection.h"

#include "ui/canvas/graph_canvas.h"

namespace tarlen {

GraphSelection::GraphSelection(GraphCanvas &canvas, DigitizerState &state, QObject *parent)
    : QObject(parent), canvas_(canvas), state_(state)
{
}

void GraphSelection::startChoice()
{
    emit choiceStarted();
}

void GraphSelection::keepConfirmed(const QImage &picture)
{
    // Only the first picture clicked after a confirm saves the state; later clicks keep the graph
    // confirmed before them.
    if (awaiting_)
        return;
    confirmedPicture_ = picture;
    confirmedPath_ = state_.graphPath;
    confirmedPage_ = state_.graphPage;
    confirmedDpi_ = state_.graphDpi;
    awaiting_ = true;
}

void GraphSelection::confirm()
{
    awaiting_ = false;
    confirmedPicture_ = QImage();
}

void GraphSelection::finishConfirmation()
{
    emit graphConfirmed();
}

void GraphSelection::abandon()
{
    if (awaiting_) {
        // The canvas and the state are restored together, so the shown picture and the run's names
        // agree again.
        canvas_.setPicture(confirmedPicture_);
        state_.graphPath = confirmedPath_;
        state_.graphPage = confirmedPage_;
        state_.graphDpi = confirmedDpi_;
        confirm();
    }
    // The work file of the confirmed picture goes on recording.
    emit choiceAbandoned();
}

} // namespace tarlen
