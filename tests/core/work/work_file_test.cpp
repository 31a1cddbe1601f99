/*
 * Tests the work file from its text to its disk use: workFileText writes a WorkFile as text,
 * parseWorkFile reads it back, and the tests require equality, an exact layout and refusal of
 * damaged or foreign text with a reason. sampleWork gives the fixed work most cases start from; a
 * case changes a copy, turns it into text or a file, and compares what comes back with operator==.
 * WorkFileStore is tested for when it appends "add" lines after "end" and when it writes the file
 * whole, including after a kill, a resume or a change by another writer. Each disk fixture owns a
 * TempFolder, so every test starts in an empty folder.
 */
#include "core/calibration/calibration.h"
#include "core/calibration/number_format.h"
#include "core/files/file_digest.h"
#include "core/files/file_size_signal.h"
#include "core/files/points_file.h"
#include "core/files/sha256.h"
#include "core/files/text_file.h"
#include "core/work/work_file_lock.h"
#include "core/work/work_file_storage.h"
#include "tests/core/temp_folder.h"
#include "tests/support/real_failures.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace tarlen {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Two styles that differ in every field, so a point written under the wrong style reads back
// unequal; in the text they appear as "style 4 2 0 0 255" and "style 5 3 255 0 0".
constexpr WorkMarkerStyle kBlueCircle{4, 2, MarkerColor{0, 0, 255}};
constexpr WorkMarkerStyle kRedSquare{5, 3, MarkerColor{255, 0, 0}};

// The sample graph half digitized: x linear 10 to 60, y logarithmic 0.1 to 1e5, line 2 open.
WorkFile sampleWork()
{
    // Every field set here appears in the expected text of ReadableOneFieldALine, so any change to
    // this sample must be mirrored there.
    WorkFile work;
    work.pictureName = "grafik.png";
    // Only the digest's form matters to the parser: the refusal table rejects a digest that is one
    // character too long or contains an upper-case letter.
    work.pictureDigest = sha256Hex("picture bytes");
    // A reference is its position on its own axis, its whole point and the typed text; it is
    // written as "x0 1320 1320 4170 \"10\"". The x references use the point's x as position, the y
    // references its y.
    work.x0 = {1320, {1320, 4170}, "10"};
    work.x1 = {6870, {6870, 4185}, "60"};
    work.y0 = {4170, {1320, 4170}, "0.1"};
    work.y1 = {450, {1335, 450}, "1e5"};
    // The log boxes hold 0, 1 or 2 (LogBoxesInEveryState); the refusal table rejects 3.
    work.logX = 0;
    work.logY = 1;
    work.panelLocked = true;
    work.xFormatIndex = 2;
    work.yFormatIndex = 3;
    // The current points file name must be the picture's base name joined to this line number;
    // readWorkFile refuses any other name (WorkFileForeignNameTest).
    work.lineNumber = 2;
    work.pointsFileName = "grafik_2.txt";
    // The lines are numbered 1 and 2 in order and none above lineNumber; LinesOutOfOrder and
    // LineAboveTheLineNumber refuse any other order.
    work.lines = {
        WorkLine{1,
                 "grafik_1.txt",
                 {WorkPoint{1875, 4005, kBlueCircle, WorkPointState::Marked},
                  WorkPoint{2000.5f, 3990.25f, kBlueCircle, WorkPointState::Marked}}},
        WorkLine{2, "grafik_2.txt", {WorkPoint{3000, 2000, kRedSquare, WorkPointState::Marked}}},
    };
    return work;
}

// Goes through text only, without touching the disk. On a failed read the expectation records the
// reason and a default WorkFile is returned, so the caller's comparison fails instead of
// dereferencing an empty optional.
WorkFile readBack(const WorkFile &work)
{
    WorkFileReading reading = parseWorkFile(workFileText(work));
    EXPECT_EQ(reading.result, WorkFileReadResult::Read) << reading.reason;
    return reading.work.value_or(WorkFile{});
}

// A named change applied to a copy of sampleWork before the round trip.
struct RoundTripCase {
    std::string name;
    std::function<void(WorkFile &)> change;
};

void PrintTo(const RoundTripCase &row, std::ostream *out)
{
    *out << row.name;
}

class WorkFileRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// Each field, changed from the sample, reads back exactly as written.
TEST_P(WorkFileRoundTripTest, EveryFieldReadsBackAsWritten)
{
    // The text is printed on failure, so a mismatch shows what the writer produced.
    WorkFile work = sampleWork();
    GetParam().change(work);
    EXPECT_EQ(readBack(work), work) << workFileText(work);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, WorkFileRoundTripTest,
    ::testing::Values(
        RoundTripCase{"Sample", [](WorkFile &) {}},
        RoundTripCase{"PictureNameTurkishWithBlanksAndQuotes",
                      [](WorkFile &w) { w.pictureName = "eğri \"son\" ölçüm\\1.JPG"; }},
        RoundTripCase{"ReferencePositionsWithFractions",
                      [](WorkFile &w) {
                          // 1320.0625 is exact in binary, 0.1f is not, -0.0f carries a sign and
                          // max is the largest finite float; the written text must carry enough
                          // digits to read each one back as the same value.
                          w.x0.position = 1320.0625f;
                          w.x1.position = 0.1f;
                          w.y0.position = -0.0f;
                          w.y1.position = std::numeric_limits<float>::max();
                      }},
        RoundTripCase{"WholeReferencePointsOfTiltedAxes",
                      [](WorkFile &w) {
                          // With tilted axes the whole reference points count, so fractional and
                          // negative-zero coordinates of those points must also survive the round
                          // trip.
                          w.tiltedAxes = true;
                          w.x1.point = {6870.5f, 4290.25f};
                          w.y1.point = {1401.125f, -0.0f};
                      }},
        RoundTripCase{"PerspectiveWithItsPlanePoints",
                      [](WorkFile &w) {
                          // Plane points hold a position and two typed texts; the third has
                          // blanks, a tab, Turkish letters and quotes, and the fourth has two
                          // empty texts, all of which must come back unchanged.
                          w.perspective = true;
                          w.planePoints = {{{1320, 4170}, "10", "0.1"},
                                           {{6870.5f, 4290.25f}, "60", "1e5"},
                                           {{6800, 450}, " 1,5 e3\t", "ğüş \"1\""},
                                           {{1335, 460}, "", ""}};
                      }},
        RoundTripCase{"PlanePointsKeptWithPerspectiveOff",
                      [](WorkFile &w) {
                          // Plane points are kept and read back even while perspective is off.
                          w.planePoints = {{{1, 2}, "3", "4"}};
                      }},
        RoundTripCase{"PerspectiveWithNoPointsYet", [](WorkFile &w) { w.perspective = true; }},
        RoundTripCase{"SmallestPositions",
                      [](WorkFile &w) {
                          // The smallest subnormal and the negated smallest normal float; the text
                          // must not round either to zero.
                          w.x0.position = std::numeric_limits<float>::denorm_min();
                          w.y0.position = -std::numeric_limits<float>::min();
                      }},
        RoundTripCase{"TypedTextsAsTyped",
                      [](WorkFile &w) {
                          // Typed texts are kept as typed, including control characters, quotes
                          // and backslashes; these must be escaped, because TypedTextRawTab shows
                          // that a raw tab inside quotes is refused.
                          w.x0.typedText = "";
                          w.x1.typedText = " 1,5 e3\t";
                          w.y0.typedText = "a\nb\rc\"d\\e\x01\x7f";
                          w.y1.typedText = "12 5 ğüşiöç";
                      }},
        RoundTripCase{"LogBoxesInEveryState",
                      [](WorkFile &w) {
                          // 2 is the third state of a log box, which the writer and reader must
                          // both accept.
                          w.logX = 2;
                          w.logY = 0;
                      }},
        RoundTripCase{"PdfPageAndResolution",
                      [](WorkFile &w) {
                          // The "page" line with its page and resolution must stand before "x0"
                          // and hold exactly two numbers, both above zero (see the refusal cases
                          // from PageZero to PageAfterTheReferences).
                          w.pictureName = "rapor.pdf";
                          w.pdfPage = 2;
                          w.pdfDpi = 150;
                      }},
        RoundTripCase{"PdfPageAtTheLimits",
                      [](WorkFile &w) {
                          // The highest page the format allows, together with the lowest
                          // resolution of 1, must both read back.
                          w.pdfPage = kMaxWorkPdfPage;
                          w.pdfDpi = 1;
                      }},
        RoundTripCase{"PanelOpenAfterDifferentAxis", [](WorkFile &w) { w.panelLocked = false; }},
        RoundTripCase{"PatternsAtTheSixteenBitEnds",
                      [](WorkFile &w) {
                          // The pattern indexes span the sixteen-bit signed range;
                          // PatternPastSixteenBits shows that 32768 is refused.
                          w.xFormatIndex = -32768;
                          w.yFormatIndex = 32767;
                      }},
        RoundTripCase{"LineZeroWithNoLines",
                      [](WorkFile &w) {
                          // Line number 0 with no lines at all is a valid state.
                          w.lineNumber = 0;
                          w.pointsFileName = "grafik_0.txt";
                          w.lines.clear();
                      }},
        RoundTripCase{"LastLineStartedWithoutPoints",
                      [](WorkFile &w) {
                          // A last line that has no points yet still keeps its "line" entry.
                          w.lineNumber = 3;
                          w.lines.push_back(WorkLine{3, "grafik_3.txt", {}});
                      }},
        RoundTripCase{
            "StyleChangedInTheMiddleOfALine",
            [](WorkFile &w) {
                // A red point between blue points of the same line forces a style change in the
                // middle of the line, and the following blue point changes the style back.
                w.lines[0].points.push_back(
                    WorkPoint{10.5f, 20.75f, kRedSquare, WorkPointState::Marked});
                w.lines[0].points.push_back(WorkPoint{11, 21, kBlueCircle, WorkPointState::Marked});
            }},
        RoundTripCase{"ClearedAndDeletedPoints",
                      [](WorkFile &w) {
                          // A point that is Marked is written with no state word, as "point 1875
                          // 4005"; Cleared and Deleted points carry a word after their
                          // coordinates, and UnknownPointState shows that any other word is
                          // refused.
                          w.lines[0].points[0].state = WorkPointState::Cleared;
                          w.lines[0].points[1].state = WorkPointState::Deleted;
                      }},
        RoundTripCase{"StyleOutsideTheUsualRange",
                      [](WorkFile &w) {
                          // Style numbers outside the usual range (a negative size, a colour of
                          // 300) are stored as written, not clamped.
                          w.lines[1].points[0].style =
                              WorkMarkerStyle{-1, 32767, MarkerColor{-32768, 300, 0}};
                      }}),
    [](const ::testing::TestParamInfo<RoundTripCase> &row) { return row.param.name; });

TEST(WorkFileTextTest, ReadableOneFieldALine)
{
    // The format is one field per line in a fixed order, with the version first and "end" last;
    // each line's "style" comes before its points, and floats are written without trailing zeros
    // (2000.5, 3990.25).
    const std::string expected = "tarlen-work 2\n"
                                 "picture \"grafik.png\"\n"
                                 "sha256 " +
                                 sha256Hex("picture bytes") +
                                 "\n"
                                 "x0 1320 1320 4170 \"10\"\n"
                                 "x1 6870 6870 4185 \"60\"\n"
                                 "y0 4170 1320 4170 \"0.1\"\n"
                                 "y1 450 1335 450 \"1e5\"\n"
                                 "log-x 0\n"
                                 "log-y 1\n"
                                 "tilted 0\n"
                                 "panel locked\n"
                                 "patterns 2 3\n"
                                 "line-number 2\n"
                                 "points-file \"grafik_2.txt\"\n"
                                 "line 1 \"grafik_1.txt\"\n"
                                 "style 4 2 0 0 255\n"
                                 "point 1875 4005\n"
                                 "point 2000.5 3990.25\n"
                                 "line 2 \"grafik_2.txt\"\n"
                                 "style 5 3 255 0 0\n"
                                 "point 3000 2000\n"
                                 "end\n";
    EXPECT_EQ(workFileText(sampleWork()), expected);
}

// "Perspektif" and its points stand after the tilted axes, in a version 3 file; a file without
// them stays version 2, as an older program reads it.
TEST(WorkFileTextTest, PlanePointsFollowTheTiltedAxes)
{
    // With perspective on the file becomes version 3, and its "perspective" and "plane-point"
    // lines sit between "tilted" and "panel".
    WorkFile work = sampleWork();
    work.perspective = true;
    work.planePoints = {{{1320, 4170}, "10", "0.1"}, {{6870.5f, 450}, "60", "1e5"}};
    const std::string text = workFileText(work);
    // The first 14 bytes are "tarlen-work", a blank, the version digit and the newline.
    EXPECT_EQ(text.substr(0, 14), "tarlen-work 3\n");
    EXPECT_NE(text.find("tilted 0\n"
                        "perspective 1\n"
                        "plane-point 1320 4170 \"10\" \"0.1\"\n"
                        "plane-point 6870.5 450 \"60\" \"1e5\"\n"
                        "panel locked\n"),
              std::string::npos)
        << text;
    // A work without perspective or plane points is still written as version 2.
    EXPECT_EQ(workFileText(sampleWork()).substr(0, 14), "tarlen-work 2\n");
}

// The cache formats only what changed; its text is always the text written from scratch.
TEST(WorkFileTextTest, CacheGivesTheSameTextAsAFullWrite)
{
    // One cache follows the work through every step. Points appended to a line or header fields
    // changed are compared with no call to the cache, while a point changed in place is followed
    // by lineChanged and the clear of all lines by allChanged.
    WorkFile work = sampleWork();
    WorkFileTextCache cache;
    const std::function<void()> steps[] = {
        [&] {},
        [&] {
            work.lines[1].points.push_back(WorkPoint{1, 2, kRedSquare, WorkPointState::Marked});
        },
        [&] {
            work.lines[1].points.push_back(WorkPoint{3, 4, kBlueCircle, WorkPointState::Marked});
        },
        [&] {
            work.lines[1].points.back().state = WorkPointState::Deleted;
            // Index 1 is the position in work.lines, the line numbered 2.
            cache.lineChanged(1);
        },
        [&] {
            work.lineNumber = 3;
            work.lines.push_back(WorkLine{3, "grafik_3.txt", {}});
        },
        [&] {
            work.lines[2].points.push_back(WorkPoint{5, 6, kBlueCircle, WorkPointState::Marked});
        },
        [&] {
            for (WorkLine &line : work.lines)
                for (WorkPoint &point : line.points)
                    point.state = WorkPointState::Cleared;
            cache.allChanged();
        },
        [&] {
            work.x0.typedText = "11";
            work.panelLocked = false;
        },
    };
    // Step 0 changes nothing, so the first comparison also fills the cache; every later step
    // compares the cached text with a full write of the same work.
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        steps[i]();
        ASSERT_EQ(cache.text(work), workFileText(work)) << "after step " << i;
    }
}

