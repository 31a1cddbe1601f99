#include "tests/support/control_captions.h"
#include "tests/support/frame_watch.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "ui/canvas/canvas_pixels.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/marker_drawing.h"
#include "ui/handlers/calibration_placement.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// The position a canvas signal reports, in the twips the program keeps it in.
CanvasPoint reportedTwips(const QList<QVariant> &arguments)
{
    return canvasPointAt(arguments.at(2).toPointF());
}

// A white picture with a grey grid every ten pixels, large enough to scroll at every zoom.
QImage gridPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (x % 10 == 0 || y % 10 == 0)
                picture.setPixel(x, y, qRgb(200, 200, 200));
    return picture;
}

void ctrlWheel(GraphCanvas &canvas, QPointF at, int delta)
{
    QWheelEvent event(at, canvas.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&canvas, &event);
}

// The widget point of a pixel of the zoomed picture at the canvas's scroll offset.
QPoint widgetPointOf(const GraphCanvas &canvas, QPoint content)
{
    return content - canvas.scrollOffset() + canvas.contentsRect().topLeft();
}

// A pointer move over the canvas, as the window system reports one.
void moveTo(GraphCanvas &canvas, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &move);
}

// Numbers of a values-list entry, with either decimal separator.
QList<double> entryNumbers(QString entry)
{
    QList<double> numbers;
    for (const QString &field : entry.replace(',', '.').split(' ', Qt::SkipEmptyParts))
        numbers.append(field.toDouble());
    return numbers;
}

} // namespace

class TestCanvasZoom : public MainWindowTest {
    Q_OBJECT

public:
    TestCanvasZoom() : MainWindowTest(Start::ShownAndActive) {}

private slots:
    void pressGivesThePositionWithItsFraction_data();
    void pressGivesThePositionWithItsFraction();
    void recordOfASubPixelTargetAtFourTimes();
    void ctrlWheelKeepsThePointUnderThePointer_data();
    void ctrlWheelKeepsThePointUnderThePointer();
    void keysZoomAtTheCentreAndTheLabelFollows();
    void ctrl9FitsTheWholePictureToTheRoom_data();
    void ctrl9FitsTheWholePictureToTheRoom();
    void positionReadoutsShowTheirFractionWhole();
    void markerIsCentredOnItsPosition_data();
    void markerIsCentredOnItsPosition();
    void arrowKeysNudgeAndSpacePresses();
    void noNudgeWhileATextBoxHasTheFocus();

private:
    GraphCanvas &canvas() { return *controls().canvas; }
    void showGrid();
};

void TestCanvasZoom::showGrid()
{
    canvas().setPicture(gridPicture(QSize(400, 300)));
    QCOMPARE(canvas().zoomPercent(), 100);
}

void TestCanvasZoom::pressGivesThePositionWithItsFraction_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPoint>("content");
    QTest::addColumn<QPointF>("twips");

    // Picture pixel k is centred on position k; a press gives the centre of the pressed
    // screen pixel: at 400 % column 41 covers 9.75 to 10 pixels, centred on 9.875 (148.125
    // twips).
    QTest::newRow("25 %") << 25 << QPoint(0, 0) << QPoint(10, 7) << QPointF(622.5, 442.5);
    QTest::newRow("50 %") << 50 << QPoint(0, 0) << QPoint(11, 7) << QPointF(337.5, 217.5);
    QTest::newRow("100 %") << 100 << QPoint(0, 0) << QPoint(11, 7) << QPointF(165, 105);
    QTest::newRow("200 %, scrolled")
        << 200 << QPoint(30, 20) << QPoint(41, 27) << QPointF(303.75, 198.75);
    QTest::newRow("400 %, a quarter pixel")
        << 400 << QPoint(0, 0) << QPoint(41, 82) << QPointF(148.125, 301.875);
    QTest::newRow("800 %, scrolled, an eighth")
        << 800 << QPoint(700, 500) << QPoint(757, 539) << QPointF(1412.8125, 1004.0625);
    QTest::newRow("1600 %") << 1600 << QPoint(0, 0) << QPoint(17, 33) << QPointF(8.90625, 23.90625);
}

