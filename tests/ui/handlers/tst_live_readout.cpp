/*
 * A Qt Test suite that moves the pointer over the digitizer window's canvas and checks the live
 * readout. It covers the twip labels, the real-value boxes in the chosen decimal pattern and
 * platform separator, the crosshair arms and the pointer shape. Most tests deliver moves straight
 * to the canvas with sendMove, so no window has to be shown. The rest show the window and either
 * move through QTest or read back what was painted on screen. A recurring rule is that edits,
 * option choices and style changes show only at the next move, so tests compare the readout before
 * and after that move.
 */
#include "tests/support/control_members.h"
#include "tests/support/fake_platform.h"
#include "tests/support/frame_watch.h"
#include "tests/support/main_window_test.h"
#include "tests/support/sample_calibration.h"
#include "ui/canvas/canvas_pixels.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/main/digitizer_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <memory>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// An arm of the crosshair with its ends in the twips the window's lines are laid out in.
QLineF armInTwips(const GraphCanvas &canvas, CrosshairLine arm)
{
    // Both ends go through canvasPointAt, so the result can be compared with the twip values
    // written in fullCrosshairEndPoints_data, such as -8125 for the left end of the worked
    // example's left arm.
    const QLineF ends = canvas.line(arm);
    const CanvasPoint p1 = canvasPointAt(ends.p1());
    const CanvasPoint p2 = canvasPointAt(ends.p2());
    return {p1.x, p1.y, p2.x, p2.y};
}

// Offsetting by the border width makes inside pixel (0, 0) the first pixel within the border,
// which reads as 0 twips.
constexpr int kBorder = GraphCanvas::kBorderWidth;

// A move over the canvas at a pixel of its inside, as the window system delivers it.
void sendMove(GraphCanvas &canvas, QPoint inside, Qt::MouseButtons held = Qt::NoButton)
{
    // The global position is derived from the same local point, so a handler that reads either one
    // sees the same place.
    const QPointF local(inside + QPoint(kBorder, kBorder));
    QMouseEvent event(QEvent::MouseMove, local, canvas.mapToGlobal(local), Qt::NoButton, held,
                      Qt::NoModifier);
    // sendEvent delivers synchronously, so the readout can be checked right after the call without
    // showing the window or running the event loop.
    QCoreApplication::sendEvent(&canvas, &event);
}

// With the sample graph calibrated, the pixel (125, 267) is (1875, 4005) twips.
constexpr QPoint kWorkedExamplePixel(125, 267);

// Calibrates the sample graph and picks the one-decimal pattern on both axes; with a comma
// separator the worked pixel then reads 15,0 and 0,2.
void setWorkedExample(DigitizerWindow &mainWindow)
{
    testing::calibrateSampleGraph(mainWindow);
    const MainWindowControls &c = mainWindow.controls();
    c.xOneDecimalOption->setChecked(true);
    c.yOneDecimalOption->setChecked(true);
}

// Lists all four arms, so allArmsVisible can check each of them; their order does not matter.
constexpr std::array<CrosshairLine, 4> kArms = {CrosshairLine::LeftArm, CrosshairLine::UpperArm,
                                                CrosshairLine::RightArm, CrosshairLine::LowerArm};

// Returns true only when every arm's visibility equals visible, so passing false checks that all
// four are hidden, not merely one.
bool allArmsVisible(const GraphCanvas &canvas, bool visible)
{
    for (const CrosshairLine arm : kArms)
        if (canvas.isLineVisible(arm) != visible)
            return false;
    return true;
}

} // namespace

// Each slot gets its window, controls and fake platform through MainWindowTest; the _data slots
// feed rows to the slot of the same name.
class TestLiveReadout : public testing::MainWindowTest {
    Q_OBJECT

private slots:
    void designCaptionsBeforeAnyMove();
    void workedExampleReadout_data();
    void workedExampleReadout();
    void pixelsArriveAsTwips_data();
    void pixelsArriveAsTwips();
    void absentAndDegenerateValues_data();
    void absentAndDegenerateValues();
    void followsBoxesAndOptionsAtTheNextMove();
    void fullCrosshairEndPoints_data();
    void fullCrosshairEndPoints();
    void pointerStyles_data();
    void pointerStyles();
    void styleChangeWaitsForTheNextMove();
    void leavingTheCanvasKeepsTheReadout();
    void armsMoveWithoutTrails();
    void repaintsOnlyWhatChanged();

private:
    // Dereferences the canvas pointer held in the controls.
    GraphCanvas &canvas() { return *controls().canvas; }
    void showMainWindow();
};

