/*
 * Draws synthetic plots from parameter rows and checks readAxes on them: each axis must give a
 * calibration whose two reference points lie within 0.1 px of the first and last drawn ticks and
 * whose values match exactly, or it must decline with the expected reason and named text. AxesCase
 * rows are built by cases() and turned into a PlotStyle by styleOf, which places the ticks through
 * ticksAt. Further suites cover very large scans, pictures with no axes, two plots on one page
 * chosen by a pointed-at point, and a stop requested through WorkHooks. WatchedReader counts label
 * reads and records their threads, so a stop's effect can be measured label by label.
 */
#include "core/axes/axes_reading.h"
#include "tests/core/drawn_plot.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tarlen {
namespace {

using testing::drawPlot;
using testing::PlotStyle;
using testing::PlotTick;

// Ticks evenly spaced from `first` by `step` pixels, one for each text ("10|3" draws 10 with a
// raised 3).
std::vector<PlotTick> ticksAt(double first, double step, const std::vector<std::string> &texts)
{
    std::vector<PlotTick> ticks;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // With no '|' the find gives npos, and substr(0, npos) keeps the whole text, so the raised
        // part is empty. "10|-1" splits at index 2 into "10" and "-1".
        const std::size_t bar = texts[i].find('|');
        // Tick i sits at first + step·i, so a negative step lists ticks upward in the picture.
        ticks.push_back({first + step * double(i), texts[i].substr(0, bar),
                         bar == std::string::npos ? std::string() : texts[i].substr(bar + 1)});
    }
    return ticks;
}

// x ticks left to right along the bottom axis; y ticks listed bottom to top along the left one.
struct AxesCase {
    std::string name;
    std::vector<std::string> xTexts;
    std::vector<std::string> yTexts;
    // The values expected at the first and last labelled ticks (x left to right, y bottom to top),
    // or nothing where the axis must be declined.
    std::optional<std::pair<double, double>> xValues;
    std::optional<std::pair<double, double>> yValues;
    // The rules are compared only when the matching values are given; they are not checked on a
    // declined axis.
    AxisRule xRule = AxisRule::Linear;
    AxisRule yRule = AxisRule::Linear;
    // These style flags are copied unchanged into PlotStyle by styleOf.
    bool fourSides = true;
    bool ticksOutside = true;
    bool ticksInside = false;
    bool gridLines = false;
    bool minorTicks = false; // logarithmic ones, 2 to 9 in every step between labels
    double axisWidth = 1.0;
    double turnDegrees = 0;
    // Left empty, the picture is not given a quality; the JPEG rows set 75 or 80.
    std::optional<int> jpegQuality;
    std::string xModifier;
    std::string yModifier;
    std::string xTitle;
    // Checked only when xValues is empty. TooFewLabels is also the default, so rows that decline
    // for that reason need not set it.
    AxisDecline xDecline = AxisDecline::TooFewLabels;
    AxisDecline yDecline = AxisDecline::TooFewLabels;
    // The text a decline names, where it must name one.
    std::string xNamed;
    std::string yNamed;
    // What an OCR engine read for some drawn texts instead of them.
    std::vector<testing::DrawnLabels::Misreading> misreadings;
};

// Googletest calls this overload when printing a parameter, so failures show the row's name.
void PrintTo(const AxesCase &c, std::ostream *os)
{
    *os << c.name;
}

PlotStyle styleOf(const AxesCase &c)
{
    PlotStyle s;
    s.fourSides = c.fourSides;
    s.ticksOutside = c.ticksOutside;
    s.ticksInside = c.ticksInside;
    s.gridLines = c.gridLines;
    s.turnDegrees = c.turnDegrees;
    s.axisWidth = c.axisWidth;
    s.jpegQuality = c.jpegQuality;
    s.xModifier = c.xModifier;
    s.yModifier = c.yModifier;
    s.xTitle = c.xTitle;
    // Five x labels give a step of 470/4 = 117.5 px, from left+20.37 to left+490.37. The
    // fractional .37 keeps ticks off whole-pixel positions. A lone label is put at left+250.37
    // with step 0.
    if (c.xTexts.size() > 1)
        s.xTicks = ticksAt(s.left + 20.37, 470.0 / double(c.xTexts.size() - 1), c.xTexts);
    else
        s.xTicks = ticksAt(s.left + 250.37, 0, c.xTexts);
    if (c.minorTicks) {
        // Between each pair of labelled ticks, places minor ticks 2 to 9 at log10(k) of the gap.
        // For a 100 px gap, 2 lands at 30.1 px and 9 at 95.4 px. The last label gets no minors
        // after it.
        auto minors = [](const std::vector<PlotTick> &ticks) {
            std::vector<double> at;
            for (std::size_t i = 0; i + 1 < ticks.size(); ++i)
                for (int k = 2; k <= 9; ++k)
                    at.push_back(ticks[i].at +
                                 std::log10(double(k)) * (ticks[i + 1].at - ticks[i].at));
            return at;
        };
        s.xMinorTicks = minors(s.xTicks);
    }
    // y ticks from near the bottom upwards.
    if (c.yTexts.size() > 1)
        s.yTicks = ticksAt(s.bottom - 15.62, -330.0 / double(c.yTexts.size() - 1), c.yTexts);
    else
        s.yTicks = ticksAt(s.bottom - 150.62, 0, c.yTexts);
    // The y ticks above run from bottom−15.62 upward in steps of −330/(n−1); five labels reach
    // bottom−345.62. Their minor ticks use the same log10(k) fractions, so a negative gap places
    // them upward. With nine labels the gap is −41.25 px, and 9's tick is only 1.89 px from the
    // next label's.
    if (c.minorTicks) {
        for (std::size_t i = 0; i + 1 < s.yTicks.size(); ++i)
            for (int k = 2; k <= 9; ++k)
                s.yMinorTicks.push_back(s.yTicks[i].at + std::log10(double(k)) *
                                                             (s.yTicks[i + 1].at - s.yTicks[i].at));
    }
    return s;
}

