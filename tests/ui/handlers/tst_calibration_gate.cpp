/*
 * Drives a digitizer main window through its own controls to check when calibration lets points be
 * recorded. Helpers press on the picture, click assign buttons and fill the value boxes, and each
 * test then inspects the window, the recorder, the fake platform's messages and the files in the
 * working directory. Refusal cases are a table: three ways to record (a press, "Ekle", the
 * next-line button) crossed with fourteen bad calibrations, each row expecting exactly one message
 * made of the path's refusal line and the calibration's reasons. Other tests cancel a graph
 * change, or resume a saved work file, and check that the earlier records and the work file are
 * not changed.
 */
#include "core/files/file_digest.h"
#include "core/work/work_file_format.h"
#include "tests/support/fake_platform.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/graphfile/graph_chooser_window.h"
#include "ui/handlers/automatic_extraction.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"
#include "ui/session/point_recorder.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <tuple>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// Where a record would come from.
enum class RecordPath { Press, Add, NextLine };

// A calibration as the user leaves it: which assign buttons were not pressed, what the boxes
// hold, the axis boxes, and where x1 and y1 were pressed. The rest is the sample graph's.
struct EnteredCalibration {
    // Names from "x0", "x1", "y0", "y1" whose place press and assign click are skipped; the
    // default empty list assigns all four.
    QStringList unassigned;
    QString x0 = QStringLiteral("10");
    QString x1 = QStringLiteral("60");
    QString y0 = QStringLiteral("0.1");
    QString y1 = QStringLiteral("1e5");
    Qt::CheckState xLog = Qt::Unchecked;
    Qt::CheckState yLog = Qt::Checked;
    bool tilted = false;
    // x1 shares y 4170 with x0's fixed place (1320,4170), so the x axis runs level; y1 shares x
    // 1320 with y0, so the y axis runs upright.
    QPoint x1At{6870, 4170};
    QPoint y1At{1320, 450};
    // "Perspektif" ticked, with these points marked by a press, their values and "Nokta Ekle".
    bool perspective = false;
    QList<std::tuple<QPoint, QString, QString>> planePoints;
};

} // namespace

// Both types must be registered as metatypes so QTest::addColumn and QFETCH can carry them in the
// data table.
Q_DECLARE_METATYPE(RecordPath)
Q_DECLARE_METATYPE(EnteredCalibration)