// A press after the restart writes the record it would have written before: the calibration
// comes back from the work file's positions and typed texts.
TEST(WorkFileTextTest, PressAfterRestoreWritesTheSameRecord)
{
    // The state before a restart: its format indexes and line are later compared with the state
    // that comes back from the work file.
    DigitizerState before;
    before.xFormatIndex = 3;
    before.yFormatIndex = 2;
    before.lineNumber = 2;
    before.pointsFileName = "grafik_2.txt";
    CalibrationSetting calibration;
    // Four axis positions, then the four whole reference points, all with fractions, so that any
    // rounding in the work file would change the calibration.
    calibration.references = {1320.5f,
                              6870.25f,
                              4170.125f,
                              450.0625f,
                              {1320.5f, 4170.125f},
                              {6870.25f, 4180.5f},
                              {1320.5f, 4170.125f},
                              {1330.75f, 450.0625f}};
    calibration.texts = {"10", "60", "0.1", "1e5"};
    // The separator is not stored with the references; calibrationOfWork is given ',' again when
    // the calibration is restored.
    calibration.yAxisMode = 1;
    calibration.decimalSeparator = ',';

    WorkFile work = sampleWork();
    // Both the state and the calibration are copied into the sample and then sent through the
    // text, as a save and a later start would do.
    copyStateToWork(before, work);
    copyCalibrationToWork(calibration, work);
    const WorkFile restored = readBack(work);

    DigitizerState after;
    copyWorkToState(restored, after);
    EXPECT_EQ(after.pointsFileName, before.pointsFileName);
    EXPECT_EQ(after.lineNumber, before.lineNumber);
    const CalibrationSetting restoredCalibration = calibrationOfWork(restored, ',');
    EXPECT_EQ(restoredCalibration.references, calibration.references);
    EXPECT_EQ(restoredCalibration.texts, calibration.texts);
    // Straight and tilted axes alike; the tilted ones read the whole reference points.
    for (const bool tilted : {false, true}) {
        CalibrationSetting beforeTilted = calibration;
        CalibrationSetting afterTilted = restoredCalibration;
        beforeTilted.tiltedAxes = afterTilted.tiltedAxes = tilted;
        const Calibration a(beforeTilted);
        const Calibration b(afterTilted);
        // One spot inside the frame, one near the top-left reference, and one past x1 (7000
        // against 6870) and above y1 (10 against 450), which checks extrapolation as well.
        for (const auto &[x, y] : {std::pair{1875.0f, 4005.0f}, std::pair{1321.75f, 451.5f},
                                   std::pair{7000.125f, 10.0f}}) {
            const RealPoint ra = toReal(a, x, y);
            const RealPoint rb = toReal(b, x, y);
            // The records are compared as formatted text, since the record is what a press writes
            // into the points file.
            EXPECT_EQ(pointsRecordText(formatOptionalValue(ra.x, before.xFormatIndex, ','),
                                       formatOptionalValue(ra.y, before.yFormatIndex, ',')),
                      pointsRecordText(formatOptionalValue(rb.x, after.xFormatIndex, ','),
                                       formatOptionalValue(rb.y, after.yFormatIndex, ',')))
                << x << ", " << y << (tilted ? " tilted" : "");
        }
    }
}

// A summary counts every line, and every point except those marked Deleted.
TEST(WorkFileSummaryTest, CountsLinesAndThePointsNotDeleted)
{
    WorkFile work = sampleWork();
    work.lines[0].points[1].state = WorkPointState::Deleted;
    work.lines[1].points[0].state = WorkPointState::Cleared;
    // Three points, one of them Deleted, give 2; the Cleared point is still counted.
    const WorkSummary summary = summarizeWork(work);
    EXPECT_EQ(summary.lines, 2u);
    EXPECT_EQ(summary.points, 2u);
}

// A work file cut at any byte is refused: never half a state.
TEST(WorkFileRefusalTest, EveryCutIsRefused)
{
    // Every length from 0 up to one byte short of the whole text is tried; each of these cuts
    // loses at least the final "end\n".
    const std::string text = workFileText(sampleWork());
    for (std::size_t length = 0; length < text.size(); ++length) {
        const WorkFileReading reading = parseWorkFile(std::string_view(text).substr(0, length));
        ASSERT_EQ(reading.result, WorkFileReadResult::Corrupt) << "cut at " << length;
        ASSERT_FALSE(reading.work);
        // Every refusal carries a reason to show the user.
        ASSERT_FALSE(reading.reason.empty());
    }
}

// A refusal case is one text replacement in the sample's text, together with the result it must
// produce.
struct RefusalCase {
    std::string name;
    std::string from; // replaced in the sample's text...
    std::string to;   // ...by this
    WorkFileReadResult result;
};

void PrintTo(const RefusalCase &row, std::ostream *out)
{
    *out << row.name;
}

class WorkFileRefusalTableTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(WorkFileRefusalTableTest, RefusedWithAReason)
{
    // Only the first occurrence of from is replaced; the assertion keeps a case from passing
    // because its text never matched.
    const RefusalCase &row = GetParam();
    std::string text = workFileText(sampleWork());
    const auto at = text.find(row.from);
    ASSERT_NE(at, std::string::npos) << row.from;
    text.replace(at, row.from.size(), row.to);
    const WorkFileReading reading = parseWorkFile(text);
    EXPECT_EQ(reading.result, row.result) << text;
    // A refused file yields no work at all, never a partly filled one.
    EXPECT_FALSE(reading.work);
    EXPECT_FALSE(reading.reason.empty());
}

constexpr auto kCorrupt = WorkFileReadResult::Corrupt;

