/*
 * Checks, pixel by pixel, the pictures that the picture store draws and the pointer selection
 * window that shows them. Each `_data` slot builds rows of expected sizes, colours, ink points or
 * positions. The matching slot draws the picture through `drawStorePicture` or another draw
 * function and compares sampled pixels against those rows. `at()` forces full alpha so that any
 * pixel compares directly with a `qRgb` constant. `inkShape` turns black pixels into a sorted list
 * that does not depend on position, so a symbol cut from the strip can be matched against its own
 * picture. The window tests build a `PointerSelectionWindow` and look up children by object name,
 * and `form6StoreBoxes` uses its data tag as that name.
 */
#include "ui/look/picture_store.h"
#include "ui/windows/pointer_selection_window.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>

using namespace tarlen;

namespace {

// Reference colours for sampled pixels. `qRgb` gives each one alpha 255, which is why `at()`
// forces the same alpha on the pixels it reads.
constexpr QRgb black = qRgb(0, 0, 0);
constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb grey = qRgb(128, 128, 128);
constexpr QRgb face = qRgb(212, 208, 200);
constexpr QRgb symbolBackground = qRgb(237, 234, 214);

// ORing in `0xff000000` sets the alpha byte to 255, so equality with a `qRgb` constant depends
// only on red, green and blue.
QRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y) | 0xff000000u;
}

