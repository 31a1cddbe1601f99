#include "core/files/file_digest.h"
#include "core/work/work_file_format.h"
#include "tests/support/frame_watch.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "tests/support/real_failures.h"
#include "ui/canvas/canvas_pixels.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/automatic_extraction.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"
#include "ui/session/off_event_loop.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace tarlen;

namespace {

const QString kPicture = QStringLiteral("grafik.png");
const QString kWork = QStringLiteral("grafik.tarlen");
const QString kQuestion = QStringLiteral("Bu grafik için önceki çalışma bulundu (%1 çizgi, %2 "
                                         "nokta). Kaldığınız yerden devam edilsin mi?");

void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

void writePicture(QColor tint = Qt::white)
{
    QImage picture(QStringLiteral(":/sample_graph.bmp"));
    QVERIFY(!picture.isNull());
    picture.setPixelColor(0, 0, tint); // another tint: the same name, other bytes
    QVERIFY(picture.save(kPicture, "PNG"));
}

void retype(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The sample graph calibrated through the window (x linear 10 to 60, y logarithmic 0.1 to
// 1e5; the x1 and y1 references a pixel off the level and the upright), line 1 with three
// points, line 2 with two (the second deleted again), then "Farklı Eksen", tilted axes, a new
// y1 value and one more point on line 2.
void calibrate(DigitizerWindow &mainWindow)
{
    const MainWindowControls &c = mainWindow.controls();
    testing::pressAt(mainWindow, 1320, 4170);
    QTest::mouseClick(c.x0AssignButton, Qt::LeftButton);
    QTest::mouseClick(c.y0AssignButton, Qt::LeftButton);
    testing::pressAt(mainWindow, 6870, 4185);
    QTest::mouseClick(c.x1AssignButton, Qt::LeftButton);
    testing::pressAt(mainWindow, 1335, 450);
    QTest::mouseClick(c.y1AssignButton, Qt::LeftButton);
    retype(c.x0ValueBox, QStringLiteral("10"));
    retype(c.x1ValueBox, QStringLiteral("60"));
    retype(c.y0ValueBox, QStringLiteral("0.1"));
    retype(c.y1ValueBox, QStringLiteral("1e5"));
    QTest::mouseClick(c.yLogarithmicBox, Qt::LeftButton);
}

void digitize(DigitizerWindow &mainWindow)
{
    const MainWindowControls &c = mainWindow.controls();
    calibrate(mainWindow);
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    testing::pressAt(mainWindow, 1875, 4005);
    testing::pressAt(mainWindow, 2400, 3000);
    testing::pressAt(mainWindow, 3300, 2100);
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    testing::pressAt(mainWindow, 4500, 1500);
    testing::pressAt(mainWindow, 4800, 1200);
    QTest::mouseClick(c.deleteLastPointButton, Qt::LeftButton);
    QTest::mouseClick(c.differentAxisButton, Qt::LeftButton);
    QTest::mouseClick(c.tiltedAxesBox, Qt::LeftButton);
    retype(c.y1ValueBox, QStringLiteral("2e5"));
    testing::pressAt(mainWindow, 5100, 900);
}

// What the window shows of the calibration and the lines.
QStringList shown(DigitizerWindow &mainWindow)
{
    const MainWindowControls &c = mainWindow.controls();
    QStringList seen;
    for (QLineEdit *box : {c.x0ValueBox, c.y0ValueBox, c.x1ValueBox, c.y1ValueBox})
        seen << box->text() + (box->isEnabled() ? "" : " (kilitli)");
    for (QLabel *label :
         {c.x0Label, c.y0Label, c.x1Label, c.y1Label, c.lineNumberLabel, c.pointsFileLabel})
        seen << label->text();
    for (QCheckBox *box : {c.xLogarithmicBox, c.yLogarithmicBox, c.tiltedAxesBox})
        seen << QString::number(box->checkState()) + (box->isEnabled() ? "" : " (kilitli)");
    seen << QString::number(c.x0AssignButton->isEnabled());
    return seen;
}

// The x and y columns of the values list.
QStringList listedValues(DigitizerWindow &mainWindow)
{
    QStringList values;
    for (const QString &entry : testing::valuesEntries(mainWindow))
        values << entry.split(u' ', Qt::SkipEmptyParts).mid(1).join(u' ');
    return values;
}

// The work file's points as "x y" and "x y deleted", line by line; "<unreadable>" when it does
// not parse.
QStringList workPoints(const QByteArray &bytes)
{
    const WorkFileReading reading = parseWorkFile(bytes.toStdString());
    if (!reading.work)
        return {QStringLiteral("<unreadable>")};
    QStringList points;
    for (const WorkLine &line : reading.work->lines)
        for (const WorkPoint &point : line.points)
            points << QStringLiteral("%1: %2 %3%4")
                          .arg(line.number)
                          .arg(double(point.x), 0, 'g', 10)
                          .arg(double(point.y), 0, 'g', 10)
                          .arg(point.state == WorkPointState::Deleted ? " deleted" : "");
    return points;
}

// The work file as read back, for comparing two files that may differ in what was appended.
std::optional<WorkFile> workOf(const QByteArray &bytes)
{
    return parseWorkFile(bytes.toStdString()).work;
}

// Turns the event loop until the window has read what it read aside (or is gone), and any page
// a resume draws again has come.
bool waitForTheReadsAside(DigitizerWindow &mainWindow)
{
    const QPointer<AsideRun> aside = mainWindow.findChild<AsideRun *>();
    return QTest::qWaitFor([&] { return !aside || !aside->busy(); }, 600000) &&
           testing::waitForPictureReading();
}

// A work file of `count` points on a line (the first unless told) of the picture, calibrated as
// the sample graph, and its points file, written as the program writes them.
void writeLargeWork(int count, std::int16_t lineNumber = 1)
{
    const std::string pointsFile = "grafik_" + std::to_string(lineNumber) + ".txt";
    WorkFile work;
    work.pictureName = kPicture.toStdString();
    work.pictureDigest = fileDigest(kPicture.toStdString(), std::size_t{1} << 30).value_or("");
    work.x0 = {1320, {1320, 4170}, "10"};
    work.y0 = {4170, {1320, 4170}, "0"};
    work.x1 = {6870, {6870, 4170}, "60"};
    work.y1 = {450, {1320, 450}, "100"};
    work.panelLocked = true;
    work.xFormatIndex = 2;
    work.yFormatIndex = 2;
    work.lineNumber = lineNumber;
    work.pointsFileName = pointsFile;
    WorkLine line{lineNumber, pointsFile, {}};
    QByteArray records;
    for (int n = 0; n < count; ++n) {
        line.points.push_back(WorkPoint{float(150 + (n * 7) % 6000),
                                        float(150 + (n * 13) % 4000),
                                        {1, 3, {255, 0, 0}},
                                        WorkPointState::Marked});
        records += QByteArray::number(n) + ",0000  0,1846\r\n";
    }
    work.lines.push_back(std::move(line));
    writeFile(QString::fromStdString(pointsFile), records);
    writeFile(kWork, QByteArray::fromStdString(workFileText(work)));
}

int messagesContaining(const testing::FakePlatform &platform, const QString &part)
{
    int count = 0;
    for (const auto &message : platform.messages)
        count += message.text.contains(part) ? 1 : 0;
    return count;
}

} // namespace

class TestWorkContinuity : public testing::MainWindowTest {
    Q_OBJECT

private slots:
    void evetBringsTheWorkBackAndTheNextPressWritesTheSame();
    void hayirStartsFreshAndKeepsTheOldFile();
    void unusableWorkFileIsKeptAsideWithAMessage_data();
    void unusableWorkFileIsKeptAsideWithAMessage();
    void writeFailureIsShownOnceAndDigitizingGoesOn();
    void batchOfPointsIsWrittenOnceAndDeleteLastKeepsItsMarker();
    void extractionAddAndUndoAreKept();
    void secondWindowOnThePictureLeavesTheWorkFileToTheFirst();
    void largeResumeAnswersAndHoldsInputUntilDone_data();
    void largeResumeAnswersAndHoldsInputUntilDone();
    void windowClosedWhileReadingAsideTakesNothingUp_data();
    void windowClosedWhileReadingAsideTakesNothingUp();
    void withoutALockNoWindowMovesFilesAside_data();
    void withoutALockNoWindowMovesFilesAside();
    void pointsFileEndingWithoutLineEndIsListedAsItIsKept_data();
    void pointsFileEndingWithoutLineEndIsListedAsItIsKept();
    void valueTypedLastIsKeptByTheWorkFile_data();
    void valueTypedLastIsKeptByTheWorkFile();
    void pressOrExitAsTheResumeEndsKeepsEveryRecord_data();
    void pressOrExitAsTheResumeEndsKeepsEveryRecord();
    void deleteLastAfterTakingPointsAwayStrikesItsOwnLine_data();
    void deleteLastAfterTakingPointsAwayStrikesItsOwnLine();
    void changesOnALargeSessionReachBothFilesInOrder_data();
    void changesOnALargeSessionReachBothFilesInOrder();
};

void TestWorkContinuity::evetBringsTheWorkBackAndTheNextPressWritesTheSame()
{
    writePicture();
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    QVERIFY(platform().questions.isEmpty()); // no work file yet
    digitize(mainWindow());
    QCOMPARE(platform().messages.size(), 0);

    const QByteArray workBefore = testing::fileBytes(kWork);
    const QByteArray line2Before = testing::fileBytes(QStringLiteral("grafik_2.txt"));
    QVERIFY(workBefore.startsWith("tarlen-work 2\npicture \"grafik.png\"\n"));
    const QStringList shownBefore = shown(mainWindow());
    // The press of the next day, taken today for comparison, then taken back from the files.
    testing::pressAt(mainWindow(), 5400, 600);
    const QByteArray workAfter = testing::fileBytes(kWork);
    const QByteArray line2After = testing::fileBytes(QStringLiteral("grafik_2.txt"));
    const QImage marksAfter = mainWindow().controls().canvas->drawingLayer();
    writeFile(kWork, workBefore);
    writeFile(QStringLiteral("grafik_2.txt"), line2Before);

    // The next day: a new window opens the same picture and answers "Evet".
    mainWindow().close(); // the work file is the next window's
    DigitizerWindow again(platform());
    again.startUp();
    QVERIFY(testing::openGraphPictureNow(again, kPicture));
    QCOMPARE(platform().questions.size(), 1);
    QCOMPARE(platform().questions.first().text, kQuestion.arg(2).arg(5));
    QCOMPARE(platform().messages.size(), 0); // the points files agree with the work file

    QCOMPARE(shown(again), shownBefore);
    // The values list holds the records of both points files, the deleted one not.
    QCOMPARE(listedValues(again).size(), 5);
    QCOMPARE(listedValues(again).first(), QStringLiteral("15,0000 0,1846"));

    testing::pressAt(again, 5400, 600);
    QCOMPARE(testing::fileBytes(QStringLiteral("grafik_2.txt")), line2After);
    // The file read is taken over: the press is appended to it.
    QVERIFY(testing::fileBytes(kWork).startsWith(workBefore));
    QVERIFY(workOf(workAfter));
    QVERIFY(workOf(testing::fileBytes(kWork)) == workOf(workAfter));
    QVERIFY(testing::anythingDrawn(*again.controls().canvas));
    // Every marker comes back but the deleted point's (4800, 1200 twips: pixel 320, 80), whose
    // record is in no file; the first window had kept it.
    const QRect deleted(320 - 9, 80 - 9, 19, 19);
    QVERIFY(!testing::paintedPixels(marksAfter.copy(deleted)).isEmpty());
    QImage marksKept = marksAfter;
    for (int y = deleted.top(); y <= deleted.bottom(); ++y)
        for (int x = deleted.left(); x <= deleted.right(); ++x)
            marksKept.setPixel(x, y, 0);
    QCOMPARE(again.controls().canvas->drawingLayer(), marksKept);
}

void TestWorkContinuity::hayirStartsFreshAndKeepsTheOldFile()
{
    writePicture();
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    digitize(mainWindow());
    const QByteArray work = testing::fileBytes(kWork);

    platform().answer = false;
    mainWindow().close(); // the work file is the next window's
    DigitizerWindow again(platform());
    again.startUp();
    QVERIFY(testing::openGraphPictureNow(again, kPicture));
    QCOMPARE(platform().questions.size(), 1);

    const MainWindowControls &c = again.controls();
    QVERIFY(c.x0ValueBox->text().isEmpty());
    QCOMPARE(c.lineNumberLabel->text(), QStringLiteral("0"));
    QVERIFY(c.x0AssignButton->isEnabled());
    QVERIFY(!testing::anythingDrawn(*c.canvas));
    QVERIFY(testing::valuesEntries(again).isEmpty());
    QCOMPARE(testing::fileBytes(kWork + ".1"), work);
    QCOMPARE(testing::fileBytes(kWork), QByteArray("<missing>"));

    // The first assignment begins a new work file.
    testing::pressAt(again, 1320, 4170);
    QTest::mouseClick(c.x0AssignButton, Qt::LeftButton);
    const QByteArray fresh = testing::fileBytes(kWork);
    QVERIFY2(fresh.contains("\nx0 1320 1320 4170 \"\"\n") && fresh.contains("\nline-number 0\n") &&
                 !fresh.contains("\nline "),
             fresh.constData());
}

void TestWorkContinuity::unusableWorkFileIsKeptAsideWithAMessage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("corrupt") << "corrupt"
                             << "bozuk";
    QTest::newRow("cut") << "cut"
                         << "yarım kalmış";
    QTest::newRow("newer version") << "newer"
                                   << "daha yeni bir sürümüyle";
    QTest::newRow("another picture of the same name") << "other picture"
                                                      << "başka bir resmin";
    QTest::newRow("a FIFO") << "fifo"
                            << "normal bir dosya değil";
    QTest::newRow("a points file outside the working folder") << "foreign points file"
                                                              << "başka bir nokta dosyasını";
}

// No question, a message naming the reason, a fresh start, and the file's bytes under a new
// name (a FIFO is left alone).
void TestWorkContinuity::unusableWorkFileIsKeptAsideWithAMessage()
{
    QFETCH(QString, kind);
    QFETCH(QString, said);

    writePicture();
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    digitize(mainWindow());
    QByteArray work = testing::fileBytes(kWork);
    if (kind == "corrupt")
        work.replace("log-y 1", "log-y 7");
    else if (kind == "cut")
        work.truncate(work.indexOf("\nend\n") + 2); // into the last whole line
    else if (kind == "newer")
        work.replace("tarlen-work 2", "tarlen-work 4");
    else if (kind == "other picture")
        writePicture(Qt::red);
    else if (kind == "foreign points file")
        work.replace("\"grafik_1.txt\"", "\"../up.txt\"");
    if (kind == "fifo") {
        QVERIFY(QFile::remove(kWork));
        QVERIFY(testing::makeFifo(kWork.toStdString()));
    } else {
        writeFile(kWork, work);
    }

    mainWindow().close(); // the work file is the next window's
    DigitizerWindow again(platform());
    again.startUp();
    QVERIFY(testing::openGraphPictureNow(again, kPicture));
    QVERIFY(platform().questions.isEmpty());
    QVERIFY2(platform().messages.first().text.contains(said),
             qPrintable(platform().messages.first().text));
    // A fresh start also moves the old points files aside, and says where; a FIFO in place of
    // the work file starts nothing.
    if (kind == "fifo") {
        QCOMPARE(platform().messages.size(), 1);
    } else {
        QCOMPARE(platform().messages.size(), 2);
        QVERIFY2(platform().messages.last().text.contains(QStringLiteral(
                     "grafik_1.txt → grafik_1.txt.1\ngrafik_2.txt → grafik_2.txt.1")),
                 qPrintable(platform().messages.last().text));
        QCOMPARE(testing::fileBytes(QStringLiteral("grafik_1.txt")), QByteArray("<missing>"));
    }
    QVERIFY(again.controls().x0ValueBox->text().isEmpty());
    QCOMPARE(again.controls().lineNumberLabel->text(), QStringLiteral("0"));
    QVERIFY(!testing::anythingDrawn(*again.controls().canvas));
    if (kind != "fifo")
        QCOMPARE(testing::fileBytes(kWork + ".1"), work);
}

void TestWorkContinuity::writeFailureIsShownOnceAndDigitizingGoesOn()
{
    writePicture();
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    std::unique_ptr<testing::FileSizeLimit> limit;
    const MainWindowControls &c = mainWindow().controls();
    calibrate(mainWindow());
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    const QByteArray work = testing::fileBytes(kWork);
    // Room for the points file's records, none for a longer work file.
    limit = std::make_unique<testing::FileSizeLimit>(work.size() + 30);
    QVERIFY(limit->active());
    for (int i = 0; i < 5; ++i)
        testing::pressAt(mainWindow(), 1875 + 15 * i, 4005);
    limit.reset();

    QCOMPARE(messagesContaining(platform(), QStringLiteral("Çalışma dosyası yazılamadı")), 1);
    QCOMPARE(testing::fileBytes(QStringLiteral("grafik_1.txt")).count('\n'), 5);
    QCOMPARE(testing::valuesEntries(mainWindow()).size(), 5);
    // The file that could not be replaced is the last whole one.
    const QByteArray kept = testing::fileBytes(kWork);
    QVERIFY(workOf(kept));
    QVERIFY(kept.size() <= work.size() + 30);
}

// A batch of points (the automatic extraction's "Ekle") is one write; "Son Noktayı Sil" after
// it keeps the deleted point for its marker, and the batch can then no longer be taken back, so
// the work file keeps what the points file holds.
void TestWorkContinuity::batchOfPointsIsWrittenOnceAndDeleteLastKeepsItsMarker()
{
    writePicture();
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    const MainWindowControls &c = mainWindow().controls();
    calibrate(mainWindow());
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    testing::pressAt(mainWindow(), 1500, 3990);
    QTest::mouseClick(c.deleteLastPointButton, Qt::LeftButton); // its record goes, its marker stays

    QVERIFY(addPointBatch(mainWindow(), {{133.375, 200}, {140, 193.25}, {146.625, 186.625}}));
    const QStringList points = {"1: 1500 3990 deleted", "1: 2000.625 3000", "1: 2100 2898.75",
                                "1: 2199.375 2799.375"};
    QCOMPARE(workPoints(testing::fileBytes(kWork)), points);
    // The batch's note goes once its markers are in the work file: one left would have the
    // next start cut the batch back.
    QVERIFY(!QFile::exists(QStringLiteral("grafik_1.txt.tarlen-ek")));

    QTest::mouseClick(c.deleteLastPointButton, Qt::LeftButton);
    QVERIFY(!withdrawLastPointBatch(mainWindow()));
    const QStringList left = {"1: 1500 3990 deleted", "1: 2000.625 3000", "1: 2100 2898.75",
                              "1: 2199.375 2799.375 deleted"};
    QCOMPARE(workPoints(testing::fileBytes(kWork)), left);
    QCOMPARE(testing::fileBytes(QStringLiteral("grafik_1.txt")).count('\n'), 2);
}

// "Ekle" of the automatic extraction keeps its points, with their fractions, and "Geri Al"
// takes them away again with their markers.
void TestWorkContinuity::extractionAddAndUndoAreKept()
{
    writePicture();
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    const MainWindowControls &c = mainWindow().controls();
    calibrate(mainWindow());
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    testing::pressAt(mainWindow(), 1500, 3990);

    QVERIFY(addPointBatch(mainWindow(), {{133.5, 200}, {140, 193.25}}));
    const QStringList added = {"1: 1500 3990", "1: 2002.5 3000", "1: 2100 2898.75"};
    QCOMPARE(workPoints(testing::fileBytes(kWork)), added);

    QVERIFY(withdrawLastPointBatch(mainWindow()));
    QCOMPARE(workPoints(testing::fileBytes(kWork)), QStringList{"1: 1500 3990"});
}

// Two windows on one picture: the first keeps the work file until it closes; the second says
// so, records in the points files as the first does, and writes no work file.
void TestWorkContinuity::secondWindowOnThePictureLeavesTheWorkFileToTheFirst()
{
    writePicture();
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    calibrate(mainWindow());
    QTest::mouseClick(mainWindow().controls().nextLineButton, Qt::LeftButton);
    for (int i = 0; i < 50; ++i)
        testing::pressAt(mainWindow(), 1500 + 90 * i, 3900 - 60 * i);
    const QByteArray workOfFirst = testing::fileBytes(kWork);
    QCOMPARE(workPoints(workOfFirst).size(), 50);
    const QByteArray recordsOfFirst = testing::fileBytes(QStringLiteral("grafik_1.txt"));
    QCOMPARE(recordsOfFirst.count('\n'), 50);

    DigitizerWindow second(platform());
    second.startUp();
    QVERIFY(testing::openGraphPictureNow(second, kPicture));
    QVERIFY(platform().questions.isEmpty()); // nothing of the first window's work is offered
    QCOMPARE(messagesContaining(platform(), QStringLiteral("başka bir Tarlen penceresinde açık")),
             1);
    const MainWindowControls &c = second.controls();
    calibrate(second);
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    testing::pressAt(second, 2000, 2000);
    testing::pressAt(second, 2100, 1900);
    QCOMPARE(testing::fileBytes(QStringLiteral("grafik_1.txt")).count('\n'), 52);
    QTest::mouseClick(c.deleteLastPointButton, Qt::LeftButton);
    QTest::mouseClick(c.deleteLastPointButton, Qt::LeftButton);

    // The rewrite of delete-last may align the columns anew: the records are the first's.
    QCOMPARE(testing::fileBytes(QStringLiteral("grafik_1.txt")).simplified(),
             recordsOfFirst.simplified());
    QCOMPARE(testing::fileBytes(kWork), workOfFirst);

    // Once the first window closes, the next one to open the picture takes its work up.
    mainWindow().close();
    second.close();
    DigitizerWindow third(platform());
    third.startUp();
    QVERIFY(testing::openGraphPictureNow(third, kPicture));
    QCOMPARE(platform().questions.size(), 1);
    QCOMPARE(platform().questions.first().text, kQuestion.arg(1).arg(50));
    QCOMPARE(listedValues(third).size(), 50);
}

void TestWorkContinuity::largeResumeAnswersAndHoldsInputUntilDone_data()
{
    QTest::addColumn<bool>("closedPartway");
    QTest::newRow("a press and Son Noktayı Sil partway") << false;
    QTest::newRow("the window closed partway") << true;
}

// Points over several steps and files of some megabytes: while they come back the window turns its
// event loop (the list grows in view), the pointer shows it busy, and a press on the canvas or on
// "Son Noktayı Sil" is refused; then every point is back and the next press is taken. A window
// closed partway stops and leaves the files for the next, which brings every point back.
void TestWorkContinuity::largeResumeAnswersAndHoldsInputUntilDone()
{
    QFETCH(bool, closedPartway);
    constexpr int kPoints = 130000;
    writePicture();
    writeLargeWork(kPoints);
    const QByteArray records = testing::fileBytes(QStringLiteral("grafik_1.txt"));
    const QByteArray work = testing::fileBytes(kWork);

    int turnsPartway = 0;
    std::optional<Qt::CursorShape> pointerPartway;
    QTimer turns;
    turns.setInterval(0);
    connect(&turns, &QTimer::timeout, this, [&] {
        QAbstractItemView *list = testing::valuesList(mainWindow());
        const int rows = list ? list->model()->rowCount() : 0;
        if (rows == 0 || rows == kPoints)
            return;
        if (++turnsPartway == 1) {
            const QCursor *pointer = QGuiApplication::overrideCursor();
            pointerPartway = pointer ? pointer->shape() : Qt::ArrowCursor;
            if (closedPartway) {
                mainWindow().close();
                return;
            }
            testing::pressAt(mainWindow(), 3000, 2000);
            QTest::mouseClick(controls().deleteLastPointButton, Qt::LeftButton);
        }
    });
    turns.start();
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    // The opening comes back at once, the reading still going on aside: the points come back
    // while the window's own event loop turns, never in a loop of their own.
    QVERIFY(mainWindow().findChild<AsideRun *>()->busy());
    QVERIFY(testing::valuesEntries(mainWindow()).size() < kPoints);
    QVERIFY(waitForTheReadsAside(mainWindow()));
    turns.stop();

    QVERIFY(turnsPartway > (closedPartway ? 0 : 1));
    QCOMPARE(pointerPartway, std::optional(Qt::BusyCursor));
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(platform().messages.isEmpty());
    QCOMPARE(testing::fileBytes(QStringLiteral("grafik_1.txt")), records);
    DigitizerWindow *resumed = &mainWindow();
    std::unique_ptr<DigitizerWindow> next;
    if (closedPartway) {
        QCOMPARE(testing::fileBytes(kWork), work);
        next = std::make_unique<DigitizerWindow>(platform());
        next->startUp();
        QVERIFY(testing::openGraphPictureNow(*next, kPicture));
        QVERIFY(waitForTheReadsAside(*next));
        resumed = next.get();
    }
    QCOMPARE(testing::valuesEntries(*resumed).size(), kPoints);
    QCOMPARE(testing::valuesEntries(*resumed).last(),
             QStringLiteral(" 130000   129999,0000    0,1846"));
    QCOMPARE(testing::copiedValues(*resumed).count(u'\n'), kPoints);

    testing::pressAt(*resumed, 3000, 2000);
    QCOMPARE(testing::fileBytes(QStringLiteral("grafik_1.txt")).count('\n'), kPoints + 1);
    QCOMPARE(testing::valuesEntries(*resumed).size(), kPoints + 1);
}

void TestWorkContinuity::windowClosedWhileReadingAsideTakesNothingUp_data()
{
    QTest::addColumn<bool>("afterTheQuestion");
    QTest::newRow("while the work file is read") << false;
    QTest::newRow("while the points files are read, after Evet") << true;
}

// A window closed while large files are still read aside brings nothing back, writes nothing
// and frees the pointer once the read is over; the next window brings every point back.
void TestWorkContinuity::windowClosedWhileReadingAsideTakesNothingUp()
{
    QFETCH(bool, afterTheQuestion);
    constexpr int kPoints = 100000;
    writePicture();
    writeLargeWork(kPoints);
    const QByteArray work = testing::fileBytes(kWork);
    const QByteArray records = testing::fileBytes(QStringLiteral("grafik_1.txt"));

    // The first turn of the event loop after "Evet" finds the points files being read.
    if (afterTheQuestion)
        platform().whileMessageOpen = [this] {
            QTimer::singleShot(0, &mainWindow(), [this] { mainWindow().close(); });
        };
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    QVERIFY(mainWindow().findChild<AsideRun *>()->busy());
    if (!afterTheQuestion)
        mainWindow().close();
    QVERIFY(waitForTheReadsAside(mainWindow()));
    platform().whileMessageOpen = nullptr;
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(platform().questions.size(), afterTheQuestion ? 1 : 0);
    QVERIFY(platform().messages.isEmpty());
    QVERIFY(testing::valuesEntries(mainWindow()).isEmpty());
    QCOMPARE(testing::fileBytes(kWork), work);
    QCOMPARE(testing::fileBytes(QStringLiteral("grafik_1.txt")), records);

    DigitizerWindow next(platform());
    next.startUp();
    QVERIFY(testing::openGraphPictureNow(next, kPicture));
    QVERIFY(waitForTheReadsAside(next));
    QCOMPARE(testing::valuesEntries(next).size(), kPoints);
}

QTEST_MAIN(TestWorkContinuity)
void TestWorkContinuity::withoutALockNoWindowMovesFilesAside_data()
{
    QTest::addColumn<QString>("lockIs");
    QTest::newRow("a folder at the lock's name") << "folder";
    QTest::newRow("a FIFO at the lock's name") << "fifo";
}

// Where the lock of a picture's work cannot be taken, a second window on the picture cannot
// tell the first is there: its "Hayır" moves none of the files the first writes, and it says
// its records go to points files another window may write too.
void TestWorkContinuity::withoutALockNoWindowMovesFilesAside()
{
    QFETCH(QString, lockIs);
    const QString lock = kWork + "-kilit";
    if (lockIs == "folder")
        QVERIFY(QDir().mkdir(lock));
    else
        QVERIFY(testing::makeFifo(lock.toStdString()));
    writePicture();
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    const QString shared = QStringLiteral("aynı nokta dosyalarına eklenir");
    QCOMPARE(messagesContaining(platform(), shared), 0); // no work of the picture yet
    calibrate(mainWindow());
    QTest::mouseClick(mainWindow().controls().nextLineButton, Qt::LeftButton);
    testing::pressAt(mainWindow(), 1875, 4005);
    testing::pressAt(mainWindow(), 2400, 3000);
    const QByteArray work = testing::fileBytes(kWork);
    const QByteArray records = testing::fileBytes(QStringLiteral("grafik_1.txt"));
    QVERIFY(workOf(work));
    QCOMPARE(records.count('\n'), 2);

    platform().answer = false;
    DigitizerWindow second(platform());
    second.startUp();
    QVERIFY(testing::openGraphPictureNow(second, kPicture));
    QCOMPARE(messagesContaining(platform(), shared), 1);
    QCOMPARE(testing::fileBytes(kWork), work);
    QCOMPARE(testing::fileBytes(QStringLiteral("grafik_1.txt")), records);
    QCOMPARE(testing::fileBytes(kWork + ".1"), QByteArray("<missing>"));
    QCOMPARE(testing::fileBytes(QStringLiteral("grafik_1.txt.1")), QByteArray("<missing>"));

    // The first window's next press still lands in the file it wrote, after its records.
    testing::pressAt(mainWindow(), 3300, 2100);
    const QByteArray after = testing::fileBytes(QStringLiteral("grafik_1.txt"));
    QVERIFY(after.startsWith(records));
    QCOMPARE(after.count('\n'), 3);
    QVERIFY(workOf(testing::fileBytes(kWork)));
}

void TestWorkContinuity::pointsFileEndingWithoutLineEndIsListedAsItIsKept_data()
{
    QTest::addColumn<QByteArray>("end");    // what replaces the file's last line end
    QTest::addColumn<int>("kept");          // records in the file after the next press
    QTest::addColumn<QString>("cutNotice"); // empty: nothing is cut and nothing said
    QTest::newRow("last record saved without its line end") << QByteArray() << 5 << QString();
    QTest::newRow("last record without its line feed") << QByteArray("\r") << 5 << QString();
    QTest::newRow("a part of a record a kill left")
        << QByteArray("\r\n32") << 5 << QStringLiteral("\"32\", 2 bayt");
}

// A points file whose last record has no line end, as an editor saves it, and the work goes on
// with "Evet": the values list lists what the file keeps, the next press keeps the whole record
// (its line end is added), and a part of a record is cut with a message naming its bytes.
void TestWorkContinuity::pointsFileEndingWithoutLineEndIsListedAsItIsKept()
{
    QFETCH(QByteArray, end);
    QFETCH(int, kept);
    QFETCH(QString, cutNotice);
    writePicture();
    writeLargeWork(4);
    const QString points = QStringLiteral("grafik_1.txt");
    QByteArray records = testing::fileBytes(points);
    records.chop(2);
    writeFile(points, records + end);

    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    QCOMPARE(platform().questions.size(), 1);
    QCOMPARE(platform().messages.size(), 0);
    QCOMPARE(listedValues(mainWindow()).size(), 4);
    testing::pressAt(mainWindow(), 3000, 2000);

    const QByteArray after = testing::fileBytes(points);
    QVERIFY2(after.endsWith("\r\n"), after.right(40).constData());
    QCOMPARE(after.count('\n'), kept);
    QVERIFY(after.startsWith(records));
    QCOMPARE(listedValues(mainWindow()).size(), kept);
    QCOMPARE(platform().messages.size(), cutNotice.isEmpty() ? 0 : 1);
    if (!cutNotice.isEmpty())
        QCOMPARE(messagesContaining(platform(), cutNotice), 1);
}

// Which value box a row types in, and where the work file keeps its text.
struct TypedBox {
    QLineEdit *MainWindowControls::*box;
    WorkReference WorkFile::*reference;
};

void TestWorkContinuity::valueTypedLastIsKeptByTheWorkFile_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    const struct {
        const char *name;
        const char *typed;
    } rows[] = {{"x0", "20"}, {"x1", "65"}, {"y0", "0.2"}, {"y1", "2e5"}};
    for (int i = 0; i < 4; ++i)
        QTest::addRow("%s typed as %s", rows[i].name, rows[i].typed) << i << rows[i].typed;
}

