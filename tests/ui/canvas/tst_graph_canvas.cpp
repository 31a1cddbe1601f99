/*
 * Tests GraphCanvas in isolation: line drawing on its transparent drawing layer, mouse positions
 * reported inside the border, the four crosshair arms, the kept picture and its PictureView, and
 * which parts of the widget each change repaints. Each test works on a fresh canvas that init()
 * builds at (0, 0) with a 100 x 80 grey picture and cleanup() deletes. Some tests call drawing
 * methods with picture positions in pixels; others give twips through fromTwips(), which maps
 * (1500, 900) to pixel (100, 60). The repaint tests show the canvas, let the event loop settle,
 * and only then start a PaintRecorder, so that only the paints caused by the step under test are
 * counted.
 */
#include "tests/support/frame_watch.h"
#include "ui/canvas/canvas_pixels.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/picture_view_of.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// Every pixel is (200, 200, 200), the grey that the grab checks below expect wherever neither an
// arm nor a mark lies.
QImage greyPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(QColor(200, 200, 200));
    return picture;
}

// A position given in twips, where the canvas takes it.
QPointF fromTwips(double x, double y)
{
    // Goes through picturePosition, the same conversion the canvas uses, so these expected lines
    // match its own to the bit; at 15 twips a pixel, (30, 30) twips is (2, 2) pixels.
    return picturePosition({float(x), float(y)});
}

QLineF between(double x1, double y1, double x2, double y2)
{
    return {fromTwips(x1, y1), fromTwips(x2, y2)};
}

// Full-length arms around the pointer at a position in twips, as a mouse move places them.
void placeArms(GraphCanvas &canvas, double x, double y)
{
    // With the pointer at (1500, 900) twips, the left arm runs along row 900 from -8500 to 1380
    // twips: a gap of 120 twips (8 pixels) on the left and 130 on the right.
    canvas.setLine(CrosshairLine::LeftArm, between(x - 10000, y, x - 120, y));
    canvas.setLine(CrosshairLine::RightArm, between(x + 130, y, x + 10000, y));
    canvas.setLine(CrosshairLine::UpperArm, between(x, y - 10000, x, y - 120));
    canvas.setLine(CrosshairLine::LowerArm, between(x, y + 10000, x, y + 120));
}

// A picture whose every pixel differs from its neighbours', so that a mark painted one pixel off
// or a stale one shows.
QImage stripedPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // Red steps by 7 a column and green by 11 a row, each modulo 120; since neither step divides
    // 120, neighbours along a row or a column never share their colour.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(100 + (x * 7) % 120, 100 + (y * 11) % 120, 180));
    return picture;
}

// What happens between the older marks and the new ones drawn over them.
enum class BeforeNewMarks { Nothing, LastTakenAway, Cleared, Held, ZoomedAfter, ScrolledAfter };

// Marks crowded round a position in twips: circles, anchored crosses and a rectangle with the
// pen widths of markers, overlapping one another.
void drawCrowd(GraphCanvas &canvas, QPointF at, const QColor &colour, int count)
{
    // Member n sits 20n twips to the right and 0, 15 or 30 twips lower, with a pen width of 1, 2
    // or 3, so neighbouring members overlap.
    for (int n = 0; n < count; ++n) {
        const auto x = float(at.x() + n * 20);
        const auto y = float(at.y() + (n % 3) * 15);
        canvas.setPenWidth(1 + n % 3);
        canvas.drawCircle(fromTwips(x, y), pixelsOf(60), colour);
        canvas.setMarkAnchor(fromTwips(x, y));
        canvas.drawLine(fromTwips(x - 45, y), fromTwips(x + 60, y), colour);
        canvas.drawLine(fromTwips(x, y - 45), fromTwips(x, y + 60), colour);
        // Cleared before the rectangle so that only the two cross lines are anchored to the
        // member's place.
        canvas.setMarkAnchor(std::nullopt);
        canvas.drawRectangle(fromTwips(x - 30, y - 30), fromTwips(x + 30, y + 30), colour);
    }
}

} // namespace

// Lets the enum serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(BeforeNewMarks)