// Needed only by tests that move through QTest or read the screen; the wait for exposure plus
// processEvents lets pending show and layout work finish first.
void TestLiveReadout::showMainWindow()
{
    mainWindow().move(0, 0);
    mainWindow().show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow()));
    QCoreApplication::processEvents();
}

// Before any move the labels keep their design captions and the boxes hold a single space; format
// index 0 is not used by any option row below, where the indices are 1 to 3.
void TestLiveReadout::designCaptionsBeforeAnyMove()
{
    const MainWindowControls &c = mainWindow().controls();
    QCOMPARE(c.canvasXLabel->text(), QStringLiteral("Label4"));
    QCOMPARE(c.canvasYLabel->text(), QStringLiteral("Label5"));
    QCOMPARE(c.realXBox->text(), QStringLiteral(" "));
    QCOMPARE(c.realYBox->text(), QStringLiteral(" "));
    QCOMPARE(mainWindow().state().xFormatIndex, 0);
    QCOMPARE(mainWindow().state().yFormatIndex, 0);
}

void TestLiveReadout::workedExampleReadout_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<OptionMember>("xOption");
    QTest::addColumn<OptionMember>("yOption");
    QTest::addColumn<int>("xIndex");
    QTest::addColumn<int>("yIndex");
    QTest::addColumn<QString>("xText");
    QTest::addColumn<QString>("yText");

    using C = MainWindowControls;
    // OptionMember is a pointer to a control member, so one column can say which radio button a
    // row checks.
    const auto row = [](char separator, OptionMember xOption, OptionMember yOption, int xIndex,
                        int yIndex, const char *xText, const char *yText) {
        QTest::addRow("%s %s", xText, yText)
            << separator << xOption << yOption << xIndex << yIndex << QString::fromLatin1(xText)
            << QString::fromLatin1(yText);
    };
    // The option-to-index mapping is one decimal 1, four decimals 2 and scientific 3; at the
    // worked pixel x is 15 and y about 0.1846, which one decimal rounds to 0,2.
    row(',', &C::xOneDecimalOption, &C::yOneDecimalOption, 1, 1, "15,0", "0,2");
    row(',', &C::xFourDecimalsOption, &C::yFourDecimalsOption, 2, 2, "15,0000", "0,1846");
    row(',', &C::xScientificOption, &C::yScientificOption, 3, 3, "1,500E+01", "1,846E-01");
    // Mixing patterns shows that each axis is formatted on its own.
    row(',', &C::xOneDecimalOption, &C::yScientificOption, 1, 3, "15,0", "1,846E-01");
    // A dot separator changes only the decimal mark of the same values.
    row('.', &C::xOneDecimalOption, &C::yOneDecimalOption, 1, 1, "15.0", "0.2");
}

