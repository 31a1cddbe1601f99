/*
 * Tests the marker style pickers of the main window: the symbol strip, the line thickness box, the
 * colour palette and the marker size scroll bar. Each test presses a picker at a point inside its
 * border with pressPicker. It then checks the window state or the canvas pen width, and uses
 * showsStorePicture to check which store picture the picker's box now shows. The data rows sit on
 * both sides of each hit region's edges, so a one-pixel shift in hit testing fails a row. The
 * drawing tests render a marker with drawMarker and measure the canvas drawing layer's painted
 * pixels with paintedExtent.
 */
#include "tests/support/fake_platform.h"
#include "tests/support/main_window_test.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/marker_drawing.h"
#include "ui/canvas/picture_box.h"
#include "ui/look/picture_store.h"
#include "ui/main/digitizer_window.h"

#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <array>
#include <memory>
#include <optional>
#include <utility>

using namespace tarlen;
using namespace tarlen::testing;

using ShownPicture = std::optional<StorePicture>;
// Lets std::optional<StorePicture> be a QTest data column; std::nullopt in a row means the box
// must show no picture at all.
Q_DECLARE_METATYPE(ShownPicture)

namespace {

// A press of a picker at a pixel of its inside, past its border.
void pressPicker(PictureBox &picker, QPoint inside, Qt::MouseButton button = Qt::LeftButton)
{
    // Points are given from the first pixel inside the frame, so the border width is added on both
    // axes; with a border of 2, inside (10, 1) is clicked at widget pixel (12, 3).
    const int border = picker.borderWidth();
    QTest::mouseClick(&picker, button, {}, inside + QPoint(border, border));
}

// Whether the box shows that store picture; none means no picture at all.
bool showsStorePicture(const PictureBox &box, std::optional<StorePicture> picture)
{
    // Each test clears the box first, so a null pixmap here shows that the click set no picture.
    if (!picture)
        return box.picture().isNull();
    if (box.picture().isNull())
        return false;
    // The shown pixmap is converted to RGB32 before it is compared with the reference image, so
    // its native format plays no part in the comparison.
    return box.picture().toImage().convertToFormat(QImage::Format_RGB32) ==
           drawStorePicture(*picture);
}

// Gives the bounding box of every pixel whose alpha is not zero, or an empty QRect when nothing
// was painted; uniting 1x1 rectangles makes right() and bottom() the last painted pixel.
QRect paintedExtent(const QImage &layer)
{
    QRect box;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(layer.pixel(x, y)) != 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

class TestMarkerStylePickers : public testing::MainWindowTest {
    Q_OBJECT

private slots:
    void symbolStrip_data();
    void symbolStrip();
    void thicknessPicker_data();
    void thicknessPicker();
    void palette_data();
    void palette();
    void dotResetsTheThicknessButNotItsPicture();
    void sizeScrollBar_data();
    void sizeScrollBar();
};

// Rows at x 10 walk down the strip: kind 1 covers y 2 to 21, kind 2 covers y 24 to 48, and the
// one-pixel rows just outside each band select nothing. The rows at y 85 also bound the strip
// across, from x 2 to 21.
void TestMarkerStylePickers::symbolStrip_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("kind");
    QTest::addColumn<ShownPicture>("picture");

    // By default a row expects no change (no picture) and is pressed with the left button.
    const auto row = [](QPoint at, int kind, ShownPicture picture = std::nullopt,
                        Qt::MouseButton button = Qt::LeftButton) {
        QTest::addRow("(%d, %d) kind %d", at.x(), at.y(), kind) << at << button << kind << picture;
    };
    row({10, 1}, 0);
    row({10, 2}, 1, StorePicture::DotSymbol);
    row({10, 14}, 1, StorePicture::DotSymbol);
    row({10, 21}, 1, StorePicture::DotSymbol);
    row({10, 22}, 0);
    row({10, 23}, 0);
    row({10, 24}, 2, StorePicture::PlusSymbol);
    row({10, 48}, 2, StorePicture::PlusSymbol);
    row({10, 49}, 0);
    row({10, 50}, 0);
    row({10, 61}, 3, StorePicture::CrossSymbol);
    row({10, 73}, 0);
    row({10, 74}, 0);
    row({10, 85}, 4, StorePicture::CircleSymbol);
    row({2, 85}, 4, StorePicture::CircleSymbol);
    row({21, 85}, 4, StorePicture::CircleSymbol);
    row({1, 85}, 0);
    row({22, 85}, 0);
    row({10, 97}, 0);
    row({10, 98}, 0);
    // The right and middle buttons select a symbol just as the left one does.
    row({10, 110}, 5, StorePicture::SquareSymbol, Qt::RightButton);
    row({10, 123}, 0);
    row({10, 124}, 0);
    row({10, 134}, 6, StorePicture::DiamondSymbol, Qt::MiddleButton);
    row({10, 145}, 6, StorePicture::DiamondSymbol);
    row({10, 146}, 0);
}

void TestMarkerStylePickers::symbolStrip()
{
    QFETCH(QPoint, at);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, kind);
    QFETCH(ShownPicture, picture);