class TestGraphCanvas : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void linesStopShortOfTheirEndPoint_data();
    void linesStopShortOfTheirEndPoint();
    void continuedLineStartsWhereTheLastEnded();
    void widePenHasRoundEnds();
    void newPictureResizesAndEmptiesTheLayer();
    void mousePositionsAreInsidePixels_data();
    void mousePositionsAreInsidePixels();
    void borderIsNoPosition_data();
    void borderIsNoPosition();
    void moveWithoutButtonReachesTheCanvas();
    void crosshairArmsStartOutOfSight();
    void armsDrawInTheWindowTextColour();
    void movedArmRepaintsOnlyItsStrips();
    void heldArmMovesPaintOnlyWhereTheArmsWereAndAre();
    void hiddenArmIsNotDrawn();
    void pictureIsKeptOnceInItsOwnFormat_data();
    void pictureIsKeptOnceInItsOwnFormat();
    void pictureViewReadsTheLayoutsInPlace_data();
    void pictureViewReadsTheLayoutsInPlace();
    void marksDrawnOverOthersShowAsAWholeRepaint_data();
    void marksDrawnOverOthersShowAsAWholeRepaint();
    void markerRepaintsItsPlaceUnlessHeld_data();
    void markerRepaintsItsPlaceUnlessHeld();

private:
    // Created anew in init() for each test function and each data row, and deleted in cleanup().
    GraphCanvas *canvas_ = nullptr;
};

void TestGraphCanvas::init()
{
    // The canvas widget is the picture plus a border of kBorderWidth on each side, so each widget
    // coordinate below adds 2 to the picture pixel.
    canvas_ = new GraphCanvas;
    canvas_->move(0, 0);
    canvas_->setPicture(greyPicture(100, 80));
}

void TestGraphCanvas::cleanup()
{
    delete canvas_;
}

void TestGraphCanvas::linesStopShortOfTheirEndPoint_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<QList<QPoint>>("pixels");

    // A line paints every pixel from its start up to, but not including, its end: 0 to 5 paints
    // columns 0 to 4.
    QTest::newRow("rightwards") << QLineF(0, 0, 5, 0)
                                << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    QTest::newRow("leftwards") << QLineF(5, 1, 1, 1)
                               << QList<QPoint>{{2, 1}, {3, 1}, {4, 1}, {5, 1}};
    QTest::newRow("downwards") << QLineF(2, 0, 2, 3) << QList<QPoint>{{2, 0}, {2, 1}, {2, 2}};
    QTest::newRow("diagonal") << QLineF(0, 0, 3, 3) << QList<QPoint>{{0, 0}, {1, 1}, {2, 2}};
    // Both ends round to pixel (0, 0), so the line paints nothing.
    QTest::newRow("within one pixel") << QLineF(0, 0, 7 / 15.0, 7 / 15.0) << QList<QPoint>{};
    // 8/15 rounds to 1 and 52/15 (about 3.47) rounds to 3, so columns 1 and 2 are painted and
    // column 3 is left out.
    QTest::newRow("ends round to the nearest pixel")
        << QLineF(8 / 15.0, 22 / 15.0, 52 / 15.0, 22 / 15.0) << QList<QPoint>{{1, 1}, {2, 1}};
    // 0.5 becomes 1 and 2.5 becomes 3, giving columns 1 and 2.
    QTest::newRow("halves round to the right")
        << QLineF(0.5, 1, 2.5, 1) << QList<QPoint>{{1, 1}, {2, 1}};
}

void TestGraphCanvas::linesStopShortOfTheirEndPoint()
{
    QFETCH(QLineF, line);
    QFETCH(QList<QPoint>, pixels);

    canvas_->drawLine(line.p1(), line.p2(), Qt::red);

    QList<QPoint> painted = paintedPixels(canvas_->drawingLayer());
    std::sort(painted.begin(), painted.end(),
              [](const QPoint &a, const QPoint &b) { return a.x() < b.x(); });
    QCOMPARE(painted, pixels);
    // The current point keeps the unrounded end, not the pixel it rounds to.
    QCOMPARE(canvas_->currentPoint(), line.p2());
}

void TestGraphCanvas::continuedLineStartsWhereTheLastEnded()
{
    canvas_->drawLine(QPointF(0, 2), QPointF(3, 2), Qt::red);
    // Continues from the current point (3, 2): (3, 2) to (3, 4) are painted, and the end (3, 5) is
    // left transparent, as any line's end is.
    canvas_->drawLineTo(QPointF(3, 5), Qt::red);

    const QImage &layer = canvas_->drawingLayer();
    for (const QPoint &p : {QPoint(0, 2), QPoint(2, 2), QPoint(3, 2), QPoint(3, 4)})
        QCOMPARE(layer.pixel(p), qRgb(255, 0, 0));
    QCOMPARE(qAlpha(layer.pixel(3, 5)), 0);
}

