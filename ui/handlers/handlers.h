#pragma once

namespace tarlen {

class MainWindow;

// Each subsystem connects its own handlers to the main window's controls, and registers the
// factories of the secondary windows it uses. The main window calls them once, in this order.
void connectCalibrationBinding(MainWindow &mainWindow);
void connectPointCapture(MainWindow &mainWindow);
void connectLiveReadout(MainWindow &mainWindow);
void connectCanvasZoom(MainWindow &mainWindow);
void connectCanvasKeys(MainWindow &mainWindow);
void connectAccessKeys(MainWindow &mainWindow);
void connectMarkerStylePickers(MainWindow &mainWindow);
void connectReferenceAssignment(MainWindow &mainWindow);
void connectCalibrationScale(MainWindow &mainWindow);
void connectPlanePoints(MainWindow &mainWindow);
void connectLineCommands(MainWindow &mainWindow);
void connectDifferentAxis(MainWindow &mainWindow);
void connectFormatSettingButtons(MainWindow &mainWindow);
void connectGraphChooser(MainWindow &mainWindow);
void connectGraphDropAndPaste(MainWindow &mainWindow);
void connectToolCommands(MainWindow &mainWindow);
void connectWorkContinuity(MainWindow &mainWindow);
void connectAutomaticExtraction(MainWindow &mainWindow);
void connectAxesRecognition(MainWindow &mainWindow);
void connectWindowPlacement(MainWindow &mainWindow);

inline void connectSubsystemHandlers(MainWindow &mainWindow)
{
    connectCalibrationBinding(mainWindow); // first: the others read what the controls wrote
    connectWindowPlacement(mainWindow);
    connectPointCapture(mainWindow);
    connectLiveReadout(mainWindow);
    connectCanvasZoom(mainWindow);
    connectCanvasKeys(mainWindow);
    connectAccessKeys(mainWindow);
    connectMarkerStylePickers(mainWindow);
    connectReferenceAssignment(mainWindow);
    connectCalibrationScale(mainWindow);
    connectPlanePoints(mainWindow);
    connectLineCommands(mainWindow);
    connectDifferentAxis(mainWindow);
    connectFormatSettingButtons(mainWindow);
    connectGraphChooser(mainWindow);
    connectGraphDropAndPaste(mainWindow);
    connectToolCommands(mainWindow);
    connectAutomaticExtraction(mainWindow);
    connectAxesRecognition(mainWindow);
    connectWorkContinuity(mainWindow); // last: it writes what the other handlers changed
}

} // namespace tarlen
