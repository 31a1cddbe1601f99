/*
 * Checks how drawMarker turns a twip position, kind, size and colour into pixels on a
 * GraphCanvas's drawing layer, with positions converted at 15 twips a pixel (600 twips is pixel
 * 40). init gives each test a fresh canvas over a white picture, and most tests read back only the
 * drawing layer's painted pixels and their bounding box. The last test instead starts the main
 * window and presses through it, so the marker comes from the window's own canvas and state.
 * drawMarker takes the size by reference, so every call passes a local that the test can inspect
 * afterwards.
 */
#include "tests/support/frame_watch.h"
#include "tests/support/main_window_test.h"
#include "tests/support/sample_calibration.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/marker_drawing.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"

#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <utility>

using namespace tarlen;
using testing::paintedPixels;

namespace {

constexpr MarkerColor kBlue{0, 0, 255};

// A white picture large enough for markers of every size around pixel (40, 40).
QImage whitePicture()
{
    // 80 by 80 pixels leaves room around pixel (40, 40) for the widest reach tested, 27 pixels at
    // size 10.
    QImage picture(80, 80, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

QRect boundingRect(const QList<QPoint> &pixels)
{
    // A null QRect united with the first one-pixel rect becomes that rect, so an empty list gives
    // a null box.
    QRect box;
    for (const QPoint &p : pixels)
        box |= QRect(p, QSize(1, 1));
    return box;
}

} // namespace

class TestMarkerDrawing : public testing::MainWindowTest {
    Q_OBJECT

public:
    // The main window is not started before each test; only pressUsesTheStartUpStyle calls
    // startWindow.
    TestMarkerDrawing() : MainWindowTest(Start::ByTheTest) {}

private slots:
    void init();

    void plusOfSizeOneCoversItsArms();
    void reachAtClickPositions_data();
    void reachAtClickPositions();
    void circleOfSizeThreeHasRadius120Twips();
    void dotIsAsWideAsItsSizeAndResetsThePen();
    void wideDotIsRound_data();
    void wideDotIsRound();
    void sizeZeroDrawsAsOneAndWritesOneBack_data();
    void sizeZeroDrawsAsOneAndWritesOneBack();
    void unknownKindsDrawNothing_data();
    void unknownKindsDrawNothing();
    void coloursComeOutExactly_data();
    void coloursComeOutExactly();
    void clearDrawingLeavesThePicture();
    void pressUsesTheStartUpStyle();

private:
    // Points at owned_'s canvas, which is replaced in every init, so no drawing carries from one
    // test to the next.
    GraphCanvas *canvas_ = nullptr;
    std::unique_ptr<GraphCanvas> owned_;
};

void TestMarkerDrawing::init()
{
    // The base class is set up first, then the standalone canvas is created over the white
    // picture.
    MainWindowTest::init();
    owned_ = std::make_unique<GraphCanvas>();
    canvas_ = owned_.get();
    canvas_->setPicture(whitePicture());
}

void TestMarkerDrawing::plusOfSizeOneCoversItsArms()
{
    std::int16_t size = 1;
    drawMarker(*canvas_, kBlue, 300, 200, 2, size);

    // Ends round to the nearest pixel: 260 and 360 twips across, 160 and 260 down.
    QList<QPoint> expected;
    // The arm spans 260/15 = 17.33 to 360/15 = 24 and rounds to 17 to 24, but the line leaves out
    // its end pixel, so the last pixel is 23.
    for (int x = 17; x <= 23; ++x)
        expected.append(QPoint(x, 13));
    // Vertically 160/15 = 10.67 rounds to 11 and 260/15 = 17.33 rounds to 17, less the end pixel,
    // giving 16. Row 13 is skipped because the horizontal arm already lists (20, 13).
    for (int y = 11; y <= 16; ++y)
        if (y != 13)
            expected.append(QPoint(20, y));
    QList<QPoint> painted = paintedPixels(canvas_->drawingLayer());
    // Both lists are sorted the same way so the comparison ignores the order in which pixels were
    // painted.
    const auto byRowThenColumn = [](const QPoint &a, const QPoint &b) {
        return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x());
    };
    std::sort(expected.begin(), expected.end(), byRowThenColumn);
    std::sort(painted.begin(), painted.end(), byRowThenColumn);
    QCOMPARE(painted, expected);
}

void TestMarkerDrawing::reachAtClickPositions_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("up");
    QTest::addColumn<int>("down");

