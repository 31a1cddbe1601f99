/*
 * Checks how the canvas shows a picture larger than its room. A press or pointer move while
 * scrolled must land on the picture pixel, and the window's controls must stay within the screen's
 * available area. The wheel and Shift+wheel scroll, the scroll bar's thumb must show where the
 * view is and how much of it, and a fitting picture has no scroll bars. Each test starts the
 * window through openBig after setting the fake platform's screen, and opens a PNG written into
 * the per-test working folder by plain name, waiting for its reading to end.
 */
#include "tests/support/fake_platform.h"
#include "tests/support/graph_picture_files.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "tests/support/sample_calibration.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/calibration_placement.h"
#include "ui/handlers/graph_opening.h"
#include "ui/main/digitizer_window.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace tarlen;
using namespace tarlen::testing;
using testing::encoded;
using testing::writeBytes;

namespace {

// A picture larger than the room, each pixel's colour telling where it is.
QImage positionPicture(QSize size)
{
    // Red is x and green is y, each modulo 256, and blue counts the 256-pixel tile, sixteen tiles
    // to a row: pixel (300, 10) is (44, 10, 1).
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256 + 16 * (y / 256)) % 256));
    return picture;
}

void turnWheel(QWidget *widget, int delta, Qt::KeyboardModifiers modifiers)
{
    // The wheel turns at the widget's centre and the event is delivered at once; the tests read a
    // negative delta as scrolling down, or across with Shift.
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

// Where a scroll bar shows its thumb, as the user sees it: the longest run of pixels along the
// bar's middle line that are clearly darker than its lightest part (the arrows' marks are short).
struct Run {
    // Start and length count pixels along the bar; end is one past the last pixel of the run.
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
};

Run shownThumb(QScrollBar &bar)
{
    // The bar is grabbed as painted, so the measure is of what the style draws, not of the bar's
    // value.
    const QImage image = bar.grab().toImage();
    const bool across = bar.orientation() == Qt::Horizontal;
    const int length = across ? image.width() : image.height();
    const auto grey = [&](int along) {
        return qGray(across ? image.pixel(along, image.height() / 2)
                            : image.pixel(image.width() / 2, along));
    };
    int lightest = 0;
    for (int along = 0; along < length; ++along)
        lightest = std::max(lightest, grey(along));
    // Clearly darker than the lightest part, the track.
    const int threshold = lightest - 24;
    Run longest;
    Run current;
    // The loop goes one step past the last pixel so that a run reaching the bar's end is still
    // closed and compared.
    for (int along = 0; along <= length; ++along) {
        if (along < length && grey(along) < threshold) {
            if (current.length == 0)
                current.start = along;
            ++current.length;
        } else {
            // Only a strictly longer run replaces the longest, so of two equal runs the first
            // wins; with no dark pixel the result is an empty run at 0.
            if (current.length > longest.length)
                longest = current;
            current = {};
        }
    }
    return longest;
}

// Drags the thumb from its middle by the given distance along the bar.
void dragThumb(QScrollBar &bar, int distance)
{
    const Run thumb = shownThumb(bar);
    const bool across = bar.orientation() == Qt::Horizontal;
    // The press goes to the thumb's middle, where a pixel or two of error in the measured ends
    // cannot put it off the thumb.
    const int middle = thumb.start + thumb.length / 2;
    const QPoint from = across ? QPoint(middle, bar.height() / 2) : QPoint(bar.width() / 2, middle);
    const QPoint to = from + (across ? QPoint(distance, 0) : QPoint(0, distance));
    QTest::mousePress(&bar, Qt::LeftButton, {}, from);
    // Two moves, halfway and then the end, with the left button held in the buttons state, so the
    // bar sees a drag under way rather than a single jump.
    for (const QPoint at : {(from + to) / 2, to}) {
        QMouseEvent move(QEvent::MouseMove, at, bar.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &move);
    }
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, to);
}

} // namespace