// Only a higher version gives NewerVersion; every other case is Corrupt. The "add" cases are
// appended after "end": a whole "add" line that is wrong refuses the file, even when a good line
// follows it, unlike a cut final line, which is left out.
INSTANTIATE_TEST_SUITE_P(
    Texts, WorkFileRefusalTableTest,
    ::testing::Values(
        RefusalCase{"NewerVersion", "tarlen-work 2\n", "tarlen-work 4\n",
                    WorkFileReadResult::NewerVersion},
        RefusalCase{"NotAWorkFile", "tarlen-work 2\n", "15,0  0,2\r\n", kCorrupt},
        RefusalCase{"VersionZero", "tarlen-work 2\n", "tarlen-work 0\n", kCorrupt},
        RefusalCase{"ShortDigest", "sha256 ", "sha256 0", kCorrupt},
        RefusalCase{"UpperCaseDigest", "sha256 ", "sha256 A", kCorrupt},
        RefusalCase{"EmptyPictureName", "picture \"grafik.png\"", "picture \"\"", kCorrupt},
        RefusalCase{"PageZero", "x0 ", "page 0 200\nx0 ", kCorrupt},
        RefusalCase{"PageWithoutResolution", "x0 ", "page 2\nx0 ", kCorrupt},
        RefusalCase{"PageResolutionZero", "x0 ", "page 2 0\nx0 ", kCorrupt},
        RefusalCase{"PageWithMoreFields", "x0 ", "page 2 200 1\nx0 ", kCorrupt},
        RefusalCase{"PageAfterTheReferences", "log-x ", "page 2 200\nlog-x ", kCorrupt},
        RefusalCase{"PositionNotANumber", "x1 6870", "x1 68a70", kCorrupt},
        RefusalCase{"PositionInfinite", "x1 6870", "x1 inf", kCorrupt},
        RefusalCase{"PositionBeyondFloat", "x1 6870", "x1 1e39", kCorrupt},
        RefusalCase{"TypedTextUnclosed", "\"0.1\"\n", "\"0.1\n", kCorrupt},
        RefusalCase{"TypedTextBadEscape", "\"0.1\"", "\"0\\q1\"", kCorrupt},
        RefusalCase{"TypedTextRawTab", "\"0.1\"", "\"0\t1\"", kCorrupt},
        RefusalCase{"TwoBlanks", "x0 1320", "x0  1320", kCorrupt},
        RefusalCase{"FieldsOutOfOrder", "log-x 0\nlog-y 1\n", "log-y 1\nlog-x 0\n", kCorrupt},
        RefusalCase{"CheckBoxOutOfRange", "log-y 1", "log-y 3", kCorrupt},
        RefusalCase{"TiltedBoxHasNoThirdState", "tilted 0", "tilted 2", kCorrupt},
        RefusalCase{"ReferenceWithoutItsWholePoint", "x1 6870 6870 4185", "x1 6870", kCorrupt},
        RefusalCase{"PerspectiveHasNoThirdState", "tilted 0\n", "tilted 0\nperspective 2\n",
                    kCorrupt},
        RefusalCase{"PlanePointWithoutItsYValue", "tilted 0\n",
                    "tilted 0\nperspective 1\nplane-point 1 2 \"3\"\n", kCorrupt},
        RefusalCase{"PlanePointWithoutThePerspectiveLine", "tilted 0\n",
                    "tilted 0\nplane-point 1 2 \"3\" \"4\"\n", kCorrupt},
        RefusalCase{"PlanePointPositionInfinite", "tilted 0\n",
                    "tilted 0\nperspective 1\nplane-point inf 2 \"3\" \"4\"\n", kCorrupt},
        RefusalCase{"PanelUnknown", "panel locked", "panel half", kCorrupt},
        RefusalCase{"PatternPastSixteenBits", "patterns 2 3", "patterns 2 32768", kCorrupt},
        RefusalCase{"NegativeLineNumber", "line-number 2", "line-number -1", kCorrupt},
        RefusalCase{"LineAboveTheLineNumber", "line 2 ", "line 3 ", kCorrupt},
        RefusalCase{"LinesOutOfOrder", "line 1 ", "line 2 ", kCorrupt},
        RefusalCase{"PointBeforeAnyStyle", "style 4 2 0 0 255\n", "", kCorrupt},
        RefusalCase{"UnknownPointState", "point 3000 2000", "point 3000 2000 hidden", kCorrupt},
        RefusalCase{"UnknownField", "end\n", "colour red\nend\n", kCorrupt},
        RefusalCase{"BytesAfterTheEnd", "end\n", "end\nx", kCorrupt},
        RefusalCase{"LineAfterTheEnd", "end\n", "end\nend\n", kCorrupt},
        RefusalCase{"AddedPointOfALineNotInTheFile", "end\n", "end\nadd 3 1 2 4 2 0 0 255\n",
                    kCorrupt},
        RefusalCase{"AddedPointWithoutItsStyle", "end\n", "end\nadd 1 1 2\n", kCorrupt},
        RefusalCase{"AddedPointWithAState", "end\n", "end\nadd 1 1 2 4 2 0 0 255 deleted\n",
                    kCorrupt},
        RefusalCase{"WholeAddedPointAfterABadOne", "end\n",
                    "end\nadd 1 x 2 4 2 0 0 255\nadd 1 1 2 4 2 0 0 255\n", kCorrupt}),
    [](const ::testing::TestParamInfo<RefusalCase> &row) { return row.param.name; });

