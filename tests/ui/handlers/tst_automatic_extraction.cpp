/*
 * Drives the automatic extraction window end to end through the main window: each test puts a
 * synthetic picture on the canvas, calibrates it with the sample calibration, opens the window
 * through its button and presses on the canvas to pick a line or a series of markers. The picked
 * points appear as the canvas preview and are added with Enter or the add button, and the tests
 * check the line's records file, the values window, the recorder, the status line and the
 * platform's messages. The main window, its controls and the fake platform come from the shared
 * fixture. Calibration must come before a pick, and a line number must be set before an add, or
 * the add is refused.
 */
#include "core/files/file_size_signal.h"
#include "tests/support/fake_platform.h"
#include "tests/support/main_window_test.h"
#include "tests/support/real_failures.h"
#include "tests/support/sample_calibration.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"
#include "ui/session/point_recorder.h"
#include "ui/windows/extraction_window.h"
#include "ui/windows/secondary_windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <cmath>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// The line the tests pick: straight, 2 px wide, anti-aliased, at fractions of a pixel.
constexpr QPointF kLineStart(30.0, 160.3);
// The line rises to the right. From the start to the end x grows by 440 and y falls by 99.6, so it
// runs about 451 pixels long.
constexpr QPointF kLineEnd(470.0, 60.7);

// The distance comes from the cross product of the line's direction with the point's offset from
// the start, divided by the line's length. For example, a point 1 pixel straight above the start
// gives 440 / 451.1, about 0.98.
double distanceFromLine(const QPointF &p)
{
    const QPointF d = kLineEnd - kLineStart;
    const double length = std::hypot(d.x(), d.y());
    return std::abs((p.x() - kLineStart.x()) * d.y() - (p.y() - kLineStart.y()) * d.x()) / length;
}

