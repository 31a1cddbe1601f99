#pragma once

#include "core/axes/label_text.h"
#include "core/calibration/axis_scale.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarlen {

// Why an axis is left as it was.
enum class AxisDecline {
    NoAxisLine,         // no long straight line where the axis would be
    TooFewLabels,       // fewer than three labels read on ticks
    LabelsDisagree,     // the labels fit no one linear or logarithmic scale
    RuleUnclear,        // they fit a linear and a logarithmic scale alike
    SeparatorUnclear,   // 1,000: a decimal comma and a thousands comma fit alike
    ModifierUnreadable, // a text by the axis's end that changes the labels, not read
    NotANumber,         // a label is a date, a time, a number with a leading zero or a word
    UnitsDiffer,        // the labels write different units (800 kHz, 1 MHz)
    UnitUnclear,        // every label ends in m: metres or milli, the text does not tell
    AxesApart,          // the bottom and left lines found do not meet: two plots' axes
    Cancelled,          // stopped by the user
};

// A label read on a tick: where the tick lies along the axis (picture x for the bottom axis,
// picture y for the left one) and what it says.
struct LabelOnTick {
    double along = 0;
    LabelText text;
    std::string seen;                    // the whole text as read, letters and all
    std::optional<LabelRefusal> refusal; // why that text is no number, where it is none
};

// The scale an axis's labels agree on: its rule and the two labelled ticks farthest apart that
// agree with the rest, with their values.
struct ScaleChoice {
    AxisRule rule = AxisRule::Linear;
    std::size_t first = 0;
    std::size_t second = 0;
    double firstValue = 0;
    double secondValue = 0;
    // The value each label was read as, where it agrees with the scale.
    std::vector<std::optional<double>> agreeing;
};

struct ScaleDecision {
    std::optional<ScaleChoice> choice;
    AxisDecline decline = AxisDecline::TooFewLabels;
    int labelsRead = 0; // labels whose text is a number
    std::string named;  // the text the decline is about, as read
    std::optional<LabelRefusal> refusal;
};

// Decides an axis's scale from its labels. At least three labels must agree with one linear or
// one logarithmic scale (positions within a pixel and a fifth of a percent of the span), and at
// most one in four may disagree or be unreadable; a modifier multiplies and shifts every label.
// A label that is no number (a date, a time, 01), labels in different units and a lone m that
// may be metres or milli decline the axis, naming the text: no reading of them is sure.
ScaleDecision decideScale(const std::vector<LabelOnTick> &labels,
                          const std::optional<AxisModifier> &modifier);

} // namespace tarlen