class TestCanvasViewport : public testing::MainWindowTest {
    Q_OBJECT

public:
    // openBig sets the screen size before the window starts, so the suite starts nothing itself.
    TestCanvasViewport() : MainWindowTest(Start::ByTheTest) {}

private slots:
    void scrolledPressIsThePicturePixel_data();
    void scrolledPressIsThePicturePixel();
    void everyControlInsideTheAvailableArea_data();
    void everyControlInsideTheAvailableArea();
    void wheelScrollsDownAndShiftWheelAcross();
    void thumbShowsWhereTheViewIsAndHowMuch_data();
    void thumbShowsWhereTheViewIsAndHowMuch();
    void fittingPictureHasNoScrollBars();

private:
    // A started, shown main window on a screen of the given size with the big picture opened.
    void openBig(QSize screen, QSize picture);
};

void TestCanvasViewport::openBig(QSize screen, QSize picture)
{
    platform().screen = screen;
    startWindow();
    // The file is written by full path but opened by plain name, which relies on the working
    // folder being the current one.
    const QString work = QFileInfo(workingFolder()).canonicalFilePath();
    QVERIFY(writeBytes(work + "/tarama.png", encoded(positionPicture(picture), "PNG")));
    mainWindow().show();
    QVERIFY(testing::openGraphPictureNow(mainWindow(), "tarama.png"));
    // The canvas holds the picture at its full size, not scaled down to the room.
    QCOMPARE(mainWindow().controls().canvas->picture().size(), picture);
}

void TestCanvasViewport::scrolledPressIsThePicturePixel_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<QPoint>("pixel");

    // The pressed pixel is the offset plus (120, 90); for the far corner, scrollTo clamps the
    // offset, and (2990, 1990) lies ten pixels inside the 3000 × 2000 picture, so it stays in view
    // at the largest offset.
    QTest::newRow("unscrolled") << QPoint(0, 0) << QPoint(120, 90);
    QTest::newRow("scrolled across") << QPoint(1500, 0) << QPoint(1620, 90);
    QTest::newRow("scrolled down") << QPoint(0, 1200) << QPoint(120, 1290);
    QTest::newRow("scrolled to the far corner") << QPoint(99999, 99999) << QPoint(2990, 1990);
}

void TestCanvasViewport::scrolledPressIsThePicturePixel()
{
    QFETCH(QPoint, offset);
    QFETCH(QPoint, pixel);

    openBig(QSize(1024, 768), QSize(3000, 2000));
    GraphCanvas *canvas = mainWindow().controls().canvas;
    canvas->scrollTo(offset);
    const QPoint shown = canvas->scrollOffset();
    // The offset shown may be less than the one asked for; the pixel must still be at or past it
    // to be in view.
    QVERIFY(shown.x() <= pixel.x() && shown.y() <= pixel.y());
    // The widget point is the pixel less the offset, plus the inside's top-left, which is past the
    // border.
    const QPoint widgetPos = pixel - shown + canvas->contentsRect().topLeft();
    QVERIFY(canvas->contentsRect().contains(widgetPos));

    // The readout under the pointer names the picture pixel.
    QMouseEvent move(QEvent::MouseMove, widgetPos, canvas->mapToGlobal(widgetPos), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &move);
    // The readouts give twips, fifteen to a pixel here: pixel 120 reads 1800.
    QCOMPARE(mainWindow().controls().canvasXLabel->text(), QString::number(pixel.x() * 15));
    QCOMPARE(mainWindow().controls().canvasYLabel->text(), QString::number(pixel.y() * 15));

    // A recorded point: the pending click, the record and the marker are at the pixel.
    testing::calibrateSampleGraph(mainWindow());
    // A started line turns the next press into a recorded point, whose record the test then
    // expects in tarama_1.txt.
    mainWindow().controls().nextLineButton->click();
    QTest::mouseClick(canvas, Qt::LeftButton, {}, widgetPos);
    QCOMPARE(mainWindow().state().pendingX0, float(pixel.x() * 15));
    QCOMPARE(mainWindow().state().pendingY0, float(pixel.y() * 15));
    QVERIFY(fileBytes("tarama_1.txt") != QByteArray("<missing>"));
    const QImage &layer = canvas->drawingLayer();
    // The marker may leave its centre pixel clear, so the pixel two to the right also counts;
    // forty pixels off on both axes nothing may be drawn.
    QVERIFY(qAlpha(layer.pixel(pixel)) != 0 || qAlpha(layer.pixel(pixel + QPoint(2, 0))) != 0);
    QVERIFY(qAlpha(layer.pixel(pixel + QPoint(40, 40))) == 0);

    // The same pixel pressed unscrolled, in a window of its own, gives the same record.
    const QByteArray scrolledRecord = fileBytes("tarama_1.txt");
    QVERIFY(QFile::remove("tarama_1.txt"));
    testing::FakePlatform unboundPlatform;
    // An 8000 × 6000 screen gives room for the whole picture, so the second window's canvas never
    // scrolls.
    unboundPlatform.screen = QSize(8000, 6000);
    unboundPlatform.answer = false; // a fresh start, not the work the first window left
    DigitizerWindow unbound(unboundPlatform);
    unbound.startUp();
    unbound.show();
    QVERIFY(testing::openGraphPictureNow(unbound, "tarama.png"));
    QCOMPARE(unbound.controls().canvas->scrollOffset(), QPoint(0, 0));
    testing::calibrateSampleGraph(unbound);
    unbound.controls().nextLineButton->click();
    // Unscrolled, the widget point is the pixel plus the border on each axis.
    QTest::mouseClick(unbound.controls().canvas, Qt::LeftButton, {},
                      pixel + QPoint(GraphCanvas::kBorderWidth, GraphCanvas::kBorderWidth));
    // Equal bytes show that the scrolled press became the same twips as the unscrolled one.
    QCOMPARE(fileBytes("tarama_1.txt"), scrolledRecord);
}