// Draws a white 500 x 300 picture with the line, five red circles of radius 4.5, a green 8 x 8
// square centred at (250, 280) and a black dot of radius 1.1 at (400.3, 280.2). The tests press at
// (250, 110.5), which lies on the line because 160.3 − 220 · 99.6 / 440 = 110.5. They press at
// (150, 236) beside the second circle, at (250, 280) on the lone square and at (400, 280) on the
// dot.
QImage pictureWithALineAndMarkers()
{
    QImage picture(500, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A painter's pixel i spans i to i + 1, the program's is centred on i: half a pixel on.
    painter.translate(0.5, 0.5);
    painter.setPen(QPen(QColor(31, 119, 180), 2.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(kLineStart, kLineEnd);
    // Five red filled circles, a series of markers.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(214, 39, 40));
    for (int k = 0; k < 5; ++k)
        painter.drawEllipse(QPointF(60.3 + 90 * k, 240.6 - 5 * k), 4.5, 4.5);
    // A lone green square, and a black full stop.
    painter.setBrush(QColor(44, 160, 44));
    painter.drawRect(QRectF(246, 276, 8, 8));
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(400.3, 280.2), 1.1, 1.1);
    return picture;
}

// Pixel column x of the sample calibration's real x (1320 twips is 10, 6870 is 60).
double pixelOfRealX(double x)
{
    // The mapping is 111 twips per real unit, (6870 − 1320) / 50, and 15 twips per pixel. So real
    // x = 10 gives pixel 88 and real x = 60 gives pixel 458.
    return (1320 + (x - 10) * 111) / 15;
}

// A 2 px line across, hidden from x = 200 to 250 by a gap, or by a legend box over it.
constexpr double kHiddenFrom = 200;
constexpr double kHiddenTo = 250;
// This is the same line as kLineStart to kLineEnd. For example, x = 30 gives 160.3 and x = 250
// gives 110.5.
double brokenLineY(double x)
{
    return 160.3 - (x - 30) * 99.6 / 440;
}

// The whole line is drawn first and then covered by a white rectangle from x = 200 to 250 and y =
// 90 to 150. The line crosses that band at y ≈ 121.8 to 110.5, so only its middle disappears.
QImage pictureWithABrokenLine(bool legendBox)
{
    QImage picture(500, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0.5, 0.5);
    painter.setPen(QPen(QColor(31, 119, 180), 2.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(30, brokenLineY(30)), QPointF(470, brokenLineY(470)));
    // Without a legend the rectangle has no outline, so it is a plain gap. With a legend it gets a
    // black 1 px frame, which the trace meets at the edge of the hidden part.
    painter.setPen(legendBox ? QPen(Qt::black, 1.0) : QPen(Qt::NoPen));
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(kHiddenFrom, 90, kHiddenTo - kHiddenFrom, 60));
    if (legendBox) {
        // Its sample, too short to go on with, and its label.
        painter.setPen(QPen(QColor(31, 119, 180), 2.0, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(206, 100.3), QPointF(222, 100.3));
        painter.fillRect(QRectF(226, 96, 20, 8), Qt::black);
    }
    return picture;
}

// Ten black squares without anti-aliasing, 7 x 8 and 8 x 7 px by turns; every third from the
// third has two opposite corners cut off three pixels deep, a shape not quite the others'.
QPointF squareCentre(int k)
{
    // Even k gives a 7 x 8 square and odd k an 8 x 7 one. The centre falls on half pixels where a
    // side is even. For example, k = 0 starts at (40, 150) and has its centre at (43, 153.5); k =
    // 3 starts at (175, 184), since int(40 · sin 2.1) = 34, and has its centre at (178.5, 187).
    const int w = 7 + k % 2, h = 8 - k % 2;
    const int x0 = 40 + 45 * k, y0 = 150 + int(40 * std::sin(0.7 * k));
    return QPointF(x0 + (w - 1) / 2.0, y0 + (h - 1) / 2.0);
}

QImage pictureWithAliasedSquares()
{
    QImage picture(500, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int k = 0; k < 10; ++k) {
        const int w = 7 + k % 2, h = 8 - k % 2;
        const QPointF c = squareCentre(k);
        // Takes the corner back from the centre. The half-pixel offsets cancel exactly, so the int
        // conversion gives the same x0 and y0 as squareCentre.
        const int x0 = int(c.x() - (w - 1) / 2.0), y0 = int(c.y() - (h - 1) / 2.0);
        // The cut squares are k = 2, 5 and 8. Pixels whose steps from the top-left corner, or from
        // the bottom-right one, add up to 2 or less are left white. That is 6 pixels at each
        // corner, 12 in all, leaving the remaining squares k = 0, 1, 3, 4, 6, 7 and 9 whole.
        const bool cut = k % 3 == 2;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (!cut || ((x - x0) + (y - y0) > 2 && (x0 + w - 1 - x) + (y0 + h - 1 - y) > 2))
                    picture.setPixel(x, y, 0xFF000000);
    }
    return picture;
}

// The same line as brokenLineY, 4 px wide and unbroken. It gives a marker pick a wide stroke with
// nothing shaped like a marker on it.
QImage pictureWithAWideLine()
{
    QImage picture(500, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(0.5, 0.5);
    painter.setPen(QPen(QColor(31, 119, 180), 4.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(30, brokenLineY(30)), QPointF(470, brokenLineY(470)));
    return picture;
}

} // namespace

// Fixture whose main window starts shown and active. The extraction window checks which window has
// the keyboard, and it needs a screen for the window's placement.
class TestAutomaticExtraction : public testing::MainWindowTest {
    Q_OBJECT

public:
    TestAutomaticExtraction() : MainWindowTest(Start::ShownAndActive) {}

private slots:
    void altOOpensBesidePicksPreviewsAndEnterAdds();
    void markersOfASeriesFromOnePress();
    void lineZeroAddsNothingAndSaysWhy();
    void failedBatchLeavesNoRecordOfIt();
    void undoTakesTheLastBatchBackWhole();
    void noPointOrOneSaysWhy_data();
    void noPointOrOneSaysWhy();
    void addRefusesWhereTheCalibrationGivesNoValues();
    void enterAddsRightAfterThePick_data();
    void enterAddsRightAfterThePick();
    void statusLineKeepsToItsOwnRoom_data();
    void statusLineKeepsToItsOwnRoom();
    void statusClearedByUndoANewPickAndReopening();
    void valuesWindowKeepsClearOfIt();
    void rightPressDropsAPreviewedPointAndTakesItBack();
    void shortBatchSaysWhereTheRestIs_data();
    void shortBatchSaysWhereTheRestIs();
    void indexedPictureReadThroughItsColours_data();
    void indexedPictureReadThroughItsColours();

private:
    ExtractionWindow *openWindow();
    // Picks at a picture pixel and waits for the preview.
    bool pickAt(QPointF pixel);
    // Picks at a picture pixel and waits for the finder's answer in the status line.
    QString statusAfterPickAt(ExtractionWindow &window, QPointF pixel);
    void setUp();
};

// Gives every test the line-and-markers picture with the sample calibration. It must run before
// openWindow and before any pick, so that presses map to real values.
void TestAutomaticExtraction::setUp()
{
    controls().canvas->setPicture(pictureWithALineAndMarkers());
    testing::calibrateSampleGraph(mainWindow());
}

// Returns null when the button's access key is not Alt+O, so QVERIFY(window) in each test checks
// the key as well. Otherwise it returns the first visible top-level ExtractionWindow after the
// click. Opening again therefore returns the same window object if it was only hidden.
ExtractionWindow *TestAutomaticExtraction::openWindow()
{
    // The access key is Alt+O (the offscreen platform delivers no access keys, so the button is
    // pressed as that key would press it).
    if (QKeySequence::mnemonic(controls().automaticExtractionButton->text()) !=
        QKeySequence(Qt::ALT | Qt::Key_O))
        return nullptr;
    controls().automaticExtractionButton->click();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<ExtractionWindow *>(top); window && window->isVisible())
            return window;
    return nullptr;
}

bool TestAutomaticExtraction::pickAt(QPointF pixel)
{
    // Presses are given in twips, 15 per picture pixel, after rounding to the nearest pixel;
    // std::lround rounds halves away from zero, so y = 110.5 lands on pixel 111. The wait ends at
    // 5 seconds with false, so a pick that finds nothing also returns false.
    pressAt(mainWindow(), int(std::lround(pixel.x())) * 15, int(std::lround(pixel.y())) * 15);
    return QTest::qWaitFor([&] { return !controls().canvas->preview().isEmpty(); }, 5000);
}

QString TestAutomaticExtraction::statusAfterPickAt(ExtractionWindow &window, QPointF pixel)
{
    pressAt(mainWindow(), int(std::lround(pixel.x())) * 15, int(std::lround(pixel.y())) * 15);
    // Every answer of the finder starts with the found-count prefix. The placeholder returned on a
    // timeout makes the caller's comparison fail with a readable value instead of an old status.
    if (!QTest::qWaitFor([&] { return window.status().startsWith(QStringLiteral("Bulunan")); },
                         5000))
        return QStringLiteral("<no answer>");
    return window.status();
}

void TestAutomaticExtraction::altOOpensBesidePicksPreviewsAndEnterAdds()
{
    setUp();
    mainWindow().state().lineNumber = 1;
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Otomatik Çıkarım"));
    const GraphCanvas &canvas = *controls().canvas;
    // The window is placed beside the canvas, so no part of the canvas it could cover is left for
    // presses.
    QVERIFY(!window->frameGeometry().intersects(
        QRect(canvas.mapToGlobal(QPoint(0, 0)), canvas.size())));

    // A press picks; it records nothing, not even the pending click.
    const float pendingBefore = mainWindow().state().pendingX0;
    QVERIFY(pickAt(QPointF(250, 110.5)));
    QCOMPARE(mainWindow().state().pendingX0, pendingBefore);
    // No records file exists yet, so the pick wrote nothing to the working folder.
    QVERIFY(QDir().entryList(QDir::Files).isEmpty());

    // Every 10 pixels along the line, each on its true centre, the start at the left end.
    const QVector<QPointF> preview = canvas.preview();
    // The line spans 440 px across and about 451 along, so a spacing of 10 gives roughly 45 or 46
    // points. The bounds allow for where the ends fall.
    QVERIFY2(preview.size() >= 45 && preview.size() <= 50, QByteArray::number(preview.size()));
    for (const QPointF &p : preview)
        QVERIFY2(distanceFromLine(p) < 0.1,
                 qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
    QVERIFY(preview.front().x() < 32 && preview.back().x() > 468);
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("foundCount"))->text(),
             QStringLiteral("Bulunan nokta: %1").arg(preview.size()));

    // A new spacing places the points again.
    window->findChild<QSpinBox *>(QStringLiteral("pixelSpacing"))->setValue(20);
    // Re-placing the points happens after the spin box changes, so QTRY re-checks while events
    // run. Doubling the spacing should roughly halve the count, and anything under two thirds is
    // accepted.
    QTRY_VERIFY(canvas.preview().size() < preview.size() * 2 / 3);
    window->findChild<QSpinBox *>(QStringLiteral("pixelSpacing"))->setValue(10);
    QTRY_COMPARE(canvas.preview().size(), preview.size());

    // Enter adds them all: one record each, in drawing order, listed and marked.
    QTest::keyClick(window, Qt::Key_Return);
    const QList<QByteArray> records =
        fileBytes(QStringLiteral("_1.txt")).split('\n').mid(0, preview.size());
    // One newline per added point: the batch writes exactly one record line for each previewed
    // point.
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")).count('\n'), preview.size());
    QCOMPARE(valuesEntries(mainWindow()).size(), preview.size());
    QCOMPARE(mainWindow().recorder().points().size(), std::size_t(preview.size()));
    QVERIFY(anythingDrawn(canvas));
    QVERIFY(canvas.preview().isEmpty());
    double previousX = -1e9;
    // Records use a decimal comma, replaced before parsing. A strictly rising x shows the points
    // were written left to right, in the order the preview holds them.
    for (const QByteArray &record : records) {
        const double x =
            QString::fromLatin1(record.split(' ').front()).replace(',', '.').toDouble();
        QVERIFY(x > previousX);
        previousX = x;
    }
    QVERIFY(platform().messages.isEmpty());

    // Esc closes it; a press records a point again.
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    // Once the window is closed, presses go back to recording single points. 1875, 4005 twips is
    // picture pixel (125, 267), one more record in the same file.
    QCOMPARE(canvas.pressMode(), PressMode::Record);
    pressAt(mainWindow(), 1875, 4005);
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")).count('\n'), preview.size() + 1);

    // Reopened, it keeps its place.
    const QPoint place = window->pos();
    QCOMPARE(openWindow(), window);
    QCOMPARE(window->pos(), place);
}

void TestAutomaticExtraction::markersOfASeriesFromOnePress()
{
    setUp();
    mainWindow().state().lineNumber = 2;
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    auto *markers = window->findChild<QRadioButton *>(QStringLiteral("markerKind"));
    // Alt+S selects markers and Alt+R the line.
    QCOMPARE(QKeySequence::mnemonic(markers->text()), QKeySequence(Qt::ALT | Qt::Key_S));
    // And a key back to the line.
    QCOMPARE(QKeySequence::mnemonic(
                 window->findChild<QRadioButton *>(QStringLiteral("lineKind"))->text()),
             QKeySequence(Qt::ALT | Qt::Key_R));
    markers->click();
    // (150, 236) is next to the second circle, centred at (150.3, 235.6). The whole series of five
    // comes back sorted by x and placed within 0.05 px of the true centres, closer than a pixel.
    QVERIFY(pickAt(QPointF(150, 236)));
    const QVector<QPointF> preview = controls().canvas->preview();
    QCOMPARE(preview.size(), 5);
    for (int k = 0; k < 5; ++k) {
        QVERIFY(std::abs(preview[k].x() - (60.3 + 90 * k)) < 0.05);
        QVERIFY(std::abs(preview[k].y() - (240.6 - 5 * k)) < 0.05);
    }
    window->findChild<QPushButton *>(QStringLiteral("addPoints"))->click();
    // lineNumber was set to 2, so the markers go to _2.txt.
    QCOMPARE(fileBytes(QStringLiteral("_2.txt")).count('\n'), 5);
}

void TestAutomaticExtraction::lineZeroAddsNothingAndSaysWhy()
{
    // The line number is left as the fixture starts it, so Enter must refuse. It writes no file,
    // gives one message and keeps the preview.
    setUp();
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    QVERIFY(pickAt(QPointF(250, 110.5)));
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(QDir().entryList(QDir::Files).isEmpty());
    QCOMPARE(platform().messages.size(), 1);
    QCOMPARE(platform().messages.front().text,
             QStringLiteral("Noktalar eklenmedi: önce \"İlk / Başka Çizgi\" ile bir çizgi "
                            "başlatınız."));
    QVERIFY(!controls().canvas->preview().isEmpty());
}

void TestAutomaticExtraction::failedBatchLeavesNoRecordOfIt()
{
    // The limit set below makes a write past it fail. Handling the size signal the same way as at
    // start-up lets the test see that failure as an error instead of the process ending.
    ignoreFileSizeSignal(); // as the program's start-up does
    setUp();
    mainWindow().state().lineNumber = 1;
    // One pressed point first, so _1.txt already exists with a record, and the failed batch has
    // something to leave intact.
    pressAt(mainWindow(), 1875, 4005);
    const QByteArray before = fileBytes(QStringLiteral("_1.txt"));
    const qsizetype listed = valuesEntries(mainWindow()).size();
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    QVERIFY(pickAt(QPointF(250, 110.5)));
    {
        // 60 bytes above the current size fits only a few of the roughly 46 records. The block
        // lifts the limit again before the file is read back.
        testing::FileSizeLimit limit(before.size() + 60); // room for a few records only
        QVERIFY(limit.active());
        QTest::keyClick(window, Qt::Key_Return);
    }
    // All or nothing: the records that did fit before the failure are gone as well, and the values
    // list has no new entries.
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")), before);
    QCOMPARE(valuesEntries(mainWindow()).size(), listed);
    QCOMPARE(platform().messages.size(), 1);
    QCOMPARE(platform().messages.front().text,
             QStringLiteral("Noktalar dosyaya yazılamadı, hiçbiri eklenmedi: _1.txt\n\"_1.txt\" "
                            "yazılamadı: dosya çok büyük (dosya boyutu sınırı aşıldı)"));
    // The preview stays, to be added again.
    QVERIFY(!controls().canvas->preview().isEmpty());
}

void TestAutomaticExtraction::undoTakesTheLastBatchBackWhole()
{
    setUp();
    mainWindow().state().lineNumber = 1;
    pressAt(mainWindow(), 1875, 4005);
    const QByteArray before = fileBytes(QStringLiteral("_1.txt"));
    // The mark count before the batch. Undo must bring the canvas back to exactly this.
    const std::size_t marks = controls().canvas->markCount();
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    QVERIFY(pickAt(QPointF(250, 110.5)));
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(fileBytes(QStringLiteral("_1.txt")).size() > before.size());

    auto *undo = window->findChild<QPushButton *>(QStringLiteral("undoPoints"));
    // Not Alt+G, which changes the picture in the main window.
    QCOMPARE(QKeySequence::mnemonic(undo->text()), QKeySequence(Qt::ALT | Qt::Key_I));
    const QStringList added = valuesEntries(mainWindow());
    // Undo restores the file byte for byte to its state before the batch.
    undo->click();
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")), before);
    // The batch's lines stay, struck out, and are not copied; the numbering does not go back.
    QCOMPARE(valuesEntries(mainWindow()), added);
    // The copied values follow the file, not the struck-out list, so the undone batch is left out
    // of them.
    QCOMPARE(copiedValues(mainWindow()), recordsOfFiles({QStringLiteral("_1.txt")}));
    QCOMPARE(controls().canvas->markCount(), marks);
    // Only the pressed point keeps a record or a marker: the batch's stay as struck-out lines.
    const std::vector<RecordedPoint> &points = mainWindow().recorder().points();
    // Among every recorded point, counted case by case, only the single pressed one is still in
    // the file or marked.
    QCOMPARE(std::count_if(points.begin(), points.end(),
                           [](const RecordedPoint &point) { return point.inFile || point.marked; }),
             1);
    QVERIFY(platform().messages.isEmpty());

    // Nothing more to take back: said, and nothing changes.
    undo->click();
    QCOMPARE(platform().messages.size(), 1);
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")), before);
}

void TestAutomaticExtraction::noPointOrOneSaysWhy_data()
{
    QTest::addColumn<bool>("markers");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QString>("status");
    // Each row gives the kind, a press in picture pixels, and the exact status the finder must
    // answer with.
    QTest::newRow("line, on the background")
        << false << QPointF(150, 30)
        << QStringLiteral("Bulunan nokta: 0 — tıklanan yerin yakınında bir çizgi ya da simge yok.");
    QTest::newRow("line, on a full stop")
        << false << QPointF(400, 280)
        << QStringLiteral("Bulunan nokta: 0 — Burada bir çizgi izlenemedi; çizginin üzerine, "
                          "kesişmelerden uzağa basın");
    QTest::newRow("markers, on a line")
        << true << QPointF(250, 110.5)
        << QStringLiteral("Bulunan nokta: 0 — tıklanan yerde simge biçiminde bir iz yok.");
    // The green square is the only mark of its shape and colour, so one point is found and the
    // status says why no more came.
    QTest::newRow("markers, on a lone one")
        << true << QPointF(250, 280)
        << QStringLiteral("Bulunan nokta: 1 — bu biçimde ve renkte ikinci bir simge yok.");
}

void TestAutomaticExtraction::noPointOrOneSaysWhy()
{
    QFETCH(bool, markers);
    QFETCH(QPointF, press);
    QFETCH(QString, status);
    setUp();
    mainWindow().state().lineNumber = 1;
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    if (markers)
        window->findChild<QRadioButton *>(QStringLiteral("markerKind"))->click();
    QCOMPARE(statusAfterPickAt(*window, press), status);
    // None of them is added as a line of points.
    QCOMPARE(controls().canvas->preview().size(), markers && status.contains("1 —") ? 1 : 0);
}

void TestAutomaticExtraction::addRefusesWhereTheCalibrationGivesNoValues()
{
    setUp();
    mainWindow().state().lineNumber = 1;
    // Emptying the y0 box leaves the calibration unable to give values, so the add must name that
    // box in its refusal.
    controls().y0ValueBox->clear();
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    QVERIFY(pickAt(QPointF(250, 110.5)));
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(QDir().entryList(QDir::Files).isEmpty());
    QCOMPARE(platform().messages.size(), 1);
    QVERIFY2(platform().messages.front().text.contains(
                 QStringLiteral("y0 değeri girilmedi: kutusu boş.")),
             qPrintable(platform().messages.front().text));
    // The preview stays, to be added once the value is typed.
    QVERIFY(!controls().canvas->preview().isEmpty());
}

void TestAutomaticExtraction::enterAddsRightAfterThePick_data()
{
    QTest::addColumn<bool>("drop");
    QTest::newRow("the pick") << false;
    QTest::newRow("a right press dropping a point") << true;
}

void TestAutomaticExtraction::enterAddsRightAfterThePick()
{
    QFETCH(bool, drop);

    setUp();
    mainWindow().state().lineNumber = 1;
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    // The press lands on the canvas: the main window has the keyboard then.
    controls().canvas->setFocus();
    mainWindow().widget().activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &mainWindow().widget());
    QVERIFY(pickAt(QPointF(250, 110.5)));
    QTRY_COMPARE(QApplication::activeWindow(), window);
    if (drop) {
        // So does the right press.
        mainWindow().widget().activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &mainWindow().widget());
        // The second previewed point. A right press on it drops it, and the keyboard must again
        // move back to the extraction window.
        const QPointF second = controls().canvas->preview().at(1);
        pressAt(mainWindow(), int(std::lround(second.x())) * 15, int(std::lround(second.y())) * 15,
                Qt::RightButton);
        QCOMPARE(controls().canvas->droppedPreview().size(), 1);
        QTRY_COMPARE(QApplication::activeWindow(), window);
    }
    const qsizetype kept = controls().canvas->preview().size();
    // Enter goes to whatever widget has focus. Only if the extraction window took the keyboard
    // back does it add the kept points, one fewer after a drop.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")).count('\n'), kept);
}