// Black pixels of the image inside rows top..bottom, moved so that their bounding box starts at 0,
// 0.
QList<QPoint> inkShape(const QImage &image, int top, int bottom)
{
    // The scan runs row by row, then column by column, and collects every black pixel in the
    // inclusive rows `top..bottom` across the full width.
    QList<QPoint> ink;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (at(image, x, y) == black)
                ink.append(QPoint(x, y));
    // With no ink there is no bounding box, and returning here keeps `front()` from being read on
    // an empty list.
    if (ink.isEmpty())
        return ink;
    // The first point seeds the minimums, and the loop lowers them. For ink at (5,10), (6,10) and
    // (4,11), `left` is 4 and `first` is 10, so the points become (1,0), (2,0) and (0,1).
    int left = ink.front().x();
    int first = ink.front().y();
    for (const QPoint &p : ink) {
        left = std::min(left, p.x());
        first = std::min(first, p.y());
    }
    for (QPoint &p : ink)
        p -= QPoint(left, first);
    // Ordering by row, then by column, lets two shapes drawn at different offsets compare equal
    // point for point with `QCOMPARE`.
    std::sort(ink.begin(), ink.end(),
              [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    return ink;
}

// Pairs a data tag with the picture drawn for it.
struct NamedPicture {
    const char *name;
    StorePicture picture;
};

// `palettePreview_data` indexes this array and its colour list by the same position, so the two
// must stay in the same order.
constexpr std::array<NamedPicture, 8> palettePictures{{
    {"Picture7", StorePicture::BlackPalette},
    {"Picture8", StorePicture::WhitePalette},
    {"Picture9", StorePicture::BluePalette},
    {"Picture10", StorePicture::RedPalette},
    {"Picture11", StorePicture::GreenPalette},
    {"Picture12", StorePicture::YellowPalette},
    {"Picture13", StorePicture::PinkPalette},
    {"Picture14", StorePicture::BrownPalette},
}};

// Rows of the three thickness lines, thin to thick.
struct LineRows {
    // `first` and `last` are inclusive rows.
    int first;
    int last;
};
// The thin line is one row (10), the middle line two rows (22–23) and the thick line three rows
// (33–35).
constexpr std::array<LineRows, 3> thicknessLines{{{10, 10}, {22, 23}, {33, 35}}};

} // namespace

// Lets `StorePicture` serve as a `QTest` column type and as a `QFETCH` target.
Q_DECLARE_METATYPE(StorePicture)

class TestPictureStore : public QObject {
    Q_OBJECT

private slots:
    // `QTest` runs each plain slot once for every row that its `_data` slot of the same name adds.
    void pictureSizes_data();
    void pictureSizes();
    void symbolPictures_data();
    void symbolPictures();
    void stripSymbolsLieInTheirHitRanges_data();
    void stripSymbolsLieInTheirHitRanges();
    void stripHasInkOnlyInsideHitRanges();
    void thicknessPictures_data();
    void thicknessPictures();
    void palettePreview_data();
    void palettePreview();
    void paletteSwatches_data();
    void paletteSwatches();
    void pointerStylePictures();
    void form6StoreBoxes_data();
    void form6StoreBoxes();
    void form6Demonstration();
    void form6BackButtonRequestsMainWindow();
};

void TestPictureStore::pictureSizes_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QSize>("size");

    struct Row {
        const char *name;
        StorePicture picture;
        QSize size;
    };
    // The green palette picture is the only one 100 pixels wide; the other palette pictures are 99
    // wide.
    const Row rows[] = {
        {"Picture4", StorePicture::ThinThickness, {50, 47}},
        {"Picture5", StorePicture::MiddleThickness, {50, 47}},
        {"Picture6", StorePicture::ThickThickness, {50, 47}},
        {"Picture7", StorePicture::BlackPalette, {99, 35}},
        {"Picture8", StorePicture::WhitePalette, {99, 35}},
        {"Picture9", StorePicture::BluePalette, {99, 35}},
        {"Picture10", StorePicture::RedPalette, {99, 35}},
        {"Picture11", StorePicture::GreenPalette, {100, 35}},
        {"Picture12", StorePicture::YellowPalette, {99, 35}},
        {"Picture13", StorePicture::PinkPalette, {99, 35}},
        {"Picture14", StorePicture::BrownPalette, {99, 35}},
        {"Picture15", StorePicture::DotSymbol, {17, 17}},
        {"Picture16", StorePicture::PlusSymbol, {17, 17}},
        {"Picture17", StorePicture::CrossSymbol, {17, 17}},
        {"Picture18", StorePicture::CircleSymbol, {17, 17}},
        {"Picture19", StorePicture::SquareSymbol, {17, 17}},
        {"Picture20", StorePicture::DiamondSymbol, {17, 17}},
    };
    for (const Row &row : rows)
        QTest::newRow(row.name) << drawStorePicture(row.picture) << row.size;
    // The strip, the icon, the pointer-style options, the magnifier and the arrow demonstration
    // come from their own draw functions, not from `drawStorePicture`.
    QTest::newRow("symbol strip") << drawSymbolStrip() << QSize(24, 149);
    QTest::newRow("window icon") << drawWindowIcon() << QSize(16, 16);
    QTest::newRow("full crosshair option")
        << drawPointerStylePicture(PointerStyle::FullCrosshair) << QSize(34, 41);
    QTest::newRow("small cross option")
        << drawPointerStylePicture(PointerStyle::SmallCross) << QSize(34, 41);
    QTest::newRow("standard arrow option")
        << drawPointerStylePicture(PointerStyle::StandardArrow) << QSize(34, 41);
    QTest::newRow("magnifier") << drawMagnifierPicture() << QSize(40, 33);
    QTest::newRow("arrow demonstration") << drawArrowPointerPicture() << QSize(117, 61);
}

void TestPictureStore::pictureSizes()
{
    QFETCH(QImage, image);
    QFETCH(QSize, size);
    QCOMPARE(image.size(), size);
    // Every drawn picture must come back as RGB32, whatever its size.
    QCOMPARE(image.format(), QImage::Format_RGB32);
}