void TestGraphCanvas::widePenHasRoundEnds()
{
    canvas_->setPenWidth(3);
    // With the last pixel left out, the centre line covers columns 10 to 14; a three-pixel round
    // dot at each centre grows the box by one pixel on every side, to (9, 9) through (15, 11).
    canvas_->drawLine(QPointF(10, 10), QPointF(15, 10), Qt::blue);

    const QImage &layer = canvas_->drawingLayer();
    QRect box;
    for (const QPoint &p : paintedPixels(layer))
        box |= QRect(p, QSize(1, 1));
    QCOMPARE(box, QRect(QPoint(9, 9), QPoint(15, 11)));
    // Each end is the round three-pixel dot: its middle row reaches one pixel farther.
    for (const QPoint &end : {QPoint(9, 10), QPoint(15, 10), QPoint(10, 9), QPoint(14, 11)})
        QCOMPARE(qAlpha(layer.pixel(end)), 255);
    for (const QPoint &corner : {QPoint(9, 9), QPoint(9, 11), QPoint(15, 9), QPoint(15, 11)})
        QCOMPARE(qAlpha(layer.pixel(corner)), 0);
}

void TestGraphCanvas::newPictureResizesAndEmptiesTheLayer()
{
    canvas_->move(30, 40);
    canvas_->plotPoint(QPointF(10, 10), Qt::red);
    canvas_->setPendingMark(QPointF(20, 20));

    canvas_->setPicture(greyPicture(120, 90));

    // The widget keeps its position and grows to the new picture plus 2 pixels of border each
    // side: 120 + 4 by 90 + 4.
    QCOMPARE(canvas_->geometry(), QRect(30, 40, 124, 94));
    QCOMPARE(canvas_->drawingLayer().size(), QSize(120, 90));
    // The layer is rebuilt at the new size, so the point plotted on the old picture is gone.
    QVERIFY(paintedPixels(canvas_->drawingLayer()).isEmpty());
    // A press that waited for its values belonged to the old picture.
    QVERIFY(!canvas_->pendingMark());
}

void TestGraphCanvas::mousePositionsAreInsidePixels_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("widgetPixel");
    QTest::addColumn<QPointF>("pixels");

    // Widget pixel (22, 15) minus the 2-pixel border is picture position (20, 13).
    QTest::newRow("left") << int(Qt::LeftButton) << QPoint(22, 15) << QPointF(20, 13);
    QTest::newRow("right at the inside corner")
        << int(Qt::RightButton) << QPoint(2, 2) << QPointF(0, 0);
    QTest::newRow("middle") << int(Qt::MiddleButton) << QPoint(101, 81) << QPointF(99, 79);
}

void TestGraphCanvas::mousePositionsAreInsidePixels()
{
    QFETCH(int, button);
    QFETCH(QPoint, widgetPixel);
    QFETCH(QPointF, pixels);
    const auto mouseButton = static_cast<Qt::MouseButton>(button);

    QSignalSpy pressed(canvas_, &GraphCanvas::mousePressed);
    QSignalSpy moved(canvas_, &GraphCanvas::mouseMoved);
    QTest::mousePress(canvas_, mouseButton, Qt::ShiftModifier, widgetPixel);
    QMouseEvent move(QEvent::MouseMove, QPointF(widgetPixel),
                     canvas_->mapToGlobal(QPointF(widgetPixel)), Qt::NoButton, mouseButton,
                     Qt::ShiftModifier);
    QCoreApplication::sendEvent(canvas_, &move);

    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.first().at(0).value<Qt::MouseButton>(), mouseButton);
    QCOMPARE(pressed.first().at(1).value<Qt::KeyboardModifiers>(),
             Qt::KeyboardModifiers(Qt::ShiftModifier));
    QCOMPARE(pressed.first().at(2).toPointF(), pixels);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(moved.first().at(0).value<Qt::MouseButtons>(), Qt::MouseButtons(mouseButton));
    QCOMPARE(moved.first().at(2).toPointF(), pixels);
}

void TestGraphCanvas::borderIsNoPosition_data()
{
    QTest::addColumn<QPoint>("widgetPixel");

    // The picture is 100 x 80 pixels inside a 2-pixel border: the inside runs from 2 to 101
    // across and from 2 to 81 down.
    QTest::newRow("top-left corner") << QPoint(0, 0);
    // Pixel 1 is the inner row of the 2-pixel border: a single pixel outside the inside already
    // reports nothing.
    QTest::newRow("left border, inner pixel") << QPoint(1, 40);
    QTest::newRow("top border, inner pixel") << QPoint(50, 1);
    QTest::newRow("right border") << QPoint(102, 40);
    QTest::newRow("bottom border") << QPoint(50, 82);
    QTest::newRow("bottom-right corner") << QPoint(103, 83);
}