// The last thing done before the program goes is typing a value: the work file keeps the whole
// text typed, not the text before the last key.
void TestWorkContinuity::valueTypedLastIsKeptByTheWorkFile()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    constexpr TypedBox kBoxes[] = {
        {&MainWindowControls::x0ValueBox, &WorkFile::x0},
        {&MainWindowControls::x1ValueBox, &WorkFile::x1},
        {&MainWindowControls::y0ValueBox, &WorkFile::y0},
        {&MainWindowControls::y1ValueBox, &WorkFile::y1},
    };
    writePicture();
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    calibrate(mainWindow());

    retype(mainWindow().controls().*kBoxes[row].box, typed);

    const std::optional<WorkFile> work = workOf(testing::fileBytes(kWork));
    QVERIFY(work);
    QCOMPARE(QString::fromStdString(((*work).*kBoxes[row].reference).typedText), typed);
}

void TestWorkContinuity::pressOrExitAsTheResumeEndsKeepsEveryRecord_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("recordMore"); // the points file holds a record the work file lacks
    QTest::addColumn<bool>("press");      // a press before the window closes
    QTest::newRow("files agreeing, a press, then exit") << 1 << false << true;
    QTest::newRow("files agreeing, exit") << 1 << false << false;
    QTest::newRow("a record more in the points file, a press, then exit") << 1 << true << true;
    QTest::newRow("line 7, without markers, a press, then exit") << 7 << false << true;
}

