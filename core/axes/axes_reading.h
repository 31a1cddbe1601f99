#pragma once

#include "core/axes/axis_lines_found.h"
#include "core/axes/label_reader.h"
#include "core/axes/scale_fit.h"
#include "core/extraction/work_hooks.h"

#include <optional>
#include <string>
#include <vector>

namespace tarlen {

// One axis calibrated from its own labels: two ticks on the axis line and their values.
struct AxisCalibration {
    PicturePoint first;
    double firstValue = 0;
    PicturePoint second;
    double secondValue = 0;
    AxisRule rule = AxisRule::Linear;
};

// What was found and read along one axis, and the calibration or why there is none.
struct AxisReadout {
    std::optional<FoundLine> line;
    std::vector<FoundTick> ticks;
    std::vector<LabelOnTick> labels;           // labels centred on ticks, along the axis
    std::vector<std::optional<double>> values; // each label's value where it agrees
    std::optional<LabelText> modifier;         // the text by the axis's end, when there is one
    std::optional<AxisCalibration> calibration;
    AxisDecline decline = AxisDecline::NoAxisLine;
    int labelsRead = 0;
    std::string named;                   // the text a decline is about, as read
    std::optional<LabelRefusal> refusal; // why a label named is no number
};

struct AxesReadout {
    // The bottom axis, labels below it, and the left one, labels left of it; on a PDF page
    // holding a plot turned a quarter, its x axis (upright) and its y axis (level).
    AxisReadout x;
    AxisReadout y;
    bool cancelled = false;
};

// The scale the labels of `readout` decide (with the factor or offset by the axis's end), and the
// axis calibrated on `line` from it: one rule for axes read from pixels and from a page's text.
AxisReadout withScaleDecided(AxisReadout readout, const FoundLine &line,
                             const std::optional<AxisModifier> &modifier);

// Finds the bottom and left axes, their ticks and labels, reads the labels through `reader` and
// decides each axis's scale; an axis that cannot be read with confidence has no calibration.
// Every label is read whole, letters and all: a prefix, a unit or a factor by the axis's end is
// applied exactly or the axis declined, naming it. With `pointedAt`, the plot holding that
// point is read; two axes that do not meet (of two plots) are both declined.
AxesReadout readAxes(const PictureView &view, LabelReader &reader, const WorkHooks &hooks = {},
                     std::optional<PicturePoint> pointedAt = std::nullopt);

} // namespace tarlen