void TestGraphCanvas::borderIsNoPosition()
{
    QFETCH(QPoint, widgetPixel);

    // Sent directly: QTest takes the point (0, 0) for the widget's middle.
    const auto send = [this](QEvent::Type type, const QPoint &at, Qt::MouseButton button,
                             Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), canvas_->mapToGlobal(QPointF(at)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(canvas_, &event);
    };
    QSignalSpy pressed(canvas_, &GraphCanvas::mousePressed);
    QSignalSpy moved(canvas_, &GraphCanvas::mouseMoved);
    // The press, release and move on the border must give no signal at all.
    send(QEvent::MouseButtonPress, widgetPixel, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, widgetPixel, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseMove, widgetPixel, Qt::NoButton, Qt::NoButton);
    // A drag that starts inside and reaches the border reports the inside only.
    send(QEvent::MouseButtonPress, QPoint(50, 40), Qt::LeftButton, Qt::LeftButton);
    // Even with the button held, the drag onto the border gives no mouseMoved, so moved stays
    // empty.
    send(QEvent::MouseMove, widgetPixel, Qt::NoButton, Qt::LeftButton);

    QCOMPARE(pressed.size(), 1);
    QCOMPARE(pressed.first().at(2).toPointF(), QPointF(48, 38));
    QVERIFY(moved.isEmpty());
}

void TestGraphCanvas::moveWithoutButtonReachesTheCanvas()
{
    canvas_->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas_));
    QSignalSpy moved(canvas_, &GraphCanvas::mouseMoved);

    // Sent through the window handle, so the move goes through the platform's path with no button
    // pressed; the canvas is a top-level window at (0, 0), so window and widget pixels agree.
    QTest::mouseMove(canvas_->windowHandle(), QPoint(10, 10));
    QTest::mouseMove(canvas_->windowHandle(), QPoint(40, 30));

    QVERIFY(!moved.isEmpty());
    QCOMPARE(moved.last().at(0).value<Qt::MouseButtons>(), Qt::MouseButtons());
    // The last move, (40, 30), less the border, is (38, 28).
    QCOMPARE(moved.last().at(2).toPointF(), QPointF(38, 28));
}

void TestGraphCanvas::crosshairArmsStartOutOfSight()
{
    canvas_->resize(canvas_->size());
    QImage shown = canvas_->grab().toImage();
    for (int y = 2; y < shown.height() - 2; ++y)
        for (int x = 2; x < shown.width() - 2; ++x)
            QCOMPARE(shown.pixel(x, y), qRgb(200, 200, 200));
    // At first the arms lie on row or column -8 (-120 twips), outside the picture, so the grey
    // inside checked above shows no arm.
    QCOMPARE(canvas_->line(CrosshairLine::LeftArm), between(1440, -120, 4680, -120));
    QCOMPARE(canvas_->line(CrosshairLine::RightArm), between(-120, 2640, -120, 3720));
}

void TestGraphCanvas::armsDrawInTheWindowTextColour()
{
    QPalette palette = canvas_->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 128, 0));
    canvas_->setPalette(palette);
    canvas_->resize(canvas_->size());
    // Row 300 twips is pixel row 20, spanning columns 0 to 60; the upper arm lies on column 600
    // twips, pixel 40. The checks below add the border of 2.
    canvas_->setLine(CrosshairLine::LeftArm, between(0, 300, 900, 300));
    canvas_->setLine(CrosshairLine::UpperArm, between(600, 0, 600, 900));

    const QImage shown = canvas_->grab().toImage();
    QCOMPARE(shown.pixel(2 + 30, 2 + 20), qRgb(0, 128, 0));
    QCOMPARE(shown.pixel(2 + 40, 2 + 50), qRgb(0, 128, 0));
}