void TestLiveReadout::workedExampleReadout()
{
    QFETCH(char, separator);
    QFETCH(OptionMember, xOption);
    QFETCH(OptionMember, yOption);
    QFETCH(int, xIndex);
    QFETCH(int, yIndex);
    QFETCH(QString, xText);
    QFETCH(QString, yText);

    // The separator is set before the move, because the readout text is built when the move
    // arrives.
    platform().separator = separator;
    setWorkedExample(mainWindow());
    (controls().*xOption)->setChecked(true);
    (controls().*yOption)->setChecked(true);
    // The name is written straight into state and only reaches the label at the move.
    mainWindow().state().pointsFileName = "abc_1.txt";

    sendMove(canvas(), kWorkedExamplePixel);

    const MainWindowControls &c = mainWindow().controls();
    const DigitizerState &state = mainWindow().state();
    // The same move also refreshes the points file label.
    QCOMPARE(c.pointsFileLabel->text(), QStringLiteral("abc_1.txt"));
    QCOMPARE(c.canvasXLabel->text(), QStringLiteral("1875"));
    QCOMPARE(c.canvasYLabel->text(), QStringLiteral("4005"));
    QCOMPARE(c.realXBox->text(), xText);
    QCOMPARE(c.realYBox->text(), yText);
    QCOMPARE(state.xFormatIndex, xIndex);
    QCOMPARE(state.yFormatIndex, yIndex);
    // State keeps the position in twips as floats: 125 × 15 = 1875 and 267 × 15 = 4005.
    QCOMPARE(state.moveX, 1875.0f);
    QCOMPARE(state.moveY, 4005.0f);
    // Reading a position leaves the typed y1 reference at 1e5.
    QCOMPARE(mainWindow().calibration().calibration().typed().y1, 1e5f);
    // The name is shown as it stands, not rebuilt from the graph and the line.
    QCOMPARE(state.pointsFileName, std::string("abc_1.txt"));
}

// Every pixel is 15 twips, so (400, 300) becomes 6000 and 4500, and (200, 10) becomes 3000 and
// 150.
void TestLiveReadout::pixelsArriveAsTwips_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<Qt::MouseButton>("held");
    QTest::addColumn<QString>("xTwips");
    QTest::addColumn<QString>("yTwips");

    const auto row = [](const char *tag, QPoint pixel, Qt::MouseButton held, const char *x,
                        const char *y) {
        QTest::newRow(tag) << pixel << held << QString::fromLatin1(x) << QString::fromLatin1(y);
    };
    // Pixel (0, 0) reads 0, which shows that the border offset is taken off before the conversion.
    row("top-left corner", {0, 0}, Qt::NoButton, "0", "0");
    row("one pixel in", {1, 1}, Qt::NoButton, "15", "15");
    row("worked example", kWorkedExamplePixel, Qt::NoButton, "1875", "4005");
    row("far inside", {400, 300}, Qt::NoButton, "6000", "4500");
    row("left button held", {37, 251}, Qt::LeftButton, "555", "3765");
    row("right button held", {200, 10}, Qt::RightButton, "3000", "150");
}

// Real moves through the window system, which reach the canvas only because it tracks the mouse.
void TestLiveReadout::pixelsArriveAsTwips()
{
    QFETCH(QPoint, pixel);
    QFETCH(Qt::MouseButton, held);
    QFETCH(QString, xTwips);
    QFETCH(QString, yTwips);

    // QTest moves go through the window system, so the window must be shown and exposed first.
    showMainWindow();
    const QPoint at = pixel + QPoint(kBorder, kBorder);
    if (held == Qt::NoButton) {
        // A first move three pixels away makes the final move a change of position onto the
        // target.
        QTest::mouseMove(&canvas(), at + QPoint(3, 3));
        QTest::mouseMove(&canvas(), at);
    } else {
        // With a button held, the press happens three pixels off, the move carries the held
        // button, and the release comes after the move; the readout checked afterwards is the one
        // set by the move.
        QTest::mousePress(&canvas(), held, {}, at + QPoint(3, 3));
        QTest::mouseMove(&canvas(), at);
        QTest::mouseRelease(&canvas(), held, {}, at);
    }

    QCOMPARE(mainWindow().controls().canvasXLabel->text(), xTwips);
    QCOMPARE(mainWindow().controls().canvasYLabel->text(), yTwips);
    // Checks state against pixel × 15 directly, as well as the label strings.
    QCOMPARE(mainWindow().state().moveX, float(pixel.x() * 15));
    QCOMPARE(mainWindow().state().moveY, float(pixel.y() * 15));
}