namespace {

const QString kPicture = QStringLiteral("grafik.png");
const QString kWork = QStringLiteral("grafik.tarlen");
const QString kLine1 = QStringLiteral("grafik_1.txt");

// Presses each reference's place and its assign button, as the user does, then fills the boxes.
void calibrateThroughTheWindow(DigitizerWindow &mainWindow, const EnteredCalibration &calibration)
{
    // Each press must come just before its assign click, because the button takes the position of
    // the latest press; x0 and y0 share the corner (1320,4170).
    const MainWindowControls &c = mainWindow.controls();
    const struct {
        const char *name;
        QPushButton *button;
        QPoint at;
    } references[] = {
        {"x0", c.x0AssignButton, {1320, 4170}},
        {"y0", c.y0AssignButton, {1320, 4170}},
        {"x1", c.x1AssignButton, calibration.x1At},
        {"y1", c.y1AssignButton, calibration.y1At},
    };
    for (const auto &reference : references) {
        if (calibration.unassigned.contains(QLatin1String(reference.name)))
            continue;
        pressAt(mainWindow, reference.at.x(), reference.at.y());
        QTest::mouseClick(reference.button, Qt::LeftButton);
    }
    // The boxes are filled with setText after all the assigns, so the text does not pass through
    // key presses.
    c.x0ValueBox->setText(calibration.x0);
    c.x1ValueBox->setText(calibration.x1);
    c.y0ValueBox->setText(calibration.y0);
    c.y1ValueBox->setText(calibration.y1);
    c.xLogarithmicBox->setCheckState(calibration.xLog);
    c.yLogarithmicBox->setCheckState(calibration.yLog);
    c.tiltedAxesBox->setChecked(calibration.tilted);
    c.perspectiveBox->setChecked(calibration.perspective);
    // Each plane point takes one press, both boxes filled, and one "Nokta Ekle" click, in list
    // order.
    for (const auto &[at, x, y] : calibration.planePoints) {
        pressAt(mainWindow, at.x(), at.y());
        c.planeXBox->setText(x);
        c.planeYBox->setText(y);
        QTest::mouseClick(c.addPlanePointButton, Qt::LeftButton);
    }
}

// Four corners of the sample plot, x 10..60 and y 0.1..1e5, the top edge drawn narrower as a
// photograph taken at an angle shows it.
const QList<std::tuple<QPoint, QString, QString>> kPlaneCorners = {
    {{1500, 4500}, "10", "0.1"},
    {{7500, 4500}, "60", "0.1"},
    {{6000, 600}, "60", "1e5"},
    {{3000, 600}, "10", "1e5"},
};

// selectAll first so the typed keys replace the whole text; keyClicks then sends real key events,
// unlike setText.
void retype(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The sample graph opened as a file and calibrated by keys and clicks, so the work file follows.
void openAndCalibrate(DigitizerWindow &mainWindow)
{
    // The sample is written out as a PNG so the window opens a real file named kPicture and keeps
    // its work file beside it.
    QImage picture(QStringLiteral(":/sample_graph.bmp"));
    QVERIFY(picture.save(kPicture, "PNG"));
    QVERIFY(testing::openGraphPictureNow(mainWindow, kPicture));
    const MainWindowControls &c = mainWindow.controls();
    // An empty EnteredCalibration uses the defaults: all four references assigned at their sample
    // places, y logarithmic.
    calibrateThroughTheWindow(mainWindow, {});
    retype(c.x0ValueBox, QStringLiteral("10"));
    retype(c.x1ValueBox, QStringLiteral("60"));
    retype(c.y0ValueBox, QStringLiteral("0.1"));
    retype(c.y1ValueBox, QStringLiteral("1e5"));
}

// Everything the window shows of the calibration and the line, with what each control allows.
QStringList shownCalibration(DigitizerWindow &mainWindow)
{
    // Each entry is "objectName=value", so two snapshots compare as lists and show which control
    // changed.
    const MainWindowControls &c = mainWindow.controls();
    QStringList seen;
    for (QLineEdit *box :
         {c.x0ValueBox, c.y0ValueBox, c.x1ValueBox, c.y1ValueBox, c.realXBox, c.realYBox})
        seen << box->objectName() + "=" + box->text();
    for (QLabel *label :
         {c.x0Label, c.y0Label, c.x1Label, c.y1Label, c.lineNumberLabel, c.pointsFileLabel})
        seen << label->objectName() + "=" + label->text();
    for (QCheckBox *box : {c.xLogarithmicBox, c.yLogarithmicBox, c.tiltedAxesBox})
        seen << box->objectName() + "=" + QString::number(box->checkState());
    seen << "disabled: " + disabledControls(mainWindow).join(u',');
    const DigitizerState &s = mainWindow.state();
    // The state's line number and points file name are added beside the labels, so a label and its
    // state can't drift apart unnoticed.
    seen << QStringLiteral("line %1, file %2").arg(s.lineNumber).arg(s.pointsFileName.c_str());
    seen << QStringLiteral("references %1 %2 %3 %4")
                .arg(mainWindow.calibration().setting().references.x0Pos)
                .arg(mainWindow.calibration().setting().references.x1Pos)
                .arg(mainWindow.calibration().setting().references.y0Pos)
                .arg(mainWindow.calibration().setting().references.y1Pos);
    return seen;
}

GraphChooserWindow *chooserOf(DigitizerWindow &mainWindow)
{
    // qobject_cast gives null when the loaded window isn't a GraphChooserWindow, which the callers
    // check with QVERIFY.
    return qobject_cast<GraphChooserWindow *>(
        mainWindow.windows().loaded(SecondaryWindow::GraphChooserWindow));
}

void clickFileInChooser(GraphChooserWindow *chooser, const QString &name)
{
    QListWidget *list = chooser->fileList();
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    // Exactly one item must match; on failure QVERIFY2 returns from this helper only, with the
    // name as the message.
    QVERIFY2(found.size() == 1, qPrintable(name));
    // The click goes to the viewport at the item's centre, because a list widget takes mouse
    // events there and not on itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
    // Clicking a file starts reading the picture; the checks that follow need it finished.
    QVERIFY(testing::waitForPictureReading());
}

} // namespace

// Each slot gets a fresh window and fake platform from MainWindowTest through mainWindow(),
// controls() and platform().
class TestCalibrationGate : public MainWindowTest {
    Q_OBJECT

private slots:
    void refusedWithoutValues_data();
    void refusedWithoutValues();
    void planeFitOpensTheGate();
    void abandonedGraphChangeKeepsEverything_data();
    void abandonedGraphChangeKeepsEverything();
    void restartAfterAnAbandonedGraphChangeRecordsTrueValues();
    void resumedWorkWithoutValuesRecordsNothing();
};

void TestCalibrationGate::refusedWithoutValues_data()
{
    QTest::addColumn<RecordPath>("path");
    QTest::addColumn<EnteredCalibration>("calibration");
    QTest::addColumn<QString>("said");

    // x0's reason shows its button as "xO Ata"; the other buttons are shown as "<name> Ata", as
    // built in the loop below.
    const QString assignX0 = QStringLiteral("x0 atanmadı: grafikte x0 noktasına tıklayıp \"xO "
                                            "Ata\" düğmesine basınız.");
    struct Piece {
        const char *name;
        EnteredCalibration calibration;
        QString said;
    };
    // Nothing assigned and every box empty; yLog is unchecked too, so no log-axis reason joins the
    // expected list.
    EnteredCalibration nothing;
    nothing.unassigned = QStringList{"x0", "x1", "y0", "y1"};
    nothing.x0 = nothing.x1 = nothing.y0 = nothing.y1 = QString();
    nothing.yLog = Qt::Unchecked;
    QStringList nothingSaid;
    // Reasons come in reference order x0, x1, y0, y1, each as an assign reason then an empty-box
    // reason, joined later by newlines.
    for (const char *reference : {"x0", "x1", "y0", "y1"}) {
        const QString button = QString(reference) == "x0" ? QStringLiteral("xO Ata")
                                                          : QStringLiteral("%1 Ata").arg(reference);
        nothingSaid << QStringLiteral("%1 atanmadı: grafikte %1 noktasına tıklayıp \"%2\" "
                                      "düğmesine basınız.")
                           .arg(reference, button)
                    << QStringLiteral("%1 değeri girilmedi: kutusu boş.").arg(reference);
    }
    EnteredCalibration x0Unassigned;
    x0Unassigned.unassigned = QStringList{"x0"};
    EnteredCalibration y1Empty;
    y1Empty.y1.clear();
    EnteredCalibration x1Words;
    x1Words.x1 = QStringLiteral("altmış");
    // Under the Turkish comma, "1.000,5" would be read as 1 alone.
    EnteredCalibration x1TwoDecimalMarks;
    x1TwoDecimalMarks.x1 = QStringLiteral("1.000,5");
    EnteredCalibration y0ZeroOnLog;
    y0ZeroOnLog.y0 = QStringLiteral("0");
    EnteredCalibration x0NegativeOnLog;
    x0NegativeOnLog.xLog = Qt::Checked;
    x0NegativeOnLog.x0 = QStringLiteral("-10");
    EnteredCalibration yAtOnePlace;
    // y1 is placed on y0's point (1320,4170), so the two y references fall on one pixel.
    yAtOnePlace.y1At = QPoint(1320, 4170);
    EnteredCalibration xOneValue;
    // x1 takes x0's value "10", so the two x references carry the same value.
    xOneValue.x1 = QStringLiteral("10");
    EnteredCalibration tiltedParallel;
    tiltedParallel.tilted = true;
    // With x1 at (1320,3000) the x axis runs from (1320,4170) straight up x = 1320, the same line
    // as y0 to y1, so tilted axes come out parallel.
    tiltedParallel.x1At = QPoint(1320, 3000);
    EnteredCalibration y1TooLarge;
    // 1e999 is beyond the range of a double, so it is expected as "too large" and not as "not a
    // number".
    y1TooLarge.y1 = QStringLiteral("1e999");
    EnteredCalibration xThirdState;
    // PartiallyChecked is the third state a tristate box can hold, neither ticked nor clear.
    xThirdState.xLog = Qt::PartiallyChecked;
    // With "Perspektif" the plane's refusal is named, not the references it does not read.
    EnteredCalibration planeOfThree = nothing;
    planeOfThree.perspective = true;
    // mid(0, 3) keeps the first three corners, one short of the four a plane needs.
    planeOfThree.planePoints = kPlaneCorners.mid(0, 3);
    EnteredCalibration planeOnOnePlace = nothing;
    planeOnOnePlace.perspective = true;
    planeOnOnePlace.planePoints = kPlaneCorners;
    // The fourth corner is moved onto the first, leaving four points with two at one place.
    std::get<0>(planeOnOnePlace.planePoints[3]) = std::get<0>(planeOnOnePlace.planePoints[0]);

    const Piece pieces[] = {
        {"nothing assigned or typed", nothing, nothingSaid.join(u'\n')},
        {"x0 not assigned", x0Unassigned, assignX0},
        {"y1 box empty", y1Empty, QStringLiteral("y1 değeri girilmedi: kutusu boş.")},
        {"x1 box not a number", x1Words, QStringLiteral("x1 değeri bir sayı değil: \"altmış\".")},
        {"x1 box holds more than a number", x1TwoDecimalMarks,
         QStringLiteral("x1 değeri \"1.000,5\" bir sayıdan fazlasını tutuyor: sayıdan sonraki "
                        "\",5\" okunmazdı; kutuya yalnızca sayıyı yazınız.")},
        {"y0 zero on a log axis", y0ZeroOnLog,
         QStringLiteral("y0 değeri \"0\": logaritmik y ekseninde değerler 0'dan büyük olmalı.")},
        {"x0 negative on a log axis", x0NegativeOnLog,
         QStringLiteral("x0 değeri \"-10\": logaritmik x ekseninde değerler 0'dan büyük olmalı.")},
        {"y0 and y1 at one place", yAtOnePlace,
         QStringLiteral("y0 ve y1 aynı yere atandı: iki nokta eksenin ayrı yerlerinde olmalı.")},
        {"x0 and x1 one value", xOneValue,
         QStringLiteral("x0 ve x1 aynı değerde: eksenin her noktası bu değeri alırdı.")},
        {"tilted axes parallel", tiltedParallel,
         QStringLiteral("Eğik eksenler birbirine paralel: x ve y noktaları iki ayrı eksen "
                        "belirtmiyor.")},
        {"y1 past the number range", y1TooLarge, QStringLiteral("y1 değeri çok büyük: \"1e999\".")},
        {"x log box in its third state", xThirdState,
         QStringLiteral("\"x Logaritmik\" kutusu ne işaretli ne boş: işaretleyiniz ya da "
                        "işaretini kaldırınız.")},
        {"perspective of three points", planeOfThree,
         QStringLiteral("En az dört nokta gerekli (şimdi 3)")},
        {"perspective of two points at one place", planeOnOnePlace,
         QStringLiteral("Perspektif kurulamadı: 1. ve 4. nokta aynı yerde")},
    };
    const struct {
        const char *name;
        RecordPath path;
        QString refused;
    } paths[] = {
        {"press", RecordPath::Press,
         QStringLiteral("Nokta kaydedilmedi: ölçeklendirme noktalara değer vermiyor.")},
        {"Ekle", RecordPath::Add,
         QStringLiteral("Noktalar eklenmedi: ölçeklendirme noktalara değer vermiyor.")},
        {"İlk / Başka Çizgi", RecordPath::NextLine,
         QStringLiteral("Çizgi başlatılmadı: ölçeklendirme noktalara değer vermiyor.")},
    };
    // Three paths times fourteen pieces give 42 rows; each expected text is the path's refusal
    // line, a newline, then the piece's reasons.
    for (const auto &path : paths)
        for (const Piece &piece : pieces)
            QTest::addRow("%s, %s", path.name, piece.name)
                << path.path << piece.calibration << path.refused + "\n" + piece.said;
}

// Nothing is recorded, listed, drawn or started, and the message names what is missing; a press
// still leaves its position for the assign buttons.
void TestCalibrationGate::refusedWithoutValues()
{
    QFETCH(RecordPath, path);
    QFETCH(EnteredCalibration, calibration);
    QFETCH(QString, said);

    calibrateThroughTheWindow(mainWindow(), calibration);
    const MainWindowControls &c = controls();
    const QStringList disabledBefore = disabledControls(mainWindow());
    switch (path) {
    case RecordPath::Press:
        // The line number is set straight to 1 so a press would record if calibration allowed it;
        // only calibration stands in the way.
        mainWindow().state().lineNumber = 1;
        pressAt(mainWindow(), 1875, 4005);
        // The refused press still keeps its position, in pendingX0 and pendingY1, for a later
        // assign button.
        QCOMPARE(mainWindow().state().pendingX0, 1875.0f);
        QCOMPARE(mainWindow().state().pendingY1, 4005.0f);
        break;
    case RecordPath::Add:
        mainWindow().state().lineNumber = 1;
        // addPointBatch is expected to report failure for both points together.
        QVERIFY(!addPointBatch(mainWindow(), {{125, 267}, {160, 200}}));
        break;
    case RecordPath::NextLine:
        QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
        // The line must stay unstarted: number 0 in the state and the label, and the same controls
        // disabled as before the click.
        QCOMPARE(mainWindow().state().lineNumber, std::int16_t{0});
        QCOMPARE(c.lineNumberLabel->text(), QStringLiteral("0"));
        QCOMPARE(disabledControls(mainWindow()), disabledBefore);
        break;
    }

    // Exactly one warning with the exclamation icon; its text must match the whole joined list, so
    // order and wording both count.
    QCOMPARE(platform().messages.size(), 1);
    QCOMPARE(platform().messages.first().title, QStringLiteral("Dikkat!"));
    QCOMPARE(platform().messages.first().icon, MessageIcon::Exclamation);
    QCOMPARE(platform().messages.first().text, said);
    // No file of any kind may be written in the working directory, not even an empty points file.
    QCOMPARE(QDir().entryList(QDir::Files), QStringList{});
    QCOMPARE(valuesEntries(mainWindow()), QStringList{});
    QVERIFY(mainWindow().recorder().points().empty());
    QVERIFY(!anythingDrawn(*c.canvas));
}

// With "Perspektif" and a plane fitted on its points, no reference is needed: the line starts,
// a press records and "Ekle" adds.
void TestCalibrationGate::planeFitOpensTheGate()
{
    EnteredCalibration plane;
    plane.unassigned = QStringList{"x0", "x1", "y0", "y1"};
    plane.x0 = plane.x1 = plane.y0 = plane.y1 = QString();
    plane.perspective = true;
    plane.planePoints = kPlaneCorners;
    // All four corners with the references unassigned and every value box empty, so only the plane
    // can give values.
    calibrateThroughTheWindow(mainWindow(), plane);
    QVERIFY2(controls().planeFitLabel->text().startsWith("Perspektif kuruldu"),
             qPrintable(controls().planeFitLabel->text()));

    // The line starts as number 1, then one press and a batch of two bring the recorder to three
    // points with no message.
    QTest::mouseClick(controls().nextLineButton, Qt::LeftButton);
    QCOMPARE(mainWindow().state().lineNumber, std::int16_t{1});
    pressAt(mainWindow(), 4500, 4500);
    QCOMPARE(mainWindow().recorder().points().size(), std::size_t{1});
    QVERIFY(addPointBatch(mainWindow(), {{125, 267}, {160, 200}}));
    QCOMPARE(mainWindow().recorder().points().size(), std::size_t{3});
    QCOMPARE(platform().messages.size(), 0);
}

void TestCalibrationGate::abandonedGraphChangeKeepsEverything_data()
{
    QTest::addColumn<bool>("clickAFile");
    QTest::addColumn<bool>("assignOnIt");
    QTest::addColumn<bool>("closeBox");

    // Columns: whether a file is clicked in the chooser, whether x0 is assigned on it, and whether
    // the chooser is shut by its close box instead of "Vazgeç".
    QTest::newRow("Vazgeç at once") << false << false << false;
    QTest::newRow("Vazgeç after a file click") << true << false << false;
    QTest::newRow("close box after a file click") << true << false << true;
    // A position on the picture not yet confirmed would end up in the confirmed graph's
    // calibration.
    QTest::newRow("x0 Ata on the clicked picture, then Vazgeç") << true << true << false;
}

// "Grafik Değiştir" changes nothing until "Tamam": abandoned, the calibration, the line, the
// points file and the work file stay byte for byte, and the next press records true values.
void TestCalibrationGate::abandonedGraphChangeKeepsEverything()
{
    QFETCH(bool, clickAFile);
    QFETCH(bool, assignOnIt);
    QFETCH(bool, closeBox);

    openAndCalibrate(mainWindow());
    // A plain red picture saved as diger.bmp gives the chooser a second file to click.
    QImage other(200, 150, QImage::Format_RGB32);
    other.fill(Qt::red);
    QVERIFY(other.save(QStringLiteral("diger.bmp"), "BMP"));
    const MainWindowControls &c = controls();
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    pressAt(mainWindow(), 1875, 4005);
    pressAt(mainWindow(), 2400, 3000);
    const QStringList shownBefore = shownCalibration(mainWindow());
    const QByteArray recordsBefore = fileBytes(kLine1);
    const QByteArray workBefore = fileBytes(kWork);
    // Traced for (1875,4005): x = 10 + (1875-1320)/(6870-1320)·50 = 15; y is log,
    // (4005-4170)/(450-4170) ≈ 0.0444 of six decades from 0.1 gives 10^-0.734 ≈ 0.1846, written
    // with a decimal comma.
    QVERIFY(recordsBefore.startsWith("15,0000  0,1846\r\n"));
    QVERIFY(workBefore.startsWith("tarlen-work"));

    QTest::mouseClick(c.changeGraphButton, Qt::LeftButton);
    GraphChooserWindow *chooser = chooserOf(mainWindow());
    QVERIFY(chooser);
    // Opening the chooser alone must not change what the window shows.
    QCOMPARE(shownCalibration(mainWindow()), shownBefore);
    if (clickAFile)
        clickFileInChooser(chooser, QStringLiteral("diger.bmp"));
    if (assignOnIt) {
        pressAt(mainWindow(), 600, 600);
        QTest::mouseClick(c.x0AssignButton, Qt::LeftButton);
        // The assign on the unconfirmed picture is expected to give exactly one message.
        QCOMPARE(platform().messages.size(), 1);
    }
    // close() returns true when the window accepts closing, which counts here as leaving by the
    // close box.
    if (closeBox)
        QVERIFY(chooser->close());
    else
        QTest::mouseClick(chooser->cancelButton(), Qt::LeftButton);
    if (assignOnIt) {
        // The press on the other picture showed its own values; only they may differ.
        c.realXBox->setText(shownBefore.filter(QStringLiteral("Text6=")).first().mid(6));
        c.realYBox->setText(shownBefore.filter(QStringLiteral("Text7=")).first().mid(6));
    }

    QCOMPARE(shownCalibration(mainWindow()), shownBefore);
    QCOMPARE(fileBytes(kLine1), recordsBefore);
    QCOMPARE(fileBytes(kWork), workBefore);

    pressAt(mainWindow(), 1875, 4005);
    // The repeat press at (1875,4005) must add the same 15 and 0,1846 record, so the old
    // calibration is the one in use.
    QCOMPARE(fileBytes(kLine1), recordsBefore + "15,0000  0,1846\r\n");
    // The work file of the confirmed graph goes on recording: it keeps that press too.
    const std::optional<WorkFile> work = parseWorkFile(fileBytes(kWork).toStdString()).work;
    QVERIFY(work);
    // Two presses before the cancel and one after make three points in the parsed work file.
    QCOMPARE(summarizeWork(*work).points, std::size_t{3});
}

// Abandoned, then the program closed and the work taken up again with "Evet": the points go on
// with the values of the calibration, not 0,0000.
void TestCalibrationGate::restartAfterAnAbandonedGraphChangeRecordsTrueValues()
{
    openAndCalibrate(mainWindow());
    const MainWindowControls &c = controls();
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    pressAt(mainWindow(), 1875, 4005);
    QTest::mouseClick(c.changeGraphButton, Qt::LeftButton);
    QTest::mouseClick(chooserOf(mainWindow())->cancelButton(), Qt::LeftButton);

    // The first window closes before the second opens, so the work file is picked up by the new
    // window.
    mainWindow().close(); // the work file is the next window's
    DigitizerWindow again(platform());
    again.startUp();
    // The answer is set before opening, so the one question (whether to resume the work) is
    // answered yes.
    platform().answer = true;
    QVERIFY(testing::openGraphPictureNow(again, kPicture));
    QCOMPARE(platform().questions.size(), 1);
    QCOMPARE(again.controls().x0ValueBox->text(), QStringLiteral("10"));
    QCOMPARE(again.controls().lineNumberLabel->text(), QStringLiteral("1"));

    pressAt(again, 1875, 4005);

    // One record from before the restart and one after, both 15,0000 and 0,1846 as traced above.
    QCOMPARE(fileBytes(kLine1), QByteArray("15,0000  0,1846\r\n15,0000  0,1846\r\n"));
    QCOMPARE(platform().messages.size(), 0);
}

// A work file that kept a line with empty value boxes (as an abandoned graph change used to
// leave it) comes back, and a press is refused instead of writing 0,0000.
void TestCalibrationGate::resumedWorkWithoutValuesRecordsNothing()
{
    QImage picture(QStringLiteral(":/sample_graph.bmp"));
    QVERIFY(picture.save(kPicture, "PNG"));
    WorkFile work;
    work.pictureName = kPicture.toStdString();
    work.pictureDigest = fileDigest(kPicture.toStdString(), std::size_t{1} << 30).value_or("");
    // The same reference places as the defaults, with empty value text, which the message below
    // reports as empty boxes.
    work.x0 = {1320, {1320, 4170}, ""};
    work.y0 = {4170, {1320, 4170}, ""};
    work.x1 = {6870, {6870, 4170}, ""};
    work.y1 = {450, {1320, 450}, ""};
    work.xFormatIndex = 2;
    work.yFormatIndex = 2;
    work.lineNumber = 1;
    work.pointsFileName = kLine1.toStdString();
    work.lines.push_back(WorkLine{1, kLine1.toStdString(), {}});
    {
        QFile file(kWork);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(workFileText(work)));
    }
    platform().answer = true;
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    QCOMPARE(platform().questions.size(), 1);
    QCOMPARE(controls().lineNumberLabel->text(), QStringLiteral("1"));

    pressAt(mainWindow(), 1875, 4005);

    // After the refused press, kLine1 must read back this exact value, and no value entry is
    // listed.
    QCOMPARE(fileBytes(kLine1), QByteArray("<missing>"));
    QCOMPARE(valuesEntries(mainWindow()), QStringList{});
    QCOMPARE(platform().messages.size(), 1);
    // The "Nokta" refusal comes first, then the four empty-box reasons in order x0, x1, y0, y1,
    // with no assign reasons because the positions were restored.
    QCOMPARE(platform().messages.first().text,
             QStringLiteral("Nokta kaydedilmedi: ölçeklendirme noktalara değer vermiyor.\n"
                            "x0 değeri girilmedi: kutusu boş.\nx1 değeri girilmedi: kutusu boş.\n"
                            "y0 değeri girilmedi: kutusu boş.\ny1 değeri girilmedi: kutusu boş."));
}

// QTEST_MAIN makes the main function that builds the application and runs every private slot in
// order.
QTEST_MAIN(TestCalibrationGate)
#include "tst_calibration_gate.moc"
