/*
 * Tests the `Farklı Eksen` button on a calibrated graph. It checks that the button shows one
 * parentless notice and unlocks the calibration panel apart from the y2 box and button, and that
 * it changes nothing else. `untouched` snapshots every box, label, check state, reference
 * position, typed value and the line state as named lines. Comparing two snapshots therefore names
 * any control that moved. The back button hides the notice and keeps the same window for the next
 * press. A reference value typed after the press applies to later points of the same line and
 * file, which `records` reads back field by field.
 */
#include "tests/support/fake_platform.h"
#include "tests/support/main_window_test.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"
#include "ui/windows/different_axis_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// The references of the sample graph, taken as a user does: a press on each reference point,
// its assign buttons, the typed values; the y axis is logarithmic by design.
void calibrate(DigitizerWindow &mainWindow)
{
    const MainWindowControls &c = mainWindow.controls();
    pressAt(mainWindow, 1320, 4170);
    QTest::mouseClick(c.x0AssignButton, Qt::LeftButton);
    // x0 and y0 share the first press, and x1 and y1 share the second, so the two references are
    // opposite corners of the graph.
    QTest::mouseClick(c.y0AssignButton, Qt::LeftButton);
    pressAt(mainWindow, 6870, 450);
    QTest::mouseClick(c.x1AssignButton, Qt::LeftButton);
    QTest::mouseClick(c.y1AssignButton, Qt::LeftButton);
    c.x0ValueBox->setText(QStringLiteral("10"));
    c.x1ValueBox->setText(QStringLiteral("60"));
    c.y0ValueBox->setText(QStringLiteral("0.1"));
    c.y1ValueBox->setText(QStringLiteral("1e5"));
}

// Everything "&Farklı Eksen" must leave as it is, one line each, so a change shows by name.
QStringList untouched(DigitizerWindow &mainWindow)
{
    const MainWindowControls &c = mainWindow.controls();
    const DigitizerState &s = mainWindow.state();
    const AxisReferences &r = mainWindow.calibration().setting().references;
    // Compares the values the calibration holds as well as the box texts, since the two could
    // differ.
    const TypedValues &typed = mainWindow.calibration().calibration().typed();
    QStringList lines;
    for (const QLineEdit *box :
         {c.x0ValueBox, c.y0ValueBox, c.x1ValueBox, c.y1ValueBox, c.y2ValueBox})
        lines << box->objectName() + QStringLiteral(" text ") + box->text();
    for (const QLabel *label : {c.x0Label, c.y0Label, c.x1Label, c.y1Label, c.y2Label,
                                c.lineNumberLabel, c.pointsFileLabel})
        lines << label->objectName() + QStringLiteral(" caption ") + label->text();
    for (const QCheckBox *box : {c.xLogarithmicBox, c.yLogarithmicBox, c.tiltedAxesBox})
        lines << box->objectName() + QStringLiteral(" checked %1").arg(box->isChecked());
    // The element type is spelled out because the three pointers are of different widget types,
    // and a braced list could not deduce one.
    for (const QWidget *w :
         std::initializer_list<const QWidget *>{c.y2AssignButton, c.y2ValueBox, c.y2Label})
        lines << w->objectName() +
                     QStringLiteral(" enabled %1 hidden %2").arg(w->isEnabled()).arg(w->isHidden());
    lines << QStringLiteral("line %1, file %2")
                 .arg(s.lineNumber)
                 .arg(QString::fromStdString(s.pointsFileName));
    lines << QStringLiteral("positions %1 %2 %3 %4")
                 .arg(r.x0Pos)
                 .arg(r.x1Pos)
                 .arg(r.y0Pos)
                 .arg(r.y1Pos);
    lines << QStringLiteral("typed %1 %2 %3 %4")
                 .arg(typed.x0)
                 .arg(typed.x1)
                 .arg(typed.y0)
                 .arg(typed.y1);
    return lines;
}