void TestAutomaticExtraction::statusLineKeepsToItsOwnRoom_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1280 x 1024") << QSize(1280, 1024);
    QTest::newRow("1024 x 768") << QSize(1024, 768);
}

void TestAutomaticExtraction::statusLineKeepsToItsOwnRoom()
{
    QFETCH(QSize, screen);
    // The fake platform's screen size is set before setUp, so the window is laid out and placed
    // for that screen.
    platform().screen = screen;
    setUp();
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    const QList<QWidget *> controlsOfIt = window->findChildren<QWidget *>();
    auto *status = window->findChild<QLabel *>(QStringLiteral("foundCount"));
    // The longest note it gives.
    QCOMPARE(statusAfterPickAt(*window, QPointF(400, 280)).size() > 60, true);
    QApplication::processEvents();
    // Only visible siblings of the status label are checked. Each must keep at least its minimum
    // hinted height and must not overlap the label.
    for (QWidget *control : controlsOfIt) {
        if (!control->isVisible() || control == status || control->isAncestorOf(status) ||
            control->parentWidget() != status->parentWidget())
            continue;
        QVERIFY2(control->height() >= control->minimumSizeHint().height(),
                 qPrintable(control->objectName()));
        QVERIFY2(!control->geometry().intersects(status->geometry()),
                 qPrintable(control->objectName()));
    }
    // Its whole text shows within its room.
    QVERIFY(status->heightForWidth(status->width()) <= status->height());
    auto *spacing = window->findChild<QSpinBox *>(QStringLiteral("pixelSpacing"));
    QVERIFY(spacing->width() >= spacing->minimumSizeHint().width());
    QVERIFY(spacing->height() >= spacing->minimumSizeHint().height());
    // On the screen, beside the canvas.
    QVERIFY(QRect(QPoint(0, 0), screen).contains(window->frameGeometry()));
}