    // Pixels the marker reaches from the pressed pixel. The half-size is 40 twips a step
    // (2 2/3 pixels); the plus's right and lower arms run 20 twips (1 1/3 pixels) farther, the
    // cross's 16 (about the one pixel that a line leaves out at its end).
    const auto row = [](const char *kind, int k, int size, int left, int right, int up, int down) {
        // The tag names the marker and size only; the kind number travels in the data column.
        QTest::addRow("%s size %d", kind, size) << k << size << left << right << up << down;
    };
    row("dot", 1, 1, 0, 0, 0, 0);
    row("dot", 1, 2, 0, 1, 0, 1);
    row("dot", 1, 3, 1, 1, 1, 1);
    row("plus", 2, 1, 3, 3, 3, 3);
    // For example, plus size 2 spans 520/15 = 34.67, which rounds to 35 (5 left of 40). Its right
    // end is 700/15 = 46.67, which rounds to 47, less the end pixel, giving 46 (6 right).
    row("plus", 2, 2, 5, 6, 5, 6);
    row("plus", 2, 3, 8, 8, 8, 8);
    row("plus", 2, 4, 11, 11, 11, 11);
    row("plus", 2, 5, 13, 14, 13, 14);
    row("plus", 2, 10, 27, 27, 27, 27);
    const std::array<std::pair<const char *, int>, 4> symmetric = {
        {{"cross", 3}, {"circle", 4}, {"square", 5}, {"diamond", 6}}};
    for (const auto &[name, kind] : symmetric) {
        row(name, kind, 1, 3, 3, 3, 3);
        row(name, kind, 2, 5, 5, 5, 5);
        row(name, kind, 3, 8, 8, 8, 8);
        row(name, kind, 4, 11, 11, 11, 11);
        row(name, kind, 10, 27, 27, 27, 27);
    }
}

void TestMarkerDrawing::reachAtClickPositions()
{
    QFETCH(int, kind);
    QFETCH(int, size);
    QFETCH(int, left);
    QFETCH(int, right);
    QFETCH(int, up);
    QFETCH(int, down);

    // A press on pixel (40, 40) reports 600 twips, the pixel's corner.
    const QPoint centre(40, 40);
    // A local is needed because drawMarker may write the size back.
    std::int16_t olcekk = static_cast<std::int16_t>(size);
    drawMarker(*canvas_, kBlue, 600, 600, static_cast<std::int16_t>(kind), olcekk);

    const QImage &layer = canvas_->drawingLayer();
    const QList<QPoint> painted = paintedPixels(layer);
    // A QRect built from two points includes both corners, so this spans exactly left..right and
    // up..down around the centre.
    QCOMPARE(boundingRect(painted), QRect(QPoint(centre.x() - left, centre.y() - up),
                                          QPoint(centre.x() + right, centre.y() + down)));
    // The pressed pixel itself must be fully opaque for every kind.
    QCOMPARE(qAlpha(layer.pixel(centre)), 255);
    for (const QPoint &p : painted) {
        const QPoint d = p - centre;
        const QByteArray where = QStringLiteral("(%1, %2)").arg(d.x()).arg(d.y()).toLatin1();
        if (kind == 2) // both arms run through the centre
            QVERIFY2(d.x() == 0 || d.y() == 0, where.constData());
        if (kind == 3) // both strokes run through the centre on its diagonals
            QVERIFY2(std::abs(d.x()) == std::abs(d.y()), where.constData());
    }
    // Circle, square and diamond are outlines around their centre dot.
    if (kind >= 4)
        QCOMPARE(qAlpha(layer.pixel(centre + QPoint(1, 1))), 0);
}