void TestGraphCanvas::movedArmRepaintsOnlyItsStrips()
{
    canvas_->setPicture(greyPicture(508, 349));
    canvas_->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas_));
    QCoreApplication::processEvents();

    // The pointer at pixel (100, 60), then two pixels on.
    placeArms(*canvas_, 1500, 900);
    QCoreApplication::processEvents();

    PaintRecorder recorder(*canvas_);
    // The pointer moves from pixel (100, 60) to (102, 62): only the strips of the old and new arms
    // have to be repainted.
    placeArms(*canvas_, 1530, 930);
    QCoreApplication::processEvents();

    const QRegion painted = recorder.regionOf(canvas_->objectName());
    QVERIFY(!painted.isEmpty());
    const qint64 whole = qint64(canvas_->width()) * canvas_->height();
    // The repainted area must stay under 1/20 of the widget, far less than a whole repaint would
    // cover.
    QVERIFY2(
        areaOf(painted) * 20 < whole,
        qPrintable(QStringLiteral("repainted %1 of %2 pixels").arg(areaOf(painted)).arg(whole)));

    const QImage shown = canvas_->grab().toImage();
    // The new left arm lies on row 62, and the old one on row 60 has been painted over with the
    // picture.
    QCOMPARE(shown.pixel(2 + 10, 2 + 62), qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(2 + 10, 2 + 60), qRgb(200, 200, 200));
    // The new lower arm lies on column 102; pixel (102, 62) is the pointer itself, left bare by
    // the gap between the arms.
    QCOMPARE(shown.pixel(2 + 102, 2 + 200), qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(2 + 102, 2 + 62), qRgb(200, 200, 200));
}

// Held for a frame, the arms repaint where they showed and where they end, never the places
// they passed between two paints; the screen keeps no trail of any of them.
void TestGraphCanvas::heldArmMovesPaintOnlyWhereTheArmsWereAndAre()
{
    canvas_->setPicture(greyPicture(508, 349));
    canvas_->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas_));
    // While holding, placeArms only records the arms; showArmMoves() then repaints them, here
    // setting the start at pixel (100, 60).
    canvas_->holdArmMoves(true);
    placeArms(*canvas_, 1500, 900);
    canvas_->showArmMoves();
    QCoreApplication::processEvents();

    PaintRecorder recorder(*canvas_);
    // Through the pixels (200, 160) and (300, 100) to (400, 200), the event loop running
    // between the moves.
    placeArms(*canvas_, 3000, 2400);
    QCoreApplication::processEvents();
    placeArms(*canvas_, 4500, 1500);
    QCoreApplication::processEvents();
    placeArms(*canvas_, 6000, 3000);
    canvas_->showArmMoves();
    QCoreApplication::processEvents();

    const QPoint inside(2, 2);
    // The column and the row of the passed pixel (300, 100), away from the others.
    const QRegion painted = recorder.regionOf(canvas_->objectName());
    // (300, 300) lies on the lower arm of the passed pixel, and (20, 100) on its left arm; neither
    // lies on an arm that was shown or on the final one.
    QVERIFY(!painted.contains(inside + QPoint(300, 300)));
    QVERIFY(!painted.contains(inside + QPoint(20, 100)));
    // Read back from the window on the screen rather than from grab(), so that a trail left by
    // stale paints would show.
    const QImage shown = canvas_->screen()
                             ->grabWindow(canvas_->winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QRgb grey = qRgb(200, 200, 200);
    // The final arms: the left one on row 200 and the lower one on column 400.
    QCOMPARE(shown.pixel(inside + QPoint(20, 200)), qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(inside + QPoint(400, 300)), qRgb(0, 0, 0));
    // Pairs of a left-arm row and a lower-arm column: the first shown place (100, 60), then (200,
    // 160) and (300, 100), which were only passed through.
    for (const QPoint &passed : {QPoint(20, 60), QPoint(100, 300), QPoint(20, 160),
                                 QPoint(200, 300), QPoint(20, 100), QPoint(300, 300)})
        QCOMPARE(shown.pixel(inside + passed), grey);
}

void TestGraphCanvas::hiddenArmIsNotDrawn()
{
    canvas_->resize(canvas_->size());
    canvas_->setLine(CrosshairLine::LeftArm, between(0, 300, 900, 300));
    QCOMPARE(canvas_->grab().toImage().pixel(2 + 30, 2 + 20), qRgb(0, 0, 0));

    // Only this arm is hidden; its place reads the picture's grey again, with the line itself
    // kept.
    canvas_->setLineVisible(CrosshairLine::LeftArm, false);

    QVERIFY(!canvas_->isLineVisible(CrosshairLine::LeftArm));
    QCOMPARE(canvas_->grab().toImage().pixel(2 + 30, 2 + 20), qRgb(200, 200, 200));
}