void TestPictureStore::symbolPictures_data()
{
    // `inked` points must be black and `bare` points must be the symbol background. `inkCount` is
    // the total number of black pixels in the 17 by 17 picture; the dot, for example, has 12.
    QTest::addColumn<StorePicture>("picture");
    QTest::addColumn<QList<QPoint>>("inked");
    QTest::addColumn<QList<QPoint>>("bare");
    QTest::addColumn<int>("inkCount");

    QTest::newRow("dot") << StorePicture::DotSymbol
                         << QList<QPoint>{{8, 6}, {9, 6}, {7, 7}, {10, 8}, {8, 9}, {9, 9}}
                         << QList<QPoint>{{7, 6}, {10, 6}, {7, 9}, {8, 5}, {8, 10}, {6, 7}} << 12;
    QTest::newRow("plus") << StorePicture::PlusSymbol
                          << QList<QPoint>{{8, 4}, {8, 12}, {4, 8}, {12, 8}, {8, 8}}
                          << QList<QPoint>{{8, 3}, {8, 13}, {3, 8}, {13, 8}, {7, 7}} << 17;
    QTest::newRow("cross") << StorePicture::CrossSymbol
                           << QList<QPoint>{{5, 4}, {12, 11}, {12, 4}, {5, 11}, {8, 7}, {9, 7}}
                           << QList<QPoint>{{4, 3}, {13, 12}, {13, 3}, {4, 12}, {8, 4}} << 16;
    QTest::newRow("circle") << StorePicture::CircleSymbol
                            << QList<QPoint>{{8, 4}, {12, 8}, {8, 12}, {4, 8}, {8, 8}, {10, 5}}
                            << QList<QPoint>{{8, 3}, {11, 5}, {7, 8}, {12, 12}, {13, 8}} << 21;
    QTest::newRow("square") << StorePicture::SquareSymbol
                            << QList<QPoint>{{4, 4}, {12, 4}, {4, 12}, {12, 12}, {8, 8}}
                            << QList<QPoint>{{3, 4}, {13, 12}, {5, 5}, {8, 3}, {8, 13}} << 33;
    QTest::newRow("diamond") << StorePicture::DiamondSymbol
                             << QList<QPoint>{{8, 3}, {13, 8}, {8, 13}, {3, 8}, {8, 8}, {10, 5}}
                             << QList<QPoint>{{8, 2}, {14, 8}, {2, 8}, {8, 14}, {9, 3}, {7, 8}}
                             << 21;
}

void TestPictureStore::symbolPictures()
{
    QFETCH(StorePicture, picture);
    QFETCH(QList<QPoint>, inked);
    QFETCH(QList<QPoint>, bare);
    QFETCH(int, inkCount);

    const QImage image = drawStorePicture(picture);
    for (const QPoint &p : inked)
        QVERIFY2(at(image, p.x(), p.y()) == black,
                 qPrintable(QString("(%1, %2)").arg(p.x()).arg(p.y())));
    for (const QPoint &p : bare)
        QVERIFY2(at(image, p.x(), p.y()) == symbolBackground,
                 qPrintable(QString("(%1, %2)").arg(p.x()).arg(p.y())));
    // Every pixel is either ink or background, and the ink count pins the whole outline.
    int count = 0;
    // The scan covers all 289 pixels. It rejects any third colour, such as an anti-aliased grey,
    // and totals the ink, so a stray or missing pixel anywhere fails even where no point was
    // named.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = at(image, x, y);
            QVERIFY(pixel == black || pixel == symbolBackground);
            count += pixel == black ? 1 : 0;
        }
    }
    QCOMPARE(count, inkCount);
}

void TestPictureStore::stripSymbolsLieInTheirHitRanges_data()
{
    // `from` and `to` are exclusive row bounds. `centreRow` is the row around which the symbol's
    // ink must be centred.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("centreRow");
    QTest::addColumn<StorePicture>("symbol");

    // The strip's hit ranges: a click selects when from < y < to and 1 < x < 22.
    QTest::newRow("dot 1..22") << 1 << 22 << 14 << StorePicture::DotSymbol;
    QTest::newRow("plus 23..49") << 23 << 49 << 37 << StorePicture::PlusSymbol;
    QTest::newRow("cross 50..73") << 50 << 73 << 61 << StorePicture::CrossSymbol;
    QTest::newRow("circle 74..97") << 74 << 97 << 85 << StorePicture::CircleSymbol;
    QTest::newRow("square 98..123") << 98 << 123 << 110 << StorePicture::SquareSymbol;
    QTest::newRow("diamond 124..146") << 124 << 146 << 134 << StorePicture::DiamondSymbol;
}