void TestAutomaticExtraction::statusClearedByUndoANewPickAndReopening()
{
    setUp();
    mainWindow().state().lineNumber = 1;
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    // The prompt shown on opening. An undo, and a reopening, must bring back exactly this text.
    const QString prompt = window->status();
    QVERIFY(pickAt(QPointF(250, 110.5)));
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(window->status().startsWith(QStringLiteral("Noktalar eklendi")));
    window->findChild<QPushButton *>(QStringLiteral("undoPoints"))->click();
    QCOMPARE(window->status(), prompt);

    // After the undo the preview is empty, so this Enter adds nothing; the next pick starts a
    // fresh batch.
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(pickAt(QPointF(250, 110.5)));
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(window->status().startsWith(QStringLiteral("Noktalar eklendi")));
    // A new pick replaces the "added" note with the count of found points.
    QVERIFY(pickAt(QPointF(250, 110.5)));
    QVERIFY(window->status().startsWith(QStringLiteral("Bulunan nokta: ")));

    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(openWindow(), window);
    QCOMPARE(window->status(), prompt);
}

void TestAutomaticExtraction::valuesWindowKeepsClearOfIt()
{
    setUp();
    mainWindow().state().lineNumber = 1;
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    QVERIFY(pickAt(QPointF(250, 110.5)));
    QTest::keyClick(window, Qt::Key_Return);
    // The values window is opened by the first add, so it must be placed clear of the extraction
    // window already showing.
    QWidget *values = mainWindow().windows().loaded(SecondaryWindow::ValuesWindow);
    QVERIFY(values && values->isVisible());
    QVERIFY(!values->frameGeometry().intersects(window->frameGeometry()));
    // Nor over a button of the main window, which a click meant for it would miss.
    for (const QAbstractButton *button : mainWindow().findChildren<QAbstractButton *>()) {
        if (!button->isVisible())
            continue;
        // Button rectangles are mapped to global coordinates so they can be compared with the
        // values window's frame, which is in screen coordinates.
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(!values->frameGeometry().intersects(onScreen), qPrintable(button->objectName()));
    }
}

