#include "tests/support/main_window_test.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/handlers/position_readout.h"
#include "ui/main/digitizer_window.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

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

private:
    void mark(const QList<Mark> &marks);
};

void TestPerspective::mark(const QList<Mark> &marks)
{
    const MainWindowControls &c = controls();
    for (const Mark &m : marks) {
        pressAt(form(), m.twips.x(), m.twips.y());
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
    const PointReadout bottom = readOutPoint(form(), 4500, 4500);
    QVERIFY(bottom.real.x && bottom.real.y);
    QVERIFY(qAbs(bottom.real.x->value - 35) < 1e-6);
    QVERIFY(qAbs(bottom.real.y->value - 0.1) < 1e-9);
    const PointReadout left = readOutPoint(form(), 2250, 2550);
    QVERIFY(left.real.y && left.real.y->value < 100 && left.real.y->value > 1);
    // Unticked, the window reads the four references again: none assigned, no values.
    c.perspectiveBox->setChecked(false);
    QVERIFY(c.planePointsFrame->isHidden());
    QVERIFY(!readOutPoint(form(), 4500, 4500).real.x);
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
    const PointReadout readout = readOutPoint(form(), 4500, 3000);
    QVERIFY(!readout.real.x && !readout.real.y);
}

QTEST_MAIN(TestPerspective)
#include "tst_photo_plane.moc"