// Each "\n" becomes "\r\n"; the reader must then give exactly the same work as from the plain
// text.
TEST(WorkFileRefusalTest, LinesEndedByCarriageReturnAndLineFeedAreRead)
{
    std::string text = workFileText(sampleWork());
    std::string crlf;
    for (const char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const WorkFileReading reading = parseWorkFile(crlf);
    ASSERT_EQ(reading.result, WorkFileReadResult::Read) << reading.reason;
    EXPECT_EQ(*reading.work, sampleWork());
}

class WorkFileDiskTest : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(WorkFileDiskTest, SavedFileReadsBack)
{
    // The base name "grafik" gives "grafik.tarlen"; readWorkFile also takes the base name, to
    // check the points file names against it.
    const std::string path = folder.file(makeWorkFileName("grafik"));
    EXPECT_EQ(makeWorkFileName("grafik"), "grafik.tarlen");
    ASSERT_TRUE(saveWorkFile(path, workFileText(sampleWork())).ok());
    const WorkFileReading reading = readWorkFile(path, "grafik");
    ASSERT_EQ(reading.result, WorkFileReadResult::Read) << reading.reason;
    EXPECT_EQ(*reading.work, sampleWork());
}

// What cannot be a work file is refused without reading it whole or waiting on it, and the
// reason names the file.
TEST_F(WorkFileDiskTest, RefusesWhatIsNoUsableFile)
{
    // A path with nothing at it is Missing, not an error.
    EXPECT_EQ(readWorkFile(folder.file("none.tarlen"), "grafik").result,
              WorkFileReadResult::Missing);

    // A fifo, a folder and a link to /dev/zero: opening a fifo for reading waits for a writer, and
    // /dev/zero never ends, so this test finishes only if each one is refused as NotAFile before
    // such a read.
    ASSERT_TRUE(testing::makeFifo(folder.file("fifo.tarlen")));
    std::filesystem::create_directory(folder.file("folder.tarlen"));
    std::filesystem::create_symlink("/dev/zero", folder.file("zero.tarlen"));
    for (const char *name : {"fifo.tarlen", "folder.tarlen", "zero.tarlen"}) {
        const WorkFileReading reading = readWorkFile(folder.file(name), "grafik");
        EXPECT_EQ(reading.result, WorkFileReadResult::NotAFile) << name;
        // The reason must name the file the user would look for.
        EXPECT_NE(reading.reason.find(name), std::string::npos) << reading.reason;
    }

    // 100 MB that start like a work file: refused by its size, never parsed.
    const std::string huge = folder.file("huge.tarlen");
    writeBytes(huge, workFileText(sampleWork()));
    std::filesystem::resize_file(huge, 100'000'000);
    const WorkFileReading reading = readWorkFile(huge, "grafik");
    // TooLarge, not Corrupt, shows the file was refused by its size.
    EXPECT_EQ(reading.result, WorkFileReadResult::TooLarge);
    EXPECT_NE(reading.reason.find("huge.tarlen"), std::string::npos) << reading.reason;

    const std::string cut = folder.file("cut.tarlen");
    const std::string text = workFileText(sampleWork());
    // Half of the text is refused, matching the byte-by-byte cut test above.
    writeBytes(cut, text.substr(0, text.size() / 2));
    EXPECT_EQ(readWorkFile(cut, "grafik").result, WorkFileReadResult::Corrupt);

    // Runs only where testing::permissionsBind reports that permissions apply; a file with no
    // permissions at all must read as Unreadable.
    if (testing::permissionsBind()) {
        const std::string locked = folder.file("locked.tarlen");
        writeBytes(locked, text);
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        EXPECT_EQ(readWorkFile(locked, "grafik").result, WorkFileReadResult::Unreadable);
    }
}

// A write that cannot finish leaves the work file as it was, and no stray file beside it.
TEST_F(WorkFileDiskTest, FailedSaveKeepsTheLastWholeFile)
{
    // The limit below makes the write fail; under POSIX a write past it also raises SIGXFSZ, whose
    // default action ends the process, so the EFBIG status is only seen once that signal is out of
    // the way.
    ignoreFileSizeSignal(); // as the program's start-up does
    const std::string path = folder.file("grafik.tarlen");
    const std::string first = workFileText(sampleWork());
    ASSERT_TRUE(saveWorkFile(path, first).ok());

    // A hundred added points make the new text longer than the limit of first.size() + 10.
    WorkFile grown = sampleWork();
    for (int i = 0; i < 100; ++i)
        grown.lines[1].points.push_back(
            WorkPoint{float(i), 0.5f, kRedSquare, WorkPointState::Marked});
    {
        // The limit holds only within this block; the assertion keeps the test from passing when
        // no limit could be set.
        testing::FileSizeLimit limit(first.size() + 10);
        ASSERT_TRUE(limit.active());
        const IoStatus status = saveWorkFile(path, workFileText(grown));
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(status.error(), EFBIG);
        EXPECT_NE(status.reason().find("grafik.tarlen"), std::string::npos) << status.reason();
    }
    // The earlier bytes are still in place, and the folder holds no leftover file beside them.
    EXPECT_EQ(readBytes(path), first);
    EXPECT_EQ(testing::namesIn(folder.path()), std::vector<std::string>{"grafik.tarlen"});
}

// A work file not taken up keeps its bytes under the first free name beside it.
TEST_F(WorkFileDiskTest, MovedAsideUnderAFreeName)
{
    // "grafik.tarlen.1" is taken, so the file is moved to ".2" and the older file stays untouched.
    const std::string path = folder.file("grafik.tarlen");
    writeBytes(folder.file("grafik.tarlen.1"), "older");
    writeBytes(path, "current");
    EXPECT_EQ(moveWorkFileAside(path), folder.file("grafik.tarlen.2"));
    EXPECT_EQ(readBytes(folder.file("grafik.tarlen.1")), "older");
    EXPECT_EQ(readBytes(folder.file("grafik.tarlen.2")), "current");
    EXPECT_FALSE(std::filesystem::exists(path));
    // Once the file has been moved, there is nothing left to move, so the result is nullopt.
    EXPECT_EQ(moveWorkFileAside(path), std::nullopt); // nothing left to move
}

TEST_F(WorkFileDiskTest, DigestOfAFileIsItsSha256WithinTheLimit)
{
    // 200 000 bytes are written, and the limit is tried exactly at the file's size and one byte
    // below it.
    const std::string path = folder.file("grafik.png");
    const std::string bytes(200'000, '\x89');
    writeBytes(path, bytes);
    // A limit equal to the size is allowed and gives the SHA-256 of the bytes.
    EXPECT_EQ(fileDigest(path, bytes.size()), sha256Hex(bytes));
    EXPECT_EQ(fileDigest(path, bytes.size() - 1), std::nullopt); // longer than the limit
    EXPECT_EQ(fileDigest(folder.file("missing.png"), 1000), std::nullopt);
    ASSERT_TRUE(testing::makeFifo(folder.file("fifo.png")));
    // A fifo gives no digest, just as a missing file or a file over the limit gives none.
    EXPECT_EQ(fileDigest(folder.file("fifo.png"), 1000), std::nullopt);
}

// The points files a work file names must be the picture's own, made from its base name and the
// line number, in the working folder: any other name refuses the whole file, so that neither a
// restored press nor delete-last ever writes elsewhere.
struct ForeignNameCase {
    // A case name, a change to the sample work, and the foreign name the refusal must quote.
    const char *name;
    std::function<void(WorkFile &)> change;
    std::string named; // the name the reason quotes
};

void PrintTo(const ForeignNameCase &c, std::ostream *out)
{
    *out << c.name;
}

class WorkFileForeignNameTest : public ::testing::TestWithParam<ForeignNameCase> {
protected:
    TempFolder folder;
};

TEST_P(WorkFileForeignNameTest, RefusedWithTheNameItGives)
{
    // A name is only checked against a base name: parseWorkFile, which has no base name, reads the
    // text, while readWorkFile with base "grafik" refuses it.
    const ForeignNameCase &row = GetParam();
    WorkFile work = sampleWork();
    row.change(work);
    const std::string path = folder.file("grafik.tarlen");
    ASSERT_TRUE(saveWorkFile(path, workFileText(work)).ok());
    ASSERT_EQ(parseWorkFile(workFileText(work)).result, WorkFileReadResult::Read);

    const WorkFileReading reading = readWorkFile(path, "grafik");
    EXPECT_EQ(reading.result, WorkFileReadResult::Corrupt);
    EXPECT_FALSE(reading.work.has_value());
    // The foreign name is quoted in double quotes, and the work file is named, in one reason.
    EXPECT_NE(reading.reason.find("\"" + row.named + "\""), std::string::npos) << reading.reason;
    EXPECT_NE(reading.reason.find("grafik.tarlen"), std::string::npos) << reading.reason;
}

// Covers a parent path, an absolute path, a subfolder, the wrong line number for a line, and
// another picture's base name.
INSTANTIATE_TEST_SUITE_P(
    Names, WorkFileForeignNameTest,
    ::testing::Values(
        ForeignNameCase{"ParentFolder",
                        [](WorkFile &w) { w.lines[0].pointsFileName = "../up.txt"; }, "../up.txt"},
        ForeignNameCase{"AbsolutePath",
                        [](WorkFile &w) { w.pointsFileName = "/home/kullanici/grafik_2.txt"; },
                        "/home/kullanici/grafik_2.txt"},
        ForeignNameCase{"OtherFolder",
                        [](WorkFile &w) { w.lines[1].pointsFileName = "eski/grafik_2.txt"; },
                        "eski/grafik_2.txt"},
        ForeignNameCase{"WrongLineNumber",
                        [](WorkFile &w) { w.lines[1].pointsFileName = "grafik_1.txt"; },
                        "grafik_1.txt"},
        ForeignNameCase{"AnotherPicture", [](WorkFile &w) { w.pointsFileName = "diger_2.txt"; },
                        "diger_2.txt"}),
    [](const ::testing::TestParamInfo<ForeignNameCase> &row) {
        return std::string(row.param.name);
    });

// The picture's own names are taken up, whatever its base name holds.
TEST_F(WorkFileDiskTest, OwnNamesOfAnyBaseNameAreRead)
{
    // A base name with Turkish letters, blanks, a digit and parentheses; all its names are built
    // by makePointsFileName and makeWorkFileName.
    const std::string base = "ölçüm 2 (eski)";
    WorkFile work = sampleWork();
    work.pointsFileName = makePointsFileName(base, 2);
    work.lines[0].pointsFileName = makePointsFileName(base, 1);
    work.lines[1].pointsFileName = makePointsFileName(base, 2);
    const std::string path = folder.file(makeWorkFileName(base));
    ASSERT_TRUE(saveWorkFile(path, workFileText(work)).ok());
    const WorkFileReading reading = readWorkFile(path, base);
    ASSERT_EQ(reading.result, WorkFileReadResult::Read) << reading.reason;
    EXPECT_EQ(*reading.work, work);
    // The same file read under another base name is refused, so the base name is part of the
    // check.
    EXPECT_EQ(readWorkFile(path, "grafik").result, WorkFileReadResult::Corrupt);
}

// Points a press or batch appends after "end" belong to their lines, in order, with their style.
WorkFile withAddedPoints(std::size_t count)
{
    // The four added points, and the index of the line that each one joins.
    WorkFile work = sampleWork();
    const WorkPoint added[] = {
        WorkPoint{1900.25f, 3980, kBlueCircle, WorkPointState::Marked},
        WorkPoint{3100, 1990.5f, kRedSquare, WorkPointState::Marked},
        WorkPoint{1950, 3970, kRedSquare, WorkPointState::Marked},
        WorkPoint{-3.5f, 1e7f, kBlueCircle, WorkPointState::Marked},
    };
    // lineOf alternates between index 0 and index 1, so appended lines interleave; the fourth
    // point has a negative x and a large y.
    const std::size_t lineOf[] = {0, 1, 0, 1};
    for (std::size_t i = 0; i < count; ++i)
        work.lines[lineOf[i]].points.push_back(added[i]);
    return work;
}

// The text of the sample written whole, then the four added points appended one by one.
std::string sampleWithAddedLines()
{
    // The whole text of the sample, followed by one "add" line for each point at the moment it is
    // added; the point's index is the last index of its line at that step.
    std::string text = workFileText(sampleWork());
    const std::size_t lineOf[] = {0, 1, 0, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        const WorkFile now = withAddedPoints(i + 1);
        const WorkLine &line = now.lines[lineOf[i]];
        text += workPointsAddedText(line, line.points.size() - 1);
    }
    return text;
}

TEST(WorkFileAppendTest, AddedPointsReadAsPointsOfTheirLines)
{
    // Reading the whole text plus four "add" lines gives the work with those four points on their
    // lines.
    const WorkFileReading reading = parseWorkFile(sampleWithAddedLines());
    ASSERT_EQ(reading.result, WorkFileReadResult::Read) << reading.reason;
    EXPECT_EQ(*reading.work, withAddedPoints(4));
    // Written whole again, the same work reads back.
    EXPECT_EQ(readBack(*reading.work), withAddedPoints(4));
    EXPECT_EQ(workPointsAddedText(withAddedPoints(1).lines[0], 2),
              "add 1 1900.25 3980 4 2 0 0 255\n");
}

// A kill while a line is appended leaves it without its line end: it is left out, and the
// points before it are read; a cut line is never read as a point with other numbers.
TEST(WorkFileAppendTest, ACutLastAddedLineIsLeftOutNeverMisread)
{
    // Every length from the whole text up to the full appended text is tried. complete counts the
    // newlines after the whole text. At the whole text plus 5 bytes, "add 1" has no newline, so
    // the count is 0 and the sample is read unchanged.
    const std::string whole = workFileText(sampleWork());
    const std::string text = sampleWithAddedLines();
    for (std::size_t length = whole.size(); length <= text.size(); ++length) {
        const std::string_view cut = std::string_view(text).substr(0, length);
        const auto complete = static_cast<std::size_t>(
            std::count(cut.begin() + static_cast<std::ptrdiff_t>(whole.size()), cut.end(), '\n'));
        const WorkFileReading reading = parseWorkFile(cut);
        ASSERT_EQ(reading.result, WorkFileReadResult::Read) << "cut at " << length;
        ASSERT_EQ(*reading.work, withAddedPoints(complete)) << "cut at " << length;
    }
}

TEST(WorkFileVersionTest, VersionOneIsReadAndHoldsNoAddedPoints)
{
    // Only the version digit is changed; a version 1 file with no "add" lines is read.
    std::string text = workFileText(sampleWork());
    text.replace(0, std::string_view("tarlen-work 2").size(), "tarlen-work 1");
    const WorkFileReading reading = parseWorkFile(text);
    ASSERT_EQ(reading.result, WorkFileReadResult::Read) << reading.reason;
    EXPECT_EQ(*reading.work, sampleWork());
    // In version 1 an "add" line after "end" refuses the file.
    EXPECT_EQ(parseWorkFile(text + "add 1 1 2 4 2 0 0 255\n").result, WorkFileReadResult::Corrupt);
}

// Presses append a line each; the file is whole again once the appended lines outgrow the
// rest, and at every step it reads back as the work.
TEST_F(WorkFileDiskTest, StoreAppendsPressesAndWritesWholeWhenTheyOutgrowTheRest)
{
    // The store first writes the sample whole; the bytes on disk must match its full text exactly.
    const std::string path = folder.file("grafik.tarlen");
    WorkFileStore store(path);
    WorkFile work = sampleWork();
    ASSERT_TRUE(store.saveWhole(work).ok());
    const std::string whole = workFileText(work);
    ASSERT_EQ(readBytes(path), whole);

    bool wholeAgain = false;
    std::size_t longest = 0;
    for (int press = 0; press < 200 && !wholeAgain; ++press) {
        const std::string before = readBytes(path).value_or("");
        work.lines[1].points.push_back(
            WorkPoint{3000.5f + float(press), 2000, kRedSquare, WorkPointState::Marked});
        ASSERT_TRUE(store.savePointsAdded(work, 1, work.lines[1].points.size() - 1).ok());
        const std::string after = readBytes(path).value_or("");
        longest = std::max(longest, after.size());
        // A file equal to the full text means the store wrote it whole; any other result must be
        // exactly the earlier bytes plus this press's "add" line.
        if (after == workFileText(work)) {
            wholeAgain = true;
        } else {
            ASSERT_EQ(after,
                      before + workPointsAddedText(work.lines[1], work.lines[1].points.size() - 1))
                << "press " << press;
        }
        const WorkFileReading reading = readWorkFile(path, "grafik");
        ASSERT_EQ(reading.result, WorkFileReadResult::Read) << reading.reason;
        ASSERT_EQ(*reading.work, work) << "press " << press;
    }
    EXPECT_TRUE(wholeAgain);
    // Appended lines never make the file much more than twice the size of the whole text; the 200
    // bytes leave room for a few "add" lines.
    EXPECT_LE(longest, 2 * whole.size() + 200);
}

// A session grows past what a start reads: whether by presses appended to a whole file or by a
// whole file, nothing larger than the limit is written, the refusal names the file, and the file
// on disk still reads back as the work it held.
struct OutgrowCase {
    const char *name;
    double wholeShare; // of the limit, saved whole first
    double addedShare; // of the limit, added after it in `presses` saves of points
    int presses;
};

void PrintTo(const OutgrowCase &c, std::ostream *out)
{
    *out << c.name;
}

class WorkFileOutgrowTest : public ::testing::TestWithParam<OutgrowCase> {
protected:
    TempFolder folder;
};

TEST_P(WorkFileOutgrowTest, NothingLargerThanAStartReadsIsWritten)
{
    // First the average size of a point's text is measured over 1000 points; pointsFor then turns
    // a share of kWorkFileReadLimit into a count of points. For example, a share of 0.9 gives 0.9
    // × the limit ÷ perPoint points.
    const OutgrowCase &row = GetParam();
    const std::string path = folder.file("grafik.tarlen");
    WorkFile work = sampleWork();
    // x cycles over 5000 values and y steps every 5000 points, so the points and their texts vary
    // in length.
    const auto pointAt = [](std::size_t n) {
        return WorkPoint{1000.25f + float(n % 5000), 2000.5f + float(n / 5000 % 3000), kRedSquare,
                         WorkPointState::Marked};
    };
    const std::size_t before = workFileText(work).size();
    for (std::size_t n = 0; n < 1000; ++n)
        work.lines[1].points.push_back(pointAt(n));
    const double perPoint = double(workFileText(work).size() - before) / 1000;
    const auto pointsFor = [&](double share) {
        return std::size_t(share * double(kWorkFileReadLimit) / perPoint);
    };
    // resize fills the new slots with default points; the loop below replaces every point from
    // index 1000 onward with pointAt(n).
    work.lines[1].points.resize(pointsFor(row.wholeShare));
    for (std::size_t n = 1000; n < work.lines[1].points.size(); ++n)
        work.lines[1].points[n] = pointAt(n);

    WorkFileStore store(path);
    const IoStatus first = store.saveWhole(work);
    WorkFile lastWritten = work;
    // When the whole save is refused (share 1.05), the file on disk is instead the sample written
    // directly, and that sample is what must read back at the end.
    if (!first.ok()) {
        lastWritten = sampleWork();
        ASSERT_TRUE(saveWorkFile(path, workFileText(lastWritten)).ok());
    }
    std::string refusal = first.reason();
    // The added share is split evenly over the presses: 0.2 in 4 saves is 0.05 of the limit each,
    // and 0.01 in 2 saves is 0.005 each.
    const std::size_t each = pointsFor(row.addedShare) / std::size_t(row.presses);
    for (int press = 0; press < row.presses; ++press) {
        const std::size_t from = work.lines[1].points.size();
        for (std::size_t n = 0; n < each; ++n)
            work.lines[1].points.push_back(pointAt(from + n));
        const IoStatus saved = store.savePointsAdded(work, 1, from);
        // A refused save must leave the earlier file in place, so the work expected back stays the
        // last one written.
        if (saved.ok())
            lastWritten = work;
        else
            refusal = saved.reason();
        // The file is checked after every press, so the limit must hold at every step, not just at
        // the end.
        ASSERT_LE(std::filesystem::file_size(path), kWorkFileReadLimit) << "press " << press;
    }
    EXPECT_NE(refusal.find(path), std::string::npos) << refusal;
    const WorkFileReading reading = readWorkFile(path, "grafik");
    ASSERT_EQ(reading.result, WorkFileReadResult::Read) << reading.reason;
    // EXPECT_TRUE on == prints neither work on failure; both can hold close to the read limit's
    // worth of points.
    EXPECT_TRUE(*reading.work == lastWritten);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorkFileOutgrowTest,
                         ::testing::Values(OutgrowCase{"PressesPastTheLimit", 0.9, 0.2, 4},
                                           OutgrowCase{"WholeFilePastTheLimit", 1.05, 0.01, 2}),
                         [](const ::testing::TestParamInfo<OutgrowCase> &row) {
                             return std::string(row.param.name);
                         });

// The store appends only to the file it last wrote: a file moved aside, rewritten or appended to
// by someone else meanwhile is written whole at the next press, never added to.
struct ChangedUnderCase {
    // A change made to the file on disk between two presses through the store.
    const char *name;
    std::function<void(const std::string &path)> change;
};

void PrintTo(const ChangedUnderCase &c, std::ostream *out)
{
    *out << c.name;
}

class WorkFileStoreChangedTest : public ::testing::TestWithParam<ChangedUnderCase> {
protected:
    TempFolder folder;
};

TEST_P(WorkFileStoreChangedTest, NextPressWritesTheWholeFile)
{
    // The store writes the file whole and then appends one press, so the file on disk is the one
    // the store last wrote.
    const std::string path = folder.file("grafik.tarlen");
    WorkFileStore store(path);
    WorkFile work = sampleWork();
    ASSERT_TRUE(store.saveWhole(work).ok());
    work.lines[0].points.push_back(WorkPoint{1, 2, kBlueCircle, WorkPointState::Marked});
    ASSERT_TRUE(store.savePointsAdded(work, 0, 2).ok());

    GetParam().change(path);
    work.lines[0].points.push_back(WorkPoint{3, 4, kBlueCircle, WorkPointState::Marked});
    ASSERT_TRUE(store.savePointsAdded(work, 0, 3).ok());
    // After the change, the next press must write the full text of the work, not an "add" line.
    EXPECT_EQ(readBytes(path), workFileText(work));
}

// A file moved aside, a file rewritten whole and a file with a line appended by another writer
// must all lead to a whole write.
INSTANTIATE_TEST_SUITE_P(
    Changes, WorkFileStoreChangedTest,
    ::testing::Values(
        ChangedUnderCase{"MovedAside",
                         [](const std::string &path) { ASSERT_TRUE(moveWorkFileAside(path)); }},
        ChangedUnderCase{"RewrittenByAnother",
                         [](const std::string &path) {
                             ASSERT_TRUE(saveWorkFile(path, workFileText(sampleWork())).ok());
                         }},
        ChangedUnderCase{"AppendedByAnother",
                         [](const std::string &path) {
                             ASSERT_TRUE(
                                 appendFileBytes(path, "add 2 9 9 5 3 255 0 0\n").status.ok());
                         }}),
    [](const ::testing::TestParamInfo<ChangedUnderCase> &row) {
        return std::string(row.param.name);
    });

// A resume takes over the file it read, so the first press appends; a file replaced or grown
// since it was read, or one ending in a line cut by a kill, is written whole instead.
struct AdoptCase {
    // cutTail is what follows the whole text when the file is read; appends says whether adopt
    // lets the first press append.
    const char *name;
    const char *cutTail; // bytes after the whole file when it is read
    std::function<void(const std::string &path)> changeAfterReading;
    bool appends;
};

void PrintTo(const AdoptCase &c, std::ostream *out)
{
    *out << c.name;
}

class WorkFileStoreAdoptTest : public ::testing::TestWithParam<AdoptCase> {
protected:
    TempFolder folder;
};

TEST_P(WorkFileStoreAdoptTest, FirstPressAppendsOnlyToTheFileRead)
{
    const std::string path = folder.file("grafik.tarlen");
    WorkFile work = sampleWork();
    // The FileState is taken after the file is written, and before any change, as a resume would
    // read it.
    ASSERT_TRUE(saveWorkFile(path, workFileText(work) + GetParam().cutTail).ok());
    const std::optional<FileState> read = fileStateOf(path);
    ASSERT_TRUE(read);
    GetParam().changeAfterReading(path);
    const std::string before = readBytes(path).value_or("");

    WorkFileStore store(path);
    // adopt reports whether the store takes the file over for appending.
    EXPECT_EQ(store.adopt(work, *read), GetParam().appends);
    work.lines[0].points.push_back(WorkPoint{1, 2, kBlueCircle, WorkPointState::Marked});
    ASSERT_TRUE(store.savePointsAdded(work, 0, work.lines[0].points.size() - 1).ok());
    const std::string after = readBytes(path).value_or("");
    // An append must add exactly one "add" line to the bytes found before; otherwise the file must
    // be the full text.
    if (GetParam().appends)
        EXPECT_EQ(after,
                  before + workPointsAddedText(work.lines[0], work.lines[0].points.size() - 1));
    else
        EXPECT_EQ(after, workFileText(work));
    // The file reads back as the work in either case, since a cut tail would be replaced by a
    // whole write.
    const WorkFileReading reading = readWorkFile(path, "grafik");
    ASSERT_EQ(reading.result, WorkFileReadResult::Read) << reading.reason;
    EXPECT_EQ(*reading.work, work);
}

// Only the file left unchanged since it was read is appended to. "add 1 7 8 5" has no newline, as
// a kill mid-append would leave it.
INSTANTIATE_TEST_SUITE_P(
    Resumes, WorkFileStoreAdoptTest,
    ::testing::Values(
        AdoptCase{"Unchanged", "", [](const std::string &) {}, true},
        AdoptCase{"CutLastLine", "add 1 7 8 5", [](const std::string &) {}, false},
        AdoptCase{"RewrittenByAnother", "",
                  [](const std::string &path) {
                      ASSERT_TRUE(saveWorkFile(path, workFileText(sampleWork())).ok());
                  },
                  false},
        AdoptCase{"AppendedByAnother", "",
                  [](const std::string &path) {
                      ASSERT_TRUE(appendFileBytes(path, "add 2 9 9 5 3 255 0 0\n").status.ok());
                  },
                  false}),
    [](const ::testing::TestParamInfo<AdoptCase> &row) { return std::string(row.param.name); });

// The program keeps the points apart from the work file's lines and gives them to the store as
// it writes: written whole, then with points appended to a line, the file reads back as the
// work whose lines hold the points, each line's first point with its style.
struct PointsApartCase {
    // A shape applied to the sample, the index of the line that gets points, and the points
    // appended to it.
    const char *name;
    std::function<void(WorkFile &)> shape; // applied to the sample work
    std::size_t addedLine;                 // the index of the line points are appended to
    std::vector<WorkPoint> added;
};

void PrintTo(const PointsApartCase &c, std::ostream *out)
{
    *out << c.name;
}

class WorkFilePointsApartTest : public ::testing::TestWithParam<PointsApartCase> {
protected:
    TempFolder folder;
};

TEST_P(WorkFilePointsApartTest, ReadsBackAsTheWorkWithItsPoints)
{
    // lines keeps the header and the lines with empty point lists, while apart holds each line's
    // points; pointsOf hands a line's points to the store by index, one at a time.
    const PointsApartCase &row = GetParam();
    const std::string path = folder.file("grafik.tarlen");
    WorkFile work = sampleWork();
    row.shape(work);
    WorkFile lines = work;
    std::vector<std::vector<WorkPoint>> apart;
    for (WorkLine &line : lines.lines)
        apart.push_back(std::exchange(line.points, {}));
    const WorkLinePoints pointsOf = [&apart](std::size_t index, const EachWorkPoint &each) {
        for (const WorkPoint &point : apart[index])
            each(point);
    };

    WorkFileStore store(path);
    // Written whole from the lines and pointsOf, the file must read back as the full work.
    ASSERT_TRUE(store.saveWhole(lines, pointsOf).ok());
    WorkFileReading reading = readWorkFile(path, "grafik");
    ASSERT_EQ(reading.result, WorkFileReadResult::Read) << reading.reason;
    EXPECT_EQ(*reading.work, work) << readBytes(path).value_or("");

    // The same points are added to apart and to the expected work, so pointsOf and the comparison
    // stay in step.
    for (std::vector<WorkPoint> *points :
         {&apart[row.addedLine], &work.lines[row.addedLine].points})
        points->insert(points->end(), row.added.begin(), row.added.end());
    const std::string before = readBytes(path).value_or("");
    ASSERT_TRUE(store.savePointsAdded(lines, row.addedLine, row.added, pointsOf).ok());
    // The file keeps every earlier byte as its start, which shows the save appended to it.
    EXPECT_TRUE(readBytes(path).value_or("").starts_with(before)); // appended, not written whole
    reading = readWorkFile(path, "grafik");
    ASSERT_EQ(reading.result, WorkFileReadResult::Read) << reading.reason;
    EXPECT_EQ(*reading.work, work) << readBytes(path).value_or("");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, WorkFilePointsApartTest,
    ::testing::Values(
        PointsApartCase{"TwoLinesOfOneStyle",
                        [](WorkFile &work) { work.lines[1].points[0].style = kBlueCircle; },
                        1,
                        {WorkPoint{3100, 1900, kBlueCircle, WorkPointState::Marked}}},
        PointsApartCase{"StylesTakingTurns",
                        [](WorkFile &work) {
                            work.lines[0].points.insert(
                                work.lines[0].points.begin() + 1,
                                WorkPoint{1900, 4000, kRedSquare, WorkPointState::Marked});
                        },
                        0,
                        {WorkPoint{2100, 3900, kRedSquare, WorkPointState::Marked},
                         WorkPoint{2200, 3800, kBlueCircle, WorkPointState::Marked}}},
        PointsApartCase{"AnEmptyLineBetween",
                        [](WorkFile &work) {
                            work.lineNumber = 4;
                            work.pointsFileName = "grafik_4.txt";
                            work.lines.push_back(WorkLine{3, "grafik_3.txt", {}});
                            work.lines.push_back(WorkLine{
                                4,
                                "grafik_4.txt",
                                {WorkPoint{10.5f, 20.25f, kRedSquare, WorkPointState::Marked}}});
                        },
                        2,
                        {WorkPoint{50, 60, kBlueCircle, WorkPointState::Marked}}},
        PointsApartCase{"ClearedAndDeletedPoints",
                        [](WorkFile &work) {
                            work.lines[0].points[0].state = WorkPointState::Cleared;
                            work.lines[0].points[1].state = WorkPointState::Deleted;
                        },
                        1,
                        {WorkPoint{3300, 1700, kRedSquare, WorkPointState::Marked}}}),
    [](const ::testing::TestParamInfo<PointsApartCase> &row) {
        return std::string(row.param.name);
    });

// One opening at a time holds a picture's work file, in this process as in another, until it
// lets go.
TEST_F(WorkFileDiskTest, WorkFileLockIsHeldByOneOpeningUntilReleased)
{
    const std::string path = folder.file("grafik.tarlen");
    // Locks are taken within this one process; the second lock on the same path must report
    // OwnedElsewhere.
    WorkFileLock first = lockWorkFile(path);
    EXPECT_EQ(first.ownership, WorkFileOwnership::Owned);
    EXPECT_EQ(lockWorkFile(path).ownership, WorkFileOwnership::OwnedElsewhere);
    // Replacing first with a default lock lets go of the path, so the next opening owns it again.
    first = WorkFileLock{};
    EXPECT_EQ(lockWorkFile(path).ownership, WorkFileOwnership::Owned);
}

} // namespace
} // namespace tarlen