// A press or an exit in the first turn after the last points came back, when the work file is
// taken over or made again: every record is in the points file, the work file holds a point for
// each (one the work file lacked too), and the next window brings them all back with no
// difference to tell.
void TestWorkContinuity::pressOrExitAsTheResumeEndsKeepsEveryRecord()
{
    QFETCH(int, line);
    QFETCH(bool, recordMore);
    QFETCH(bool, press);
    constexpr int kPoints = 30000;
    writePicture();
    writeLargeWork(kPoints, static_cast<std::int16_t>(line));
    const QString pointsFile = QStringLiteral("grafik_%1.txt").arg(line);
    if (recordMore)
        writeFile(pointsFile, testing::fileBytes(pointsFile) + "7,0000  0,5000\r\n");
    const int records = kPoints + (recordMore ? 1 : 0);

    bool acted = false;
    QTimer turns;
    turns.setInterval(0);
    connect(&turns, &QTimer::timeout, this, [&] {
        QAbstractItemView *list = testing::valuesList(mainWindow());
        const auto *aside = mainWindow().findChild<AsideRun *>();
        if (acted || !list || list->model()->rowCount() < records || aside->busy())
            return;
        acted = true;
        if (press)
            testing::pressAt(mainWindow(), 3000, 2100);
        mainWindow().close();
    });
    turns.start();
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    QVERIFY(QTest::qWaitFor([&] { return acted; }, 600000));
    turns.stop();

    const int kept = records + (press ? 1 : 0);
    QCOMPARE(testing::fileBytes(pointsFile).count('\n'), kept);
    const std::optional<WorkFile> work = workOf(testing::fileBytes(kWork));
    QVERIFY(work);
    QCOMPARE(summarizeWork(*work).points, std::size_t(kept));
    if (press) {
        const WorkPoint &last = work->lines.back().points.back();
        QCOMPARE(QPointF(last.x, last.y), QPointF(3000, 2100));
    }

    const qsizetype messagesBefore = platform().messages.size();
    DigitizerWindow next(platform());
    next.startUp();
    QVERIFY(testing::openGraphPictureNow(next, kPicture));
    QVERIFY(waitForTheReadsAside(next));
    QCOMPARE(platform().questions.last().text, kQuestion.arg(1).arg(kept));
    QCOMPARE(platform().messages.size(), messagesBefore);
    QCOMPARE(testing::valuesEntries(next).size(), kept);
}

