#include "tests/support/frame_watch.h"
#include "tests/support/main_window_test.h"
#include "tests/support/sample_calibration.h"
#include "ui/canvas/canvas_pixels.h"
#include "ui/canvas/frame_pacer.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/main/digitizer_window.h"
#include "ui/windows/secondary_windows.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

constexpr int kBorder = GraphCanvas::kBorderWidth;
// The worked example: with the sample graph calibrated and the 0.0 patterns, the pixel
// (125, 267) reads 1875, 4005 twips, real x 15,0 and real y 0,2.
constexpr QPoint kWorkedExamplePixel(125, 267);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kBlack = qRgb(0, 0, 0);

// A move over the canvas at a position of its inside, in pixels, as the window system delivers
// it; the event loop then runs as it would between two moves.
void sendMove(GraphCanvas &canvas, QPointF inside)
{
    const QPointF local = inside + QPointF(kBorder, kBorder);
    QMouseEvent event(QEvent::MouseMove, local, canvas.mapToGlobal(local), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &event);
    QCoreApplication::processEvents();
}

// Moves far quicker than frames: a diagonal of small steps ending at the given pixel.
void sendBurst(GraphCanvas &canvas, QPoint from, QPoint to, int steps = 24)
{
    for (int i = 0; i <= steps; ++i)
        sendMove(canvas, QPointF(from + (to - from) * i / steps));
}

// Whether the screen shows the widget as it would paint itself now.
bool showsCurrentState(QWidget &window, const QImage &shown, QWidget &widget)
{
    const QImage now = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage onScreen = shown.copy(QRect(widget.mapTo(&window, QPoint(0, 0)), widget.size()));
    if (onScreen == now)
        return true;
    qWarning("%s is not shown as it stands now", qPrintable(widget.objectName()));
    return false;
}

} // namespace

class TestFramePacing : public testing::MainWindowTest {
    Q_OBJECT

private slots:
    void burstEndsWithTheLastMoveOnScreen_data();
    void burstEndsWithTheLastMoveOnScreen();
    void pressAfterBurstIsRecordedAndShownAtOnce();
    void nothingIsPaintedWhileAway_data();
    void nothingIsPaintedWhileAway();
    void repaintsOnlyTheReadoutThatChanged_data();
    void repaintsOnlyTheReadoutThatChanged();
    void aPressPaintsItsMarkerAndItsLinesAlone_data();
    void aPressPaintsItsMarkerAndItsLinesAlone();

private:
    GraphCanvas &canvas() { return *mainWindow().controls().canvas; }
    // The sample calibration over a white picture, the 0.0 patterns and a pointer style,
    // the window shown with the pointer once over the canvas.
    void showCalibrated(const char *pointerOption);
    QRgb shownAt(const QImage &shown, QPoint inside)
    {
        return shown.pixel(canvas().mapTo(&mainWindow(), inside + QPoint(kBorder, kBorder)));
    }
};

void TestFramePacing::showCalibrated(const char *pointerOption)
{
    QImage white(508, 349, QImage::Format_RGB32);
    white.fill(Qt::white);
    canvas().setPicture(white);
    testing::calibrateSampleGraph(mainWindow());
    const MainWindowControls &c = mainWindow().controls();
    c.xOneDecimalOption->setChecked(true);
    c.yOneDecimalOption->setChecked(true);
    mainWindow().findChild<QRadioButton *>(QString::fromLatin1(pointerOption))->setChecked(true);
    mainWindow().move(0, 0);
    mainWindow().show();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow()));
    sendMove(canvas(), QPointF(40, 30));
    waitForFrame(mainWindow());
}

void TestFramePacing::burstEndsWithTheLastMoveOnScreen_data()
{
    QTest::addColumn<QString>("pointerOption");
    QTest::addColumn<bool>("armsShown");
    QTest::addColumn<bool>("leaveTheCanvas");

    QTest::newRow("full-length crosshair") << "Option1" << true << false;
    QTest::newRow("small cross") << "Option2" << false << false;
    QTest::newRow("full-length crosshair, then out of the canvas mid-frame")
        << "Option1" << true << true;
}

