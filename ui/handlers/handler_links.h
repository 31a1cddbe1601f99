#pragma once

namespace tarlen {

class AxesRecognition;
class DropOnMainWindow;
class GraphSelection;
class PatternSwitch;
class PointRecorder;
class ValuesList;
class WorkContinuity;

// The handlers that other handlers call, each made by its subsystem when the main window
// connects it and handed on here, so that every use is a plain, typed call.
struct HandlerLinks {
    PointRecorder *recorder = nullptr;
    ValuesList *valuesList = nullptr;
    GraphSelection *graphSelection = nullptr;
    WorkContinuity *workContinuity = nullptr;
    AxesRecognition *axesRecognition = nullptr;
    DropOnMainWindow *graphDrop = nullptr;
    PatternSwitch *patternSwitch = nullptr;
};

} // namespace tarlen