void TestLiveReadout::absentAndDegenerateValues_data()
{
    QTest::addColumn<bool>("referencesAssigned");
    QTest::addColumn<Qt::CheckState>("check1");
    QTest::addColumn<Qt::CheckState>("check2");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<QString>("xText");
    QTest::addColumn<QString>("yText");

    const auto row = [](const char *tag, bool assigned, Qt::CheckState check1,
                        Qt::CheckState check2, const char *text2, const char *x, const char *y) {
        QTest::newRow(tag) << assigned << check1 << check2 << QString::fromLatin1(text2)
                           << QString::fromLatin1(x) << QString::fromLatin1(y);
    };
    // With all four reference positions at zero, both axes read NaN, whether linear or
    // logarithmic.
    row("linear axes before any reference", false, Qt::Unchecked, Qt::Unchecked, "0.1", "NaN",
        "NaN");
    row("logarithmic axes before any reference", false, Qt::Checked, Qt::Checked, "0.1", "NaN",
        "NaN");
    // A logarithmic y with an empty first value gives NaN for y only; x still reads 15,0.
    row("logarithmic y with an empty first value", true, Qt::Unchecked, Qt::Checked, "", "15,0",
        "NaN");
    // The partial state on the x box gives NaN for x, while a logarithmic y with 0.1 and 1e5 still
    // reads 0,2.
    row("third state of Check1 gives no x", true, Qt::PartiallyChecked, Qt::Checked, "0.1", "NaN",
        "0,2");
    row("third state of Check2 gives no y", true, Qt::Unchecked, Qt::PartiallyChecked, "0.1",
        "15,0", "NaN");
    // A first y value of 1e5 equals the typed y1 of 1e5, so a logarithmic y has no span and reads
    // NaN.
    row("logarithmic y with equal typed values", true, Qt::Unchecked, Qt::Checked, "1e5", "15,0",
        "NaN");
}

void TestLiveReadout::absentAndDegenerateValues()
{
    QFETCH(bool, referencesAssigned);
    QFETCH(Qt::CheckState, check1);
    QFETCH(Qt::CheckState, check2);
    QFETCH(QString, text2);
    QFETCH(QString, xText);
    QFETCH(QString, yText);

    setWorkedExample(mainWindow());
    if (!referencesAssigned) {
        // Zeroing all four positions through change is how a row stands for "no reference assigned
        // yet".
        mainWindow().calibration().change([](CalibrationSetting &s) {
            AxisReferences &r = s.references;
            r.x0Pos = r.x1Pos = r.y0Pos = r.y1Pos = 0;
        });
    }
    const MainWindowControls &c = mainWindow().controls();
    // Tristate allows the partially checked state used by two rows.
    c.xLogarithmicBox->setTristate(true);
    c.yLogarithmicBox->setTristate(true);
    c.xLogarithmicBox->setCheckState(check1);
    c.yLogarithmicBox->setCheckState(check2);
    // The y0 text is set after calibration and is read only when the move arrives.
    c.y0ValueBox->setText(text2);

    sendMove(canvas(), kWorkedExamplePixel);

    QCOMPARE(c.realXBox->text(), xText);
    QCOMPARE(c.realYBox->text(), yText);
}

void TestLiveReadout::followsBoxesAndOptionsAtTheNextMove()
{
    setWorkedExample(mainWindow());
    const MainWindowControls &c = mainWindow().controls();
    sendMove(canvas(), kWorkedExamplePixel);
    QCOMPARE(c.realXBox->text(), QStringLiteral("15,0"));

    // An edit of a reference box, with no button pressed, shows at the very next move.
    c.x0ValueBox->selectAll();
    QTest::keyClicks(c.x0ValueBox, QStringLiteral("20"));
    // Typing alone leaves the readout as it was.
    QCOMPARE(c.realXBox->text(), QStringLiteral("15,0"));
    sendMove(canvas(), kWorkedExamplePixel);
    // At the same pixel, an x0 of 20 turns the x reading into 24,0.
    QCOMPARE(c.realXBox->text(), QStringLiteral("24,0"));
    QCOMPARE(mainWindow().calibration().calibration().typed().x0, 20.0f);

    // So does a pattern chosen without saving it.
    c.xFourDecimalsOption->setChecked(true);
    // Choosing four decimals does not reformat the text until the next move.
    QCOMPARE(c.realXBox->text(), QStringLiteral("24,0"));
    sendMove(canvas(), kWorkedExamplePixel);
    QCOMPARE(c.realXBox->text(), QStringLiteral("24,0000"));
    QCOMPARE(mainWindow().state().xFormatIndex, 2);
}