void TestCanvasZoom::pressGivesThePositionWithItsFraction()
{
    QFETCH(int, zoom);
    QFETCH(QPoint, offset);
    QFETCH(QPoint, content);
    QFETCH(QPointF, twips);

    showGrid();
    canvas().setZoomPercent(zoom);
    canvas().scrollTo(offset);
    QCOMPARE(canvas().scrollOffset(), offset);

    QSignalSpy pressed(&canvas(), &GraphCanvas::mousePressed);
    QSignalSpy moved(&canvas(), &GraphCanvas::mouseMoved);
    const QPoint at = widgetPointOf(canvas(), content);
    moveTo(canvas(), at);
    QTest::mousePress(&canvas(), Qt::LeftButton, {}, at);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(reportedTwips(pressed[0]).x, float(twips.x()));
    QCOMPARE(reportedTwips(pressed[0]).y, float(twips.y()));
    QVERIFY(!moved.isEmpty());
    QCOMPARE(reportedTwips(moved.last()).x, float(twips.x()));
    QCOMPARE(reportedTwips(moved.last()).y, float(twips.y()));
    // The pending click keeps the fraction for the assign buttons.
    QCOMPARE(mainWindow().state().pendingX0, float(twips.x()));
    QCOMPARE(mainWindow().state().pendingY1, float(twips.y()));
}

void TestCanvasZoom::recordOfASubPixelTargetAtFourTimes()
{
    showGrid();
    // Both axes linear, reading picture pixels: x 0 at column 0 and 100 at column 100, y 0 at
    // row 0 and 100 at row 100.
    const MainWindowControls &c = controls();
    c.yLogarithmicBox->setChecked(false);
    const struct {
        QPoint pixel;
        QPushButton *assign;
        QLineEdit *box;
        const char *value;
    } references[] = {
        {{0, 0}, c.x0AssignButton, c.x0ValueBox, "0"},
        {{100, 0}, c.x1AssignButton, c.x1ValueBox, "100"},
        {{0, 0}, c.y0AssignButton, c.y0ValueBox, "0"},
        {{0, 100}, c.y1AssignButton, c.y1ValueBox, "100"},
    };
    for (const auto &reference : references) {
        pressAt(mainWindow(), reference.pixel.x() * 15, reference.pixel.y() * 15);
        reference.assign->click();
        reference.box->setText(QString::fromLatin1(reference.value));
    }
    c.nextLineButton->click();

    // A target at (10.3, 20.7) picture pixels, pressed at 400 %.
    const QPointF target(10.3, 20.7);
    canvas().setZoomPercent(400);
    canvas().scrollTo(QPoint(0, 0));
    const QPoint content(static_cast<int>(std::floor((target.x() + 0.5) * 4)),
                         static_cast<int>(std::floor((target.y() + 0.5) * 4)));
    QTest::mouseClick(&canvas(), Qt::LeftButton, {}, widgetPointOf(canvas(), content));

    const QStringList entries = valuesEntries(mainWindow());
    QCOMPARE(entries.size(), 1);
    const QList<double> numbers = entryNumbers(entries.last());
    QCOMPARE(numbers.size(), 3);
    QVERIFY2(std::abs(numbers[1] - target.x()) <= 0.15, qPrintable(entries.last()));
    QVERIFY2(std::abs(numbers[2] - target.y()) <= 0.15, qPrintable(entries.last()));
    // The file holds the same unrounded values.
    QVERIFY(fileBytes("_1.txt").contains("10,3750"));
    QVERIFY(fileBytes("_1.txt").contains("20,6250"));
}

void TestCanvasZoom::ctrlWheelKeepsThePointUnderThePointer_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("notches");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("to");

    QTest::newRow("in from 100 %") << 100 << 1 << QPoint(120, 90) << 200;
    QTest::newRow("in twice, near the corner") << 100 << 2 << QPoint(20, 15) << 300;
    QTest::newRow("out from 800 %") << 800 << -1 << QPoint(200, 150) << 600;
    QTest::newRow("out to 50 %") << 100 << -1 << QPoint(30, 20) << 50;
    QTest::newRow("no further than 1600 %") << 1600 << 1 << QPoint(100, 100) << 1600;
}