void TestWorkContinuity::deleteLastAfterTakingPointsAwayStrikesItsOwnLine_data()
{
    QTest::addColumn<bool>("clearing"); // "Simgeleri Temizle" after a delete, else "Geri Al"
    QTest::newRow("after Geri Al took a batch back") << false;
    QTest::newRow("after Simgeleri Temizle dropped a deleted point") << true;
}

// Points taken away keep their places beside their struck-out lines: after "Geri Al" or
// "Simgeleri Temizle", "Son Noktayı Sil" takes the newest record and strikes out its own line,
// and the work file keeps what the points file keeps.
void TestWorkContinuity::deleteLastAfterTakingPointsAwayStrikesItsOwnLine()
{
    QFETCH(bool, clearing);
    writePicture();
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    const MainWindowControls &c = mainWindow().controls();
    calibrate(mainWindow());
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    testing::pressAt(mainWindow(), 1500, 3990);
    if (clearing) {
        testing::pressAt(mainWindow(), 2400, 3000);
        QTest::mouseClick(c.deleteLastPointButton, Qt::LeftButton);
        QTest::mouseClick(c.clearMarkersButton, Qt::LeftButton);
    } else {
        QVERIFY(addPointBatch(mainWindow(), {{133.375, 200}, {140, 193.25}, {146.625, 186.625}}));
        QVERIFY(withdrawLastPointBatch(mainWindow()));
    }
    testing::pressAt(mainWindow(), 3300, 2100);
    const QStringList listed = listedValues(mainWindow());
    QTest::mouseClick(c.deleteLastPointButton, Qt::LeftButton);

    QVERIFY(platform().messages.isEmpty());
    QCOMPARE(testing::fileBytes(QStringLiteral("grafik_1.txt")).count('\n'), 1);
    const QString copied = testing::copiedValues(mainWindow());
    QCOMPARE(copied.count(u'\n'), 1);
    QVERIFY2(!copied.contains(listed.last().split(u' ').first()), qPrintable(copied));
    const QStringList kept = {"1: 1500 3990", "1: 3300 2100 deleted"};
    QCOMPARE(workPoints(testing::fileBytes(kWork)), kept);
}