// Each arm reaches 10000 twips from the point and stops short of it: 120 twips on the left, upper
// and lower sides and 130 on the right. For (1875, 4005) the left arm runs from 1875 − 10000 =
// −8125 to 1875 − 120 = 1755, and the right arm from 2005 to 11875.
void TestLiveReadout::fullCrosshairEndPoints_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QLineF>("line6");
    QTest::addColumn<QLineF>("line11");
    QTest::addColumn<QLineF>("line10");
    QTest::addColumn<QLineF>("line12");

    QTest::newRow("worked example (1875, 4005)")
        << kWorkedExamplePixel << QLineF(-8125, 4005, 1755, 4005) << QLineF(2005, 4005, 11875, 4005)
        << QLineF(1875, -5995, 1875, 3885) << QLineF(1875, 14005, 1875, 4125);
    // At the corner the arms run to negative twips, beyond the canvas.
    QTest::newRow("top-left corner (0, 0)")
        << QPoint(0, 0) << QLineF(-10000, 0, -120, 0) << QLineF(130, 0, 10000, 0)
        << QLineF(0, -10000, 0, -120) << QLineF(0, 10000, 0, 120);
}

void TestLiveReadout::fullCrosshairEndPoints()
{
    QFETCH(QPoint, pixel);
    QFETCH(QLineF, line6);
    QFETCH(QLineF, line11);
    QFETCH(QLineF, line10);
    QFETCH(QLineF, line12);

    // The option is chosen before the move because the style is applied at the move.
    mainWindow().controls().fullCrosshairPointerOption->setChecked(true);
    sendMove(canvas(), pixel);

    QVERIFY(allArmsVisible(canvas(), true));
    QCOMPARE(armInTwips(canvas(), CrosshairLine::LeftArm), line6);
    QCOMPARE(armInTwips(canvas(), CrosshairLine::RightArm), line11);
    QCOMPARE(armInTwips(canvas(), CrosshairLine::UpperArm), line10);
    QCOMPARE(armInTwips(canvas(), CrosshairLine::LowerArm), line12);
}

void TestLiveReadout::pointerStyles_data()
{
    QTest::addColumn<QList<OptionMember>>("options");
    QTest::addColumn<bool>("armsShown");
    QTest::addColumn<CanvasPointer>("pointer");

    constexpr OptionMember full = &MainWindowControls::fullCrosshairPointerOption;
    constexpr OptionMember cross = &MainWindowControls::smallCrossPointerOption;
    constexpr OptionMember arrow = &MainWindowControls::arrowPointerOption;
    using Options = QList<OptionMember>;
    // One move after selecting each option in turn.
    QTest::newRow("small cross") << Options{cross} << false << CanvasPointer::Cross;
    QTest::newRow("arrow") << Options{arrow} << false << CanvasPointer::Arrow;
    // Full length chosen first shows the arms but leaves the default pointer shape.
    QTest::newRow("full length first keeps the plain pointer")
        << Options{full} << true << CanvasPointer::Default;
    // Full length does not change the pointer shape, so the cross chosen earlier stays.
    QTest::newRow("small cross, then full length keeps the cross")
        << Options{cross, full} << true << CanvasPointer::Cross;
    QTest::newRow("arrow, then full length keeps the arrow")
        << Options{arrow, full} << true << CanvasPointer::Arrow;
    // Leaving full length hides the arms again.
    QTest::newRow("full length, then small cross hides the arms")
        << Options{full, cross} << false << CanvasPointer::Cross;
    QTest::newRow("full length, then arrow hides the arms")
        << Options{full, arrow} << false << CanvasPointer::Arrow;
}