void TestAutomaticExtraction::rightPressDropsAPreviewedPointAndTakesItBack()
{
    setUp();
    mainWindow().state().lineNumber = 2;
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    window->findChild<QRadioButton *>(QStringLiteral("markerKind"))->click();
    QVERIFY(pickAt(QPointF(150, 236)));
    const GraphCanvas &canvas = *controls().canvas;
    QCOMPARE(canvas.preview().size(), 5);
    // The third marker, at (240.3, 230.6).
    pressAt(mainWindow(), 240 * 15, 231 * 15, Qt::RightButton);
    QCOMPARE(canvas.preview().size(), 4);
    QCOMPARE(canvas.droppedPreview().size(), 1);
    QCOMPARE(window->status(), QStringLiteral("Bulunan nokta: 4"));
    pressAt(mainWindow(), 240 * 15, 231 * 15, Qt::RightButton);
    QCOMPARE(canvas.preview().size(), 5);
    QCOMPARE(window->status(), QStringLiteral("Bulunan nokta: 5"));
    // A right press away from every point changes nothing.
    pressAt(mainWindow(), 200 * 15, 30 * 15, Qt::RightButton);
    QCOMPARE(canvas.preview().size(), 5);

    // Dropped, it is left out of the batch.
    pressAt(mainWindow(), 240 * 15, 231 * 15, Qt::RightButton);
    QTest::keyClick(window, Qt::Key_Return);
    // trimmed removes the final newline, so splitting gives one entry per record.
    const QList<QByteArray> records = fileBytes(QStringLiteral("_2.txt")).trimmed().split('\n');
    QCOMPARE(records.size(), 4);
    QCOMPARE(valuesEntries(mainWindow()).size(), 4);
}

