/*
 * Reads the number at the start of a text the way calibration value boxes are typed, and gives
 * back what that reading leaves over. A full stop is always a decimal mark, and a comma is one
 * only when it is the chosen separator. Blanks, tabs and line feeds are skipped anywhere, while a
 * carriage return ends the number. A text with no digits reads as 0.
 */
#include "core/calibration/calibration.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

// What leadingNumber gives for a text whose value lies past the double range, of either sign.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// One text, the decimal separator it is read under, and the double its leading number must equal
// exactly.
struct LeadingNumberCase {
    std::string name;
    std::string text;
    char separator;
    double expected;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const LeadingNumberCase &c, std::ostream *out) { *out << c.name; }

class LeadingNumberTest : public ::testing::TestWithParam<LeadingNumberCase> {};

TEST_P(LeadingNumberTest, ReadsTheLeadingNumber)
{
    const LeadingNumberCase &c = GetParam();
    // The message quotes the text and the separator, since names like "ThousandsCommaUnderComma"
    // do not show which separator was in force.
    EXPECT_EQ(leadingNumber(c.text, c.separator), c.expected) << '"' << c.text << "\" with '" << c.separator << "'";
}

// Reading stops at the first character that cannot continue the number, for example "1.5,3" under
// ',' gives 1.5 because a second decimal mark ends it. An exponent may be written with E, e, D or
// d. An exponent letter or sign with no digits after it leaves the mantissa alone, so "1e+" reads
// as 1. Overflow gives an infinity and underflow gives 0, while "0.000001e310" must still reach
// 1e304, so a small mantissa can carry a large exponent.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingNumberTest,
    ::testing::Values(
        LeadingNumberCase{"ExponentUnderPoint", "1e5", '.', 1e5},
        LeadingNumberCase{"ExponentUnderComma", "1e5", ',', 1e5},
        LeadingNumberCase{"FullStopUnderPoint", "0.1", '.', 0.1},
        LeadingNumberCase{"FullStopUnderComma", "0.1", ',', 0.1},
        LeadingNumberCase{"CommaUnderPointStops", "0,1", '.', 0.0},
        LeadingNumberCase{"CommaUnderCommaIsDecimal", "0,1", ',', 0.1},
        LeadingNumberCase{"OneCommaFiveUnderComma", "1,5", ',', 1.5},
        LeadingNumberCase{"OneCommaFiveUnderPoint", "1,5", '.', 1.0},
        LeadingNumberCase{"ThousandsCommaUnderPoint", "1,000", '.', 1.0},
        LeadingNumberCase{"ThousandsCommaUnderComma", "1,000", ',', 1.0},
        LeadingNumberCase{"SecondDecimalPointStops", "1.5,3", ',', 1.5},
        LeadingNumberCase{"SecondFullStopStops", "1.2.3", '.', 1.2},
        LeadingNumberCase{"InnerBlankIgnored", "12 5", '.', 125.0},
        LeadingNumberCase{"InnerBlankIgnoredUnderComma", "12 5", ',', 125.0},
        LeadingNumberCase{"TabsAndLineFeedsIgnored", "\t1\n2 . 5", '.', 12.5},
        LeadingNumberCase{"BlankAfterSign", " - 4", '.', -4.0},
        LeadingNumberCase{"PlusSign", "+7", '.', 7.0},
        LeadingNumberCase{"NegativeWithExponent", "-2.5e-3", '.', -2.5e-3},
        LeadingNumberCase{"UpperCaseD", "1D3", '.', 1000.0},
        LeadingNumberCase{"LowerCaseDNegative", "4d-2", '.', 0.04},
        LeadingNumberCase{"UpperCaseEPlus", "2E+2", '.', 200.0},
        LeadingNumberCase{"ExponentLetterWithoutDigits", "1e", '.', 1.0},
        LeadingNumberCase{"ExponentSignWithoutDigits", "1e+", '.', 1.0},
        LeadingNumberCase{"ExponentWithBlanks", "1 e 2", '.', 100.0},
        LeadingNumberCase{"LeadingPoint", ".5", '.', 0.5},
        LeadingNumberCase{"LeadingComma", ",5", ',', 0.5},
        LeadingNumberCase{"TrailingPoint", "5.", '.', 5.0},
        LeadingNumberCase{"TrailingLetters", "12abc", '.', 12.0},
        LeadingNumberCase{"TextAfterExponent", "3e2x5", '.', 300.0},
        LeadingNumberCase{"CarriageReturnStops", "1\r2", '.', 1.0},
        LeadingNumberCase{"Empty", "", '.', 0.0},
        LeadingNumberCase{"Word", "abc", '.', 0.0},
        LeadingNumberCase{"SignOnly", "-", '.', 0.0},
        LeadingNumberCase{"PointOnly", ".", '.', 0.0},
        LeadingNumberCase{"ExponentWithoutMantissa", "e5", '.', 0.0},
        LeadingNumberCase{"PastDoubleRange", "1e400", '.', kInfinity},
        LeadingNumberCase{"PastDoubleRangeNegative", "-1e400", '.', -kInfinity},
        LeadingNumberCase{"ManyDigitsPastRange", std::string(400, '9'), '.', kInfinity},
        LeadingNumberCase{"HugeExponentDigits", "1e99999999999999999999", '.', kInfinity},
        LeadingNumberCase{"BelowDoubleRange", "1e-400", '.', 0.0},
        LeadingNumberCase{"SmallMantissaLargeExponent", "0.000001e310", '.', 1e304}),
    [](const ::testing::TestParamInfo<LeadingNumberCase> &row) { return row.param.name; });