double distance(PicturePoint a, PicturePoint b)
{
    // Straight-line distance in pixels, used for every 0.1 px tolerance below.
    return std::hypot(a.x - b.x, a.y - b.y);
}

class AxesReadingTest : public ::testing::TestWithParam<AxesCase> {};

TEST_P(AxesReadingTest, ReadsBothAxesOrDeclines)
{
    const AxesCase &c = GetParam();
    testing::DrawnPlot plot = drawPlot(styleOf(c));
    // Set after drawing, so the labels object reports the listed misread text in place of what was
    // drawn.
    plot.labels.misreadings = c.misreadings;
    const AxesReadout r = readAxes(plot.picture.view(), plot.labels);
    // No hooks are passed, so the reading must run to its end.
    ASSERT_FALSE(r.cancelled);

    if (c.xValues) {
        ASSERT_TRUE(r.x.calibration) << "x declined: " << int(r.x.decline);
        const AxisCalibration &x = *r.x.calibration;
        // The x calibration's first reference is the leftmost drawn tick and its second the
        // rightmost, matching the order of xValues.
        EXPECT_LE(distance(x.first, plot.xTickPoints.front()), 0.1);
        EXPECT_LE(distance(x.second, plot.xTickPoints.back()), 0.1);
        // Exact equality on doubles: a value such as 2e6, read as "2.0" under a "1e6" factor, must
        // come out exactly.
        EXPECT_EQ(x.firstValue, c.xValues->first);
        EXPECT_EQ(x.secondValue, c.xValues->second);
        EXPECT_EQ(x.rule, c.xRule);
    } else {
        EXPECT_FALSE(r.x.calibration);
        EXPECT_EQ(r.x.decline, c.xDecline);
        // An empty xNamed means the row does not check what the decline names.
        if (!c.xNamed.empty()) {
            EXPECT_EQ(r.x.named, c.xNamed);
        }
    }
    if (c.yValues) {
        ASSERT_TRUE(r.y.calibration) << "y declined: " << int(r.y.decline);
        const AxisCalibration &y = *r.y.calibration;
        // The first reference is the upper one: the last tick listed.
        EXPECT_LE(distance(y.first, plot.yTickPoints.back()), 0.1);
        EXPECT_LE(distance(y.second, plot.yTickPoints.front()), 0.1);
        // yValues are listed bottom to top, so they are swapped here; DecimalPoint expects
        // firstValue 400 and secondValue 0.
        EXPECT_EQ(y.firstValue, c.yValues->second);
        EXPECT_EQ(y.secondValue, c.yValues->first);
        EXPECT_EQ(y.rule, c.yRule);
    } else {
        EXPECT_FALSE(r.y.calibration);
        EXPECT_EQ(r.y.decline, c.yDecline);
        if (!c.yNamed.empty()) {
            EXPECT_EQ(r.y.named, c.yNamed);
        }
    }
}

// Every tick drawn is found to a tenth of a pixel, wherever the axes are turned.
TEST_P(AxesReadingTest, FindsEveryTickToATenthOfAPixel)
{
    // Runs for every row, including declined ones and without the misreadings, since ticks are
    // found whether or not the labels can be read.
    const AxesCase &c = GetParam();
    testing::DrawnPlot plot = drawPlot(styleOf(c));
    const AxesReadout r = readAxes(plot.picture.view(), plot.labels);
    // An ASSERT failing inside the lambda returns only from the lambda, so the y axis is still
    // checked after a failed x.
    auto check = [](const AxisReadout &axis, const std::vector<PicturePoint> &truth) {
        ASSERT_TRUE(axis.line);
        for (const PicturePoint &t : truth) {
            // Starts huge so that an axis with no found ticks fails the check. Extra found ticks
            // are not penalised, but each drawn one needs a match.
            double best = 1e9;
            for (const FoundTick &tick : axis.ticks)
                best = std::min(best, distance(axis.line->at(tick.along), t));
            EXPECT_LE(best, 0.1) << "tick at " << t.x << ", " << t.y;
        }
    };
    check(r.x, plot.xTickPoints);
    check(r.y, plot.yTickPoints);
}