void TestPictureStore::stripSymbolsLieInTheirHitRanges()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, centreRow);
    QFETCH(StorePicture, symbol);

    const QImage strip = drawSymbolStrip();
    // The range holds exactly the symbol whose picture the click puts into Picture5.
    const QList<QPoint> expected = inkShape(drawStorePicture(symbol), 0, 16);
    QVERIFY(!expected.isEmpty());
    // Only rows `from + 1` to `to - 1` are scanned because the bounds are exclusive; for the plus
    // that means rows 24 to 48. `inkShape` removes the offset, so the symbol's place inside the
    // range does not matter.
    QCOMPARE(inkShape(strip, from + 1, to - 1), expected);

    // Centred within a pixel of column 12 and of its centre row.
    QRect ink;
    // `ink` starts as a null `QRect`, and `|=` with a null rectangle yields the other rectangle,
    // so the first black pixel seeds the bounding box.
    for (int y = from + 1; y < to; ++y)
        for (int x = 0; x < strip.width(); ++x)
            if (at(strip, x, y) == black)
                ink |= QRect(x, y, 1, 1);
    // For ink in columns 8 to 16, `QRectF` spans x 8 with width 9, so its centre is 12.5;
    // subtracting 0.5 gives 12, the centre pixel's own coordinate.
    const QPointF centre = QRectF(ink).center() - QPointF(0.5, 0.5);
    QVERIFY2(std::abs(centre.x() - 12) <= 1 && std::abs(centre.y() - centreRow) <= 1,
             qPrintable(QString("centre (%1, %2)").arg(centre.x()).arg(centre.y())));
}

void TestPictureStore::stripHasInkOnlyInsideHitRanges()
{
    // These are the same ranges as in `stripSymbolsLieInTheirHitRanges_data`.
    const std::array<std::pair<int, int>, 6> ranges{
        {{1, 22}, {23, 49}, {50, 73}, {74, 97}, {98, 123}, {124, 146}}};
    const QImage strip = drawSymbolStrip();
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < strip.width(); ++x) {
            if (at(strip, x, y) != black)
                continue;
            // Because both bounds are strict, rows 22 and 23, 49 and 50, 73 and 74, 97 and 98, 123
            // and 124, plus rows 0, 1 and 146 onward, must hold no ink at all, nor may columns 0,
            // 1 and 22 upward.
            const bool inside =
                x > 1 && x < 22 && std::any_of(ranges.begin(), ranges.end(), [y](const auto &r) {
                    return y > r.first && y < r.second;
                });
            QVERIFY2(inside, qPrintable(QString("ink at (%1, %2)").arg(x).arg(y)));
        }
    }
}

void TestPictureStore::thicknessPictures_data()
{
    QTest::addColumn<StorePicture>("picture");
    // `chosen` indexes `thicknessLines` for the highlighted line. The band fills rows
    // `bandTop..bandBottom` with `bandColour`, and each band contains its line: thin 6–15 holds
    // row 10, middle 18–27 holds 22–23, thick 30–39 holds 33–35.
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("bandTop");
    QTest::addColumn<int>("bandBottom");
    QTest::addColumn<QRgb>("bandColour");

    QTest::newRow("Picture4 thin")
        << StorePicture::ThinThickness << 0 << 6 << 15 << qRgb(10, 36, 106);
    QTest::newRow("Picture5 middle")
        << StorePicture::MiddleThickness << 1 << 18 << 27 << qRgb(0, 0, 128);
    QTest::newRow("Picture6 thick")
        << StorePicture::ThickThickness << 2 << 30 << 39 << qRgb(0, 0, 128);
}

void TestPictureStore::thicknessPictures()
{
    QFETCH(StorePicture, picture);
    QFETCH(int, chosen);
    QFETCH(int, bandTop);
    QFETCH(int, bandBottom);
    QFETCH(QRgb, bandColour);

    const QImage image = drawStorePicture(picture);

    // Sunken frame: grey top and left, white bottom and right, face colour outside it.
    QCOMPARE(at(image, 20, 2), grey);
    QCOMPARE(at(image, 4, 20), grey);
    QCOMPARE(at(image, 20, 43), white);
    QCOMPARE(at(image, 44, 20), white);
    QCOMPARE(at(image, 20, 1), face);
    QCOMPARE(at(image, 3, 20), face);
    QCOMPARE(at(image, 20, 44), face);
    QCOMPARE(at(image, 45, 20), face);

    // The band covers columns 7-41 of its rows and nothing beyond.
    QCOMPARE(at(image, 7, bandTop), bandColour);
    QCOMPARE(at(image, 41, bandBottom), bandColour);
    QCOMPARE(at(image, 6, bandTop), face);
    QCOMPARE(at(image, 42, bandBottom), face);
    QCOMPARE(at(image, 7, bandTop - 1), face);
    QCOMPARE(at(image, 41, bandBottom + 1), face);

    // Only the chosen line is drawn white on the band colour; the other two are black on the face
    // colour.
    for (int i = 0; i < int(thicknessLines.size()); ++i) {
        const LineRows line = thicknessLines[std::size_t(i)];
        const QRgb ink = i == chosen ? white : black;
        const QRgb around = i == chosen ? bandColour : face;
        for (int row = line.first; row <= line.last; ++row) {
            // Columns 11 and 37 are the line's ends and columns 10 and 38 lie just beyond them.
            // Column 24 one row above and below checks that the line is no thicker than its stated
            // rows.
            QCOMPARE(at(image, 11, row), ink);
            QCOMPARE(at(image, 37, row), ink);
            QCOMPARE(at(image, 10, row), around);
            QCOMPARE(at(image, 38, row), around);
        }
        QCOMPARE(at(image, 24, line.first - 1), around);
        QCOMPARE(at(image, 24, line.last + 1), around);
    }
}