// What a text holds past its leading number, which the number alone would leave unread.
struct UnreadCase {
    // Case label, used in test names and failure output.
    std::string name;
    std::string text;
    // The decimal separator the text is read under, '.' or ','.
    char separator;
    // The exact remainder expected, including any leading carriage return or mark.
    std::string unread;
};

void PrintTo(const UnreadCase &c, std::ostream *out) { *out << c.name; }

class UnreadTextTest : public ::testing::TestWithParam<UnreadCase> {};

TEST_P(UnreadTextTest, GivesWhatFollowsTheNumber)
{
    const UnreadCase &c = GetParam();
    // Blanks the number could take in are consumed, so " 12.5 " leaves nothing, but an exponent
    // with no digits ("1e+") stays unread.
    EXPECT_EQ(textAfterLeadingNumber(c.text, c.separator), c.unread);
}

// A text with no number at all ("abc") comes back whole, which is how a caller can tell a box that
// is not wholly a number.
INSTANTIATE_TEST_SUITE_P(
    Texts, UnreadTextTest,
    ::testing::Values(UnreadCase{"Exponent", "1e5", '.', ""},
                      UnreadCase{"BlanksAround", " 12.5 ", '.', ""},
                      UnreadCase{"BlanksInside", "1 e 2", '.', ""},
                      UnreadCase{"DecimalCommaUnderComma", "0,5", ',', ""},
                      UnreadCase{"DecimalCommaUnderPoint", "0,5", '.', ",5"},
                      UnreadCase{"SecondDecimalMark", "1.5,3", ',', ",3"},
                      UnreadCase{"Letters", "12abc", '.', "abc"},
                      UnreadCase{"TextAfterExponent", "3e2x5", '.', "x5"},
                      UnreadCase{"ExponentSignWithoutDigits", "1e+", '.', "e+"},
                      UnreadCase{"CarriageReturn", "1\r2", '.', "\r2"},
                      UnreadCase{"NoNumber", "abc", '.', "abc"},
                      UnreadCase{"Empty", "", '.', ""}),
    [](const ::testing::TestParamInfo<UnreadCase> &row) { return row.param.name; });

} // namespace
} // namespace tarlen
