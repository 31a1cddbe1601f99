/*
 * Checks a calibration before it is used and turns what it finds into Turkish sentences.
 * calibrationProblems checks each of the four references on its own (assigned, number, range,
 * sign), then each axis (rule, place, value), then whether tilted axes run parallel. Only when
 * none of that finds a problem does it convert the references' own positions through canvasToReal
 * and report any axis that gives absent or infinite values. calibrationProblemsText joins
 * problemText's sentences, keeping the order in which the checks pushed the problems.
 */
#include "core/calibration/calibration_check.h"

#include "core/calibration/axis_lines.h"
#include "core/calibration/axis_scale.h"
#include "core/numbers/single_precision.h"

#include <cmath>
#include <string_view>
#include <vector>

namespace tarlen {

namespace {

// Whether leadingNumber finds a number at the start of the text, rather than giving 0 for none.
bool hasLeadingNumber(std::string_view text, char decimalSeparator)
{
    // Blanks are skipped before the sign and again before each later character, so " - 5" counts
    // as a number.
    std::size_t at = 0;
    auto skipBlanks = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n'))
            ++at;
    };
    skipBlanks();
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    bool seenPoint = false;
    // Each pass accepts a digit, or one decimal point before the first digit: "-.5" is a number,
    // while ".", ".." and "abc" are not. A comma counts as a point only under a comma separator.
    for (;; ++at) {
        skipBlanks();
        if (at >= text.size())
            return false;
        const char c = text[at];
        if (c >= '0' && c <= '9')
            return true;
        const bool point = c == '.' || (c == ',' && decimalSeparator == ',');
        if (!point || seenPoint)
            return false;
        seenPoint = true;
    }
}

struct ReferenceRow {
    ReferenceName name;
    AxisName axis;
    bool assigned;
    std::string_view text;
};

struct AxisRow {
    AxisName axis;
    int mode;
};

// The reference's own gaps: unassigned, no number, past the range, not positive on a log axis.
void checkReference(const ReferenceRow &row, const CalibrationInputs &inputs, int mode,
                    std::vector<CalibrationProblem> &problems)
{
    // Copied once because each problem owns its text, while the row only views the caller's box.
    const std::string typed(row.text);
    // No return here: an unassigned reference still has its box checked, so it can carry both
    // Unassigned and a text gap.
    if (!row.assigned)
        problems.push_back({CalibrationGap::Unassigned, row.axis, row.name, {}, {}});
    // Stops here so that the 0 leadingNumber gives for no number is never range- or sign-checked.
    if (!hasLeadingNumber(row.text, inputs.decimalSeparator)) {
        problems.push_back({CalibrationGap::NoNumber, row.axis, row.name, typed, {}});
        return;
    }
    // Only the leading number would be read: "0,5" would be 0 and "1,000" would be 1.
    if (std::string unread = textAfterLeadingNumber(row.text, inputs.decimalSeparator);
        !unread.empty()) {
        problems.push_back(
            {CalibrationGap::NotAllNumber, row.axis, row.name, typed, std::move(unread)});
        return;
    }
    const double value = leadingNumber(row.text, inputs.decimalSeparator);
    const auto rule = axisRuleFromCheckBox(mode);
    // Upright linear axes compute in single precision, the others in double.
    const bool single = rule == AxisRule::Linear && !inputs.tiltedAxes;
    // A number finite as a double but not once rounded to single, such as 1e39, is TooLarge only
    // on an upright linear axis; on a logarithmic or tilted axis it passes.
    if (!std::isfinite(value) || (single && !std::isfinite(detail::toSingle(value)))) {
        problems.push_back({CalibrationGap::TooLarge, row.axis, row.name, typed, {}});
        return;
    }
    // A box in neither state gives no rule, so no sign check here; the axis loop reports it as
    // NoRule.
    if (rule == AxisRule::Logarithmic && value <= 0)
        problems.push_back({CalibrationGap::NotPositive, row.axis, row.name, typed, {}});
}

} // namespace

