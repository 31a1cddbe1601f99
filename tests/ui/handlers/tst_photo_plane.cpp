#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/handlers/position_readout.h"
#include "ui/main/digitizer_window.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

struct Mark {
    QPoint twips;
    QString x;
    QString y;
};

} // namespace

Q_DECLARE_METATYPE(QList<Mark>)

class TestPerspective : public testing::MainWindowTest {
    Q_OBJECT

private slots:
    void marksAPlaneAndReadsThroughIt();
    void refusesADegenerateSetWithItsReason_data();
    void refusesADegenerateSetWithItsReason();
    void planeComesBackFromTheWorkFile_data();
    void planeComesBackFromTheWorkFile();
    void aPressWaitingForItsValuesIsMarked();

private:
    void mark(const QList<Mark> &marks);
};

void TestPerspective::mark(const QList<Mark> &marks)
{
    const MainWindowControls &c = controls();
    for (const Mark &m : marks) {
        pressAt(mainWindow(), m.twips.x(), m.twips.y());
        c.planeXBox->setText(m.x);
        c.planeYBox->setText(m.y);
        QTest::mouseClick(c.addPlanePointButton, Qt::LeftButton);
    }
}

// Four corners of a plot on the sample canvas, x 10..60 linear and y 0.1..1e5 logarithmic, the
// top edge drawn narrower as a photo taken at an angle shows it.
void TestPerspective::marksAPlaneAndReadsThroughIt()
{
    const MainWindowControls &c = controls();
    QVERIFY(!c.perspectiveBox->isChecked());
    QVERIFY(c.planePointsFrame->isHidden());
    c.perspectiveBox->setChecked(true);
    QVERIFY(!c.planePointsFrame->isHidden());
    mark({{{1500, 4500}, "10", "0.1"},
          {{7500, 4500}, "60", "0.1"},
          {{6000, 600}, "60", "1e5"},
          {{3000, 600}, "10", "1e5"}});
    QCOMPARE(c.planePointsList->count(), 4);
    QVERIFY2(c.planeFitLabel->text().startsWith("Perspektif kuruldu"),
             qPrintable(c.planeFitLabel->text()));
    QVERIFY2(c.planePointsList->item(0)->text().contains("sapma 0"),
             qPrintable(c.planePointsList->item(0)->text()));
    // The middle of the bottom edge reads x 35 at y 0.1; a press on the left edge halfway up
    // the picture is nearer the bottom in the plane (the near half is drawn larger): below
    // 10^2, which a flat reading would give.
    const PointReadout bottom = readOutPoint(mainWindow(), 4500, 4500);
    QVERIFY(bottom.real.x && bottom.real.y);
    QVERIFY(qAbs(bottom.real.x->value - 35) < 1e-6);
    QVERIFY(qAbs(bottom.real.y->value - 0.1) < 1e-9);
    const PointReadout left = readOutPoint(mainWindow(), 2250, 2550);
    QVERIFY(left.real.y && left.real.y->value < 100 && left.real.y->value > 1);
    // Unticked, the window reads the four references again: none assigned, no values.
    c.perspectiveBox->setChecked(false);
    QVERIFY(c.planePointsFrame->isHidden());
    QVERIFY(!readOutPoint(mainWindow(), 4500, 4500).real.x);
}

void TestPerspective::refusesADegenerateSetWithItsReason_data()
{
    QTest::addColumn<QList<Mark>>("marks");
    QTest::addColumn<QString>("message");
    QTest::newRow("three presses on one line")
        << QList<Mark>{{{1500, 4500}, "10", "0.1"},
                       {{4500, 4500}, "35", "0.1"},
                       {{7500, 4500}, "60", "0.1"},
                       {{3000, 600}, "10", "1e5"}}
        << QString("Perspektif kurulamadı: 1., 2. ve 3. nokta bir doğru üzerinde");
    QTest::newRow("two presses at one place")
        << QList<Mark>{{{1500, 4500}, "10", "0.1"},
                       {{7500, 4500}, "60", "0.1"},
                       {{7500, 4500}, "60", "1e5"},
                       {{3000, 600}, "10", "1e5"}}
        << QString("Perspektif kurulamadı: 2. ve 3. nokta aynı yerde");
    QTest::newRow("a value not above 0 on the log axis")
        << QList<Mark>{{{1500, 4500}, "10", "0"},
                       {{7500, 4500}, "60", "0.1"},
                       {{6000, 600}, "60", "1e5"},
                       {{3000, 600}, "10", "1e5"}}
        << QString("Perspektif kurulamadı: 1. noktanın değeri logaritmik eksende 0'dan büyük "
                   "değil");
    QTest::newRow("three points so far") << QList<Mark>{{{1500, 4500}, "10", "0.1"},
                                                        {{7500, 4500}, "60", "0.1"},
                                                        {{6000, 600}, "60", "1e5"}}
                                         << QString("En az dört nokta gerekli (şimdi 3)");
}

