#pragma once

#include "core/calibration/digitizer_state.h"
#include "ui/handlers/handler_links.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/windows/secondary_windows.h"

class QWidget;

namespace tarlen {

class CalibrationSession;
class Platform;

// What the handlers of every subsystem see of the main window: its widget, the one state of
// the run and its calibration, the platform, the controls by name, the registry of the secondary
// windows and the handlers that other handlers call.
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
    virtual HandlerLinks &links() = 0;
    virtual const HandlerLinks &links() const = 0;
    // Shows the main window and brings it to the front.
    virtual void bringToFront() = 0;

protected:
    MainWindow() = default;
    MainWindow(const MainWindow &) = default;
    MainWindow &operator=(const MainWindow &) = default;
    ~MainWindow() = default;
};

} // namespace tarlen
