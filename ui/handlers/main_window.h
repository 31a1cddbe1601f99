#pragma once

#include "core/calibration/digitizer_state.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/windows/secondary_windows.h"

class QWidget;

namespace tarlen {

class CalibrationSession;
class GraphSelection;
class Platform;
class PointRecorder;

// What the handlers of every subsystem see of the main window: its widget, the one state of
// the run with its calibration, recorder and graph selection, the platform, the controls by name
// and the registry of the secondary windows. What only some handlers use is handed to them when
// the main window connects them.
class MainWindow {
public:
    virtual QWidget &widget() = 0;
    virtual const QWidget &widget() const = 0;
    virtual DigitizerState &state() = 0;
    virtual const DigitizerState &state() const = 0;
    // The calibration of the run: what converts a position, written by the calibration controls.
    virtual CalibrationSession &calibration() = 0;
    virtual const CalibrationSession &calibration() const = 0;
    virtual Platform &platform() const = 0;
    virtual const MainWindowControls &controls() const = 0;
    virtual SecondaryWindows &windows() = 0;
    virtual const SecondaryWindows &windows() const = 0;
    // The one recorder of points: a press, a batch and the line commands record through it.
    virtual PointRecorder &recorder() = 0;
    // The graph whose names the run uses, while the chooser may show another picture.
    virtual GraphSelection &graphSelection() = 0;
    virtual const GraphSelection &graphSelection() const = 0;
    // Shows the main window and brings it to the front.
    virtual void bringToFront() = 0;

protected:
    MainWindow() = default;
    MainWindow(const MainWindow &) = default;
    MainWindow &operator=(const MainWindow &) = default;
    ~MainWindow() = default;
};

} // namespace tarlen