void TestPictureStore::palettePreview_data()
{
    QTest::addColumn<StorePicture>("picture");
    QTest::addColumn<QRgb>("colour");

    // The colours follow the order of `palettePictures`, black first and brown last.
    const QRgb colours[] = {qRgb(0, 0, 0),     qRgb(255, 255, 255), qRgb(0, 0, 255),
                            qRgb(255, 0, 0),   qRgb(0, 255, 0),     qRgb(255, 255, 0),
                            qRgb(255, 0, 128), qRgb(128, 64, 0)};
    for (std::size_t i = 0; i < palettePictures.size(); ++i)
        QTest::newRow(palettePictures[i].name) << palettePictures[i].picture << colours[i];
}

void TestPictureStore::palettePreview()
{
    QFETCH(StorePicture, picture);
    QFETCH(QRgb, colour);

    const QImage image = drawStorePicture(picture);
    // These are the corners (11,12) and (21,22) and the middle of the 11 by 11 preview square.
    QCOMPARE(at(image, 11, 12), colour);
    QCOMPARE(at(image, 21, 22), colour);
    QCOMPARE(at(image, 16, 17), colour);
    // The raised frame's shaded sides close the square at column 22 and row 23.
    QCOMPARE(at(image, 22, 17), grey);
    QCOMPARE(at(image, 16, 23), grey);

    // Preview box edges: grey row and column 2, black row and column 3, white from 4.
    QCOMPARE(at(image, 16, 2), grey);
    QCOMPARE(at(image, 2, 17), grey);
    QCOMPARE(at(image, 16, 3), black);
    QCOMPARE(at(image, 3, 17), black);
    QCOMPARE(at(image, 4, 4), white);
    QCOMPARE(at(image, 30, 31), white);

    // Outside the preview square every picture equals the blue one.
    const QImage blue = drawStorePicture(StorePicture::BluePalette);
    for (int y = 0; y < blue.height(); ++y) {
        for (int x = 0; x < blue.width(); ++x) {
            if (x >= 11 && x <= 21 && y >= 12 && y <= 22)
                continue;
            QVERIFY2(at(image, x, y) == at(blue, x, y),
                     qPrintable(QString("(%1, %2)").arg(x).arg(y)));
        }
    }
}

void TestPictureStore::paletteSwatches_data()
{
    // `left` and `top` give the swatch's top-left pixel. Columns step by 16 from 35, and the two
    // rows sit at 4 and 20.
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<QRgb>("colour");

    QTest::newRow("column 1 top black") << 35 << 4 << qRgb(0, 0, 0);
    QTest::newRow("column 2 top red") << 51 << 4 << qRgb(255, 0, 0);
    QTest::newRow("column 3 top green") << 67 << 4 << qRgb(0, 255, 0);
    QTest::newRow("column 4 top pink") << 83 << 4 << qRgb(255, 0, 128);
    QTest::newRow("column 1 bottom white") << 35 << 20 << qRgb(255, 255, 255);
    QTest::newRow("column 2 bottom blue") << 51 << 20 << qRgb(0, 0, 255);
    QTest::newRow("column 3 bottom yellow") << 67 << 20 << qRgb(255, 255, 0);
    QTest::newRow("column 4 bottom brown") << 83 << 20 << qRgb(128, 64, 0);
}