void TestGraphCanvas::pictureIsKeptOnceInItsOwnFormat_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QImage::Format>("kept");
    QTest::addColumn<bool>("shared");

    QImage grey(40, 30, QImage::Format_Grayscale8);
    grey.fill(200);
    QImage indexed(40, 30, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 50)});
    indexed.fill(1);
    QImage seeThrough = indexed.copy();
    seeThrough.setColorTable({qRgba(10, 20, 30, 0), qRgb(200, 100, 50)});
    QImage colour(40, 30, QImage::Format_RGB32);
    colour.fill(qRgb(1, 2, 3));
    QImage withAlpha(40, 30, QImage::Format_ARGB32);
    withAlpha.fill(qRgba(1, 2, 3, 128));

    // One byte a pixel, and the canvas shares the caller's buffer rather than converting it.
    QTest::newRow("8-bit grey stays one byte a pixel") << grey << QImage::Format_Grayscale8 << true;
    QTest::newRow("opaque indexed stays one byte a pixel")
        << indexed << QImage::Format_Indexed8 << true;
    // A transparent entry in the colour table forces a conversion to 32-bit opaque, so the buffer
    // is no longer shared.
    QTest::newRow("indexed with a transparent colour")
        << seeThrough << QImage::Format_RGB32 << false;
    QTest::newRow("32-bit colour") << colour << QImage::Format_RGB32 << true;
    QTest::newRow("colour with alpha") << withAlpha << QImage::Format_RGB32 << false;
}

void TestGraphCanvas::pictureIsKeptOnceInItsOwnFormat()
{
    QFETCH(QImage, picture);
    QFETCH(QImage::Format, kept);
    QFETCH(bool, shared);

    canvas_->setPicture(picture);
    // Only Indexed8 lacks a view below; each other kept format is read in place by pictureViewOf.
    QCOMPARE(canvas_->picture().format(), kept);
    // Kept as given, the canvas holds no copy of its own.
    QCOMPARE(canvas_->picture().constBits() == picture.constBits(), shared);
    // Where a view exists, its pixel pointer is the kept picture's own buffer.
    const std::optional<PictureView> view = pictureViewOf(canvas_->picture());
    QCOMPARE(view.has_value(), kept != QImage::Format_Indexed8);
    if (view)
        QCOMPARE(static_cast<const void *>(view->pixels),
                 static_cast<const void *>(canvas_->picture().constBits()));

    // Painted, every format shows the colours of the picture made opaque.
    canvas_->show();
    const QImage shown = canvas_->grab().toImage();
    const QPoint inside(GraphCanvas::kBorderWidth + 5, GraphCanvas::kBorderWidth + 5);
    QCOMPARE(QColor(shown.pixel(inside)).rgb(),
             QColor(picture.convertToFormat(QImage::Format_RGB32).pixel(5, 5)).rgb());
}

void TestGraphCanvas::pictureViewReadsTheLayoutsInPlace_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<bool>("seen");

    QTest::newRow("32-bit colour") << QImage::Format_RGB32 << true;
    QTest::newRow("32-bit with alpha") << QImage::Format_ARGB32 << true;
    QTest::newRow("32-bit premultiplied") << QImage::Format_ARGB32_Premultiplied << true;
    QTest::newRow("24-bit RGB") << QImage::Format_RGB888 << true;
    QTest::newRow("8-bit grey") << QImage::Format_Grayscale8 << true;
    QTest::newRow("indexed") << QImage::Format_Indexed8 << false;
    QTest::newRow("16-bit colour") << QImage::Format_RGB16 << false;
}

// The canvas's picture and the finder's read through one view: each layout it accepts gives
// the picture's own colours from the picture's own bytes.
void TestGraphCanvas::pictureViewReadsTheLayoutsInPlace()
{
    QFETCH(QImage::Format, format);
    QFETCH(bool, seen);

    QImage drawn(7, 5, QImage::Format_RGB32);
    drawn.fill(qRgb(200, 200, 200));
    drawn.setPixel(3, 2, qRgb(10, 120, 240));
    // The same 7 x 5 picture in each layout; (3, 2) is the one pixel that differs from the grey.
    const QImage picture = drawn.convertToFormat(format);
    QCOMPARE(picture.format(), format);

    const std::optional<PictureView> view = pictureViewOf(picture);
    QCOMPARE(view.has_value(), seen);
    if (!view)
        return;
    QCOMPARE(static_cast<const void *>(view->pixels),
             static_cast<const void *>(picture.constBits()));
    QCOMPARE(view->width, 7);
    QCOMPARE(view->height, 5);
    // Taken from the converted picture, so the grey layout is compared with its own grey value,
    // not with the colour first drawn.
    const QColor expected = picture.pixelColor(3, 2);
    const Rgb read = view->at(3, 2);
    QCOMPARE(QColor(int(read.r), int(read.g), int(read.b)), expected);
    // The channels are floats: the grey (0, 0) reads back as 200.0 in red.
    QCOMPARE(view->at(0, 0).r, float(picture.pixelColor(0, 0).red()));
}

