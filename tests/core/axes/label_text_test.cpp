/*
 * Table-driven checks of four label readers. labelValue turns a LabelText and a DecimalMark into a
 * number or nothing. axisModifier reads a factor or an offset, labelRefusal gives a reason a text
 * is no number, and withDigitLookalikes puts digits back for lookalike letters. Each reader gets a
 * row struct, a PrintTo, a parameterised fixture with one TEST_P, and an instantiation whose last
 * lambda turns the row's name into the test name, so row names must be unique and valid gtest
 * identifiers.
 */
#include "core/axes/label_text.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

// One expected reading. value is nullopt where labelValue must give nothing. In these rows the
// second LabelText string acts as an exponent after a ten: {"10", "3"} reads 1000 and {"2x10",
// "4"} reads 2e4, but {"12", "3"} reads nothing.
struct LabelRow {
    std::string name;
    LabelText text;
    DecimalMark mark;
    std::optional<double> value;
};

// Printing only the name keeps gtest from dumping the row's fields when a test fails. gtest finds
// this overload by argument-dependent lookup in the row's namespace.
void PrintTo(const LabelRow &row, std::ostream *os)
{
    *os << row.name;
}

class LabelValueTest : public ::testing::TestWithParam<LabelRow> {};

TEST_P(LabelValueTest, ReadsTheValueOrNothing)
{
    const LabelRow &row = GetParam();
    const std::optional<double> value = labelValue(row.text, row.mark);
    // ASSERT ends the test on a presence mismatch, so the dereference of value below never reaches
    // an empty optional.
    ASSERT_EQ(value.has_value(), row.value.has_value());
    if (row.value) {
        // Exact equality, not a tolerance: the result must equal the row's double literal, such as
        // 2.5e-3 or 0.05, so any rounding drift in how the number is assembled fails the row.
        EXPECT_EQ(*value, *row.value);
    }
}

// P makes the point the decimal mark and C the comma. The other mark can then only group
// thousands: 1.250.000 under C reads 1250000, while 0,5 under P reads nothing.
constexpr DecimalMark P = DecimalMark::Point;
constexpr DecimalMark C = DecimalMark::Comma;

// Grouping is accepted only in groups of three after a nonzero lead, so 12,500 reads 12500 while
// 1,00 and 0,500 read nothing. Several signs and spellings of a power of ten meet at one value:
// 5x10^-2 is 0.05 and -10 with a raised 2 is -100. A lone SI prefix after the number scales it
// (200 k is 200000, 500 m is 0.5); a longer unit such as ms or % leaves the number as it is. A
// prefix after an exponent, a second point, letters, trailing garbage and the empty text all read
// as nothing.
INSTANTIATE_TEST_SUITE_P(
    Forms, LabelValueTest,
    ::testing::Values(LabelRow{"Whole", {"40", ""}, P, 40.0},
                      LabelRow{"HyphenMinus", {"-2", ""}, P, -2.0},
                      LabelRow{"MinusSign",
                               {"\xE2\x88\x92"
                                "2.5",
                                ""},
                               P,
                               -2.5},
                      LabelRow{"EnDash",
                               {"\xE2\x80\x93"
                                "7",
                                ""},
                               C,
                               -7.0},
                      LabelRow{"DecimalPoint", {"0.125", ""}, P, 0.125},
                      LabelRow{"DecimalComma", {"0,125", ""}, C, 0.125},
                      LabelRow{"CommaUnderPointIsNoDecimal", {"0,5", ""}, P, std::nullopt},
                      LabelRow{"ThousandsComma", {"12,500", ""}, P, 12500.0},
                      LabelRow{"ThousandsPoint", {"1.250.000", ""}, C, 1250000.0},
                      LabelRow{"ThousandsBlank", {"10 000", ""}, P, 10000.0},
                      LabelRow{"ThousandsThinSpace",
                               {"10\xE2\x80\x89"
                                "000",
                                ""},
                               C,
                               10000.0},
                      LabelRow{"ThousandsWithDecimals", {"1,000.5", ""}, P, 1000.5},
                      LabelRow{"GroupOfTwoIsNoThousands", {"1,00", ""}, P, std::nullopt},
                      LabelRow{"LeadingZeroGroupIsNoThousands", {"0,500", ""}, P, std::nullopt},
                      LabelRow{"Exponent", {"1e5", ""}, P, 1e5},
                      LabelRow{"ExponentCapitalNegative", {"2.5E-3", ""}, P, 2.5e-3},
                      LabelRow{"ExponentWithComma", {"2,5e3", ""}, C, 2500.0},
                      LabelRow{"TimesTenSuperscript",
                               {"1\xC3\x97"
                                "10\xC2\xB3",
                                ""},
                               P,
                               1000.0},
                      LabelRow{"TimesTenRaisedBox", {"2x10", "4"}, P, 2e4},
                      LabelRow{"TimesTenCaret", {"5x10^-2", ""}, P, 0.05},
                      LabelRow{"TenRaisedBox", {"10", "3"}, P, 1000.0},
                      LabelRow{"TenRaisedNegative",
                               {"10", "\xE2\x88\x92"
                                      "2"},
                               P,
                               0.01},
                      LabelRow{"TenSuperscriptMinus", {"10\xE2\x81\xBB\xC2\xB9", ""}, P, 0.1},
                      LabelRow{"NegativeTenRaised", {"-10", "2"}, P, -100.0},
                      LabelRow{"RaisedPartAloneAfterDigits", {"12", "3"}, P, std::nullopt},
                      LabelRow{"Letters", {"Zaman", ""}, P, std::nullopt},
                      LabelRow{"Empty", {"", ""}, P, std::nullopt},
                      LabelRow{"TrailingGarbage", {"12a3", ""}, P, std::nullopt},
                      // An SI prefix alone after the number scales it exactly; a unit stays.
                      LabelRow{"PrefixKilo", {"200k", ""}, P, 200000.0},
                      LabelRow{"PrefixKiloAfterBlank", {"200 k", ""}, P, 200000.0},
                      LabelRow{"PrefixMega", {"1M", ""}, P, 1e6},
                      LabelRow{"PrefixGigaDecimal", {"2.5 G", ""}, P, 2.5e9},
                      LabelRow{"PrefixMilli", {"500 m", ""}, P, 0.5},
                      LabelRow{"PrefixMicroSign", {"5\xC2\xB5", ""}, P, 5e-6},
                      LabelRow{"PrefixMicroU", {"5 u", ""}, P, 5e-6},
                      LabelRow{"PrefixNanoComma", {"2,5n", ""}, C, 2.5e-9},
                      LabelRow{"UnitMilliseconds", {"5 ms", ""}, P, 5.0},
                      LabelRow{"UnitPercent", {"20%", ""}, P, 20.0},
                      LabelRow{"UnitDegrees",
                               {"\xE2\x88\x92"
                                "40 \xC2\xB0"
                                "C",
                                ""},
                               P,
                               -40.0},
                      LabelRow{"PrefixAfterExponentIsNothing", {"1e3k", ""}, P, std::nullopt},
                      LabelRow{"TwoPoints", {"1.2.3", ""}, P, std::nullopt}),
    [](const ::testing::TestParamInfo<LabelRow> &row) { return row.param.name; });