void TestCanvasZoom::ctrlWheelKeepsThePointUnderThePointer()
{
    QFETCH(int, from);
    QFETCH(int, notches);
    QFETCH(QPoint, pointer);
    QFETCH(int, to);

    canvas().setRoom(QSize(500, 400));
    canvas().setPicture(gridPicture(QSize(3000, 2000)));
    canvas().setZoomPercent(from, QPointF(pointer));
    // Scrolled into the picture, so that the zoomed picture can move either way.
    canvas().scrollTo(QPoint(1000, 800));
    const QPointF at = QPointF(pointer) + QPointF(0.5, 0.5);
    const QPointF before = canvas().transform().toPicture(at);
    ctrlWheel(canvas(), at, notches * 120);
    QCOMPARE(canvas().zoomPercent(), to);
    const QPointF after = canvas().transform().toPicture(at);
    // Within one screen pixel of the new zoom, to the rounding of a third of a pixel.
    const double pixel = 100.0 / to + 1e-9;
    QVERIFY2(std::abs(after.x() - before.x()) <= pixel && std::abs(after.y() - before.y()) <= pixel,
             qPrintable(QStringLiteral("%1,%2 -> %3,%4")
                            .arg(before.x())
                            .arg(before.y())
                            .arg(after.x())
                            .arg(after.y())));
}

void TestCanvasZoom::keysZoomAtTheCentreAndTheLabelFollows()
{
    showGrid();
    QCOMPARE(controls().zoomLabel->text(), QStringLiteral("Yakınlaştırma: %100"));

    // The keys work wherever the focus is in the window, a text box included.
    controls().x0ValueBox->setFocus();
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(canvas().zoomPercent(), 200);
    QCOMPARE(controls().zoomLabel->text(), QStringLiteral("Yakınlaştırma: %200"));

    // The position at the centre stays there, within a screen pixel.
    const QPointF centre = QRectF(canvas().contentsRect()).center();
    const QPointF before = canvas().transform().toPicture(centre);
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(canvas().zoomPercent(), 300);
    const QPointF after = canvas().transform().toPicture(centre);
    const double screenPixel = 1 / 3.0 + 1e-9;
    QVERIFY(std::abs(after.x() - before.x()) <= screenPixel &&
            std::abs(after.y() - before.y()) <= screenPixel);

    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(canvas().zoomPercent(), 200);
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(canvas().zoomPercent(), 100);
    QCOMPARE(canvas().scrollOffset(), QPoint(0, 0));
    QCOMPARE(controls().zoomLabel->text(), QStringLiteral("Yakınlaştırma: %100"));
    // The widest zoom shows whole.
    canvas().setZoomPercent(1600);
    QCOMPARE(controls().zoomLabel->text(), QStringLiteral("Yakınlaştırma: %1600"));
    const std::optional<CaptionFit> fit = captionFit(controls().zoomLabel);
    QVERIFY(fit && fit->needed <= fit->room);
    // A new picture starts at 100 %.
    canvas().setZoomPercent(800);
    showGrid();
    QCOMPARE(controls().zoomLabel->text(), QStringLiteral("Yakınlaştırma: %100"));
}

void TestCanvasZoom::ctrl9FitsTheWholePictureToTheRoom_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<int>("percent"); // on the test's 1280 × 1024 screen
    QTest::newRow("larger, twice") << QSize(2000, 1400) << 50;
    QTest::newRow("larger, eight times") << QSize(4000, 3000) << 25;
    QTest::newRow("smaller, fourfold") << QSize(220, 150) << 400;
    QTest::newRow("smaller, not twice") << QSize(640, 300) << 100;
    QTest::newRow("tall and narrow") << QSize(90, 700) << 100;
}

