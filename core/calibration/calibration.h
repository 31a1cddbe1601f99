#pragma once

#include "core/calibration/digitizer_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarlen {

// The precision a real value was computed in: the linear rule works in single precision,
// the logarithmic rule in double precision. Formatting rounds at the value's own precision.
enum class Precision { Single, Double };

struct RealValue {
    double value = 0;
    Precision precision = Precision::Single;

    bool operator==(const RealValue &) const = default;
};

// An absent value (nothing could be computed) is distinct from 0.
using OptionalReal = std::optional<RealValue>;

struct RealPoint {
    OptionalReal x;
    OptionalReal y;
};

// The texts of the four reference value boxes, as the user typed them.
struct ReferenceTexts {
    std::string_view x0; // Text1
    std::string_view x1; // Text3
    std::string_view y0; // Text2
    std::string_view y1; // Text4
};

// Everything the transform reads besides the state record: the boxes, the check boxes
// (0 linear, 1 logarithmic, anything else gives no value), the user's decimal separator and
// whether the axes are tilted.
struct CalibrationInputs {
    ReferenceTexts texts;
    int xAxisMode = 0; // Check1
    int yAxisMode = 0; // Check2
    char decimalSeparator = '.';
    // "Eğik eksenler": the x axis is the line through the x references' whole positions and the
    // y axis the line through the y references', and each value is read along its line in double
    // precision. Cleared, x is read from canvas x alone and y from canvas y alone.
    bool tiltedAxes = false;
    // "Perspektif": positions read through the plane fitted on the state's plane points, the
    // four references and "Eğik eksenler" aside (see plane_calibration.h).
    bool perspective = false;
};

// The leading number of a typed text. Blanks, tabs and line feeds are ignored; the full stop is
// always a decimal point and the comma is one too when the user's separator is a comma.
// A text with no leading number gives 0; a number past the double range gives an infinity.
double leadingNumber(std::string_view text, char decimalSeparator);

// What a typed text holds past its leading number, blanks left out: nothing for a text that is
// all number ("1e5", " 12.5 "), ",5" for "0,5" under a full-stop separator, "abc" for "12abc".
std::string textAfterLeadingNumber(std::string_view text, char decimalSeparator);

// The four boxes read as typed values, each rounded to single precision.
TypedValues typedValues(const ReferenceTexts &texts, char decimalSeparator);

// The four boxes' leading numbers in double precision: all the transform reads of the texts.
struct ReferenceNumbers {
    double x0 = 0;
    double x1 = 0;
    double y0 = 0;
    double y1 = 0;
};

ReferenceNumbers referenceNumbers(const ReferenceTexts &texts, char decimalSeparator);

// A canvas position's real values, and the typed values they were computed with.
struct Conversion {
    RealPoint real;
    TypedValues typed;
};

// Converts a canvas position (twips) into real values, reading the boxes afresh; it keeps
// nothing, and a caller that shows the typed values stores them itself.
// With tilted axes, references that cannot span two axes (a pair on one point, parallel axes)
// give no values.
Conversion canvasToReal(const AxisReferences &references, const CalibrationInputs &inputs, float x,
                        float y);

// The same with the boxes' numbers read beforehand (referenceNumbers of the inputs' texts), for
// a calibration that converts many positions without reading its texts again.
Conversion canvasToReal(const AxisReferences &references, const CalibrationInputs &inputs,
                        const ReferenceNumbers &numbers, float x, float y);

} // namespace tarlen
