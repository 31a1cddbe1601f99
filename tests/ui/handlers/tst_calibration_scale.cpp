#include "tests/support/fake_platform.h"
#include "tests/support/graph_picture_files.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/scale_overlay.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

const QRgb kGrid = ScaleOverlay::gridColour().rgb();

// The canvas as the screen shows it, inside its border: pixel (0, 0) is the top-left one shown.
QImage shownInside(GraphCanvas &canvas)
{
    const QImage all = canvas.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return all.copy(canvas.contentsRect());
}

// The columns, and the rows, wholly in the grid's colour.
QList<int> gridColumns(const QImage &shown)
{
    QList<int> columns;
    for (int x = 0; x < shown.width(); ++x) {
        bool whole = true;
        for (int y = 0; y < shown.height() && whole; ++y)
            whole = shown.pixel(x, y) == kGrid;
        if (whole)
            columns.append(x);
    }
    return columns;
}

QList<int> gridRows(const QImage &shown)
{
    QList<int> rows;
    for (int y = 0; y < shown.height(); ++y) {
        bool whole = true;
        for (int x = 0; x < shown.width() && whole; ++x)
            whole = shown.pixel(x, y) == kGrid;
        if (whole)
            rows.append(y);
    }
    return rows;
}

bool anyGridPixel(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kGrid)
                return true;
    return false;
}

} // namespace

class TestCalibrationScale : public testing::MainWindowTest {
    Q_OBJECT

public:
    TestCalibrationScale() : MainWindowTest(Start::ByTheTest) {}

private slots:
    void linesFallOnRoundValues();
    void notInTheMarksNorTheirClearing();
    void followsTheReferencesAndTheBoxes();
    void tiltedLinesRunThroughTheReferences();
    void followsTheScroll();
    void followsTheZoom();

private:
    // A white picture of the given size opened as the graph, with x 0 at pixel column 100 and
    // 100 at 500, and y 0 at pixel row 350 and 50 at row 50: 4 pixels an x unit, 6 a y unit.
    void openCalibrated(QSize screen, QSize picture);
    GraphCanvas &canvas() { return *mainWindow().controls().canvas; }
};

void TestCalibrationScale::openCalibrated(QSize screen, QSize picture)
{
    platform().screen = screen;
    startWindow();
    mainWindow().show();
    const QString work = QFileInfo(workingFolder()).canonicalFilePath();
    QVERIFY(writeBytes(work + "/beyaz.png",
                       encoded(solidImage(picture.width(), picture.height(), Qt::white), "PNG")));
    QVERIFY(testing::openGraphPictureNow(mainWindow(), "beyaz.png"));
    const MainWindowControls &c = mainWindow().controls();
    pressAt(mainWindow(), 100 * 15, 350 * 15);
    QTest::mouseClick(c.x0AssignButton, Qt::LeftButton);
    QTest::mouseClick(c.y0AssignButton, Qt::LeftButton);
    pressAt(mainWindow(), 500 * 15, 350 * 15);
    QTest::mouseClick(c.x1AssignButton, Qt::LeftButton);
    pressAt(mainWindow(), 100 * 15, 50 * 15);
    QTest::mouseClick(c.y1AssignButton, Qt::LeftButton);
    c.x0ValueBox->setText(QStringLiteral("0"));
    c.x1ValueBox->setText(QStringLiteral("100"));
    c.y0ValueBox->setText(QStringLiteral("0"));
    c.y1ValueBox->setText(QStringLiteral("50"));
}

void TestCalibrationScale::linesFallOnRoundValues()
{
    openCalibrated(QSize(1024, 768), QSize(600, 400));
    QVERIFY(!anyGridPixel(shownInside(canvas())));

    QTest::mouseClick(mainWindow().controls().showScaleBox, Qt::LeftButton);

    // x -25 to 125 in view: every 20 from -20, each a column; y -8.3 to 58.3: every 10 from 0.
    const QImage shown = shownInside(canvas());
    QCOMPARE(gridColumns(shown), (QList<int>{20, 100, 180, 260, 340, 420, 500, 580}));
    QCOMPARE(gridRows(shown), (QList<int>{50, 110, 170, 230, 290, 350}));
    // Between the lines the picture shows through.
    QCOMPARE(shown.pixel(140, 200), qRgb(255, 255, 255));
}

void TestCalibrationScale::notInTheMarksNorTheirClearing()
{
    openCalibrated(QSize(1024, 768), QSize(600, 400));
    const MainWindowControls &c = mainWindow().controls();
    QTest::mouseClick(c.showScaleBox, Qt::LeftButton);
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    pressAt(mainWindow(), 300 * 15, 200 * 15);

    // The marks hold the marker alone; clearing them leaves the grid on the screen.
    QVERIFY(anythingDrawn(canvas()));
    QVERIFY(!anyGridPixel(canvas().drawingLayer().convertToFormat(QImage::Format_RGB32)));
    QTest::mouseClick(c.clearMarkersButton, Qt::LeftButton);
    QVERIFY(!anythingDrawn(canvas()));
    QCOMPARE(gridColumns(shownInside(canvas())).size(), 8);
    // The record is the point's alone.
    QCOMPARE(fileBytes(QStringLiteral("beyaz_1.txt")), QByteArray("50,0000  25,0000\r\n"));

    QTest::mouseClick(c.showScaleBox, Qt::LeftButton);
    QVERIFY(!anyGridPixel(shownInside(canvas())));
}