void TestCanvasViewport::everyControlInsideTheAvailableArea_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("picture");

    // Each picture is larger than the room on its screen: wider, taller or both.
    QTest::newRow("3000 x 2000 at 1024 x 768") << QSize(1024, 768) << QSize(3000, 2000);
    QTest::newRow("1600 x 1200 at 1280 x 1024") << QSize(1280, 1024) << QSize(1600, 1200);
    QTest::newRow("A4 scan at 1024 x 768") << QSize(1024, 768) << QSize(1240, 1754);
}

void TestCanvasViewport::everyControlInsideTheAvailableArea()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, picture);

    openBig(screen, picture);

    // The area starts at the window's origin; each visible, named direct child must lie wholly
    // inside it.
    const QRect area(QPoint(0, 0), availableClientArea(screen));
    for (QWidget *child : mainWindow().findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        // Line1, the command column's separator, runs down the whole window by design.
        if (child->isVisible() && !child->objectName().isEmpty() && child->objectName() != u"Line1")
            QVERIFY2(area.contains(child->geometry()), qPrintable(child->objectName()));
    const GraphCanvas *canvas = mainWindow().controls().canvas;
    // At least one bar must show, or the picture would not have been larger than the room.
    QVERIFY(canvas->findChild<QScrollBar *>("Picture1HScroll")->isVisible() ||
            canvas->findChild<QScrollBar *>("Picture1VScroll")->isVisible());
    // Opening and laying out the window raised no message.
    QVERIFY(platform().messages.isEmpty());
}

void TestCanvasViewport::wheelScrollsDownAndShiftWheelAcross()
{
    openBig(QSize(1024, 768), QSize(3000, 2000));
    GraphCanvas *canvas = mainWindow().controls().canvas;

    // One notch toward the user scrolls down only; x stays at 0.
    turnWheel(canvas, -120, Qt::NoModifier);
    const QPoint down = canvas->scrollOffset();
    QCOMPARE(down.x(), 0);
    QVERIFY(down.y() > 0);

    // With Shift the same notch scrolls across and leaves y where it was.
    turnWheel(canvas, -120, Qt::ShiftModifier);
    QVERIFY(canvas->scrollOffset().x() > 0);
    QCOMPARE(canvas->scrollOffset().y(), down.y());

    // Ten notches back up are far more than the one taken down, so y clamps at 0.
    turnWheel(canvas, 10 * 120, Qt::NoModifier);
    QCOMPARE(canvas->scrollOffset().y(), 0);
}

void TestCanvasViewport::thumbShowsWhereTheViewIsAndHowMuch_data()
{
    QTest::addColumn<bool>("across");
    QTest::newRow("across") << true;
    QTest::newRow("down") << false;
}