// Five labels each, kept as the ordinary axes most rows vary from: 0 to 2 across, 0 to 400 up.
const std::vector<std::string> kLinear = {"0", "0.5", "1.0", "1.5", "2.0"};
const std::vector<std::string> kHundreds = {"0", "100", "200", "300", "400"};

std::vector<AxesCase> cases()
{
    std::vector<AxesCase> rows;
    // Returns a pointer into rows. A later push_back may reallocate, so each pointer is used only
    // before the next row call.
    auto row = [&](std::string name, std::vector<std::string> x, std::vector<std::string> y,
                   std::optional<std::pair<double, double>> xv,
                   std::optional<std::pair<double, double>> yv) {
        AxesCase c;
        c.name = std::move(name);
        c.xTexts = std::move(x);
        c.yTexts = std::move(y);
        c.xValues = xv;
        c.yValues = yv;
        rows.push_back(c);
        return &rows.back();
    };
    row("DecimalPoint", kLinear, kHundreds, std::pair{0.0, 2.0}, std::pair{0.0, 400.0});
    row("DecimalComma", {"0", "0,5", "1,0", "1,5", "2,0"}, {"-1,5", "-1,0", "-0,5", "0,0"},
        std::pair{0.0, 2.0}, std::pair{-1.5, 0.0});
    // The split literals stop each hex escape from taking the digit that follows as one more hex
    // digit. This puts the escaped sign, not an ASCII hyphen, before 2 and 1.
    row("MinusSign",
        {"\xE2\x88\x92"
         "2",
         "\xE2\x88\x92"
         "1",
         "0", "1", "2"},
        kHundreds, std::pair{-2.0, 2.0}, std::pair{0.0, 400.0});
    // Commas group thousands across and dots group them up, so "7.500" must read as 7500 at the
    // top label.
    row("ThousandsGrouped", {"0", "5,000", "10,000", "15,000", "20,000"},
        {"0", "2.500", "5.000", "7.500"}, std::pair{0.0, 20000.0}, std::pair{0.0, 7500.0});
    row("ThousandsBlank", {"0", "5 000", "10 000", "15 000"}, {"1000", "2000", "3000", "4000"},
        std::pair{0.0, 15000.0}, std::pair{1000.0, 4000.0});
    AxesCase *log =
        row("LogarithmicE", {"1e-2", "1e-1", "1e0", "1e1", "1e2"}, {"1e2", "1e3", "1e4", "1e5"},
            std::pair{0.01, 100.0}, std::pair{100.0, 1e5});
    log->xRule = log->yRule = AxisRule::Logarithmic;
    // "10|-1" draws 10 with a raised −1, read as 0.1.
    AxesCase *raised =
        row("LogarithmicRaised", {"10|-1", "10|0", "10|1", "10|2"},
            {"10|0", "10|1", "10|2", "10|3"}, std::pair{0.1, 100.0}, std::pair{1.0, 1000.0});
    raised->xRule = raised->yRule = AxisRule::Logarithmic;
    // The short ticks of 9 × 10ⁿ crowd within two pixels of the long one of 10ⁿ⁺¹.
    AxesCase *minor =
        row("LogarithmicMinorTicks",
            {"10|0", "10|1", "10|2", "10|3", "10|4", "10|5", "10|6", "10|7", "10|8"},
            {"10|-3", "10|-2", "10|-1", "10|0", "10|1", "10|2", "10|3", "10|4", "10|5"},
            std::pair{1.0, 1e8}, std::pair{0.001, 1e5});
    minor->xRule = minor->yRule = AxisRule::Logarithmic;
    // Nine labels, so the log10(k) spacing in styleOf puts the 9 minor tick under two pixels from
    // the next labelled one on y.
    minor->minorTicks = true;
    // The literal is split before "10|3" for the same hex-escape reason; the labels read 1000,
    // 2000 and 3000.
    row("TimesTenRaised",
        {"0",
         "1\xC3\x97"
         "10|3",
         "2\xC3\x97"
         "10|3",
         "3\xC3\x97"
         "10|3"},
        kHundreds, std::pair{0.0, 3000.0}, std::pair{0.0, 400.0});
    row("ThickAxes", kLinear, kHundreds, std::pair{0.0, 2.0}, std::pair{0.0, 400.0})->axisWidth =
        7.5;
    row("TwoSpines", kLinear, kHundreds, std::pair{0.0, 2.0}, std::pair{0.0, 400.0})->fourSides =
        false;
    // Ticks are drawn only inside the frame.
    AxesCase *inside =
        row("TicksInside", kLinear, kHundreds, std::pair{0.0, 2.0}, std::pair{0.0, 400.0});
    inside->ticksOutside = false;
    inside->ticksInside = true;
    // ticksOutside keeps its default true, so ticks stand on both sides.
    AxesCase *both =
        row("TicksBothSides", kLinear, kHundreds, std::pair{0.0, 2.0}, std::pair{0.0, 400.0});
    both->ticksInside = true;
    row("GridLines", kLinear, kHundreds, std::pair{0.0, 2.0}, std::pair{0.0, 400.0})->gridLines =
        true;
    for (double turn : {-3.0, -1.0, 0.4, 3.0}) {
        const std::string sign = turn < 0 ? "Minus" : "Plus";
        // −3.0 gives "TurnedMinus30Tenths" and 0.4 gives "TurnedPlus4Tenths". Googletest needs
        // unique parameter names made of letters, digits and underscores, hence no '-' or '.'.
        row("Turned" + sign + std::to_string(int(std::abs(turn) * 10)) + "Tenths", kLinear,
            kHundreds, std::pair{0.0, 2.0}, std::pair{0.0, 400.0})
            ->turnDegrees = turn;
    }
    row("Jpeg", kLinear, kHundreds, std::pair{0.0, 2.0}, std::pair{0.0, 400.0})->jpegQuality = 75;
    AxesCase *jpegTurned =
        row("JpegTurned", kLinear, kHundreds, std::pair{0.0, 2.0}, std::pair{0.0, 400.0});
    jpegTurned->jpegQuality = 80;
    // Compression and a 1.5° turn together.
    jpegTurned->turnDegrees = 1.5;
    // The title is drawn under the x axis, with ticks 0 to 4 below it.
    row("TitleCentredOnATick", {"0", "1", "2", "3", "4"}, kHundreds, std::pair{0.0, 4.0},
        std::pair{0.0, 400.0})
        ->xTitle = "Zaman";
    // The x factor "1e6" turns 2.0 into 2e6, and the y "x10^3" turns 3 into 3000. The words "y
    // (log)" in the next row take the factor's place but are not applied, so 0 to 400 stays
    // linear.
    row("FactorAtTheEnds", kLinear, {"0", "1", "2", "3"}, std::pair{0.0, 2e6},
        std::pair{0.0, 3000.0});
    // rows.back() is the row just added, used here in place of a returned pointer.
    rows.back().xModifier = "1e6";
    rows.back().yModifier = "x10^3";
    // An axis title where a factor would stand is no factor.
    row("WordsAboveTheLeftAxis", kLinear, kHundreds, std::pair{0.0, 2.0}, std::pair{0.0, 400.0})
        ->yModifier = "y (log)";
    // The offset is added, not multiplied: labels 0 to 3 read 2500 to 2503.
    row("OffsetAtTheEnd", {"0", "1", "2", "3"}, kHundreds, std::pair{2500.0, 2503.0},
        std::pair{0.0, 400.0})
        ->xModifier = "+2.5e3";
    // One misread label in five is outvoted by the four that agree.
    row("OneMisreadOfFive", {"0", "1", "2", "8", "4"}, kHundreds, std::pair{0.0, 4.0},
        std::pair{0.0, 400.0});

    // Declined axes: left as they were, with the reason.
    AxesCase *disagree = row("LabelsDisagree", {"0", "1", "5", "3"}, {"0", "10", "20", "50"},
                             std::nullopt, std::nullopt);
    // Evenly drawn ticks labelled 0,1,5,3 or 0,10,20,50 fit no single step, so both axes decline.
    // Rows after this also read the values only at the first and last labels, which is why
    // OneMisreadOfFive still expects 0 and 4.
    disagree->xDecline = disagree->yDecline = AxisDecline::LabelsDisagree;
    // One label gives one reference point, and a calibration needs two.
    row("LoneLabel", {"5"}, kHundreds, std::nullopt, std::pair{0.0, 400.0})->xDecline =
        AxisDecline::TooFewLabels;
    AxesCase *factor =
        row("FactorUnreadable", kLinear, kHundreds, std::nullopt, std::pair{0.0, 400.0});
    // A '?' in the factor makes it unreadable, so the whole x axis declines and is not read
    // without the factor.
    factor->xModifier = "1e?";
    factor->xDecline = AxisDecline::ModifierUnreadable;
    // "1,125" to "4,500" step evenly both as decimals (1.125, 2.25 …) and as thousands (1125, 2250
    // …), so the separator cannot be decided.
    row("SeparatorUnclear", {"1,125", "2,250", "3,375", "4,500"}, kHundreds, std::nullopt,
        std::pair{0.0, 400.0})
        ->xDecline = AxisDecline::SeparatorUnclear;

    // Texts beside the numbers, read whole: a factor, an offset, SI prefixes, units. Each is
    // applied exactly or the axis declined naming it, never left out.
    const std::vector<std::string> kSmall = {"0", "1", "2", "3", "4", "5"};
    AxesCase *factorAbove = row("FactorAboveTheFrameMisreadWithL", kLinear, kSmall,
                                std::pair{0.0, 2.0}, std::pair{0.0, 5e6});
    // kSmall's top label 5 times 1e6 gives 5e6, even though the factor is read with an 'l' for the
    // '1'.
    factorAbove->yModifier = "1e6";
    factorAbove->misreadings = {{"1e6", "le6", "1e6"}};
    // Expects 2.0 × 1e-4 = 2e-4 at the right end despite the misread sign characters.
    AxesCase *smallFactor = row("SmallFactorAtTheXEndMisread", kLinear, kHundreds,
                                std::pair{0.0, 2e-4}, std::pair{0.0, 400.0});
    smallFactor->xModifier = "1e\xE2\x88\x92"
                             "4";
    smallFactor->misreadings = {{"1e\xE2\x88\x92"
                                 "4",
                                 "le-\xE2\x80\x94"
                                 "4",
                                 "1e-4"}};
    AxesCase *lostDigit = row("SmallFactorWhoseDigitsDoNotParse", kLinear, kHundreds, std::nullopt,
                              std::pair{0.0, 400.0});
    lostDigit->xModifier = "1e\xE2\x88\x92"
                           "4";
    lostDigit->misreadings = {{"1e\xE2\x88\x92"
                               "4",
                               "le-\xE2\x80\x94"
                               "4",
                               "e-4"}};
    // The same drawn factor, but with digits that do not parse, declines; the decline names the
    // factor's text as misread.
    lostDigit->xDecline = AxisDecline::ModifierUnreadable;
    lostDigit->xNamed = "le-\xE2\x80\x94"
                        "4";
    AxesCase *offset = row("OffsetMisreadWithL", {"0", "1", "2", "3"}, kHundreds,
                           std::pair{1000.0, 1003.0}, std::pair{0.0, 400.0});
    // Labels 0 to 3 plus 1000 read 1000 to 1003, despite the stray 'l'.
    offset->xModifier = "+1e3";
    offset->misreadings = {{"+1e3", "+1le3", "+1e3"}};
    // "1M" is the last label, so the right end reads 1e6.
    row("SiPrefixes", {"0", "200k", "400k", "600k", "800k", "1M"}, kHundreds, std::pair{0.0, 1e6},
        std::pair{0.0, 400.0});
    // "250 m" reads 0.25, and the top label "1" is 1.
    row("SiPrefixesAfterBlank", kLinear, {"0", "250 m", "500 m", "750 m", "1"}, std::pair{0.0, 2.0},
        std::pair{0.0, 1.0});
    // The shared unit is dropped from every label and the numbers stand as drawn.
    row("UnitOnEveryLabel", {"0 ms", "5 ms", "10 ms", "15 ms"}, {"0%", "20%", "40%", "60%"},
        std::pair{0.0, 15.0}, std::pair{0.0, 60.0});
    // Dotted day-month pairs are not numbers; the decline names the first label, "01.03".
    AxesCase *dates = row("DayMonthDates", {"01.03", "08.03", "15.03", "22.03", "29.03"}, kHundreds,
                          std::nullopt, std::pair{0.0, 400.0});
    dates->xDecline = AxisDecline::NotANumber;
    dates->xNamed = "01.03";
    // No text is named in this row, so only the reason is checked.
    AxesCase *lateDates =
        row("DayMonthDatesWithoutLeadingZero", {"10.03", "17.03", "24.03", "31.03"}, kHundreds,
            std::nullopt, std::pair{0.0, 400.0});
    lateDates->xDecline = AxisDecline::NotANumber;
    AxesCase *times = row("Times", {"12:00", "12:30", "13:00", "13:30"}, kHundreds, std::nullopt,
                          std::pair{0.0, 400.0});
    times->xDecline = AxisDecline::NotANumber;
    times->xNamed = "12:00";
    AxesCase *words =
        row("Words", kLinear, {"A", "B", "C", "D"}, std::pair{0.0, 2.0}, std::nullopt);
    words->yDecline = AxisDecline::NotANumber;
    // The y labels are read top first, so the first non-number met is "D".
    words->yNamed = "D"; // the top label, read first
    AxesCase *units = row("UnitsDiffer", {"200 kHz", "400 kHz", "600 kHz", "800 kHz", "1 MHz"},
                          kHundreds, std::nullopt, std::pair{0.0, 400.0});
    units->xDecline = AxisDecline::UnitsDiffer;
    // Both differing units are named, joined by ", ".
    units->xNamed = "kHz, MHz";
    AxesCase *metres = row("MetresOrMilli", {"0 m", "5 m", "10 m", "15 m"}, kHundreds, std::nullopt,
                           std::pair{0.0, 400.0});
    // "m" alone could be a unit or a prefix, so the axis declines rather than choose.
    metres->xDecline = AxisDecline::UnitUnclear;
    return rows;
}