namespace {

// A point of the session as the user made it, for what the files should hold.
struct ExpectedPoint {
    CanvasPoint position;
    bool inFile = true;
    bool marked = true;
};

// The work file's last points as "x y state" and how many it holds in each state, for
// comparing with what was done: the points before them are the resumed ones, which only
// "Simgeleri Temizle" changes, and for them the counts tell.
QStringList workTail(const std::vector<WorkPoint> &points)
{
    int counts[3] = {0, 0, 0};
    QStringList tail;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const WorkPoint &point = points[i];
        const int state = point.state == WorkPointState::Marked    ? 0
                          : point.state == WorkPointState::Cleared ? 1
                                                                   : 2;
        ++counts[state];
        if (i + 6 >= points.size())
            tail << QStringLiteral("%1 %2 %3").arg(point.x).arg(point.y).arg(state);
    }
    tail << QStringLiteral("marked %1, cleared %2, deleted %3")
                .arg(counts[0])
                .arg(counts[1])
                .arg(counts[2]);
    return tail;
}

std::vector<WorkPoint> expectedWorkPoints(const std::vector<ExpectedPoint> &points)
{
    std::vector<WorkPoint> kept;
    for (const ExpectedPoint &point : points) {
        if (!point.inFile && !point.marked)
            continue;
        const WorkPointState state = !point.marked   ? WorkPointState::Cleared
                                     : !point.inFile ? WorkPointState::Deleted
                                                     : WorkPointState::Marked;
        kept.push_back(WorkPoint{point.position.x, point.position.y, {}, state});
    }
    return kept;
}

} // namespace