void TestFramePacing::burstEndsWithTheLastMoveOnScreen()
{
    QFETCH(QString, pointerOption);
    QFETCH(bool, armsShown);
    QFETCH(bool, leaveTheCanvas);

    showCalibrated(qPrintable(pointerOption));
    sendBurst(canvas(), QPoint(300, 150), kWorkedExamplePixel);
    if (leaveTheCanvas) {
        // Out over the window's background, left of the canvas, before the frame has come.
        QTest::mouseMove(&mainWindow(), QPoint(5, mainWindow().height() / 2));
        QVERIFY(!canvas().underMouse());
    }
    waitForFrame(mainWindow());

    const MainWindowControls &c = mainWindow().controls();
    QCOMPARE(c.canvasXLabel->text(), QStringLiteral("1875"));
    QCOMPARE(c.canvasYLabel->text(), QStringLiteral("4005"));
    QCOMPARE(c.realXBox->text(), QStringLiteral("15,0"));
    QCOMPARE(c.realYBox->text(), QStringLiteral("0,2"));
    const QImage shown = shownOnScreen(mainWindow());
    for (QWidget *readout :
         std::initializer_list<QWidget *>{c.canvasXLabel, c.canvasYLabel, c.realXBox, c.realYBox})
        QVERIFY(showsCurrentState(mainWindow(), shown, *readout));

    // The arms of the last move, with their gaps of 8 pixels (9 to the right).
    const QRgb arm = armsShown ? kBlack : kWhite;
    for (const QPoint &on : {QPoint(10, 267), QPoint(116, 267), QPoint(134, 267), QPoint(400, 267),
                             QPoint(125, 10), QPoint(125, 258), QPoint(125, 276), QPoint(125, 340)})
        QCOMPARE(shownAt(shown, on), arm);
    // Nothing where the first move, the burst's start or its middle put them.
    for (const QPoint &off : {QPoint(40, 100), QPoint(100, 30), QPoint(300, 50), QPoint(20, 150),
                              QPoint(212, 100), QPoint(10, 208), QPoint(450, 208)})
        QCOMPARE(shownAt(shown, off), kWhite);
}

void TestFramePacing::pressAfterBurstIsRecordedAndShownAtOnce()
{
    showCalibrated("Option2");
    mainWindow().state().lineNumber = 1;
    sendBurst(canvas(), QPoint(300, 150), QPoint(60, 50));

    // The press comes before the burst's frame is over, at another pixel than the last move.
    testing::pressAt(mainWindow(), kWorkedExamplePixel.x() * 15, kWorkedExamplePixel.y() * 15);
    QCoreApplication::processEvents();

    QCOMPARE(testing::fileBytes(QStringLiteral("_1.txt")), QByteArray("15,0  0,2\r\n"));
    const MainWindowControls &c = mainWindow().controls();
    QCOMPARE(c.realXBox->text(), QStringLiteral("15,0"));
    QCOMPARE(c.realYBox->text(), QStringLiteral("0,2"));
    // Shown without waiting for the frame: the marker on the pressed pixel and its values.
    const QImage shown = shownOnScreen(mainWindow());
    QVERIFY(testing::anythingDrawn(canvas()));
    const QRgb marker = canvas().drawingLayer().pixel(kWorkedExamplePixel);
    QVERIFY(qAlpha(marker) != 0);
    QCOMPARE(shownAt(shown, kWorkedExamplePixel),
             qRgb(qRed(marker), qGreen(marker), qBlue(marker)));
    QVERIFY(showsCurrentState(mainWindow(), shown, *c.realXBox));
    QVERIFY(showsCurrentState(mainWindow(), shown, *c.realYBox));
}

void TestFramePacing::nothingIsPaintedWhileAway_data()
{
    QTest::addColumn<bool>("minimize");

    QTest::newRow("minimized") << true;
    QTest::newRow("hidden") << false;
}

void TestFramePacing::nothingIsPaintedWhileAway()
{
    QFETCH(bool, minimize);

    showCalibrated("Option1");
    if (minimize)
        mainWindow().showMinimized();
    else
        mainWindow().hide();
    QCoreApplication::processEvents();

    PaintRecorder recorder(mainWindow());
    sendBurst(canvas(), QPoint(300, 150), kWorkedExamplePixel);
    // The changes wait for the window to come back. What a passing frame does, the pacer's
    // frame and the platform's repaint request, comes now, without waiting for the clock.
    FramePacer *pacer = FramePacer::of(mainWindow());
    QVERIFY(pacer);
    QVERIFY(pacer->isHolding());
    for (int frame = 0; frame < 3; ++frame) {
        pacer->paintNow();
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(&mainWindow(), &request);
        QCoreApplication::processEvents();
    }
    QCOMPARE(recorder.names(), QSet<QString>());
    QVERIFY(pacer->isHolding());
    // Every value is current all the same.
    const MainWindowControls &c = mainWindow().controls();
    QCOMPARE(c.canvasXLabel->text(), QStringLiteral("1875"));
    QCOMPARE(c.realYBox->text(), QStringLiteral("0,2"));
    // The left arm, laid out in twips, from -8125 to 1755 on row 4005.
    QCOMPARE(canvas().line(CrosshairLine::LeftArm),
             QLineF(picturePosition({-8125, 4005}), picturePosition({1755, 4005})));

    // Back on the screen, the window shows the last move.
    mainWindow().showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow()));
    waitForFrame(mainWindow());
    const QImage shown = shownOnScreen(mainWindow());
    QVERIFY(showsCurrentState(mainWindow(), shown, *c.canvasXLabel));
    QVERIFY(showsCurrentState(mainWindow(), shown, *c.realYBox));
    QCOMPARE(shownAt(shown, QPoint(10, 267)), kBlack);
    QCOMPARE(shownAt(shown, QPoint(10, 30)), kWhite);
}