// The records of a points file, each as its two fields.
QList<QStringList> records(const QString &name)
{
    QFile file(name);
    // A missing file yields a one-row marker rather than an empty list, so it can never equal a
    // file with no records.
    if (!file.open(QIODevice::ReadOnly))
        return {{QStringLiteral("<missing>")}};
    QList<QStringList> rows;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // `trimmed` drops the carriage return of "\r\n" line ends. The empty piece after the final
        // newline is skipped.
        const QString text = QString::fromLatin1(line).trimmed();
        if (!text.isEmpty())
            rows.append(text.split(QLatin1Char(' '), Qt::SkipEmptyParts));
    }
    return rows;
}

} // namespace

class TestDifferentAxis : public testing::MainWindowTest {
    Q_OBJECT

public:
    // Each test starts with the main window shown and active.
    TestDifferentAxis() : MainWindowTest(Start::ShownAndActive) {}

private slots:
    void unlocksThePanelAndChangesNothingElse_data();
    void unlocksThePanelAndChangesNothingElse();
    void secondPressKeepsOneNotice();
    void goBackHidesTheNoticeAndRaisesTheMainWindow();
    void newReferenceValueAppliesToTheSameLine();
};

void TestDifferentAxis::unlocksThePanelAndChangesNothingElse_data()
{
    QTest::addColumn<bool>("lineStarted");
    QTest::newRow("during a line") << true;
    QTest::newRow("before any line") << false;
}

void TestDifferentAxis::unlocksThePanelAndChangesNothingElse()
{
    QFETCH(bool, lineStarted);

    const MainWindowControls &c = mainWindow().controls();
    calibrate(mainWindow());
    if (lineStarted) {
        QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
        // Precondition: starting a line locks the panel, so the later check shows what the button
        // unlocked.
        QCOMPARE(disabledControls(mainWindow()), lockedCalibrationPanel());
    }
    const QStringList before = untouched(mainWindow());
    // No `Form2` exists yet, so any found later was created by the button.
    QVERIFY(topLevelsNamed(QStringLiteral("Form2")).isEmpty());

    QTest::mouseClick(c.differentAxisButton, Qt::LeftButton);

    const auto *notice = qobject_cast<DifferentAxisWindow *>(
        mainWindow().windows().loaded(SecondaryWindow::DifferentAxisWindow));
    QVERIFY(notice);
    QVERIFY(notice->isVisible());
    // Without a parent the notice is its own top-level window.
    QVERIFY(!notice->parentWidget());
    QCOMPARE(notice->windowTitle(), QStringLiteral("Farklı Eksen Tanımla"));
    const QString label1 = notice->instructionLabel()->text();
    QVERIFY(label1.startsWith(QStringLiteral("Farklı bir eksen tanımlamak için ")));
    QVERIFY(label1.endsWith(QStringLiteral("başlangıç ve bitiş değerlerini atamalısınız. ")));
    QCOMPARE(notice->unchangedNoteLabel()->text(),
             QStringLiteral("Değiştirilmeyen değerler aynen atanır."));

    // The hidden y2 box and button stay locked: they are no part of the panel a user sees.
    QCOMPARE(disabledControls(mainWindow()),
             (lineStarted ? QStringList{"Command12", "Text5"} : QStringList{}));
    // Identical snapshots mean the button changed only enabled states and opened the notice.
    QCOMPARE(untouched(mainWindow()), before);
    // The main window stays usable beside the notice.
    QVERIFY(mainWindow().isVisible());
    QVERIFY(mainWindow().isEnabled());
    QVERIFY(platform().messages.isEmpty());
}