void TestLiveReadout::pointerStyles()
{
    QFETCH(QList<OptionMember>, options);
    QFETCH(bool, armsShown);
    QFETCH(CanvasPointer, pointer);

    // Each option gets its own move, each five pixels further on: (40, 30), then (45, 35).
    QPoint pixel(40, 30);
    for (const OptionMember option : options) {
        (controls().*option)->setChecked(true);
        sendMove(canvas(), pixel);
        pixel += QPoint(5, 5);
    }

    const DigitizerState &state = mainWindow().state();
    const OptionMember last = options.last();
    // Only the flag of the last chosen option is set in state.
    QCOMPARE(state.pointerFullCross, last == &MainWindowControls::fullCrosshairPointerOption);
    QCOMPARE(state.pointerSmallCross, last == &MainWindowControls::smallCrossPointerOption);
    QCOMPARE(state.pointerArrow, last == &MainWindowControls::arrowPointerOption);
    QVERIFY(allArmsVisible(canvas(), armsShown));
    QCOMPARE(canvas().pointerShape(), pointer);
}

void TestLiveReadout::styleChangeWaitsForTheNextMove()
{
    const MainWindowControls &c = mainWindow().controls();
    c.fullCrosshairPointerOption->setChecked(true);
    sendMove(canvas(), QPoint(40, 30));
    QVERIFY(allArmsVisible(canvas(), true));

    // Before the next move, the arms, the pointer shape and even the state flag still reflect full
    // length.
    c.smallCrossPointerOption->setChecked(true);
    QVERIFY(allArmsVisible(canvas(), true));
    QCOMPARE(canvas().pointerShape(), CanvasPointer::Default);
    QVERIFY(mainWindow().state().pointerFullCross);

    // The move is at the same position as before, yet the new style is still applied.
    sendMove(canvas(), QPoint(40, 30));
    QVERIFY(allArmsVisible(canvas(), false));
    QCOMPARE(canvas().pointerShape(), CanvasPointer::Cross);
}

void TestLiveReadout::leavingTheCanvasKeepsTheReadout()
{
    setWorkedExample(mainWindow());
    mainWindow().controls().fullCrosshairPointerOption->setChecked(true);
    showMainWindow();
    const QPoint at = kWorkedExamplePixel + QPoint(kBorder, kBorder);
    // Two QTest moves, as in pixelsArriveAsTwips, so the last one is a real change of position.
    QTest::mouseMove(&canvas(), at + QPoint(1, 1));
    QTest::mouseMove(&canvas(), at);
    const QLineF line6 = canvas().line(CrosshairLine::LeftArm);

    // Out over the window's background, left of the canvas.
    QTest::mouseMove(&mainWindow(), QPoint(5, mainWindow().height() / 2));
    // Confirms the pointer really left the canvas, so the checks below test leaving it.
    QVERIFY(!canvas().underMouse());

    const MainWindowControls &c = mainWindow().controls();
    // Leaving clears nothing: labels, boxes and arms all keep the last move's values.
    QCOMPARE(c.canvasXLabel->text(), QStringLiteral("1875"));
    QCOMPARE(c.canvasYLabel->text(), QStringLiteral("4005"));
    QCOMPARE(c.realXBox->text(), QStringLiteral("15,0"));
    QCOMPARE(c.realYBox->text(), QStringLiteral("0,2"));
    QCOMPARE(canvas().line(CrosshairLine::LeftArm), line6);
    QVERIFY(allArmsVisible(canvas(), true));
}