void TestWorkContinuity::changesOnALargeSessionReachBothFilesInOrder_data()
{
    QTest::addColumn<QString>("steps");
    // "turn": one turn of the event loop; "landed": every write aside has ended and been told.
    QTest::newRow("delete-last, exit in the same turn") << "delete exit";
    QTest::newRow("delete-last, exit in the next turn") << "delete turn exit";
    QTest::newRow("clear markers, exit in the same turn") << "clear exit";
    QTest::newRow("delete-last, then a press") << "delete press exit";
    QTest::newRow("delete-last, two presses, a turn") << "delete press press turn exit";
    QTest::newRow("a press after the write landed") << "delete landed press exit";
    QTest::newRow("clear markers, then delete-last") << "clear delete exit";
    QTest::newRow("two delete-lasts, then a press") << "delete delete press exit";
    QTest::newRow("a batch taken back, exit") << "batch undo exit";
    QTest::newRow("a batch taken back, a press, a turn") << "batch undo press turn exit";
    QTest::newRow("a batch right after delete-last") << "delete batch exit";
    QTest::newRow("a batch taken back, another batch") << "batch undo batch landed exit";
}

// On a session large enough for the work file to be written whole off the event loop,
// "Son Noktayı Sil", "Simgeleri Temizle" and "Geri Al" followed by presses, batches, other
// commands and the exit, each in the same turn or the next: once the window has closed the
// points file holds every record kept and the work file every point as it was left, in order,
// and the next window brings them back with no difference to tell. A batch's markers are in
// the work file as soon as the batch is.
void TestWorkContinuity::changesOnALargeSessionReachBothFilesInOrder()
{
    QFETCH(QString, steps);
    constexpr int kPoints = 30000;
    writePicture();
    writeLargeWork(kPoints);
    std::vector<ExpectedPoint> expected;
    for (int n = 0; n < kPoints; ++n)
        expected.push_back({{float(150 + (n * 7) % 6000), float(150 + (n * 13) % 4000)}});
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    QVERIFY(waitForTheReadsAside(mainWindow()));
    QCOMPARE(testing::valuesEntries(mainWindow()).size(), kPoints);

    const MainWindowControls &c = mainWindow().controls();
    int presses = 0;
    int batches = 0;
    for (const QString &step : steps.split(u' ')) {
        if (step == QLatin1String("delete")) {
            c.deleteLastPointButton->click();
            const auto last = std::find_if(expected.rbegin(), expected.rend(),
                                           [](const ExpectedPoint &p) { return p.inFile; });
            last->inFile = false;
        } else if (step == QLatin1String("clear")) {
            c.clearMarkersButton->click();
            for (ExpectedPoint &point : expected)
                point.marked = false;
        } else if (step == QLatin1String("press")) {
            const int x = 3000 + 300 * ++presses;
            testing::pressAt(mainWindow(), x, 2100);
            expected.push_back({{float(x), 2100}});
        } else if (step == QLatin1String("batch")) {
            const double x = 100 + 10 * ++batches;
            const std::vector<QPointF> pixels = {{x, 200}, {x + 2.5, 190}, {x + 5, 180.5}};
            QVERIFY(addPointBatch(mainWindow(), pixels));
            for (const QPointF &pixel : pixels)
                expected.push_back({canvasPointAt(pixel)});
            // Its note is gone: the work file holds its markers already.
            const std::optional<WorkFile> work = workOf(testing::fileBytes(kWork));
            QVERIFY(work);
            QCOMPARE(workTail(work->lines.back().points), workTail(expectedWorkPoints(expected)));
        } else if (step == QLatin1String("undo")) {
            QVERIFY(withdrawLastPointBatch(mainWindow()));
            for (std::size_t i = expected.size() - 3; i < expected.size(); ++i)
                expected[i] = {expected[i].position, false, false};
        } else if (step == QLatin1String("turn")) {
            QCoreApplication::processEvents();
        } else if (step == QLatin1String("landed")) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        } else if (step == QLatin1String("exit")) {
            mainWindow().close();
        }
    }
    QCOMPARE(platform().messages.size(), 0);

    int records = 0;
    for (const ExpectedPoint &point : expected)
        records += point.inFile ? 1 : 0;
    QCOMPARE(testing::fileBytes(QStringLiteral("grafik_1.txt")).count('\n'), records);
    const std::optional<WorkFile> work = workOf(testing::fileBytes(kWork));
    QVERIFY(work);
    QCOMPARE(work->lines.size(), std::size_t(1));
    const std::vector<WorkPoint> kept = expectedWorkPoints(expected);
    QCOMPARE(workTail(work->lines.back().points), workTail(kept));
    // The resumed points keep their marker's style through every write.
    const auto resumedKept =
        std::count_if(expected.begin(), expected.begin() + kPoints,
                      [](const ExpectedPoint &point) { return point.inFile || point.marked; });
    const WorkMarkerStyle resumedStyle{1, 3, {255, 0, 0}};
    QCOMPARE(std::count_if(work->lines.back().points.begin(), work->lines.back().points.end(),
                           [&](const WorkPoint &point) { return point.style == resumedStyle; }),
             resumedKept);

    DigitizerWindow next(platform());
    next.startUp();
    QVERIFY(testing::openGraphPictureNow(next, kPicture));
    QVERIFY(waitForTheReadsAside(next));
    QCOMPARE(platform().questions.last().text, kQuestion.arg(1).arg(records));
    QCOMPARE(platform().messages.size(), 0);
    QCOMPARE(testing::valuesEntries(next).size(), records);
}

#include "tst_work_continuity.moc"