void TestGraphCanvas::marksDrawnOverOthersShowAsAWholeRepaint_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<BeforeNewMarks>("before");

    QTest::newRow("100 %") << 100 << QPoint(0, 0) << BeforeNewMarks::Nothing;
    QTest::newRow("400 %, scrolled") << 400 << QPoint(300, 200) << BeforeNewMarks::Nothing;
    QTest::newRow("25 %") << 25 << QPoint(0, 0) << BeforeNewMarks::Nothing;
    QTest::newRow("last marks taken away, 100 %")
        << 100 << QPoint(0, 0) << BeforeNewMarks::LastTakenAway;
    QTest::newRow("last marks taken away, 200 %, scrolled")
        << 200 << QPoint(100, 80) << BeforeNewMarks::LastTakenAway;
    QTest::newRow("cleared, 100 %") << 100 << QPoint(0, 0) << BeforeNewMarks::Cleared;
    QTest::newRow("cleared, 400 %, scrolled") << 400 << QPoint(300, 200) << BeforeNewMarks::Cleared;
    QTest::newRow("held, then let go, 200 %") << 200 << QPoint(100, 80) << BeforeNewMarks::Held;
    QTest::newRow("100 %, then 200 % on the same view")
        << 100 << QPoint(0, 0) << BeforeNewMarks::ZoomedAfter;
    QTest::newRow("200 %, then scrolled")
        << 200 << QPoint(100, 80) << BeforeNewMarks::ScrolledAfter;
}

// New marks go over what is already painted: what the canvas shows, each step painted before
// the next, is what a whole rendering gives of its picture and the marks left, drawn at once on
// another canvas.
void TestGraphCanvas::marksDrawnOverOthersShowAsAWholeRepaint()
{
    QFETCH(int, zoom);
    QFETCH(QPoint, offset);
    QFETCH(BeforeNewMarks, before);

    // Shown through scroll bars at 100 % and above.
    canvas_->setRoom(QSize(260, 180));
    canvas_->setPicture(stripedPicture(300, 200));
    canvas_->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas_));
    canvas_->setZoomPercent(zoom);
    canvas_->scrollTo(offset);
    QCoreApplication::processEvents();
    // The crowd lies in view at every zoom of the table: round picture pixel (95, 65).
    const QPointF crowd(1425, 975);

    drawCrowd(*canvas_, crowd, Qt::red, 6);
    QCoreApplication::processEvents();
    switch (before) {
    case BeforeNewMarks::Nothing:
    case BeforeNewMarks::Held:
    case BeforeNewMarks::ZoomedAfter:
    case BeforeNewMarks::ScrolledAfter:
        break;
    // Others drawn in their place before the next paint, as many as were taken away.
    case BeforeNewMarks::LastTakenAway:
        // Each of the crowd is three marks: a circle, an anchored cross and a rectangle.
        canvas_->removeMarksFrom(canvas_->markCount() - 2 * 3);
        drawCrowd(*canvas_, crowd + QPointF(30, 30), Qt::green, 2);
        break;
    case BeforeNewMarks::Cleared:
        canvas_->clearDrawing();
        drawCrowd(*canvas_, crowd + QPointF(30, 30), Qt::green, 6);
        break;
    }
    QCoreApplication::processEvents();

    // When held, the four blue markers must still all show once holding ends.
    canvas_->holdMarkUpdates(before == BeforeNewMarks::Held);
    // One marker at a time, painted before the next, as presses come.
    for (int n = 0; n < 4; ++n) {
        // Offsets of -30, -5, 20 and 45 twips across and -15, -5, 5 and 15 down, so each marker
        // overlaps the ones before it.
        drawCrowd(*canvas_, crowd + QPointF(n * 25 - 30, n * 10 - 15), Qt::blue, 1);
        QCoreApplication::processEvents();
    }
    canvas_->holdMarkUpdates(false);
    QCoreApplication::processEvents();
    // Another view, then one more marker: after the scroll, where the view was not before.
    const bool movesAfter =
        before == BeforeNewMarks::ZoomedAfter || before == BeforeNewMarks::ScrolledAfter;
    // (2775, 1500) twips is pixel (185, 100), which comes into view only after the extra scroll of
    // (60, 40).
    const QPointF last =
        before == BeforeNewMarks::ScrolledAfter ? QPointF(2775, 1500) : crowd + QPointF(-15, 45);
    if (before == BeforeNewMarks::ZoomedAfter) {
        canvas_->setZoomPercent(200);
        canvas_->scrollTo(QPoint(0, 0));
    }
    if (before == BeforeNewMarks::ScrolledAfter)
        canvas_->scrollTo(offset + QPoint(60, 40));
    if (movesAfter) {
        drawCrowd(*canvas_, last, Qt::blue, 1);
        QCoreApplication::processEvents();
    }

    // Never shown: it takes the final zoom and scroll offset, and every mark left is drawn on it
    // in order, then rendered once.
    GraphCanvas reference;
    reference.setRoom(QSize(260, 180));
    reference.setPicture(stripedPicture(300, 200));
    reference.setZoomPercent(canvas_->zoomPercent());
    reference.scrollTo(canvas_->scrollOffset());
    // Checks that the reference clamps the offset the same way the shown canvas did, so both views
    // cover the same region.
    QCOMPARE(reference.scrollOffset(), canvas_->scrollOffset());
    switch (before) {
    case BeforeNewMarks::Nothing:
    case BeforeNewMarks::Held:
    case BeforeNewMarks::ZoomedAfter:
    case BeforeNewMarks::ScrolledAfter:
        drawCrowd(reference, crowd, Qt::red, 6);
        break;
    case BeforeNewMarks::LastTakenAway:
        drawCrowd(reference, crowd, Qt::red, 4);
        drawCrowd(reference, crowd + QPointF(30, 30), Qt::green, 2);
        break;
    case BeforeNewMarks::Cleared:
        drawCrowd(reference, crowd + QPointF(30, 30), Qt::green, 6);
        break;
    }
    for (int n = 0; n < 4; ++n)
        drawCrowd(reference, crowd + QPointF(n * 25 - 30, n * 10 - 15), Qt::blue, 1);
    if (movesAfter)
        drawCrowd(reference, last, Qt::blue, 1);

    const QRect inside = canvas_->contentsRect();
    const QImage shown = shownOnScreen(*canvas_).copy(inside);
    // The reference is rendered over the same window colour the shown canvas uses to fill around
    // the picture, so the two images can match pixel for pixel.
    const QImage whole = reference.renderContent(QRect(reference.scrollOffset(), inside.size()),
                                                 canvas_->palette().window().color().rgb());
    QCOMPARE(shown.size(), whole.size());
    int differing = 0;
    bool blueShows = false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            differing += shown.pixel(x, y) != whole.pixel(x, y) ? 1 : 0;
            blueShows = blueShows || shown.pixel(x, y) == qRgb(0, 0, 255);
        }
    // Any difference is a pixel painted in stale order or left over; blue must also show, so the
    // comparison cannot pass with no markers in view.
    QCOMPARE(differing, 0);
    QVERIFY(blueShows);
}

