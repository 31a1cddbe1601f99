/*
 * Drives the main window through a whole digitizing session on the start-up sample graph. The test
 * first reads the expected pixels and values from a CSV file. It calibrates with two canvas
 * presses and the assign buttons, types the reference values and chooses one-decimal output. It
 * then records curve 1 into _1.txt, deletes the last point, re-calibrates only the y scale for
 * curve 2 and records it into _2.txt. The points files, the values window's list, the recorder and
 * the drawing layer are all compared against what the CSV predicts. The helpers turn canvas-inside
 * pixels into clicks and read files back; the working folder must hold no files at the start.
 */
#include "tests/support/main_window_test.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/look/line_list_box.h"
#include "ui/main/digitizer_window.h"
#include "ui/session/point_recorder.h"
#include "ui/windows/values_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

using namespace tarlen;

namespace {

// One plotted point of the sample graph: the pixel inside the canvas and its real values.
struct SamplePoint {
    // 1 for the first curve; any other number puts the point on the second curve.
    int curve = 0;
    // Relative to the canvas's inside; pressPixel adds the border.
    QPoint pixel;
    double x = 0;
    double y = 0;
};

// Reads rows of curve, pixel x, pixel y, real x and real y after skipping the header line. Rows
// without exactly five fields are skipped. A missing file gives an empty list, which the test's
// non-empty checks catch.
QList<SamplePoint> samplePoints()
{
    QList<SamplePoint> points;
    QFile file(QStringLiteral(TARLEN_SOURCE_DIR "/resources/sample_graph_points.csv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return points;
    file.readLine();
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().trimmed().split(',');
        if (fields.size() != 5)
            continue;
        points.append({fields[0].toInt(), QPoint(fields[1].toInt(), fields[2].toInt()),
                       fields[3].toDouble(), fields[4].toDouble()});
    }
    return points;
}

// The value as the pattern "0.0" writes it under a comma separator.
QString oneDecimal(double value)
{
    // Rounds to one decimal, then swaps the point for a comma, so 15.0 becomes "15,0" and 0.2
    // becomes "0,2".
    return QString::number(value, 'f', 1).replace('.', ',');
}

void pressPixel(DigitizerWindow &mainWindow, QPoint inside)
{
    // Clicks are given in widget coordinates, which include the border, so the border width is
    // added on both axes.
    QTest::mouseClick(mainWindow.controls().canvas, Qt::LeftButton, {},
                      inside + QPoint(GraphCanvas::kBorderWidth, GraphCanvas::kBorderWidth));
}

// A click on the option's round indicator at its left end, as a user chooses it.
void chooseOption(QRadioButton *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(5, option->height() / 2));
}

void typeInto(QLineEdit *box, const QString &text)
{
    // Clearing first makes the typed text replace the old value; keyClicks sends real key events,
    // as typing would.
    box->clear();
    QTest::keyClicks(box, text);
}

QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    // A placeholder that matches no expected content, so a missing file fails the comparison
    // visibly.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

} // namespace

class TestDigitizingLoop : public testing::MainWindowTest {
    Q_OBJECT

public:
    // The window is started inside the test, by startWindow(), rather than before it.
    TestDigitizingLoop() : MainWindowTest(Start::ByTheTest) {}

private slots:
    void twoCurvesOfTheSampleGraph();
};