void TestAutomaticExtraction::shortBatchSaysWhereTheRestIs_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<bool>("markers");
    QTest::addColumn<QPointF>("press");
    QTest::addColumn<QString>("status");
    // Group 1 is the real x where the trace stopped and group 2 the real x to press for the rest.
    // Both may carry a minus sign and a decimal comma.
    const QString broken =
        QStringLiteral("^Bulunan nokta: \\d+ — eğri x = ([-0-9,.]+), y = \\S+ noktasında "
                       "kesildi; kalanı için x = ([-0-9,.]+), y = \\S+ yakınına basınız\\.$");
    // The press is on the left part at x = 100, so the trace runs right until it reaches the
    // hidden part at x = 200.
    QTest::newRow("curve broken by a gap")
        << pictureWithABrokenLine(false) << false << QPointF(100, brokenLineY(100)) << broken;
    QTest::newRow("curve under a legend box")
        << pictureWithABrokenLine(true) << false << QPointF(100, brokenLineY(100)) << broken;
    // The press is on square 3, which is uncut. The seven whole squares match it, and the three
    // cut ones are only offered, so the two numbers add up to 10.
    QTest::newRow("aliased squares, three with corners cut")
        << pictureWithAliasedSquares() << true << squareCentre(3)
        << QStringLiteral("^Bulunan nokta: (\\d+) — bu renkte ve boyutta (\\d+) iz daha var, "
                          "biçimi tam uymuyor; almak için \"Benzerleri de al\"ı seçiniz\\.$");
    QTest::newRow("markers on a plain wide line")
        << pictureWithAWideLine() << true << QPointF(250, brokenLineY(250))
        << QStringLiteral("^Bulunan nokta: 0 — tıklanan yerde simge biçiminde bir iz yok\\.$");
}