void TestCanvasZoom::ctrl9FitsTheWholePictureToTheRoom()
{
    QFETCH(QSize, picture);
    QFETCH(int, percent);
    // Opened as the user opens it, so that the controls stand around it.
    QVERIFY(gridPicture(picture).save(QStringLiteral("izgara.png")));
    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("izgara.png")));
    const QSize room = canvasRoom(platform().screenSize(), canvas().pos());
    const QPoint corner = canvas().pos();

    // A large picture's loading window may have taken the activation meanwhile.
    QVERIFY(showActive());
    controls().x0ValueBox->setFocus();
    QTest::keyClick(controls().x0ValueBox, Qt::Key_9, Qt::ControlModifier);

    QCOMPARE(canvas().zoomPercent(), percent);
    QCOMPARE(controls().zoomLabel->text(), QStringLiteral("Yakınlaştırma: %%1").arg(percent));
    // The whole picture is in view, in a canvas that stays within the room at its corner.
    QCOMPARE(canvas().visiblePart(), QRectF(QPointF(0, 0), QSizeF(picture)));
    QVERIFY(canvas().width() <= room.width() && canvas().height() <= room.height());
    QCOMPARE(canvas().pos(), corner);
    // The next step would not fit.
    const auto next =
        std::upper_bound(GraphCanvas::kZoomSteps.begin(), GraphCanvas::kZoomSteps.end(), percent);
    QVERIFY(next == GraphCanvas::kZoomSteps.end() ||
            picture.width() * *next / 100 + 4 > room.width() ||
            picture.height() * *next / 100 + 4 > room.height());
    // The calibration controls stand under the canvas as it is now.
    QCOMPARE(controls().x0ValueBox->y(), canvas().geometry().bottom() + 1 + 10);
    QCOMPARE(controls().x0ValueBox->x(), canvas().x());

    // Ctrl+0 gives back the canvas of the picture at 100 %.
    QTest::keyClick(controls().x0ValueBox, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(canvas().zoomPercent(), 100);
    QCOMPARE(canvas().size(), (picture + QSize(4, 4)).boundedTo(room));
    QCOMPARE(controls().x0ValueBox->y(), canvas().geometry().bottom() + 1 + 10);
}

void TestCanvasZoom::positionReadoutsShowTheirFractionWhole()
{
    showGrid();
    QLabel *readouts[] = {controls().canvasXLabel, controls().canvasYLabel};
    const int widthAtOneToOne = readouts[0]->width();

    // At 400 % a pointer far into the picture reads positions such as 3020.625 twips.
    canvas().setZoomPercent(400);
    canvas().scrollTo({800, 800});
    moveTo(canvas(), widgetPointOf(canvas(), {805, 803}));
    QWidget *captionsOnTheRight[] = {controls().canvasYCaption, controls().realXCaption};
    for (int i = 0; i < 2; ++i) {
        QLabel *readout = readouts[i];
        QVERIFY2(readout->text().contains(QRegularExpression(QStringLiteral("[.,]"))),
                 qPrintable(readout->text()));
        QVERIFY2(readout->fontMetrics().horizontalAdvance(readout->text()) <=
                     readout->contentsRect().width(),
                 qPrintable(readout->text()));
        QVERIFY(readout->geometry().right() < captionsOnTheRight[i]->x());
    }

    canvas().setZoomPercent(100);
    for (QLabel *readout : readouts)
        QCOMPARE(readout->width(), widthAtOneToOne);
}

void TestCanvasZoom::markerIsCentredOnItsPosition_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPointF>("twips");

    QTest::newRow("50 %") << 50 << QPointF(1500, 1200);
    QTest::newRow("50 %, between screen pixels") << 50 << QPointF(1515, 1185);
    QTest::newRow("100 %") << 100 << QPointF(1500, 1200);
    QTest::newRow("800 %, an eighth of a pixel") << 800 << QPointF(1501.875, 1213.125);
}

