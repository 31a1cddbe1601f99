#pragma once

#include "core/calibration/digitizer_state.h"
#include "ui/handlers/main_window.h"
#include "ui/session/calibration_session.h"
#include "ui/windows/secondary_windows.h"

#include <QWidget>
#include <cstdint>

namespace tarlen {

class AxesRecognition;
class GraphSelection;
class Platform;
class PointRecorder;
class ValuesList;
class WorkContinuity;

// The main window: the canvas with its calibration controls, the command column, the marker
// and pointer style pickers, the number formats and the status line. It is where the program is
// put together: it owns the one DigitizerState of the run, its calibration and the registry of
// secondary windows, makes the owners of the run's data (the recorder, the values list, the
// graph selection, the work file), then connects each subsystem with what it uses.
class DigitizerWindow : public QWidget, public MainWindow {
    Q_OBJECT

public:
    explicit DigitizerWindow(Platform &platform, QWidget *parent = nullptr);
    ~DigitizerWindow() override;

    QWidget &widget() override { return *this; }
    const QWidget &widget() const override { return *this; }
    DigitizerState &state() override { return state_; }
    const DigitizerState &state() const override { return state_; }
    CalibrationSession &calibration() override { return calibration_; }
    const CalibrationSession &calibration() const override { return calibration_; }
    Platform &platform() const override { return platform_; }
    const MainWindowControls &controls() const override { return controls_; }
    SecondaryWindows &windows() override { return windows_; }
    const SecondaryWindows &windows() const override { return windows_; }
    PointRecorder &recorder() override { return *recorder_; }
    GraphSelection &graphSelection() override { return *selection_; }
    const GraphSelection &graphSelection() const override { return *selection_; }
    // "Eksenleri Tanı", whose reader of the tick labels may be set.
    AxesRecognition &axesRecognition() { return *axesRecognition_; }

    // The load handler: start values, screen check, saved patterns, placement, start pictures
    // and caption. Runs once, before the window is first shown.
    void startUp();

    // The exit command: hides every window, unloads them all and ends the program.
    void exitProgram();

    // Unloads every loaded window, this one first, without ending the program.
    void closeAllWindows();

    // Shows this window and brings it to the front.
    void bringToFront() override;

protected:
    // Closing by the frame ends the program as the exit command does.
    void closeEvent(QCloseEvent *event) override;

private:
    void registerWindowFactories();
    void connectSubsystems();

    Platform &platform_;
    DigitizerState state_;
    CalibrationSession calibration_;
    MainWindowControls controls_;
    SecondaryWindows windows_;
    // Made once the controls are, as children of this window: they live as long as it does.
    PointRecorder *recorder_ = nullptr;
    ValuesList *values_ = nullptr;
    GraphSelection *selection_ = nullptr;
    WorkContinuity *continuity_ = nullptr;
    AxesRecognition *axesRecognition_ = nullptr;
    // Set while the program itself closes this window, so that closing does not exit again.
    bool unloading_ = false;
};

} // namespace tarlen