void TestMarkerDrawing::circleOfSizeThreeHasRadius120Twips()
{
    std::int16_t size = 3;
    // Centre (20, 13): 300/15 = 20 and 200/15 = 13.33 rounds to 13. Radius 120 twips is 8 pixels,
    // hence the box 12..28 by 5..21.
    drawMarker(*canvas_, kBlue, 300, 200, 4, size);

    const QImage &layer = canvas_->drawingLayer();
    QCOMPARE(boundingRect(paintedPixels(layer)), QRect(QPoint(12, 5), QPoint(28, 21)));
    for (const QPoint &onCircle : {QPoint(28, 13), QPoint(12, 13), QPoint(20, 5), QPoint(20, 21)})
        QCOMPARE(qAlpha(layer.pixel(onCircle)), 255);
    // Halfway out along the radius the circle is empty: only its outline is painted.
    QCOMPARE(qAlpha(layer.pixel(24, 13)), 0);
}

void TestMarkerDrawing::dotIsAsWideAsItsSizeAndResetsThePen()
{
    // A wide pen is set first to show that the dot is sized by its size, not by the pen.
    canvas_->setPenWidth(3);
    std::int16_t size = 2;
    drawMarker(*canvas_, kBlue, 300, 200, 1, size);

    const QRect dot = boundingRect(paintedPixels(canvas_->drawingLayer()));
    QCOMPARE(dot.width(), 2);
    QCOMPARE(dot.height(), 2);
    QVERIFY(dot.contains(20, 13));
    QCOMPARE(paintedPixels(canvas_->drawingLayer()).size(), 4);
    // Drawing the dot leaves the pen at width 1 whatever it was before.
    QCOMPARE(canvas_->penWidth(), 1);
}

void TestMarkerDrawing::wideDotIsRound_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("pixels");

    // Pixel counts of the round dot: a plus of 5 at three pixels, 21 at five, 76 at ten.
    QTest::newRow("3") << 3 << 5;
    QTest::newRow("5") << 5 << 21;
    QTest::newRow("10") << 10 << 76;
}