void TestAutomaticExtraction::shortBatchSaysWhereTheRestIs()
{
    QFETCH(QImage, picture);
    QFETCH(bool, markers);
    QFETCH(QPointF, press);
    QFETCH(QString, status);
    // Not setUp, which would set the default picture. The row's picture is set first and then
    // calibrated, in the same order setUp uses.
    controls().canvas->setPicture(picture);
    testing::calibrateSampleGraph(mainWindow());
    mainWindow().state().lineNumber = 1;
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    if (markers)
        window->findChild<QRadioButton *>(QStringLiteral("markerKind"))->click();
    const QString said = statusAfterPickAt(*window, press);
    const QRegularExpressionMatch match = QRegularExpression(status).match(said);
    QVERIFY2(match.hasMatch(), qPrintable(said));
    if (status.contains(QStringLiteral("kesildi"))) {
        // Where it stopped and where the rest starts, as the x a press there reads.
        const auto realX = [&](int group) {
            return match.captured(group).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        };
        // The stop must be within 2 px of where the line is hidden from, and the resume point at
        // most 8 px past where it shows again.
        QVERIFY(std::abs(pixelOfRealX(realX(1)) - kHiddenFrom) <= 2);
        const double resume = pixelOfRealX(realX(2));
        QVERIFY(resume >= kHiddenTo && resume <= kHiddenTo + 8);
        // A press there takes the rest, to the line's end.
        QVERIFY(pickAt(QPointF(resume, brokenLineY(resume))));
        const QVector<QPointF> rest = controls().canvas->preview();
        QVERIFY(std::abs(rest.front().x() - kHiddenTo) <= 8);
        QVERIFY(std::abs(rest.back().x() - 470) <= 2);
    } else if (!match.captured(2).isEmpty()) {
        // Offered, the marks left out are taken by the looser match, each at its centre.
        QCOMPARE(match.captured(1).toInt() + match.captured(2).toInt(), 10);
        auto *loose = window->findChild<QCheckBox *>(QStringLiteral("looseMarkers"));
        QCOMPARE(QKeySequence::mnemonic(loose->text()), QKeySequence(Qt::ALT | Qt::Key_D));
        // Ticking the looser match re-runs the find at once. All ten squares come back in order of
        // k, the cut ones located within 0.05 px of their centres as well.
        loose->click();
        const QVector<QPointF> preview = controls().canvas->preview();
        QCOMPARE(preview.size(), 10);
        for (int k = 0; k < 10; ++k)
            QVERIFY(std::hypot(preview[k].x() - squareCentre(k).x(),
                               preview[k].y() - squareCentre(k).y()) < 0.05);
        QCOMPARE(window->status(),
                 QStringLiteral("Bulunan nokta: 10 — %1 tanesi biçimi tam uymayan benzerleri.")
                     .arg(match.captured(2)));
        window->findChild<QPushButton *>(QStringLiteral("addPoints"))->click();
        QCOMPARE(fileBytes(QStringLiteral("_1.txt")).count('\n'), 10);
    } else {
        // The wide line has nothing shaped like a marker, so the preview stays empty.
        QVERIFY(controls().canvas->preview().isEmpty());
    }
}