void TestPerspective::refusesADegenerateSetWithItsReason()
{
    QFETCH(QList<Mark>, marks);
    QFETCH(QString, message);
    const MainWindowControls &c = controls();
    c.perspectiveBox->setChecked(true);
    mark(marks);
    QCOMPARE(c.planeFitLabel->text(), message);
    QVERIFY(!c.planePointsList->item(0)->text().contains("sapma"));
    const PointReadout readout = readOutPoint(mainWindow(), 4500, 3000);
    QVERIFY(!readout.real.x && !readout.real.y);
}

namespace {

const QString kPicture = QStringLiteral("foto.png");
const QString kWork = QStringLiteral("foto.tarlen");

// What the window shows of the plane: the box, each point with its values and residual, the
// fit's line, and three positions read through it.
QStringList shownPlane(DigitizerWindow &mainWindow)
{
    const MainWindowControls &c = mainWindow.controls();
    QStringList seen{QString::number(c.perspectiveBox->checkState()), c.planeFitLabel->text()};
    for (int i = 0; i < c.planePointsList->count(); ++i)
        seen << c.planePointsList->item(i)->text();
    for (const QPoint at : {QPoint(4500, 4500), QPoint(2250, 2550), QPoint(6750, 900)}) {
        const PointReadout r = readOutPoint(mainWindow, float(at.x()), float(at.y()));
        seen << (r.real.x ? QString::number(r.real.x->value, 'g', 17) : QStringLiteral("-"))
             << (r.real.y ? QString::number(r.real.y->value, 'g', 17) : QStringLiteral("-"));
    }
    return seen;
}

} // namespace

void TestPerspective::planeComesBackFromTheWorkFile_data()
{
    QTest::addColumn<QByteArray>("planeLines");
    QTest::addColumn<QString>("message");
    // Empty: the plane as the window wrote it.
    QTest::newRow("five points fitted by least squares") << QByteArray() << QString();
    QTest::newRow("three presses on one line, written by hand")
        << QByteArray("plane-point 1500 4500 \"10\" \"0.1\"\n"
                      "plane-point 4500 4500 \"35\" \"0.1\"\n"
                      "plane-point 7500 4500 \"60\" \"0.1\"\n"
                      "plane-point 3000 600 \"10\" \"1e5\"\n")
        << QString("Perspektif kurulamadı: 1., 2. ve 3. nokta bir doğru üzerinde");
    QTest::newRow("two presses at one place, written by hand")
        << QByteArray("plane-point 1500 4500 \"10\" \"0.1\"\n"
                      "plane-point 7500 4500 \"60\" \"0.1\"\n"
                      "plane-point 7500 4500 \"60\" \"1e5\"\n"
                      "plane-point 3000 600 \"10\" \"1e5\"\n")
        << QString("Perspektif kurulamadı: 2. ve 3. nokta aynı yerde");
}

