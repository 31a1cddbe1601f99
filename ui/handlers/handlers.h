#pragma once

namespace tarlen {

class AxesRecognition;
class MainWindow;
class PatternSwitch;
class ValuesList;
class WorkContinuity;

// Each subsystem connects its own handlers to the main window's controls, and registers the
// factories of the secondary windows it uses. The main window calls each once, handing it what
// it uses besides what every handler sees (MainWindow): the pattern switch that judges the
// calibration, the values list, the work file that follows the changes.
void connectCalibrationBinding(MainWindow &mainWindow);
void connectPointCapture(MainWindow &mainWindow, PatternSwitch &digits);
void connectLiveReadout(MainWindow &mainWindow);
void connectCanvasZoom(MainWindow &mainWindow);
void connectCanvasKeys(MainWindow &mainWindow);
void connectAccessKeys(MainWindow &mainWindow);
void connectMarkerStylePickers(MainWindow &mainWindow);
void connectReferenceAssignment(MainWindow &mainWindow, PatternSwitch &digits,
                                WorkContinuity &work);
void connectCalibrationScale(MainWindow &mainWindow);
void connectPlanePoints(MainWindow &mainWindow, WorkContinuity &work);
void connectLineCommands(MainWindow &mainWindow, ValuesList &values, PatternSwitch &digits,
                         WorkContinuity &work);
void connectDifferentAxis(MainWindow &mainWindow, WorkContinuity &work);
void connectFormatSettingButtons(MainWindow &mainWindow);
void connectGraphChooser(MainWindow &mainWindow);
void connectGraphDropAndPaste(MainWindow &mainWindow);
void connectToolCommands(MainWindow &mainWindow);
void connectWorkContinuity(MainWindow &mainWindow, WorkContinuity &work, PatternSwitch &digits);
void connectAutomaticExtraction(MainWindow &mainWindow);
AxesRecognition &connectAxesRecognition(MainWindow &mainWindow, PatternSwitch &digits,
                                        WorkContinuity &work);
void connectWindowPlacement(MainWindow &mainWindow);

} // namespace tarlen