void TestAutomaticExtraction::indexedPictureReadThroughItsColours_data()
{
    QTest::addColumn<bool>("markers");
    QTest::addColumn<QPointF>("press");
    QTest::newRow("line") << false << QPointF(250, 110.5);
    QTest::newRow("markers") << true << QPointF(150, 236);
}

// A picture of a colour table (a GIF), read through that table, gives the very points its
// colours converted to 32 bits give.
void TestAutomaticExtraction::indexedPictureReadThroughItsColours()
{
    QFETCH(bool, markers);
    QFETCH(QPointF, press);
    setUp();
    mainWindow().state().lineNumber = 1;
    // An 8-bit indexed copy of the same picture, as a GIF would load. The check confirms the
    // conversion really gave the indexed format.
    const QImage indexed = pictureWithALineAndMarkers().convertToFormat(QImage::Format_Indexed8);
    QCOMPARE(indexed.format(), QImage::Format_Indexed8);
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    if (markers)
        window->findChild<QRadioButton *>(QStringLiteral("markerKind"))->click();
    QVector<QPointF> found[2];
    const QImage pictures[2] = {indexed, indexed.convertToFormat(QImage::Format_RGB32)};
    // The same press on the indexed picture and on its 32-bit conversion. Each pick replaces the
    // previous preview, so each is read before the next picture is set.
    for (int k = 0; k < 2; ++k) {
        controls().canvas->setPicture(pictures[k]);
        QVERIFY(pickAt(press));
        found[k] = controls().canvas->preview();
    }
    QCOMPARE(controls().canvas->picture().format(), QImage::Format_RGB32);
    // At least five points shows the pick found something, since the markers give five and the
    // line many more, before the two results are compared exactly.
    QVERIFY(found[0].size() >= 5);
    QCOMPARE(found[0], found[1]);
}

QTEST_MAIN(TestAutomaticExtraction)
#include "tst_automatic_extraction.moc"