void TestCanvasViewport::thumbShowsWhereTheViewIsAndHowMuch()
{
    QFETCH(bool, across);

    const QSize picture(3000, 2000);
    openBig(QSize(1024, 768), picture);
    GraphCanvas *canvas = mainWindow().controls().canvas;
    QScrollBar &bar =
        *canvas->findChild<QScrollBar *>(across ? "Picture1HScroll" : "Picture1VScroll");
    QVERIFY(bar.isVisible());
    const auto along = [across](QPoint point) { return across ? point.x() : point.y(); };
    const int whole = across ? picture.width() : picture.height();
    const int shown = across ? canvas->contentsRect().width() : canvas->contentsRect().height();
    // The largest offset along the bar: with an inside 900 wide, 3000 less 900 gives 2100.
    const int farthest = whole - shown;
    // The track lies between the arrows, each as long as the bar is thick.
    const int thickness = across ? bar.height() : bar.width();
    const int barLength = across ? bar.width() : bar.height();

    // At the picture's start the thumb stands at the track's start; at its end, at the end.
    const Run atStart = shownThumb(bar);
    // Two pixels of slack allow for the style's edge drawing at the track's ends.
    QVERIFY2(atStart.start <= thickness + 2, qPrintable(QString::number(atStart.start)));
    canvas->scrollTo(QPoint(whole, whole));
    const Run atEnd = shownThumb(bar);
    QVERIFY2(atEnd.end() >= barLength - thickness - 2, qPrintable(QString::number(atEnd.end())));
    // The track is measured from the thumb as painted at both extremes, not from the bar's size.
    const int track = atEnd.end() - atStart.start;

    // Its length is the part of the picture in view.
    QVERIFY2(std::abs(atStart.length - track * shown / whole) <= 2,
             qPrintable(QStringLiteral("%1 of %2").arg(atStart.length).arg(track)));

    // The wheel moves the view and the thumb the same way, the thumb in proportion.
    canvas->scrollTo(QPoint(0, 0));
    for (int notch = 0; notch < 5; ++notch)
        turnWheel(canvas, -120, across ? Qt::ShiftModifier : Qt::NoModifier);
    const int wheeled = along(canvas->scrollOffset());
    QVERIFY(wheeled > 0 && wheeled < farthest);
    const Run afterWheel = shownThumb(bar);
    // The thumb's start travels over the track less its own length, in the proportion of the
    // offset to the farthest offset.
    const int expected = atStart.start + (track - atStart.length) * wheeled / farthest;
    QVERIFY2(std::abs(afterWheel.start - expected) <= 2,
             qPrintable(QStringLiteral("%1, not %2").arg(afterWheel.start).arg(expected)));

    // Dragging the thumb forward moves the view forward, in proportion; back, back again.
    canvas->scrollTo(QPoint(0, 0));
    const int distance = 60;
    dragThumb(bar, distance);
    const int dragged = along(canvas->scrollOffset());
    // A drag of 60 pixels should move the view by 60 × farthest / (track − thumb); the slack is
    // one drag pixel's worth of offset, plus one.
    const int draggedTo = distance * farthest / (track - atStart.length);
    QVERIFY2(std::abs(dragged - draggedTo) <= farthest / (track - atStart.length) + 1,
             qPrintable(QStringLiteral("%1, not %2").arg(dragged).arg(draggedTo)));
    // The thumb itself follows the pointer to within a pixel.
    QVERIFY(std::abs(shownThumb(bar).start - (atStart.start + distance)) <= 1);
    dragThumb(bar, -distance);
    // Dragging back the same distance must return exactly to the start, with no rounding left
    // over.
    QCOMPARE(canvas->scrollOffset(), QPoint(0, 0));
}

void TestCanvasViewport::fittingPictureHasNoScrollBars()
{
    openBig(QSize(1024, 768), QSize(600, 400));
    const GraphCanvas *canvas = mainWindow().controls().canvas;

    // A 600 × 400 picture gets a canvas four pixels larger each way, a two-pixel border on every
    // side, with the inside exactly the picture.
    QCOMPARE(canvas->size(), QSize(604, 404));
    QCOMPARE(canvas->contentsRect(), QRect(2, 2, 600, 400));
    QVERIFY(!canvas->findChild<QScrollBar *>("Picture1HScroll")->isVisible());
    QVERIFY(!canvas->findChild<QScrollBar *>("Picture1VScroll")->isVisible());
}

QTEST_MAIN(TestCanvasViewport)
#include "tst_canvas_viewport.moc"