void TestMarkerDrawing::wideDotIsRound()
{
    QFETCH(int, size);
    QFETCH(int, pixels);

    // Drawn at 600 twips so the dot surrounds pixel (40, 40).
    std::int16_t olcekk = static_cast<std::int16_t>(size);
    drawMarker(*canvas_, kBlue, 600, 600, 1, olcekk);

    const QImage &layer = canvas_->drawingLayer();
    const QList<QPoint> painted = paintedPixels(layer);
    const QRect box = boundingRect(painted);
    QCOMPARE(box.size(), QSize(size, size));
    QVERIFY(box.contains(40, 40));
    QCOMPARE(painted.size(), pixels);
    // Empty corners of a square box show the dot is round rather than square.
    for (const QPoint &corner :
         {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
        QCOMPARE(qAlpha(layer.pixel(corner)), 0);
}

void TestMarkerDrawing::sizeZeroDrawsAsOneAndWritesOneBack_data()
{
    QTest::addColumn<int>("kind");
    const std::array<const char *, 6> names = {"dot",    "plus",   "cross",
                                               "circle", "square", "diamond"};
    for (std::size_t i = 0; i < names.size(); ++i)
        QTest::newRow(names[i]) << static_cast<int>(i + 1);
}

void TestMarkerDrawing::sizeZeroDrawsAsOneAndWritesOneBack()
{
    QFETCH(int, kind);
    std::int16_t one = 1;
    drawMarker(*canvas_, kBlue, 300, 200, static_cast<std::int16_t>(kind), one);
    // copy() takes a separate image, since clearDrawing changes the layer the reference points to.
    const QImage sizeOne = canvas_->drawingLayer().copy();

    canvas_->clearDrawing();
    std::int16_t zero = 0;
    drawMarker(*canvas_, kBlue, 300, 200, static_cast<std::int16_t>(kind), zero);

    // A size of 0 is written back as 1 for the caller.
    QCOMPARE(zero, std::int16_t{1});
    QCOMPARE(canvas_->drawingLayer(), sizeOne);
}

void TestMarkerDrawing::unknownKindsDrawNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("0") << 0;
    QTest::newRow("7") << 7;
    QTest::newRow("-1") << -1;
}

void TestMarkerDrawing::unknownKindsDrawNothing()
{
    QFETCH(int, kind);
    // Pen width 3 and size 2 are set so the test can show an unknown kind leaves both untouched,
    // unlike a dot, which resets the pen.
    canvas_->setPenWidth(3);
    std::int16_t size = 2;
    drawMarker(*canvas_, kBlue, 300, 200, static_cast<std::int16_t>(kind), size);

    QVERIFY(paintedPixels(canvas_->drawingLayer()).isEmpty());
    QCOMPARE(canvas_->penWidth(), 3);
    QCOMPARE(size, std::int16_t{2});
}

void TestMarkerDrawing::coloursComeOutExactly_data()
{
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    QTest::newRow("brown") << 128 << 64 << 0;
    QTest::newRow("white") << 255 << 255 << 255;
    QTest::newRow("blue") << 0 << 0 << 255;
}

void TestMarkerDrawing::coloursComeOutExactly()
{
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    // MarkerColor holds 16-bit channels, so each int from the table is narrowed.
    const MarkerColor colour{static_cast<std::int16_t>(red), static_cast<std::int16_t>(green),
                             static_cast<std::int16_t>(blue)};
    for (std::int16_t kind = 1; kind <= 6; ++kind) {
        canvas_->clearDrawing();
        std::int16_t size = 2;
        drawMarker(*canvas_, colour, 300, 200, kind, size);
        const QList<QPoint> painted = paintedPixels(canvas_->drawingLayer());
        QVERIFY(!painted.isEmpty());
        for (const QPoint &p : painted)
            QCOMPARE(canvas_->drawingLayer().pixel(p), qRgb(red, green, blue));
    }
}

void TestMarkerDrawing::clearDrawingLeavesThePicture()
{
    canvas_->resize(canvas_->size());
    // The widget image before any marker is the reference that clearDrawing must restore.
    const QImage before = canvas_->grab().toImage();
    std::int16_t size = 3;
    drawMarker(*canvas_, MarkerColor{128, 64, 0}, 300, 200, 5, size);
    QVERIFY(canvas_->grab().toImage() != before);

    canvas_->clearDrawing();

    QVERIFY(paintedPixels(canvas_->drawingLayer()).isEmpty());
    QCOMPARE(canvas_->grab().toImage(), before);
    // Clearing also moves the current point back to the origin.
    QCOMPARE(canvas_->currentPoint(), QPointF(0, 0));
}

void TestMarkerDrawing::pressUsesTheStartUpStyle()
{
    startWindow();
    testing::calibrateSampleGraph(mainWindow());
    GraphCanvas *canvas = controls().canvas;

    // A press on line 1 draws its marker in the style in force.
    QTest::mouseClick(mainWindow().controls().nextLineButton, Qt::LeftButton);
    testing::pressAt(mainWindow(), 300, 200);

    // A blue circle of size 2: radius 80 twips, 5 pixels.
    const QImage &layer = canvas->drawingLayer();
    // Radius 80 twips is 5.33 pixels around (20, 13), giving 15..25 by 8..18.
    QCOMPARE(boundingRect(paintedPixels(layer)), QRect(QPoint(15, 8), QPoint(25, 18)));
    QCOMPARE(layer.pixel(25, 13), qRgb(0, 0, 255));

    // The window state's size and colour are changed directly, so the next press uses them without
    // going through any controls.
    mainWindow().state().symbolSize = 0;
    mainWindow().state().markerColor = MarkerColor{255, 0, 0};
    testing::pressAt(mainWindow(), 300, 200);
    // The press writes the corrected size 1 back into the window state.
    QCOMPARE(mainWindow().state().symbolSize, std::int16_t{1});
    // A size 1 circle has a radius of 40 twips, 2.67 pixels, so its right edge rounds to column
    // 23.
    QCOMPARE(canvas->drawingLayer().pixel(23, 13), qRgb(255, 0, 0));
}

QTEST_MAIN(TestMarkerDrawing)
#include "tst_marker_drawing.moc"