void TestGraphCanvas::markerRepaintsItsPlaceUnlessHeld_data()
{
    QTest::addColumn<bool>("held");
    // A press is not held, yet its recorder lets go of holding before it draws.
    QTest::newRow("one marker, not held") << false;
    QTest::newRow("markers held, then let go") << true;
}

// A marker drawn on its own repaints its own place; marks held while drawn are shown with one
// repaint of the whole inside when let go.
void TestGraphCanvas::markerRepaintsItsPlaceUnlessHeld()
{
    QFETCH(bool, held);
    canvas_->setPicture(greyPicture(508, 349));
    canvas_->show();
    QVERIFY(QTest::qWaitForWindowExposed(canvas_));
    QCoreApplication::processEvents();

    PaintRecorder recorder(*canvas_);
    canvas_->holdMarkUpdates(held);
    // A circle at pixel (100, 60) with a radius of 60 twips, 4 pixels, passing through pixel (104,
    // 60).
    canvas_->drawCircle(fromTwips(1500, 900), pixelsOf(60), Qt::blue);
    canvas_->holdMarkUpdates(false);
    QCoreApplication::processEvents();

    const qint64 painted = areaOf(recorder.regionOf(canvas_->objectName()));
    const qint64 inside =
        qint64(canvas_->contentsRect().width()) * canvas_->contentsRect().height();
    QVERIFY(painted > 0);
    // Let go after holding, the canvas repaints at least its whole inside at once.
    if (held)
        QVERIFY(painted >= inside);
    else
        QVERIFY2(painted * 20 < inside,
                 qPrintable(QStringLiteral("repainted %1 of %2 pixels").arg(painted).arg(inside)));
    // Pixel (104, 60), plus the border, lies on the circle's right edge, so it must show blue in
    // both cases.
    QCOMPARE(canvas_->grab().toImage().pixel(2 + 100 + 4, 2 + 60), qRgb(0, 0, 255));
}

QTEST_MAIN(TestGraphCanvas)
#include "tst_graph_canvas.moc"