std::vector<CalibrationProblem> calibrationProblems(const AxisReferences &references,
                                                    const AssignedReferences &assigned,
                                                    const CalibrationInputs &inputs)
{
    const ReferenceTexts &t = inputs.texts;
    // The row order x0, x1, y0, y1 fixes the order of the reference problems in the result.
    const ReferenceRow rows[] = {
        {ReferenceName::X0, AxisName::X, assigned.x0, t.x0},
        {ReferenceName::X1, AxisName::X, assigned.x1, t.x1},
        {ReferenceName::Y0, AxisName::Y, assigned.y0, t.y0},
        {ReferenceName::Y1, AxisName::Y, assigned.y1, t.y1},
    };
    std::vector<CalibrationProblem> problems;
    for (const ReferenceRow &row : rows)
        checkReference(row, inputs, row.axis == AxisName::X ? inputs.xAxisMode : inputs.yAxisMode,
                       problems);

    const AxisRow axes[] = {
        {AxisName::X, inputs.xAxisMode},
        {AxisName::Y, inputs.yAxisMode},
    };
    const AxisReferences &r = references;
    for (const AxisRow &axis : axes) {
        const bool isX = axis.axis == AxisName::X;
        if (!axisRuleFromCheckBox(axis.mode))
            problems.push_back({CalibrationGap::NoRule, axis.axis, {}, {}, {}});
        // Two positions only count as one place when both references were assigned for the picture
        // shown.
        const bool bothAssigned = isX ? assigned.x0 && assigned.x1 : assigned.y0 && assigned.y1;
        // Tilted axes run through the whole points, upright ones read one coordinate.
        const bool samePlace = inputs.tiltedAxes
                                   ? (isX ? r.x0Point == r.x1Point : r.y0Point == r.y1Point)
                                   : (isX ? r.x0Pos == r.x1Pos : r.y0Pos == r.y1Pos);
        if (bothAssigned && samePlace)
            problems.push_back({CalibrationGap::SamePlace, axis.axis, {}, {}, {}});
        const std::string_view text0 = isX ? t.x0 : t.y0;
        const std::string_view text1 = isX ? t.x1 : t.y1;
        // Values are compared only when both boxes hold numbers; otherwise NoNumber already covers
        // the axis.
        if (hasLeadingNumber(text0, inputs.decimalSeparator) &&
            hasLeadingNumber(text1, inputs.decimalSeparator)) {
            const TypedValues typed = typedValues(t, inputs.decimalSeparator);
            // An upright linear axis compares the single-rounded typed values, since it computes
            // with them: "1.00000001" and "1" are then SameValue. Every other case, including a
            // box in neither state, compares the double leading numbers.
            const bool sameValue = inputs.tiltedAxes || axis.mode != 0
                                       ? leadingNumber(text0, inputs.decimalSeparator) ==
                                             leadingNumber(text1, inputs.decimalSeparator)
                                       : (isX ? typed.x0 == typed.x1 : typed.y0 == typed.y1);
            if (sameValue)
                problems.push_back({CalibrationGap::SameValue, axis.axis, {}, {}, {}});
        }
    }
    // Probed only when nothing else is wrong, at canvas point (0, 0): axisFractions gives none
    // when the two lines cannot span the plane. The problem is filed under the x axis.
    if (inputs.tiltedAxes && problems.empty() && !axisFractions(tiltedAxisLines(r), 0, 0))
        problems.push_back({CalibrationGap::ParallelAxes, AxisName::X, {}, {}, {}});

    // Whatever else keeps the references themselves from values: a step past the number range.
    if (!problems.empty())
        return problems;
    // Tilted axes probe all four reference points; upright ones probe two positions, pairing x0
    // with y0 and x1 with y1, so both references of each axis are read.
    const std::vector<CanvasPoint> at =
        inputs.tiltedAxes ? std::vector<CanvasPoint>{r.x0Point, r.x1Point, r.y0Point, r.y1Point}
                          : std::vector<CanvasPoint>{{r.x0Pos, r.y0Pos}, {r.x1Pos, r.y1Pos}};
    bool xGives = true;
    bool yGives = true;
    // One probe with an absent or infinite value is enough to mark its axis NoValues.
    for (const CanvasPoint &point : at) {
        const RealPoint real = canvasToReal(r, inputs, point.x, point.y).real;
        xGives = xGives && real.x && std::isfinite(real.x->value);
        yGives = yGives && real.y && std::isfinite(real.y->value);
    }
    if (!xGives)
        problems.push_back({CalibrationGap::NoValues, AxisName::X, {}, {}, {}});
    if (!yGives)
        problems.push_back({CalibrationGap::NoValues, AxisName::Y, {}, {}, {}});
    return problems;
}

