/*
 * Checks calibrationProblems and calibrationProblemsText against one usable calibration that each
 * case alters. The TEST_P builds the defaults, lets the case's lambda edit them, and packs the
 * four value texts, both axis modes, the separator and the tilt flag into CalibrationInputs. The
 * expected text is the exact user message: problems joined by newlines, grouped per reference in
 * x0, x1, y0, y1 order, as the multi-gap cases show. An empty expected text must also mean an
 * empty problem list.
 */
#include "core/calibration/calibration_check.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

// The sample graph as a user leaves it: x linear, 1320 twips is 10 and 6870 is 60; y
// logarithmic, 4170 twips is 0.1 and 450 is 1e5; every reference assigned.
struct Calibration {
    // Four upright positions in twips (x0, x1, y0, y1), then four points on the same twips, so
    // upright and tilted readings agree. x0Point and y0Point share the corner {1320, 4170};
    // TiltedSampleGraph shows this is no fault, since they belong to different axes.
    AxisReferences references{1320,         6870,         4170,         450,
                              {1320, 4170}, {6870, 4170}, {1320, 4170}, {1320, 450}};
    // One flag per reference. A false flag is reported even though its position holds a number, as
    // OneReferenceUnassigned shows.
    AssignedReferences assigned{true, true, true, true};
    std::string x0 = "10";
    std::string x1 = "60";
    std::string y0 = "0.1";
    std::string y1 = "1e5";
    // Going by the cases, 0 is linear and 1 logarithmic: zero is refused on y (mode 1) but
    // accepted on x (mode 0). Mode 2 is the checkbox's third state and is reported as such.
    int xMode = 0;
    int yMode = 1;
    // With tilt set, the checks use the points: a pair fails only when the whole point is shared,
    // and parallel x and y pairs are refused.
    bool tilted = false;
    // The decimal separator the boxes are read with. Under ',' a full stop and an exponent are
    // still read, but under '.' a comma ends the number.
    char separator = ',';
};

struct CheckCase {
    std::string name;
    std::function<void(Calibration &)> change;
    std::string said; // the problems' text, one a line; empty for a usable calibration
};

void PrintTo(const CheckCase &c, std::ostream *out)
{
    *out << c.name;
}

class CalibrationCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CalibrationCheckTest, NamesWhatKeepsTheValuesAway)
{
    Calibration c;
    // change runs on a fresh Calibration for each case, so no case sees another's edits.
    GetParam().change(c);
    const CalibrationInputs inputs{
        {c.x0, c.x1, c.y0, c.y1}, c.xMode, c.yMode, c.separator, c.tilted};
    const auto problems = calibrationProblems(c.references, c.assigned, inputs);
    EXPECT_EQ(calibrationProblemsText(problems), GetParam().said);
    // Checked apart from the text, so a problem whose message renders empty still fails a case
    // meant to be usable.
    EXPECT_EQ(problems.empty(), GetParam().said.empty());
}

// The unassigned-x0 message appears in three cases, so it is written once here.
const std::string kAssignX0 = "x0 atanmadı: grafikte x0 noktasına tıklayıp \"xO Ata\" düğmesine "
                              "basınız.";