void TestCalibrationScale::followsTheReferencesAndTheBoxes()
{
    openCalibrated(QSize(1024, 768), QSize(600, 400));
    const MainWindowControls &c = mainWindow().controls();
    QTest::mouseClick(c.showScaleBox, Qt::LeftButton);

    // A mistyped value moves the lines at once: x1 typed 200 makes 2 pixels a unit, -50 to 250
    // in view, every 50.
    c.x1ValueBox->setText(QStringLiteral("200"));
    QCOMPARE(gridColumns(shownInside(canvas())), (QList<int>{0, 100, 200, 300, 400, 500}));
    c.x1ValueBox->setText(QStringLiteral("120"));
    // 3.33 pixels a unit, -30 to 150 in view: every 20 from -20.
    QCOMPARE(gridColumns(shownInside(canvas())).first(), 33);

    // A logarithmic y axis from 1 at row 350 to 1e5 at row 50: the decades, 60 rows apart.
    c.y0ValueBox->setText(QStringLiteral("1"));
    c.y1ValueBox->setText(QStringLiteral("1e5"));
    QTest::mouseClick(c.yLogarithmicBox, Qt::LeftButton);
    QCOMPARE(gridRows(shownInside(canvas())), (QList<int>{50, 110, 170, 230, 290, 350}));

    // An axis with no values has no lines: a logarithmic y axis from 0.
    c.y0ValueBox->setText(QStringLiteral("0"));
    QVERIFY(gridRows(shownInside(canvas())).isEmpty());
    QVERIFY(!gridColumns(shownInside(canvas())).isEmpty());

    // A new reference position moves the lines too: x1 100 at column 420 makes 3.2 pixels a
    // unit, -31.25 to 156.25 in view, every 20.
    c.x1ValueBox->setText(QStringLiteral("100"));
    pressAt(mainWindow(), 420 * 15, 350 * 15);
    QTest::mouseClick(c.x1AssignButton, Qt::LeftButton);
    QCOMPARE(gridColumns(shownInside(canvas())),
             (QList<int>{36, 100, 164, 228, 292, 356, 420, 484, 548}));
}

void TestCalibrationScale::tiltedLinesRunThroughTheReferences()
{
    openCalibrated(QSize(1024, 768), QSize(600, 400));
    const MainWindowControls &c = mainWindow().controls();
    // The y axis leans: its top reference 30 pixels right of its foot.
    pressAt(mainWindow(), 130 * 15, 50 * 15);
    QTest::mouseClick(c.y1AssignButton, Qt::LeftButton);
    QTest::mouseClick(c.showScaleBox, Qt::LeftButton);
    QVERIFY(!gridColumns(shownInside(canvas())).isEmpty());

    QTest::mouseClick(c.tiltedAxesBox, Qt::LeftButton);
    const QImage shown = shownInside(canvas());
    // No line is upright now; the x 0 line runs through both y references, leaning with them.
    QVERIFY(gridColumns(shown).isEmpty());
    QCOMPARE(shown.pixel(100, 350), kGrid);
    QCOMPARE(shown.pixel(130, 50), kGrid);
    QCOMPARE(shown.pixel(115, 200), kGrid);
    QCOMPARE(shown.pixel(100, 80), qRgb(255, 255, 255));
    // The x axis is still level, so the y lines are rows.
    QCOMPARE(gridRows(shown), (QList<int>{50, 110, 170, 230, 290, 350}));
}

void TestCalibrationScale::followsTheScroll()
{
    openCalibrated(QSize(1024, 768), QSize(3000, 2000));
    QTest::mouseClick(mainWindow().controls().showScaleBox, Qt::LeftButton);
    const QList<int> before = gridColumns(shownInside(canvas()));
    QVERIFY(before.contains(100));

    canvas().scrollTo(QPoint(1000, 0));
    QCOMPARE(canvas().scrollOffset(), QPoint(1000, 0));

    // Picture column 1060 (x 240) is shown at 60 now, and every 20 on from there.
    const QList<int> after = gridColumns(shownInside(canvas()));
    QVERIFY(after.size() > 3);
    QCOMPARE(after.first(), 60);
    for (const int column : after)
        QCOMPARE((column + 1000 - 100) % 80, 0);
}

void TestCalibrationScale::followsTheZoom()
{
    openCalibrated(QSize(1024, 768), QSize(600, 400));
    QTest::mouseClick(mainWindow().controls().showScaleBox, Qt::LeftButton);

    // At 200 % from the top-left corner, x reads -25 to about 48 in view: every 10, 80 screen
    // pixels apart, x 0 on the screen pixels of picture column 100, from edge to edge.
    canvas().setZoomPercent(200, QPointF(canvas().contentsRect().topLeft()));
    QCOMPARE(canvas().scrollOffset(), QPoint(0, 0));
    const QList<int> columns = gridColumns(shownInside(canvas()));
    QVERIFY(columns.size() > 3);
    QVERIFY2(columns.contains(200) || columns.contains(201),
             qPrintable(QString::number(columns.first())));
    for (int i = 1; i < columns.size(); ++i)
        QCOMPARE(columns[i] - columns[i - 1], 80);

    // Back at 100 % the lines are those of the unzoomed view again.
    canvas().setZoomPercent(100);
    QCOMPARE(gridColumns(shownInside(canvas())),
             (QList<int>{20, 100, 180, 260, 340, 420, 500, 580}));
}

QTEST_MAIN(TestCalibrationScale)
#include "tst_calibration_scale.moc"