void TestCanvasZoom::markerIsCentredOnItsPosition()
{
    QFETCH(int, zoom);
    QFETCH(QPointF, twips);

    QImage white(400, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    canvas().setPicture(white);
    canvas().setZoomPercent(zoom);
    // The marker's position in the middle of the inside.
    const QPointF wanted = QRectF(canvas().contentsRect()).center();
    const QPointF shift = wanted - canvas().transform().toWidget(
                                       picturePosition({float(twips.x()), float(twips.y())}));
    canvas().scrollTo(canvas().scrollOffset() - shift.toPoint());

    // A square of size 2 (half-size 80 twips, 5 pixels) in red, one pixel wide.
    float x = float(twips.x());
    float y = float(twips.y());
    std::int16_t kind = 5;
    std::int16_t size = 2;
    mainWindow().state().markerColor = MarkerColor{255, 0, 0};
    drawMarker(canvas(), mainWindow().state().markerColor, x, y, kind, size);
    waitForFrame(mainWindow());

    const QImage screen = shownOnScreen(mainWindow());
    const QRect inside(canvas().mapTo(&mainWindow(), canvas().contentsRect().topLeft()),
                       canvas().contentsRect().size());
    QRect red;
    for (int sy = inside.top(); sy <= inside.bottom(); ++sy)
        for (int sx = inside.left(); sx <= inside.right(); ++sx)
            if (screen.pixel(sx, sy) == qRgb(255, 0, 0))
                red |= QRect(sx, sy, 1, 1);
    // Drawn at screen resolution: eleven pixels across at every zoom, centred on the screen
    // pixel that holds the position.
    QCOMPARE(red.size(), QSize(11, 11));
    const QPointF centre =
        canvas().transform().toWidget(picturePosition({float(twips.x()), float(twips.y())}));
    const QPoint holding(static_cast<int>(std::floor(centre.x())),
                         static_cast<int>(std::floor(centre.y())));
    QCOMPARE(red.center(), canvas().mapTo(&mainWindow(), holding));
}

void TestCanvasZoom::arrowKeysNudgeAndSpacePresses()
{
    showGrid();
    canvas().setZoomPercent(400);
    canvas().scrollTo(QPoint(0, 0));
    canvas().setFocus();
    QSignalSpy moved(&canvas(), &GraphCanvas::mouseMoved);
    QSignalSpy pressed(&canvas(), &GraphCanvas::mousePressed);
    moveTo(canvas(), widgetPointOf(canvas(), QPoint(40, 40)));

    // One screen pixel is a quarter of a picture pixel at 400 %: 3.75 twips; ten with Shift.
    // Screen column 40 is centred on 10.125 pixels minus a half, 144.375 twips.
    QCOMPARE(reportedTwips(moved.last()).x, 144.375f);
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Right);
    QCOMPARE(reportedTwips(moved.last()).x, 148.125f);
    QCOMPARE(controls().canvasXLabel->text(), QStringLiteral("148,125"));
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(reportedTwips(moved.last()).y, 144.375f + 37.5f);
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Left);
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Up);
    QCOMPARE(reportedTwips(moved.last()).x, 144.375f);
    QCOMPARE(reportedTwips(moved.last()).y, 144.375f + 33.75f);

    // Space presses where the pointer is, as a mouse press does.
    QVERIFY(pressed.isEmpty());
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Space);
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(mainWindow().state().pendingX0, 144.375f);
    QCOMPARE(mainWindow().state().pendingY0, 144.375f + 33.75f);

    // The pointer stays over the picture in view.
    moveTo(canvas(), canvas().contentsRect().topLeft());
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(reportedTwips(moved.last()).x, -5.625f);
}

void TestCanvasZoom::noNudgeWhileATextBoxHasTheFocus()
{
    showGrid();
    QSignalSpy moved(&canvas(), &GraphCanvas::mouseMoved);
    QSignalSpy pressed(&canvas(), &GraphCanvas::mousePressed);
    moveTo(canvas(), widgetPointOf(canvas(), QPoint(40, 40)));
    const qsizetype movesBefore = moved.count();

    QLineEdit *box = controls().x0ValueBox;
    box->setFocus();
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClicks(static_cast<QWidget *>(nullptr), QStringLiteral("12"));
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Left);
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Space);
    QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(moved.count(), movesBefore);
    QVERIFY(pressed.isEmpty());
    QCOMPARE(box->text(), QStringLiteral("1 2"));
}

QTEST_MAIN(TestCanvasZoom)
#include "tst_canvas_zoom.moc"
