#pragma once

namespace tarlen {

class MainWindow;

// Each subsystem connects its own handlers to the main window's controls, and registers the
// factories of the secondary windows it uses. The main window calls them once, in this order.
void connectCalibrationBinding(MainWindow &form);
void connectPointCapture(MainWindow &form);
void connectLiveReadout(MainWindow &form);
void connectCanvasZoom(MainWindow &form);
void connectCanvasKeys(MainWindow &form);
void connectAccessKeys(MainWindow &form);
void connectMarkerStylePickers(MainWindow &form);
void connectReferenceAssignment(MainWindow &form);
void connectCalibrationScale(MainWindow &form);
void connectPlanePoints(MainWindow &form);
void connectLineCommands(MainWindow &form);
void connectDifferentAxis(MainWindow &form);
void connectFormatSettingButtons(MainWindow &form);
void connectGraphChooser(MainWindow &form);
void connectGraphDropAndPaste(MainWindow &form);
void connectToolCommands(MainWindow &form);
void connectWorkContinuity(MainWindow &form);
void connectAutomaticExtraction(MainWindow &form);
void connectAxesRecognition(MainWindow &form);
void connectWindowPlacement(MainWindow &form);

inline void connectSubsystemHandlers(MainWindow &form)
{
    connectCalibrationBinding(form); // first: the others read what the controls wrote
    connectWindowPlacement(form);
    connectPointCapture(form);
    connectLiveReadout(form);
    connectCanvasZoom(form);
    connectCanvasKeys(form);
    connectAccessKeys(form);
    connectMarkerStylePickers(form);
    connectReferenceAssignment(form);
    connectCalibrationScale(form);
    connectPlanePoints(form);
    connectLineCommands(form);
    connectDifferentAxis(form);
    connectFormatSettingButtons(form);
    connectGraphChooser(form);
    connectGraphDropAndPaste(form);
    connectToolCommands(form);
    connectAutomaticExtraction(form);
    connectAxesRecognition(form);
    connectWorkContinuity(form); // last: it writes what the other handlers changed
}

} // namespace tarlen