// What the window shows after the repaints of the moves, not a fresh rendering.
void TestLiveReadout::armsMoveWithoutTrails()
{
    // A plain white picture makes black arm pixels easy to tell from the background.
    QImage white(300, 200, QImage::Format_RGB32);
    white.fill(Qt::white);
    canvas().setPicture(white);
    mainWindow().controls().fullCrosshairPointerOption->setChecked(true);
    showMainWindow();
    // shownOnScreen captures the whole window, so the canvas's inside origin is mapped into window
    // coordinates.
    const QPoint origin = canvas().mapTo(&mainWindow(), QPoint(kBorder, kBorder));
    const auto shownAt = [&](const QImage &shown, int x, int y) {
        return shown.pixel(origin + QPoint(x, y));
    };

    sendMove(canvas(), QPoint(50, 40));
    // Waiting for a frame between the moves gets the first arms painted, so any trail they left
    // would appear in the capture.
    waitForFrame(mainWindow());
    sendMove(canvas(), QPoint(120, 90));
    waitForFrame(mainWindow());
    QImage shown = shownOnScreen(mainWindow());

    const QRgb black = qRgb(0, 0, 0);
    const QRgb background = qRgb(255, 255, 255);
    // The arms of the second move, with their gaps of 120 twips (8 pixels) and 130 to the right.
    QCOMPARE(shownAt(shown, 10, 90), black);
    QCOMPARE(shownAt(shown, 111, 90), black);
    QCOMPARE(shownAt(shown, 114, 90), background);
    QCOMPARE(shownAt(shown, 120, 90), background);
    QCOMPARE(shownAt(shown, 126, 90), background);
    QCOMPARE(shownAt(shown, 130, 90), black);
    QCOMPARE(shownAt(shown, 290, 90), black);
    // The vertical arms are checked in the same way: black above y 82 and below y 98, with
    // background in the gap around y 90.
    QCOMPARE(shownAt(shown, 120, 10), black);
    QCOMPARE(shownAt(shown, 120, 80), black);
    QCOMPARE(shownAt(shown, 120, 85), background);
    QCOMPARE(shownAt(shown, 120, 95), background);
    QCOMPARE(shownAt(shown, 120, 100), black);
    QCOMPARE(shownAt(shown, 120, 190), black);
    // Nothing is left where the first move put them.
    QCOMPARE(shownAt(shown, 10, 40), background);
    QCOMPARE(shownAt(shown, 50, 10), background);
    QCOMPARE(shownAt(shown, 50, 190), background);

    // Back to the small cross: the next move takes the arms away.
    mainWindow().controls().smallCrossPointerOption->setChecked(true);
    // The move after choosing the small cross removes the arms from the screen.
    sendMove(canvas(), QPoint(120, 90));
    waitForFrame(mainWindow());
    shown = shownOnScreen(mainWindow());
    QCOMPARE(shownAt(shown, 10, 90), background);
    QCOMPARE(shownAt(shown, 120, 10), background);
}

void TestLiveReadout::repaintsOnlyWhatChanged()
{
    setWorkedExample(mainWindow());
    const MainWindowControls &c = mainWindow().controls();
    c.fullCrosshairPointerOption->setChecked(true);
    showMainWindow();
    sendMove(canvas(), kWorkedExamplePixel);
    waitForFrame(mainWindow());

    // Recording starts only after the first move's frame has been painted, so only later repaints
    // are counted.
    PaintRecorder recorder(mainWindow());

    // The same position again changes nothing on the screen.
    sendMove(canvas(), kWorkedExamplePixel);
    waitForFrame(mainWindow());
    // A repeat of the same position causes no paint events at all.
    QCOMPARE(recorder.painted.size(), 0);

    // One pixel on: the arms' strips and the position labels, never the whole canvas or window.
    sendMove(canvas(), kWorkedExamplePixel + QPoint(1, 1));
    waitForFrame(mainWindow());
    const QSet<QString> painted = recorder.names();
    QVERIFY(painted.contains(c.canvasXLabel->objectName()));
    QVERIFY(painted.contains(c.canvasYLabel->objectName()));
    // A repainted region counts as small when it is under a twentieth of the widget's area; for a
    // 400 by 300 widget that is under 6000 pixels. On failure the numbers are logged.
    const auto smallPart = [&](const QString &name, const QWidget &widget) {
        const qint64 area = areaOf(recorder.regionOf(name));
        const qint64 whole = qint64(widget.width()) * widget.height();
        if (area * 20 < whole)
            return true;
        qWarning("%s: repainted %lld of %lld pixels", qPrintable(name), area, whole);
        return false;
    };
    QVERIFY(painted.contains(canvas().objectName()));
    QVERIFY(smallPart(canvas().objectName(), canvas()));
    // The window's own repainted region must also stay small, so one move never repaints the whole
    // window.
    QVERIFY(smallPart(mainWindow().objectName(), mainWindow()));
}

// QTEST_MAIN supplies main with a QApplication; the moc include is needed because the Q_OBJECT
// class is declared in this file.
QTEST_MAIN(TestLiveReadout)
#include "tst_live_readout.moc"