void TestPictureStore::paletteSwatches()
{
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(QRgb, colour);

    // Each swatch is 12 by 12, so its last column and row are 11 beyond its first.
    const int right = left + 11;
    const int bottom = top + 11;
    // All eight palette pictures must show the same swatches, whichever colour they preview.
    for (const NamedPicture &entry : palettePictures) {
        const QImage image = drawStorePicture(entry.picture);
        QCOMPARE(at(image, left, top), colour);
        QCOMPARE(at(image, right, bottom), colour);
        QCOMPARE(at(image, left + 5, top + 4), colour); // (88, 8) on the pink swatch
        // The 12 x 12 square ends at its stated columns and rows, inside a sunken frame.
        QVERIFY(at(image, right + 1, top) != colour);
        QVERIFY(at(image, left, bottom + 1) != colour);
        // Black one pixel out and grey two pixels out, on the left and top, make up the sunken
        // frame.
        QCOMPARE(at(image, left - 1, top + 5), black);
        QCOMPARE(at(image, left + 5, top - 1), black);
        QCOMPARE(at(image, left - 2, top + 5), grey);
        QCOMPARE(at(image, left + 5, top - 2), grey);
    }
}

void TestPictureStore::pointerStylePictures()
{
    const QImage full = drawPointerStylePicture(PointerStyle::FullCrosshair);
    const QImage small = drawPointerStylePicture(PointerStyle::SmallCross);
    const QImage arrow = drawPointerStylePicture(PointerStyle::StandardArrow);

    // The long lines reach the picture's edges; the small cross stays well inside.
    for (const QPoint &edge : {QPoint(0, 20), QPoint(33, 20), QPoint(17, 0), QPoint(17, 40)}) {
        QCOMPARE(at(full, edge.x(), edge.y()), black);
        QCOMPARE(at(small, edge.x(), edge.y()), face);
    }
    // The small cross is centred at (17,20), and its left arm reaches column 9 but not column 8.
    QCOMPARE(at(small, 17, 20), black);
    QCOMPARE(at(small, 9, 20), black);
    QCOMPARE(at(small, 8, 20), face);
    // The arrow is a black outline filled white.
    QCOMPARE(at(arrow, 11, 11), black);
    QCOMPARE(at(arrow, 12, 13), white);
    // This rules out the arrow option being drawn as either cross.
    QVERIFY(arrow != small && arrow != full);
}

void TestPictureStore::form6StoreBoxes_data()
{
    QTest::addColumn<StorePicture>("picture");
    QTest::addColumn<QPoint>("position");

    struct Row {
        const char *name;
        StorePicture picture;
        QPoint position; // pixels
    };
    // Each name is also the object name of the window's label, which `form6StoreBoxes` finds
    // through the data tag, so renaming a row breaks the lookup.
    const Row rows[] = {
        {"Picture4", StorePicture::ThinThickness, {32, 144}},
        {"Picture5", StorePicture::MiddleThickness, {136, 144}},
        {"Picture6", StorePicture::ThickThickness, {256, 144}},
        {"Picture7", StorePicture::BlackPalette, {16, 216}},
        {"Picture8", StorePicture::WhitePalette, {128, 216}},
        {"Picture9", StorePicture::BluePalette, {128, 264}},
        {"Picture10", StorePicture::RedPalette, {16, 264}},
        {"Picture11", StorePicture::GreenPalette, {16, 312}},
        {"Picture12", StorePicture::YellowPalette, {128, 312}},
        {"Picture13", StorePicture::PinkPalette, {16, 360}},
        {"Picture14", StorePicture::BrownPalette, {128, 360}},
        {"Picture15", StorePicture::DotSymbol, {264, 216}},
        {"Picture16", StorePicture::PlusSymbol, {264, 240}},
        {"Picture17", StorePicture::CrossSymbol, {264, 264}},
        {"Picture18", StorePicture::CircleSymbol, {264, 288}},
        {"Picture19", StorePicture::SquareSymbol, {264, 312}},
        {"Picture20", StorePicture::DiamondSymbol, {264, 336}},
    };
    for (const Row &row : rows)
        QTest::newRow(row.name) << row.picture << row.position;
}