    // No kind and no picture beforehand, so that a click outside shows as no change.
    mainWindow().state().symbolKind = 0;
    controls().currentSymbolBox->setPicture(QPixmap());

    pressPicker(*controls().symbolStrip, at, button);

    // A kind of 0 here means the click left the cleared kind untouched.
    QCOMPARE(mainWindow().state().symbolKind, kind);
    QVERIFY(showsStorePicture(*controls().currentSymbolBox, picture));
}

void TestMarkerStylePickers::thicknessPicker_data()
{
    // The thickness bands run down the box: y 6 to 15 gives pen 1, y 18 to 29 gives pen 2, and y
    // 32 to 41 gives pen 3. Across the box, x 6 to 39 is inside and x 5 and 40 are outside.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("penWidth");
    QTest::addColumn<ShownPicture>("picture");

    // A pen width of 9 is what the canvas keeps when the click selects nothing.
    const auto row = [](QPoint at, int penWidth, ShownPicture picture = std::nullopt) {
        QTest::addRow("(%d, %d) pen %d", at.x(), at.y(), penWidth) << at << penWidth << picture;
    };
    row({20, 5}, 9);
    row({20, 6}, 1, StorePicture::ThinThickness);
    row({20, 15}, 1, StorePicture::ThinThickness);
    row({20, 16}, 9);
    row({20, 17}, 9);
    row({20, 18}, 2, StorePicture::MiddleThickness);
    row({20, 29}, 2, StorePicture::MiddleThickness);
    row({20, 30}, 9);
    row({20, 31}, 9);
    row({20, 32}, 3, StorePicture::ThickThickness);
    row({20, 35}, 3, StorePicture::ThickThickness);
    row({20, 41}, 3, StorePicture::ThickThickness);
    row({20, 42}, 9);
    row({5, 35}, 9);
    row({6, 35}, 3, StorePicture::ThickThickness);
    row({39, 35}, 3, StorePicture::ThickThickness);
    row({40, 35}, 9);
}

void TestMarkerStylePickers::thicknessPicker()
{
    QFETCH(QPoint, at);
    QFETCH(int, penWidth);
    QFETCH(ShownPicture, picture);

    // Pen width 9 and an empty box are set up so that a miss leaves both visibly unchanged.
    controls().canvas->setPenWidth(9);
    controls().lineThicknessBox->setPicture(QPixmap());

    pressPicker(*controls().lineThicknessBox, at);

    QCOMPARE(controls().canvas->penWidth(), penWidth);
    QVERIFY(showsStorePicture(*controls().lineThicknessBox, picture));
}

void TestMarkerStylePickers::palette_data()
{
    // The swatches form two rows of four, 16 pixels apart across. Black spans x 36 to 45 and y 5
    // to 14, and brown's far corner is (93, 30). Every point off a swatch, including the preview
    // and the border, gives blue.
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<MarkerColor>("colour");
    QTest::addColumn<ShownPicture>("picture");

    constexpr MarkerColor blue{0, 0, 255};
    const auto row = [](const char *what, QPoint at, MarkerColor colour, StorePicture picture) {
        QTest::addRow("%s (%d, %d)", what, at.x(), at.y()) << at << colour << ShownPicture(picture);
    };
    row("black", {40, 10}, {0, 0, 0}, StorePicture::BlackPalette);
    row("white", {40, 25}, {255, 255, 255}, StorePicture::WhitePalette);
    row("red", {56, 10}, {255, 0, 0}, StorePicture::RedPalette);
    row("blue", {56, 25}, blue, StorePicture::BluePalette);
    row("green", {72, 10}, {0, 255, 0}, StorePicture::GreenPalette);
    row("yellow", {72, 25}, {255, 255, 0}, StorePicture::YellowPalette);
    // The pink swatch sets the colour to pure magenta, and the box shows the pink picture.
    row("magenta behind the pink swatch", {88, 10}, {255, 0, 255}, StorePicture::PinkPalette);
    row("brown", {88, 25}, {128, 64, 0}, StorePicture::BrownPalette);
    row("black, inner corner", {36, 5}, {0, 0, 0}, StorePicture::BlackPalette);
    row("black, far inner corner", {45, 14}, {0, 0, 0}, StorePicture::BlackPalette);
    row("brown, far inner corner", {93, 30}, {128, 64, 0}, StorePicture::BrownPalette);
    row("preview gives blue", {15, 15}, blue, StorePicture::BluePalette);
    row("between columns gives blue", {48, 10}, blue, StorePicture::BluePalette);
    row("between rows gives blue", {40, 17}, blue, StorePicture::BluePalette);
    row("left edge gives blue", {35, 10}, blue, StorePicture::BluePalette);
    row("right edge gives blue", {46, 10}, blue, StorePicture::BluePalette);
    row("top edge gives blue", {40, 4}, blue, StorePicture::BluePalette);
    row("bottom edge gives blue", {40, 31}, blue, StorePicture::BluePalette);
    row("last column's right edge gives blue", {94, 25}, blue, StorePicture::BluePalette);
    row("border gives blue", {0, 0}, blue, StorePicture::BluePalette);
}