INSTANTIATE_TEST_SUITE_P(
    Calibrations, CalibrationCheckTest,
    ::testing::Values(
        CheckCase{"SampleGraph", [](Calibration &) {}, ""},
        CheckCase{"TiltedSampleGraph", [](Calibration &c) { c.tilted = true; }, ""},
        CheckCase{"CommaDecimalsAndBlanks",
                  [](Calibration &c) {
                      // Blanks at the ends and inside the number are no fault under the comma
                      // separator.
                      c.y0 = " 0,1";
                      c.x1 = "6 0";
                  },
                  ""},
        // Nothing done yet: every position 0, every box empty.
        CheckCase{"NothingAssignedOrTyped",
                  [](Calibration &c) {
                      // Value-initialised references put every position and point at 0, and every
                      // assigned flag at false.
                      c.references = {};
                      c.assigned = {};
                      for (std::string *box : {&c.x0, &c.x1, &c.y0, &c.y1})
                          box->clear();
                      c.yMode = 0;
                  },
                  kAssignX0 + "\nx0 değeri girilmedi: kutusu boş.\n"
                              "x1 atanmadı: grafikte x1 noktasına tıklayıp \"x1 Ata\" düğmesine "
                              "basınız.\nx1 değeri girilmedi: kutusu boş.\n"
                              "y0 atanmadı: grafikte y0 noktasına tıklayıp \"y0 Ata\" düğmesine "
                              "basınız.\ny0 değeri girilmedi: kutusu boş.\n"
                              "y1 atanmadı: grafikte y1 noktasına tıklayıp \"y1 Ata\" düğmesine "
                              "basınız.\ny1 değeri girilmedi: kutusu boş."},
        // A position left from the picture before counts for nothing on this one.
        CheckCase{"OneReferenceUnassigned", [](Calibration &c) { c.assigned.x0 = false; },
                  kAssignX0},
        CheckCase{"BoxOfBlanks", [](Calibration &c) { c.y1 = "  "; },
                  "y1 değeri girilmedi: kutusu boş."},
        CheckCase{"BoxOfLetters", [](Calibration &c) { c.x1 = "altmış"; },
                  "x1 değeri bir sayı değil: \"altmış\"."},
        CheckCase{"SignAndPointOnly", [](Calibration &c) { c.x0 = "-,"; },
                  "x0 değeri bir sayı değil: \"-,\"."},
        // Only a leading number would be read: 0,5 as 0, 1,000 as 1, 12 mm as 12.
        CheckCase{"DecimalCommaUnderAFullStop",
                  [](Calibration &c) {
                      // Under a full stop the comma is no decimal mark, so only 0 would be read,
                      // and the leftover ,5 is named.
                      c.separator = '.';
                      c.y0 = "0,5";
                  },
                  "y0 değeri \"0,5\" bir sayıdan fazlasını tutuyor: sayıdan sonraki \",5\" "
                  "okunmazdı; kutuya yalnızca sayıyı yazınız."},
        CheckCase{"ThousandsGroupedWithAComma",
                  [](Calibration &c) {
                      c.separator = '.';
                      c.x1 = "1,000";
                  },
                  "x1 değeri \"1,000\" bir sayıdan fazlasını tutuyor: sayıdan sonraki \",000\" "
                  "okunmazdı; kutuya yalnızca sayıyı yazınız."},
        CheckCase{"SecondDecimalMark", [](Calibration &c) { c.x0 = "1.000,5"; },
                  "x0 değeri \"1.000,5\" bir sayıdan fazlasını tutuyor: sayıdan sonraki \",5\" "
                  "okunmazdı; kutuya yalnızca sayıyı yazınız."},
        CheckCase{"UnitAfterTheNumber", [](Calibration &c) { c.x1 = "60 mm"; },
                  "x1 değeri \"60 mm\" bir sayıdan fazlasını tutuyor: sayıdan sonraki \"mm\" "
                  "okunmazdı; kutuya yalnızca sayıyı yazınız."},
        CheckCase{"ExponentWithoutDigits", [](Calibration &c) { c.y1 = "1e"; },
                  "y1 değeri \"1e\" bir sayıdan fazlasını tutuyor: sayıdan sonraki \"e\" "
                  "okunmazdı; kutuya yalnızca sayıyı yazınız."},
        CheckCase{"FullStopAndExponentUnderAComma",
                  [](Calibration &c) {
                      // Under the default comma separator both texts still parse whole, so no
                      // problem is named.
                      c.x0 = "1.5E+01";
                      c.y1 = "1E05";
                  },
                  ""},
        CheckCase{"PastTheDoubleRange", [](Calibration &c) { c.y1 = "1e999"; },
                  "y1 değeri çok büyük: \"1e999\"."},
        // The upright linear rule computes in single precision.
        CheckCase{"PastTheSingleRangeOnALinearAxis", [](Calibration &c) { c.x1 = "1e39"; },
                  "x1 değeri çok büyük: \"1e39\"."},
        CheckCase{"PastTheSingleRangeOnALogAxisIsFine", [](Calibration &c) { c.y1 = "1e39"; }, ""},
        CheckCase{"ZeroOnALogAxis", [](Calibration &c) { c.y0 = "0.0"; },
                  "y0 değeri \"0.0\": logaritmik y ekseninde değerler 0'dan büyük olmalı."},
        CheckCase{"NegativeOnALogAxis",
                  [](Calibration &c) {
                      // x is switched to logarithmic so that the negative x0 is refused.
                      c.xMode = 1;
                      c.x0 = "-10";
                  },
                  "x0 değeri \"-10\": logaritmik x ekseninde değerler 0'dan büyük olmalı."},
        CheckCase{"ZeroOnALinearAxisIsFine", [](Calibration &c) { c.x0 = "0.0"; }, ""},
        CheckCase{"TwoReferencesAtOnePlace", [](Calibration &c) { c.references.y1Pos = 4170; },
                  "y0 ve y1 aynı yere atandı: iki nokta eksenin ayrı yerlerinde olmalı."},
        // Tilted axes run through the whole points: one coordinate alike is no fault.
        CheckCase{"TiltedPairAtOnePoint",
                  [](Calibration &c) {
                      c.tilted = true;
                      // With tilt, the x pair sharing a whole point is refused. The upright
                      // TwoReferencesAtOnePlace case compares only the one position.
                      c.references.x1Point = c.references.x0Point;
                  },
                  "x0 ve x1 aynı yere atandı: iki nokta eksenin ayrı yerlerinde olmalı."},
        CheckCase{"TiltedAxesParallel",
                  [](Calibration &c) {
                      c.tilted = true;
                      // y1 moves onto x's horizontal line, so both pairs run in the same
                      // direction.
                      c.references.y1Point = {6870, 4170};
                  },
                  "Eğik eksenler birbirine paralel: x ve y noktaları iki ayrı eksen belirtmiyor."},
        CheckCase{"TwoEqualValues", [](Calibration &c) { c.x1 = "10.0"; },
                  "x0 ve x1 aynı değerde: eksenin her noktası bu değeri alırdı."},
        // Equal once rounded to single precision, as the linear rule reads them.
        CheckCase{"EqualInSinglePrecision",
                  [](Calibration &c) {
                      // 1.00000001 differs from 1 by 1e-8, less than half a single-precision step
                      // near 1 (about 6e-8), so both round to 1.0f.
                      c.x0 = "1";
                      c.x1 = "1.00000001";
                  },
                  "x0 ve x1 aynı değerde: eksenin her noktası bu değeri alırdı."},
        CheckCase{"ThirdStateBox", [](Calibration &c) { c.xMode = 2; },
                  "\"x Logaritmik\" kutusu ne işaretli ne boş: işaretleyiniz ya da işaretini "
                  "kaldırınız."},
        // Finite values whose difference is not: the linear rule's step overflows.
        CheckCase{"SpanPastTheRange",
                  [](Calibration &c) {
                      // Each value fits in single precision (largest about 3.4e38), but their
                      // difference, 6e38, does not.
                      c.x0 = "-3e38";
                      c.x1 = "3e38";
                  },
                  "x ekseni bu değerlerle hesaplanamıyor: sonuçlar sayı aralığının dışına "
                  "çıkıyor."},
        CheckCase{"SeveralGapsAllNamed",
                  [](Calibration &c) {
                      // Three problems of different kinds: all are named in one text, and none
                      // hides another.
                      c.assigned.x0 = false;
                      c.y0.clear();
                      c.y1 = "-5";
                  },
                  kAssignX0 + "\ny0 değeri girilmedi: kutusu boş.\n"
                              "y1 değeri \"-5\": logaritmik y ekseninde değerler 0'dan büyük "
                              "olmalı."}),
    [](const ::testing::TestParamInfo<CheckCase> &row) { return row.param.name; });

} // namespace
} // namespace tarlen