void TestPictureStore::form6StoreBoxes()
{
    QFETCH(StorePicture, picture);
    QFETCH(QPoint, position);

    PointerSelectionWindow shownWindow;
    // The row's data tag, such as `Picture7`, is the object name looked up.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    auto *box = shownWindow.findChild<QLabel *>(name);
    QVERIFY(box);
    const QImage expected = drawStorePicture(picture);
    // Position, size and pixels of the label must all match a fresh draw. So must the picture that
    // the window's `picture()` returns, since both are converted to RGB32 before the comparison.
    QCOMPARE(box->pos(), position);
    QCOMPARE(box->size(), expected.size());
    QCOMPARE(box->pixmap().toImage().convertToFormat(QImage::Format_RGB32), expected);
    QCOMPARE(shownWindow.picture(picture).toImage().convertToFormat(QImage::Format_RGB32),
             expected);
}

void TestPictureStore::form6Demonstration()
{
    PointerSelectionWindow shownWindow;
    // A newly built window has this title and this 424 by 581 size and stays hidden until shown.
    QCOMPARE(shownWindow.windowTitle(), QStringLiteral("İmleç seçimi"));
    QCOMPARE(shownWindow.size(), QSize(424, 581));
    QVERIFY(!shownWindow.isVisible());

    // `Option1` is the only option checked at start; each caption is compared as UTF-8.
    const struct {
        const char *name;
        const char *caption;
        bool checked;
    } optionRows[] = {
        {"Option1", "Boydan boya", true},
        {"Option2", "Küçük artı", false},
        {"Option3", "Standart ok", false},
    };
    for (const auto &row : optionRows) {
        auto *option = shownWindow.findChild<QRadioButton *>(QString::fromLatin1(row.name));
        QVERIFY2(option, row.name);
        QCOMPARE(option->text(), QString::fromUtf8(row.caption));
        QCOMPARE(option->isChecked(), row.checked);
    }

    // Line2 stands 480 twips into Picture1; Line1 runs past the box's right edge and is clipped.
    auto *picture1 = shownWindow.findChild<QWidget *>(QStringLiteral("Picture1"));
    auto *line1 = shownWindow.findChild<QWidget *>(QStringLiteral("Line1"));
    auto *line2 = shownWindow.findChild<QWidget *>(QStringLiteral("Line2"));
    QVERIFY(picture1 && line1 && line2);
    QVERIFY(picture1->isAncestorOf(line1) && picture1->isAncestorOf(line2));
    // At 15 twips per pixel, 480 twips is the 32 pixels checked here.
    QCOMPARE(line2->x(), 32);
    // `Line1` is wider than its parent, so only its parent's bounds keep it inside `Picture1`.
    QVERIFY(line1->width() > picture1->width());
    auto *picture2 = shownWindow.findChild<QWidget *>(QStringLiteral("Picture2"));
    QVERIFY(picture2);
    QVERIFY(picture2->isAncestorOf(shownWindow.findChild<QWidget *>(QStringLiteral("Line3"))));
    QVERIFY(picture2->isAncestorOf(shownWindow.findChild<QWidget *>(QStringLiteral("Line4"))));

    auto *picture3 = shownWindow.findChild<QLabel *>(QStringLiteral("Picture3"));
    QVERIFY(picture3);
    // The label is 65 by 57 while its pixmap is the 117 by 61 arrow demonstration, so the label
    // shows only part of the pixmap.
    QCOMPARE(picture3->geometry(), QRect(280, 24, 65, 57));
    QCOMPARE(picture3->pixmap().size(), QSize(117, 61));
}

void TestPictureStore::form6BackButtonRequestsMainWindow()
{
    PointerSelectionWindow shownWindow;
    // The window is shown and exposed before the click so that the button can receive the mouse
    // event.
    shownWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shownWindow));
    auto *back = shownWindow.findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(back);
    QCOMPARE(back->text(), QStringLiteral("Geri Dön"));
    // The spy is attached before the click, and exactly one `mainWindowRequested` must follow one
    // click.
    QSignalSpy requested(&shownWindow, &PointerSelectionWindow::mainWindowRequested);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(requested.count(), 1);
}

// The `.moc` include is needed because the `Q_OBJECT` test class is declared in this source file.
QTEST_MAIN(TestPictureStore)
#include "tst_picture_store.moc"