void TestDifferentAxis::secondPressKeepsOneNotice()
{
    const MainWindowControls &c = mainWindow().controls();
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    QTest::mouseClick(c.differentAxisButton, Qt::LeftButton);
    // `QPointer` turns null if the notice is deleted, so later checks also prove it survived.
    QPointer<QWidget> notice = mainWindow().windows().loaded(SecondaryWindow::DifferentAxisWindow);
    QVERIFY(notice);
    const QStringList before = untouched(mainWindow());

    QTest::mouseClick(c.differentAxisButton, Qt::LeftButton);
    // Exactly one `Form2` top-level, and it is the first notice, so the second press reused it.
    QCOMPARE(topLevelsNamed(QStringLiteral("Form2")), QList<QWidget *>{notice.data()});
    QVERIFY(notice->isVisible());
    QCOMPARE(untouched(mainWindow()), before);
}

void TestDifferentAxis::goBackHidesTheNoticeAndRaisesTheMainWindow()
{
    QTest::mouseClick(mainWindow().controls().differentAxisButton, Qt::LeftButton);
    QPointer<DifferentAxisWindow> notice = qobject_cast<DifferentAxisWindow *>(
        mainWindow().windows().loaded(SecondaryWindow::DifferentAxisWindow));
    QVERIFY(notice);
    // The notice must be active first, so the later wait proves the back button handed activation
    // to the main window.
    QVERIFY(QTest::qWaitForWindowActive(notice));

    QTest::mouseClick(notice->backButton(), Qt::LeftButton);
    // Still non-null: back hides the notice rather than deleting it.
    QVERIFY(notice);
    QVERIFY(!notice->isVisible());
    QCOMPARE(mainWindow().windows().loaded(SecondaryWindow::DifferentAxisWindow), notice.data());
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow()));

    // Shown again, it is the same window.
    QTest::mouseClick(mainWindow().controls().differentAxisButton, Qt::LeftButton);
    QCOMPARE(topLevelsNamed(QStringLiteral("Form2")), QList<QWidget *>{notice.data()});
    QVERIFY(notice->isVisible());
}

void TestDifferentAxis::newReferenceValueAppliesToTheSameLine()
{
    const MainWindowControls &c = mainWindow().controls();
    calibrate(mainWindow());
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    const QString file = QString::fromStdString(mainWindow().state().pointsFileName);
    QCOMPARE(file, QStringLiteral("_1.txt"));

    pressAt(mainWindow(), 1875, 4005);
    pressAt(mainWindow(), 2430, 3765);
    const QList<QStringList> twoPoints = {{"15,0000", "0,1846"}, {"20,0000", "0,4500"}};
    QCOMPARE(records(file), twoPoints);

    // The y axis is now read against a top reference of a million at the same position.
    QTest::mouseClick(c.differentAxisButton, Qt::LeftButton);
    QVERIFY(c.y1ValueBox->isEnabled());
    c.y1ValueBox->setText(QStringLiteral("1e6"));
    // Same position as the first point, but the result moves from 0,1846 to 0,2044. That point
    // sits log10(1.846)/6 ≈ 0.0444 of the way from 0.1 to 1e5. The same fraction of seven decades
    // up to 1e6 gives 0.1·10^0.311 ≈ 0.2044.
    pressAt(mainWindow(), 1875, 4005);

    // No new line was started: the number, its label and the file all stay as they were.
    QCOMPARE(mainWindow().state().lineNumber, 1);
    QCOMPARE(c.lineNumberLabel->text(), QStringLiteral("1"));
    QCOMPARE(QString::fromStdString(mainWindow().state().pointsFileName), file);
    QList<QStringList> threePoints = twoPoints;
    threePoints.append(QStringList{"15,0000", "0,2044"});
    QCOMPARE(records(file), threePoints);

    // Removes only the record just added, without a message, and leaves the line's file name
    // unchanged.
    QTest::mouseClick(c.deleteLastPointButton, Qt::LeftButton);
    QVERIFY(platform().messages.isEmpty());
    QCOMPARE(QString::fromStdString(mainWindow().state().pointsFileName), file);
    QCOMPARE(records(file), twoPoints);
}

QTEST_MAIN(TestDifferentAxis)
#include "tst_different_axis.moc"