// modifier is the expected factor and offset, or nullopt where axisModifier must find no modifier.
struct ModifierRow {
    std::string name;
    LabelText text;
    std::optional<AxisModifier> modifier;
};

void PrintTo(const ModifierRow &row, std::ostream *os)
{
    *os << row.name;
}

class AxisModifierTest : public ::testing::TestWithParam<ModifierRow> {};

TEST_P(AxisModifierTest, ReadsFactorOrOffsetOrNothing)
{
    const ModifierRow &row = GetParam();
    // Unlike labelValue, axisModifier is given no decimal mark.
    const std::optional<AxisModifier> m = axisModifier(row.text);
    // Guards the dereferences of m below. Factor and offset are then compared exactly and
    // separately, so a swapped pair fails.
    ASSERT_EQ(m.has_value(), row.modifier.has_value());
    if (row.modifier) {
        EXPECT_EQ(m->factor, row.modifier->factor);
        EXPECT_EQ(m->offset, row.modifier->offset);
    }
}

// AxisModifier{factor, offset}. A power of ten, written as an exponent or as ten with a raised
// part, gives a factor with offset 0. A number with a leading sign gives an offset with factor 1,
// e.g. +2.5e3 gives offset 2500. A plain 7, an exponent with no digits and a negative factor give
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Forms, AxisModifierTest,
    ::testing::Values(ModifierRow{"FactorE", {"1e6", ""}, AxisModifier{1e6, 0}},
                      ModifierRow{"FactorTimesTen",
                                  {"\xC3\x97"
                                   "10",
                                   "3"},
                                  AxisModifier{1e3, 0}},
                      ModifierRow{"FactorOneTimesTen",
                                  {"1\xC3\x97"
                                   "10\xE2\x81\xBB\xC2\xB3",
                                   ""},
                                  AxisModifier{1e-3, 0}},
                      ModifierRow{"OffsetPlus", {"+2.5e3", ""}, AxisModifier{1, 2500}},
                      ModifierRow{"OffsetMinusSign",
                                  {"\xE2\x88\x92"
                                   "40",
                                   ""},
                                  AxisModifier{1, -40}},
                      ModifierRow{"PlainNumberIsNoModifier", {"7", ""}, std::nullopt},
                      ModifierRow{"Unreadable", {"1e?", ""}, std::nullopt},
                      ModifierRow{"NegativeFactor", {"-1e3x", ""}, std::nullopt}),
    [](const ::testing::TestParamInfo<ModifierRow> &row) { return row.param.name; });