// The name generator gives each test its row's name, so the names in cases() must stay unique and
// use only characters googletest allows.
INSTANTIATE_TEST_SUITE_P(Plots, AxesReadingTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<AxesCase> &row) {
                             return row.param.name;
                         });

// A large scan is searched by a coarse pass and read only round its axes: the reading is the
// one a small picture gets, every tick to a tenth of a pixel and the values exact, whatever the
// line's thickness and turn.
struct LargeScanCase {
    std::string name;
    int width = 0;
    int height = 0;
    double axisWidth = 1;
    double turnDegrees = 0;
    bool fourSides = true;
};

void PrintTo(const LargeScanCase &c, std::ostream *os)
{
    *os << c.name;
}

class LargeScanTest : public ::testing::TestWithParam<LargeScanCase> {};

TEST_P(LargeScanTest, ReadsAsASmallPictureIsRead)
{
    const LargeScanCase &c = GetParam();
    PlotStyle s;
    s.width = c.width;
    s.height = c.height;
    // For 6000×4000 the frame is 750.3 to 5640.3 across and 320.4 to 3320.4 down. The x ticks then
    // run from 1050.67 in 1080 px steps to 5370.67, and the y ticks from 3159.78 upward in 640 px
    // steps to 599.78, all inside the frame.
    s.left = 0.125 * c.width + 0.3;
    s.right = 0.94 * c.width + 0.3;
    s.top = 0.08 * c.height + 0.4;
    s.bottom = 0.83 * c.height + 0.4;
    s.axisWidth = c.axisWidth;
    s.turnDegrees = c.turnDegrees;
    s.fourSides = c.fourSides;
    s.xTicks = ticksAt(s.left + 0.05 * c.width + 0.37, 0.18 * c.width, kLinear);
    s.yTicks = ticksAt(s.bottom - 0.04 * c.height - 0.62, -0.16 * c.height, kHundreds);
    testing::DrawnPlot plot = drawPlot(s);
    const AxesReadout r = readAxes(plot.picture.view(), plot.labels);

    // Both ASSERTs return only from the lambda, so y is still checked when x fails.
    auto check = [](const AxisReadout &axis, const std::vector<PicturePoint> &truth,
                    PicturePoint firstAt, double firstValue, PicturePoint secondAt,
                    double secondValue) {
        ASSERT_TRUE(axis.line);
        for (const PicturePoint &t : truth) {
            double best = 1e9;
            for (const FoundTick &tick : axis.ticks)
                best = std::min(best, distance(axis.line->at(tick.along), t));
            EXPECT_LE(best, 0.1) << "tick at " << t.x << ", " << t.y;
        }
        ASSERT_TRUE(axis.calibration) << "declined: " << int(axis.decline);
        EXPECT_LE(distance(axis.calibration->first, firstAt), 0.1);
        EXPECT_LE(distance(axis.calibration->second, secondAt), 0.1);
        EXPECT_EQ(axis.calibration->firstValue, firstValue);
        EXPECT_EQ(axis.calibration->secondValue, secondValue);
        EXPECT_EQ(axis.calibration->rule, AxisRule::Linear);
    };
    // kLinear ends at 0 and 2.0. On y, the first reference is the top tick (400) and the second
    // the bottom one (0).
    check(r.x, plot.xTickPoints, plot.xTickPoints.front(), 0.0, plot.xTickPoints.back(), 2.0);
    // The y axis's first reference is the upper one.
    check(r.y, plot.yTickPoints, plot.yTickPoints.back(), 400.0, plot.yTickPoints.front(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Scans, LargeScanTest,
    ::testing::Values(LargeScanCase{"Upright6000x4000", 6000, 4000, 1, 0, true},
                      LargeScanCase{"Thick6000x4000TurnedTwoSides", 6000, 4000, 6, 1.5, false},
                      LargeScanCase{"Thin9000x6000Turned", 9000, 6000, 1, -2.5, true},
                      LargeScanCase{"Thick9000x6000", 9000, 6000, 8, 0.4, true}),
    [](const ::testing::TestParamInfo<LargeScanCase> &row) { return row.param.name; });

// No axes at all: a picture of a curve alone is declined on both axes, a small one searched
// whole and a large one by the coarse pass.
class NoAxesTest : public ::testing::TestWithParam<double> {};

TEST_P(NoAxesTest, PictureWithoutAxesDeclinesBoth)
{
    const double scale = GetParam();
    // Scale 1 gives a 300×200 picture and scale 12 a 3600×2400 one, with the line width growing to
    // 18 px.
    testing::DrawnPicture picture(int(300 * scale), int(200 * scale), Rgb{255, 255, 255});
    picture.strokePolyline(
        {{10 * scale, 150 * scale}, {150 * scale, 40 * scale}, {290 * scale, 120 * scale}},
        1.5 * scale, Rgb{31, 119, 180});
    // No labels at all; the declines expected come from the missing lines, not from the labels.
    testing::DrawnLabels none;
    const AxesReadout r = readAxes(picture.view(), none);
    EXPECT_FALSE(r.x.calibration);
    EXPECT_FALSE(r.y.calibration);
    EXPECT_EQ(r.x.decline, AxisDecline::NoAxisLine);
    EXPECT_EQ(r.y.decline, AxisDecline::NoAxisLine);
}

INSTANTIATE_TEST_SUITE_P(Sizes, NoAxesTest, ::testing::Values(1.0, 12.0),
                         [](const ::testing::TestParamInfo<double> &row) {
                             // The names come out "Scaled1" and "Scaled12"; the int cast keeps '.'
                             // out of them.
                             return "Scaled" + std::to_string(int(row.param));
                         });

// Two plots on one page, side by side or one above the other, each with its own labels: the
// plot pointed at is read, its two axes together; without a point the left axis's plot.
struct TwoPlotsCase {
    std::string name;
    bool stacked = false;
    std::optional<PicturePoint> pointedAt;
    bool firstPlot = true; // the one whose labels are expected
};

void PrintTo(const TwoPlotsCase &c, std::ostream *os)
{
    *os << c.name;
}

class TwoPlotsTest : public ::testing::TestWithParam<TwoPlotsCase> {};

TEST_P(TwoPlotsTest, ReadsThePlotPointedAtAndNeverMixesTwo)
{
    const TwoPlotsCase &c = GetParam();
    PlotStyle first, second;
    first.width = second.width = 900;
    first.height = second.height = 800;
    // Stacked plots share the span 80.3 to 700.3, the upper one from 40.4 to 330.4 and the lower
    // from 440.4 to 730.4.
    if (c.stacked) {
        first.left = second.left = 80.3;
        first.right = second.right = 700.3;
        first.top = 40.4, first.bottom = 330.4;
        second.top = 440.4, second.bottom = 730.4;
    } else {
        // The right plot's x axis is the longer: the one a search for the longest line takes.
        first.left = 80.3, first.right = 380.3;
        second.left = 480.3, second.right = 880.3;
        first.top = second.top = 40.4;
        first.bottom = second.bottom = 400.4;
    }
    // Each plot's five ticks are 60 px apart from left+20.37, spanning 240 px and so fitting the
    // shorter, 300 px plot.
    first.xTicks = ticksAt(first.left + 20.37, 60, {"0", "1", "2", "3", "4"});
    first.yTicks = ticksAt(first.bottom - 15.62, -60, {"0", "10", "20", "30", "40"});
    second.xTicks = ticksAt(second.left + 20.37, 60, {"100", "200", "300", "400", "500"});
    second.yTicks = ticksAt(second.bottom - 15.62, -60, {"5", "6", "7", "8", "9"});
    // The plot whose values are expected is put first in the vector, and the tick points below are
    // taken from the returned plot.
    testing::DrawnPlot plot =
        testing::drawPlots(c.firstPlot ? std::vector{first, second} : std::vector{second, first});
    // Empty hooks. pointedAt is empty in SideBySideNoPoint, which must still give the left plot
    // even though the right plot's axis is longer.
    const AxesReadout r = readAxes(plot.picture.view(), plot.labels, {}, c.pointedAt);
    ASSERT_TRUE(r.x.calibration) << "x declined: " << int(r.x.decline);
    ASSERT_TRUE(r.y.calibration) << "y declined: " << int(r.y.decline);
    EXPECT_LE(distance(r.x.calibration->first, plot.xTickPoints.front()), 0.1);
    EXPECT_LE(distance(r.x.calibration->second, plot.xTickPoints.back()), 0.1);
    EXPECT_LE(distance(r.y.calibration->first, plot.yTickPoints.back()), 0.1);
    EXPECT_LE(distance(r.y.calibration->second, plot.yTickPoints.front()), 0.1);
    // The first plot reads 0 to 4 across and 0 to 40 up; the second reads 100 to 500 and 5 to 9.
    EXPECT_EQ(r.x.calibration->firstValue, c.firstPlot ? 0.0 : 100.0);
    EXPECT_EQ(r.x.calibration->secondValue, c.firstPlot ? 4.0 : 500.0);
    EXPECT_EQ(r.y.calibration->secondValue, c.firstPlot ? 0.0 : 5.0);
    EXPECT_EQ(r.y.calibration->firstValue, c.firstPlot ? 40.0 : 9.0);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, TwoPlotsTest,
    ::testing::Values(TwoPlotsCase{"SideBySideNoPoint", false, std::nullopt, true},
                      TwoPlotsCase{"SideBySidePointInLeft", false, PicturePoint{200, 200}, true},
                      TwoPlotsCase{"SideBySidePointInRight", false, PicturePoint{650, 300}, false},
                      TwoPlotsCase{"StackedPointInUpper", true, PicturePoint{300, 200}, true},
                      TwoPlotsCase{"StackedPointInLower", true, PicturePoint{300, 600}, false}),
    [](const ::testing::TestParamInfo<TwoPlotsCase> &row) { return row.param.name; });

// A stop asked for while labels are read ends the reading without a calibration.
TEST(AxesReading, StopEndsWithoutCalibration)
{
    PlotStyle style;
    style.xTicks = ticksAt(100.37, 100, kLinear);
    style.yTicks = ticksAt(385.0, -80, kHundreds);
    testing::DrawnPlot plot = drawPlot(style);
    WorkHooks hooks;
    // Asks to stop at every check, so no label's value reaches a calibration.
    hooks.cancelled = [] { return true; };
    const AxesReadout r = readAxes(plot.picture.view(), plot.labels, hooks);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.x.calibration);
    EXPECT_FALSE(r.y.calibration);
}

// Reads through the drawn labels, noting the threads it is called on and how many labels were
// read with letters (each label once).
class WatchedReader : public LabelReader {
public:
    // Keeps a reference, so drawn must outlive the reader.
    explicit WatchedReader(testing::DrawnLabels &drawn) : drawn_(drawn) {}

    std::optional<std::string> read(const LabelPatch &patch) override
    {
        // The lock guards the set, which is not safe to insert into from two threads at once.
        const std::lock_guard lock(noting_);
        threads.insert(std::this_thread::get_id());
        return drawn_.read(patch);
    }
    std::optional<std::string> readWords(const LabelPatch &patch) override
    {
        const std::lock_guard lock(noting_);
        threads.insert(std::this_thread::get_id());
        // Only readWords calls are counted; this count is what the stop hook in ReadingThreadTest
        // watches.
        ++labels;
        return drawn_.readWords(patch);
    }

    std::set<std::thread::id> threads;
    // Atomic, so the cancelled hook can read it without taking the lock.
    std::atomic_int labels = 0;

private:
    testing::DrawnLabels &drawn_;
    std::mutex noting_; // a reader called from two threads is what the test looks for
};

// The axes of a large scan are searched on several threads, but the reader (an OCR engine is no
// more) is called on the caller's thread alone, the bottom axis's labels first; a stop asked
// for among them leaves every later label unread.
struct ReadingThreadCase {
    std::string name;
    // The hook asks to stop once this many labels have been read with readWords.
    int stopAfterLabels = 0;
    std::size_t bottomLabels = 0; // read when it ends
    std::size_t leftLabels = 0;
};

void PrintTo(const ReadingThreadCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReadingThreadTest : public ::testing::TestWithParam<ReadingThreadCase> {};

TEST_P(ReadingThreadTest, LabelsAreReadOnTheCallersThreadInOrder)
{
    const ReadingThreadCase &c = GetParam();
    PlotStyle s;
    s.width = 6000;
    s.height = 4000;
    s.left = 750.3;
    s.right = 5640.3;
    s.top = 320.4;
    s.bottom = 3320.4;
    s.axisWidth = 4;
    s.xTicks = ticksAt(s.left + 300.37, 1080, kLinear);
    s.yTicks = ticksAt(s.bottom - 160.62, -640, kHundreds);
    testing::DrawnPlot plot = drawPlot(s);
    WatchedReader reader(plot.labels);
    WorkHooks hooks;
    // With a threshold of 2, the stop comes after two bottom labels, leaving 2 and 0. With 7 it
    // comes after all 5 bottom labels and 2 left ones. 1000 is never reached.
    hooks.cancelled = [&] { return reader.labels >= c.stopAfterLabels; };
    const AxesReadout r = readAxes(plot.picture.view(), reader, hooks);

    // Every read must have come from this test's thread, so the set holds exactly one id.
    EXPECT_EQ(reader.threads, std::set{std::this_thread::get_id()});
    // Each counted read must appear in one of the two readouts, with none read and then dropped.
    EXPECT_EQ(reader.labels, int(c.bottomLabels + c.leftLabels));
    EXPECT_EQ(r.x.labels.size(), c.bottomLabels);
    EXPECT_EQ(r.y.labels.size(), c.leftLabels);
    // kLinear and kHundreds give 5 labels each, so only a reading of all 10 is whole and
    // calibrates both axes.
    const bool whole = c.bottomLabels + c.leftLabels == 10;
    EXPECT_EQ(r.cancelled, !whole);
    EXPECT_EQ(r.x.calibration.has_value(), whole);
    EXPECT_EQ(r.y.calibration.has_value(), whole);
}

INSTANTIATE_TEST_SUITE_P(Stops, ReadingThreadTest,
                         ::testing::Values(ReadingThreadCase{"NeverStopped", 1000, 5, 5},
                                           ReadingThreadCase{"StoppedAmongBottomLabels", 2, 2, 0},
                                           ReadingThreadCase{"StoppedAmongLeftLabels", 7, 5, 2}),
                         [](const ::testing::TestParamInfo<ReadingThreadCase> &row) {
                             return row.param.name;
                         });

} // namespace
} // namespace tarlen