void TestFramePacing::repaintsOnlyTheReadoutThatChanged_data()
{
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QStringList>("painted");

    // From the worked example pixel, with the 0.0000 patterns.
    QTest::newRow("one pixel on, down and right")
        << QPointF(126, 268) << QStringList{"Picture1", "Label4", "Label5", "Text6", "Text7"};
    QTest::newRow("one pixel to the right")
        << QPointF(126, 267) << QStringList{"Picture1", "Label4", "Text6"};
    QTest::newRow("one pixel down")
        << QPointF(125, 268) << QStringList{"Picture1", "Label5", "Text7"};
    QTest::newRow("within the same pixel") << QPointF(125.7, 267.4) << QStringList{};
}

// The labels and boxes paint their own background: the window beneath them and the captions
// beside them are not repainted, and nothing is when nothing changed. A new readout keeps its
// control's size, so no move asks the window to lay out its controls again.
void TestFramePacing::repaintsOnlyTheReadoutThatChanged()
{
    QFETCH(QPointF, to);
    QFETCH(QStringList, painted);

    showCalibrated("Option1");
    const MainWindowControls &c = mainWindow().controls();
    c.xFourDecimalsOption->setChecked(true);
    c.yFourDecimalsOption->setChecked(true);
    sendMove(canvas(), QPointF(kWorkedExamplePixel));
    waitForFrame(mainWindow());

    PaintRecorder recorder(mainWindow());
    sendMove(canvas(), to);
    waitForFrame(mainWindow());

    QSet<QString> expected(painted.begin(), painted.end());
    QCOMPARE(recorder.names(), expected);
    QCOMPARE(recorder.laidOut, QStringList());
}

void TestFramePacing::aPressPaintsItsMarkerAndItsLinesAlone_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("marked");

    QTest::newRow("line 1: a marker") << 1 << true;
    QTest::newRow("line 7: no marker") << 7 << false;
}

// A press where the pointer already stands (its readouts are shown) changes its marker and the
// values list's last two lines (the new one selected, the one before not any more): nothing
// else is painted, no readout, no scroll bar, nothing of the canvas beyond the marker's place,
// and nothing is laid out again.
void TestFramePacing::aPressPaintsItsMarkerAndItsLinesAlone()
{
    QFETCH(int, line);
    QFETCH(bool, marked);

    showCalibrated("Option1");
    mainWindow().state().lineNumber = static_cast<std::int16_t>(line);
    const auto pressAt = [this](QPoint pixel) {
        sendMove(canvas(), QPointF(pixel));
        waitForFrame(mainWindow());
        QTest::mouseClick(&canvas(), Qt::LeftButton, {}, pixel + QPoint(kBorder, kBorder));
        waitForFrame(mainWindow());
    };
    // Enough lines for the list to scroll at every new one.
    for (int i = 0; i < 30; ++i)
        pressAt(QPoint(100 + 3 * i, 100 + 2 * i));
    QWidget *values = mainWindow().windows().loaded(SecondaryWindow::ValuesWindow);
    QVERIFY(values);
    QAbstractItemView *list = valuesList(mainWindow());
    QVERIFY(list);
    QVERIFY(list->verticalScrollBar()->maximum() > 0);
    const QPoint pressed(300, 200);
    sendMove(canvas(), QPointF(pressed));
    waitForFrame(mainWindow());
    QTest::qWait(20);

    PaintRecorder recorder(mainWindow());
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, pressed + QPoint(kBorder, kBorder));
    waitForFrame(mainWindow());
    QTest::qWait(20);

    const QString rows = list->viewport()->objectName();
    QSet<QString> painted{rows};
    if (marked)
        painted.insert(QStringLiteral("Picture1"));
    QCOMPARE(recorder.names(), painted);
    const int lineHeight = list->visualRect(list->model()->index(0, 0)).height();
    // The two lines, and the sliver of a line below the last that scrolling laid bare.
    QCOMPARE_LT(recorder.regionOf(rows).boundingRect().height(), 3 * lineHeight);
    if (marked) {
        const QRect markerPlace = recorder.regionOf(QStringLiteral("Picture1")).boundingRect();
        QVERIFY(markerPlace.contains(pressed + QPoint(kBorder, kBorder)));
        QCOMPARE_LE(markerPlace.width(), 16);
        QCOMPARE_LE(markerPlace.height(), 16);
    }
    QCOMPARE(recorder.laidOut, QStringList());
}

QTEST_MAIN(TestFramePacing)
#include "tst_frame_pacing.moc"