// Every click falls back to blue first, whatever was chosen before.
void TestMarkerStylePickers::palette()
{
    QFETCH(QPoint, at);
    QFETCH(MarkerColor, colour);
    QFETCH(ShownPicture, picture);

    // Red is picked first to prove that clicks reach the palette. The state is then set to an
    // unusual colour and the picture is cleared, so a miss must write blue rather than keep the
    // earlier choice.
    pressPicker(*controls().colourPalette, QPoint(56, 10));
    QCOMPARE(mainWindow().state().markerColor, (MarkerColor{255, 0, 0}));
    mainWindow().state().markerColor = MarkerColor{1, 2, 3};
    controls().colourPalette->setPicture(QPixmap());

    pressPicker(*controls().colourPalette, at);

    QCOMPARE(mainWindow().state().markerColor, colour);
    QVERIFY(showsStorePicture(*controls().colourPalette, picture));
}

void TestMarkerStylePickers::dotResetsTheThicknessButNotItsPicture()
{
    // The thick pen (3) is chosen first so that the reset to 1 by drawing a dot can be seen.
    pressPicker(*controls().lineThicknessBox, QPoint(20, 35));
    QCOMPARE(controls().canvas->penWidth(), 3);

    // Positions are in twips, 15 to a pixel: 1500 twips is pixel 100.
    float x = 1500;
    float y = 1500;
    std::int16_t dot = 1;
    std::int16_t size = 2;
    drawMarker(*controls().canvas, mainWindow().state().markerColor, x, y, dot, size);
    QCOMPARE(controls().canvas->penWidth(), 1);

    // A plus of size 2 at pixel (200, 100): its horizontal arm is one pixel high, and the right
    // and lower arms reach one pixel farther than the left and upper ones.
    controls().canvas->clearDrawing();
    // 3000 twips across is pixel 200, while y stays at pixel 100.
    x = 3000;
    std::int16_t plus = 2;
    drawMarker(*controls().canvas, mainWindow().state().markerColor, x, y, plus, size);
    const QImage &layer = controls().canvas->drawingLayer();
    // Pixel 196 of row 100 lies on the left arm, and the empty rows 99 and 101 show that the arm
    // is one pixel high.
    QCOMPARE(qAlpha(layer.pixel(196, 100)), 255);
    QCOMPARE(qAlpha(layer.pixel(196, 99)), 0);
    QCOMPARE(qAlpha(layer.pixel(196, 101)), 0);
    // The arms reach from 195 to 206 across and from 95 to 106 down: 5 pixels to the left and up,
    // 6 to the right and down.
    QCOMPARE(paintedExtent(layer), QRect(QPoint(195, 95), QPoint(206, 106)));

    // The box still shows the thick picture, although the pen is now 1.
    QVERIFY(showsStorePicture(*controls().lineThicknessBox, StorePicture::ThickThickness));
}

void TestMarkerStylePickers::sizeScrollBar_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("extent");

    // A square centred on (3000, 3000) twips, pixel 200: its half-size is 40 twips per step.
    QTest::newRow("1") << 1 << QRect(QPoint(197, 197), QPoint(203, 203));
    QTest::newRow("5") << 5 << QRect(QPoint(187, 187), QPoint(213, 213));
    QTest::newRow("10") << 10 << QRect(QPoint(173, 173), QPoint(227, 227));
}

void TestMarkerStylePickers::sizeScrollBar()
{
    QFETCH(int, value);
    QFETCH(QRect, extent);

    // Pressing (10, 110) picks the square, kind 5 in the strip data, so the drawn marker has a
    // square extent.
    pressPicker(*controls().symbolStrip, QPoint(10, 110));
    controls().markerSizeScrollBar->setValue(value);

    // The label and the state's symbol size both follow the scroll bar at once.
    QCOMPARE(controls().markerSizeLabel->text(), QString::number(value));
    QCOMPARE(mainWindow().state().symbolSize, value);

    float x = 3000;
    float y = 3000;
    drawMarker(*controls().canvas, mainWindow().state().markerColor, x, y,
               mainWindow().state().symbolKind, mainWindow().state().symbolSize);
    QCOMPARE(paintedExtent(controls().canvas->drawingLayer()), extent);
}

QTEST_MAIN(TestMarkerStylePickers)
#include "tst_marker_style_pickers.moc"
