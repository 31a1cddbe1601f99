#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarlen {

// What was read of one tick label: its text on the line and, for a power written with a raised
// exponent (10³ in two boxes), the raised part.
struct LabelText {
    std::string main;
    std::string raised;

    bool operator==(const LabelText &) const = default;
};

// Which mark is the decimal separator. The other one, and a blank, may group thousands.
enum class DecimalMark { Point, Comma };

// The value of a label: an optional sign (-, −), digits with thousands grouped or not, a decimal
// part, then an exponent as 1e5, 1×10³ or 10³ (raised digits in the text or in the raised box).
// Nothing when the text is no such number.
std::optional<double> labelValue(const LabelText &label, DecimalMark mark);

// Whether the label writes a decimal part under this mark whose last digit is 0 (1,000 read with a
// decimal comma): a plotting program writes no such superfluous zero on every label, so when all
// labels of an axis would need it, their mark groups thousands instead.
bool hasTrailingZeroDecimals(const LabelText &label, DecimalMark mark);

// The text beside an axis's end that changes every label of it.
struct AxisModifier {
    double factor = 1; // 1e6, ×10³: every label is multiplied by it
    double offset = 0; // +2.5e3: added to every label after the factor
};

// Reads 1e6, ×10³ (raised digits), 1×10⁻³ as a factor and +2.5e3, −40 as an offset; nothing for
// any other text.
std::optional<AxisModifier> axisModifier(const LabelText &text);

// The label text with the forms a reader writes for the same signs made alike: the minus and
// dash signs become '-', the multiplication signs 'x', superscript digits and signs move to the
// raised part, blanks of any width become one kind of blank.
LabelText normalisedLabel(const LabelText &label);

} // namespace tarlen