namespace {

// Gives an empty text for a value outside the four names.
const char *referenceText(ReferenceName name)
{
    switch (name) {
    case ReferenceName::X0:
        return "x0";
    case ReferenceName::X1:
        return "x1";
    case ReferenceName::Y0:
        return "y0";
    case ReferenceName::Y1:
        return "y1";
    }
    return "";
}

// The label of the button that assigns the reference, quoted in the Unassigned sentence.
const char *assignButtonText(ReferenceName name)
{
    switch (name) {
    case ReferenceName::X0:
        return "xO Ata";
    case ReferenceName::X1:
        return "x1 Ata";
    case ReferenceName::Y0:
        return "y0 Ata";
    case ReferenceName::Y1:
        return "y1 Ata";
    }
    return "";
}

std::string axisText(AxisName axis)
{
    switch (axis) {
    case AxisName::X:
        return "x";
    case AxisName::Y:
        return "y";
    }
    return "";
}

// Unassigned reads problem.reference unchecked; checkReference always sets it for that gap. For
// axis gaps the reference text stays empty and first and second name the axis's pair, "x0" and
// "x1" for x.
std::string problemText(const CalibrationProblem &problem)
{
    const std::string axis = axisText(problem.axis);
    const std::string first = axis + "0";
    const std::string second = axis + "1";
    const std::string reference = problem.reference ? referenceText(*problem.reference) : "";
    switch (problem.gap) {
    case CalibrationGap::Unassigned:
        return reference + " atanmadı: grafikte " + reference + " noktasına tıklayıp \"" +
               assignButtonText(*problem.reference) + "\" düğmesine basınız.";
    case CalibrationGap::NoNumber:
        // A box of blanks alone reads as empty rather than as text that is not a number.
        if (problem.typedText.find_first_not_of(" \t\n") == std::string::npos)
            return reference + " değeri girilmedi: kutusu boş.";
        return reference + " değeri bir sayı değil: \"" + problem.typedText + "\".";
    case CalibrationGap::NotAllNumber:
        return reference + " değeri \"" + problem.typedText +
               "\" bir sayıdan fazlasını tutuyor: " + "sayıdan sonraki \"" + problem.unread +
               "\" okunmazdı; kutuya yalnızca sayıyı " + "yazınız.";
    case CalibrationGap::TooLarge:
        return reference + " değeri çok büyük: \"" + problem.typedText + "\".";
    case CalibrationGap::NotPositive:
        return reference + " değeri \"" + problem.typedText + "\": logaritmik " + axis +
               " ekseninde değerler 0'dan büyük olmalı.";
    case CalibrationGap::SamePlace:
        return first + " ve " + second + " aynı yere atandı: iki nokta eksenin ayrı yerlerinde " +
               "olmalı.";
    case CalibrationGap::SameValue:
        return first + " ve " + second + " aynı değerde: eksenin her noktası bu değeri alırdı.";
    case CalibrationGap::NoRule:
        return "\"" + axis + " Logaritmik\" kutusu ne işaretli ne boş: işaretleyiniz ya da " +
               "işaretini kaldırınız.";
    case CalibrationGap::ParallelAxes:
        return "Eğik eksenler birbirine paralel: x ve y noktaları iki ayrı eksen belirtmiyor.";
    case CalibrationGap::NoValues:
        return axis + " ekseni bu değerlerle hesaplanamıyor: sonuçlar sayı aralığının dışına " +
               "çıkıyor.";
    }
    return {};
}

} // namespace

// Sentences are separated by line feeds, with none after the last; no problems give an empty text.
std::string calibrationProblemsText(const std::vector<CalibrationProblem> &problems)
{
    std::string text;
    for (const CalibrationProblem &problem : problems) {
        if (!text.empty())
            text += '\n';
        text += problemText(problem);
    }
    return text;
}

} // namespace tarlen
