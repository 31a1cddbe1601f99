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

// A label's number and what follows it: an SI prefix alone (200 k, 5M) multiplies the number,
// any other text after it (ms, %, °C) is the unit the number is written in.
struct LabelNumber {
    double value = 0;
    std::string unit;   // empty where the label writes none
    std::string prefix; // the SI prefix applied, empty where none
};

// The number of a label: an optional sign (-, −), digits with thousands grouped or not, a decimal
// part, then an exponent as 1e5, 1×10³ or 10³ (raised digits in the text or in the raised box), or
// an SI prefix or a unit after it. Nothing when the text is no such number.
std::optional<LabelNumber> labelNumber(const LabelText &label, DecimalMark mark);
std::optional<double> labelValue(const LabelText &label, DecimalMark mark);

// Why a label's text is no number an axis may be read from, though digits may stand in it.
enum class LabelRefusal {
    DateOrTime,  // 12:30, 1/3, 2020-01-05, 01.03.2020, 5 Mar
    LeadingZero, // 01.03, 08: how dates and codes are written, never a plotted number
    Words,       // a text (Ocak, A, Q3) in place of a number
};

// Judges a label's whole text as read with letters and all: a date, a time, a number written
// with a leading zero or a word is refused; a number form (with a unit or prefix) is not.
std::optional<LabelRefusal> labelRefusal(std::string_view text);

// The letters and dashes a reader gives for digits and the minus sign (l and I for 1, O and o
// for 0, an em dash for −) where they stand among digits, put back as digits and '-': the text
// as a number would read. Whether any were put back is told by comparing with the text.
std::string withDigitLookalikes(std::string_view text);

// The leading number of a text (sign, digits, marks, exponent) and what follows it, trimmed.
struct NumberAndRest {
    std::string number;
    std::string rest;
};
NumberAndRest splitNumber(std::string_view text);

// Whether the label writes a decimal part under this mark whose last digit is 0 (1,000 read with a
// decimal comma): a plotting program writes no such superfluous zero on every label, so when all
// labels of an axis would need it, their mark groups thousands instead.
bool hasTrailingZeroDecimals(const LabelText &label, DecimalMark mark);

// The text beside an axis's end that changes every label of it.
struct AxisModifier {
    double factor = 1; // 1e6, ×10³: every label is multiplied by it
    double offset = 0; // +2.5e3: added to every label after the factor
};

// Reads 1e6, ×10³ (raised digits), 1×10⁻³ as a factor and +2.5e3, −40 as an offset, and nothing
// for any other text: never a guess.
std::optional<AxisModifier> axisModifier(const LabelText &text);

// Whether a text by an axis's end is a title, not a factor: letters there beyond those of 1e6,
// ×10³ and of digits misread, or no digit at all.
bool isAxisTitle(std::string_view words);

// The label text with the forms a reader writes for the same signs made alike: the minus and
// dash signs become '-', the multiplication signs 'x', superscript digits and signs move to the
// raised part, blanks of any width become one kind of blank.
LabelText normalisedLabel(const LabelText &label);

} // namespace tarlen