// Five points marked through the tool window (the fifth a little off, so each has a residual)
// and a line begun write the plane into the work file; the next day's window reads the same
// points, values and residuals back and reads positions through the same plane. A plane written
// by hand that no map fits comes back refused with its reason.
void TestPerspective::planeComesBackFromTheWorkFile()
{
    QFETCH(QByteArray, planeLines);
    QFETCH(QString, message);
    QImage picture(QStringLiteral(":/sample_graph.bmp"));
    QVERIFY(!picture.isNull());
    QVERIFY(picture.save(kPicture, "PNG"));
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    const MainWindowControls &c = controls();
    c.perspectiveBox->setChecked(true);
    c.yLogarithmicBox->setChecked(true);
    mark({{{1500, 4500}, "10", "0.1"},
          {{7500, 4500}, "60", "0.1"},
          {{6000, 600}, "60", "1e5"},
          {{3000, 600}, "10", "1e5"},
          {{4560, 2400}, "35", "100"}});
    QVERIFY2(c.planeFitLabel->text().startsWith("Perspektif kuruldu"),
             qPrintable(c.planeFitLabel->text()));
    QVERIFY(!c.planePointsList->item(4)->text().contains("sapma 0 px"));
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    QVERIFY(platform().messages.isEmpty());
    const QStringList before = shownPlane(mainWindow());

    QByteArray work = testing::fileBytes(kWork);
    QVERIFY2(work.contains("\nperspective 1\nplane-point 1500 4500 \"10\" \"0.1\"\n"), work);
    if (!planeLines.isEmpty()) {
        const qsizetype first = work.indexOf("plane-point");
        const qsizetype end = work.indexOf("panel ", first);
        work.replace(first, end - first, planeLines);
        QFile file(kWork);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(work), work.size());
    }

    mainWindow().close(); // the work file is the next window's
    DigitizerWindow again(platform());
    again.startUp();
    QVERIFY(testing::openGraphPictureNow(again, kPicture));
    QCOMPARE(platform().questions.size(), 1);
    const QStringList after = shownPlane(again);
    if (message.isEmpty()) {
        QCOMPARE(after, before);
        return;
    }
    QVERIFY(again.controls().perspectiveBox->isChecked());
    QCOMPARE(again.controls().planeFitLabel->text(), message);
    QCOMPARE(again.controls().planePointsList->count(), 4);
    QVERIFY(!again.controls().planePointsList->item(0)->text().contains("sapma"));
    QVERIFY(!readOutPoint(again, 4500, 3000).real.x);
}

// A press while plane points are marked shows where it lies until its values are added; it
// moves with the next press, and goes with "Perspektif" unticked. Without "Perspektif" a press
// marks nothing. The mark's place is in picture pixels (the presses are in twips).
void TestPerspective::aPressWaitingForItsValuesIsMarked()
{
    const MainWindowControls &c = controls();
    GraphCanvas &canvas = *c.canvas;
    pressAt(mainWindow(), 3000, 1500);
    QVERIFY(!canvas.pendingMark());
    c.perspectiveBox->setChecked(true);
    pressAt(mainWindow(), 3000, 1500);
    QCOMPARE(canvas.pendingMark(), std::optional<QPointF>(QPointF(200, 100)));
    // Drawn on screen in red round the press: the plus's arm beside the centre is painted.
    const QImage shown = canvas.grab().toImage();
    const QPointF at = canvas.transform().toWidget(QPointF(200, 100));
    const QPoint centre(int(std::floor(at.x())), int(std::floor(at.y())));
    QCOMPARE(shown.pixelColor(centre + QPoint(3, 0)), QColor(255, 0, 0));
    QCOMPARE(shown.pixelColor(centre + QPoint(0, -3)), QColor(255, 0, 0));
    pressAt(mainWindow(), 4500, 2250);
    QCOMPARE(canvas.pendingMark(), std::optional<QPointF>(QPointF(300, 150)));
    // Without its values the point is not added and its press still waits.
    QTest::mouseClick(c.addPlanePointButton, Qt::LeftButton);
    QCOMPARE(canvas.pendingMark(), std::optional<QPointF>(QPointF(300, 150)));
    mark({{{1500, 4500}, "10", "0.1"}});
    QVERIFY(!canvas.pendingMark());
    QCOMPARE(c.planePointsList->count(), 1);
    pressAt(mainWindow(), 4500, 2250);
    QVERIFY(canvas.pendingMark());
    c.perspectiveBox->setChecked(false);
    QVERIFY(!canvas.pendingMark());
}

QTEST_MAIN(TestPerspective)
#include "tst_photo_plane.moc"