void TestDigitizingLoop::twoCurvesOfTheSampleGraph()
{
    const QList<SamplePoint> points = samplePoints();
    QList<SamplePoint> curve1;
    QList<SamplePoint> curve2;
    for (const SamplePoint &p : points)
        (p.curve == 1 ? curve1 : curve2).append(p);
    QVERIFY(!curve1.isEmpty());
    QVERIFY(!curve2.isEmpty());

    startWindow();
    const MainWindowControls &c = mainWindow().controls();
    // With no graph base name, the points files are named "_1.txt" and "_2.txt".
    QVERIFY(mainWindow().state().graphBaseName.empty());
    // The first y scale, 0.1 to 1e5, is logarithmic, as the check box already says at start-up.
    QCOMPARE(c.yLogarithmicBox->checkState(), Qt::Checked);

    // Calibration: x0 and y0 from one press, x1 and y1 from another.
    pressPixel(mainWindow(), QPoint(88, 278));
    QTest::mouseClick(c.x0AssignButton, Qt::LeftButton);
    QTest::mouseClick(c.y0AssignButton, Qt::LeftButton);
    pressPixel(mainWindow(), QPoint(458, 30));
    QTest::mouseClick(c.x1AssignButton, Qt::LeftButton);
    QTest::mouseClick(c.y1AssignButton, Qt::LeftButton);
    // Each label shows the pressed coordinate times 15: 88→1320, 278→4170, 458→6870 and 30→450.
    QCOMPARE(c.x0Label->text(), QStringLiteral("1320"));
    QCOMPARE(c.y0Label->text(), QStringLiteral("4170"));
    QCOMPARE(c.x1Label->text(), QStringLiteral("6870"));
    QCOMPARE(c.y1Label->text(), QStringLiteral("450"));
    typeInto(c.x0ValueBox, QStringLiteral("10"));
    typeInto(c.x1ValueBox, QStringLiteral("60"));
    typeInto(c.y0ValueBox, QStringLiteral("0.1"));
    typeInto(c.y1ValueBox, QStringLiteral("1e5"));
    chooseOption(c.xOneDecimalOption);
    chooseOption(c.yOneDecimalOption);
    QVERIFY(c.xOneDecimalOption->isChecked());
    QVERIFY(c.yOneDecimalOption->isChecked());
    // Neither the values window nor any file exists before the first line is started.
    QVERIFY(!mainWindow().windows().loaded(SecondaryWindow::ValuesWindow));
    QVERIFY(QDir().entryList(QDir::Files).isEmpty());

    // Line 1: every marked point of curve 1.
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    QCOMPARE(c.lineNumberLabel->text(), QStringLiteral("1"));
    QCOMPARE(c.pointsFileLabel->text(), QStringLiteral("_1.txt"));
    QByteArray expectedFile;
    QStringList expectedList;
    for (const SamplePoint &p : curve1) {
        pressPixel(mainWindow(), p.pixel);
        // A file line is x, two spaces, y and CRLF. A list entry is a space, its 1-based number,
        // three spaces, x, four spaces and y.
        expectedFile += (oneDecimal(p.x) + "  " + oneDecimal(p.y) + "\r\n").toLatin1();
        expectedList.append(QStringLiteral(" %1   %2    %3")
                                .arg(expectedList.size() + 1)
                                .arg(oneDecimal(p.x), oneDecimal(p.y)));
    }
    const QByteArray line1 = fileBytes(QStringLiteral("_1.txt"));
    // The first point is checked on its own so that a wrong calibration shows the file's content.
    QVERIFY2(line1.startsWith("15,0  0,2\r\n"), line1.constData());
    QCOMPARE(line1, expectedFile);

    const auto *values =
        qobject_cast<ValuesWindow *>(mainWindow().windows().loaded(SecondaryWindow::ValuesWindow));
    QVERIFY(values);
    const QAbstractItemView *list = values->list();
    QStringList listed;
    for (int i = 0; i < list->model()->rowCount(); ++i)
        listed.append(list->model()->index(i, 0).data().toString());
    QCOMPARE(listed, expectedList);
    // The newest entry is the current row.
    QCOMPARE(list->currentIndex().row(), list->model()->rowCount() - 1);
    QCOMPARE(list->palette().color(QPalette::Text), QColor(0, 0, 128));
    QCOMPARE(c.realXBox->text(), oneDecimal(curve1.last().x));
    QCOMPARE(c.realYBox->text(), oneDecimal(curve1.last().y));

    // Deleting the last point shortens the file only.
    QTest::mouseClick(c.deleteLastPointButton, Qt::LeftButton);
    QVERIFY(platform().messages.isEmpty());
    // With one point deleted, the file holds one CRLF line fewer than curve1. Splitting on '\n'
    // adds an empty trailing piece, so the count equals curve1.size(). simplified() drops the '\r'
    // and the double space.
    const QList<QByteArray> kept = fileBytes(QStringLiteral("_1.txt")).split('\n');
    QCOMPARE(kept.size(), curve1.size());
    for (int i = 0; i + 1 < curve1.size(); ++i)
        QCOMPARE(kept[i].simplified().split(' '),
                 (QList<QByteArray>{oneDecimal(curve1[i].x).toLatin1(),
                                    oneDecimal(curve1[i].y).toLatin1()}));
    // The list keeps the deleted point; only the file shrinks.
    QCOMPARE(list->model()->rowCount(), curve1.size());
    QCOMPARE(c.pointsFileLabel->text(), QStringLiteral("_1.txt"));

    // Curve 2 belongs to the right-hand y scale, linear from 0 at row 278 to 8 at row 30: the
    // panel is unlocked for it and only the y references change.
    QTest::mouseClick(c.differentAxisButton, Qt::LeftButton);
    QVERIFY(c.y0AssignButton->isEnabled());
    // Column 480 lies on the right-hand scale, at the rows of its 0 and 8 marks.
    pressPixel(mainWindow(), QPoint(480, 278));
    QTest::mouseClick(c.y0AssignButton, Qt::LeftButton);
    pressPixel(mainWindow(), QPoint(480, 30));
    QTest::mouseClick(c.y1AssignButton, Qt::LeftButton);
    typeInto(c.y0ValueBox, QStringLiteral("0"));
    typeInto(c.y1ValueBox, QStringLiteral("8"));
    // A click turns the logarithmic y scale off for the linear right-hand scale.
    QTest::mouseClick(c.yLogarithmicBox, Qt::LeftButton);
    QCOMPARE(c.yLogarithmicBox->checkState(), Qt::Unchecked);
    // The two re-calibration presses each added a row to the list.
    QCOMPARE(list->model()->rowCount(), curve1.size() + 2);

    // Line 2: the numbering runs on and the list turns green.
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    QCOMPARE(c.lineNumberLabel->text(), QStringLiteral("2"));
    QCOMPARE(mainWindow().state().pointsFileName, std::string("_2.txt"));
    QCOMPARE(list->palette().color(QPalette::Text), QColor(0, 128, 0));
    QByteArray expectedLine2;
    for (const SamplePoint &p : curve2) {
        pressPixel(mainWindow(), p.pixel);
        expectedLine2 += (oneDecimal(p.x) + "  " + oneDecimal(p.y) + "\r\n").toLatin1();
    }
    QCOMPARE(fileBytes(QStringLiteral("_2.txt")), expectedLine2);
    // The two re-calibration presses on line 1 were stored too, so line 2 starts at 12.
    const qsizetype stored = curve1.size() + 2 + curve2.size();
    // Rows run on across lines: curve 1 including the deleted point, the two re-calibration
    // presses, then curve 2.
    QCOMPARE(list->model()->rowCount(), stored);
    QCOMPARE(list->model()->index(static_cast<int>(curve1.size() + 2), 0).data().toString(),
             QStringLiteral(" %1   %2    %3")
                 .arg(curve1.size() + 3)
                 .arg(oneDecimal(curve2.first().x), oneDecimal(curve2.first().y)));
    // The recorder holds as many points as the list shows.
    QCOMPARE(qsizetype(mainWindow().recorder().points().size()), stored);

    // Every pressed point carries its blue circle of size 2, the deleted one included; the
    // calibration presses on line 0 left none.
    const QImage &layer = c.canvas->drawingLayer();
    const QRgb blue = qRgb(0, 0, 255);
    // Blue at the centre and 5 pixels to the right and above, but transparent 2 pixels to the
    // right. This is a ring around a centre dot with an empty gap between.
    for (const SamplePoint &p : points) {
        QCOMPARE(layer.pixel(p.pixel), blue);
        QCOMPARE(layer.pixel(p.pixel + QPoint(5, 0)), blue);
        QCOMPARE(layer.pixel(p.pixel + QPoint(0, -5)), blue);
        QCOMPARE(qAlpha(layer.pixel(p.pixel + QPoint(2, 0))), 0);
    }
    QCOMPARE(qAlpha(layer.pixel(88, 278)), 0);
    QCOMPARE(qAlpha(layer.pixel(458, 30)), 0);
    QVERIFY(platform().messages.isEmpty());
}

// QTEST_MAIN creates an application object, which the shown windows need.
QTEST_MAIN(TestDigitizingLoop)
#include "tst_digitizing_loop.moc"