// refusal is the reason labelRefusal must give, or nullopt for a text it lets through.
struct RefusalRow {
    std::string name;
    std::string text; // as read with letters and all
    std::optional<LabelRefusal> refusal;
};

void PrintTo(const RefusalRow &row, std::ostream *os)
{
    *os << row.name;
}

class LabelRefusalTest : public ::testing::TestWithParam<RefusalRow> {};

TEST_P(LabelRefusalTest, RefusesWhatIsNoNumber)
{
    const RefusalRow &row = GetParam();
    // Compares the whole optional, so a wrong reason fails as surely as a missing or an extra one.
    EXPECT_EQ(labelRefusal(row.text), row.refusal);
}

// The rows expect only these three reasons; any other reason from labelRefusal fails them.
constexpr auto kDate = LabelRefusal::DateOrTime;
constexpr auto kZero = LabelRefusal::LeadingZero;
constexpr auto kWords = LabelRefusal::Words;

// A leading zero before more digits is refused as LeadingZero: 08, -05, and 01.03, which gets that
// reason rather than a date. 0 and 0.5 pass. Colons, slashes, hyphenated or dotted dates and month
// names are refused as dates or times, and other letters as words. Forms labelValue accepts, such
// as 200 k and 5 ms, pass, and so does the empty text.
INSTANTIATE_TEST_SUITE_P(
    Texts, LabelRefusalTest,
    ::testing::Values(
        RefusalRow{"Whole", "40", std::nullopt}, RefusalRow{"Zero", "0", std::nullopt},
        RefusalRow{"ZeroPointFive", "0.5", std::nullopt},
        RefusalRow{"NegativeDecimal",
                   "\xE2\x88\x92"
                   "2.5",
                   std::nullopt},
        RefusalRow{"ThousandsPoints", "1.000.000", std::nullopt},
        RefusalRow{"Exponent", "1e-4", std::nullopt},
        RefusalRow{"TimesTen",
                   "2\xC3\x97"
                   "10",
                   std::nullopt},
        RefusalRow{"Prefix", "200 k", std::nullopt}, RefusalRow{"Unit", "5 ms", std::nullopt},
        RefusalRow{"LookalikesOfAnExponent",
                   "le\xE2\x80\x94"
                   "4",
                   std::nullopt},
        RefusalRow{"DayMonth", "01.03", kZero}, RefusalRow{"LeadingZeroWhole", "08", kZero},
        RefusalRow{"NegativeLeadingZero", "-05", kZero}, RefusalRow{"Time", "12:30", kDate},
        RefusalRow{"SlashDate", "3/15", kDate}, RefusalRow{"IsoDate", "2020-01-05", kDate},
        RefusalRow{"DottedDate", "1.3.2020", kDate}, RefusalRow{"MonthName", "5 Mar", kDate},
        RefusalRow{"TurkishMonthFirst", "Oca 2020", kDate}, RefusalRow{"Word", "Ocak", kWords},
        RefusalRow{"Letter", "A", kWords}, RefusalRow{"Quarter", "Q3", kWords},
        RefusalRow{"NumberThenText", "3 (tahmin)", kWords}, RefusalRow{"Title", "y (log)", kWords},
        RefusalRow{"Nothing", "", std::nullopt}),
    [](const ::testing::TestParamInfo<RefusalRow> &row) { return row.param.name; });

// digits is the exact text expected back from withDigitLookalikes.
struct LookalikeRow {
    std::string name;
    std::string text;
    std::string digits;
};

void PrintTo(const LookalikeRow &row, std::ostream *os)
{
    *os << row.name;
}

class DigitLookalikeTest : public ::testing::TestWithParam<LookalikeRow> {};

TEST_P(DigitLookalikeTest, PutsBackDigitsOnlyAmongDigits)
{
    const LookalikeRow &row = GetParam();
    EXPECT_EQ(withDigitLookalikes(row.text), row.digits);
}

// Lookalike letters become digits only next to digits or number signs, or when they stand alone:
// le3 becomes 1e3, IO.5 becomes 10.5 and a lone O becomes 0. A word, a month abbreviation and the
// unit in 5 ms come back unchanged.
INSTANTIATE_TEST_SUITE_P(Texts, DigitLookalikeTest,
                         ::testing::Values(LookalikeRow{"FactorWithEmDash",
                                                        "le-\xE2\x80\x94"
                                                        "4",
                                                        "1e--4"},
                                           LookalikeRow{"OffsetDoubled", "+1le3", "+11e3"},
                                           LookalikeRow{"CapitalOAndI", "IO.5", "10.5"},
                                           LookalikeRow{"LoneO", "O", "0"},
                                           LookalikeRow{"WordKept", "log", "log"},
                                           LookalikeRow{"MonthKept", "Oca", "Oca"},
                                           LookalikeRow{"UnitKept", "5 ms", "5 ms"}),
                         [](const ::testing::TestParamInfo<LookalikeRow> &row) {
                             return row.param.name;
                         });

} // namespace
} // namespace tarlen
