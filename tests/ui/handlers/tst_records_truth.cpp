// What the user sees and copies agrees with the points files after any sequence of commands,
// and a restart with "Evet" brings back the same list and markers with no warning.
#include "tests/support/control_members.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/graphfile/graph_chooser_window.h"
#include "ui/handlers/automatic_extraction.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/windows/secondary_windows.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

const QString kPicture = QStringLiteral("grafik.png");

void writePicture(const QString &name, QColor tint = Qt::white)
{
    QImage picture(QStringLiteral(":/sample_graph.bmp"));
    QVERIFY(!picture.isNull());
    picture.setPixelColor(0, 0, tint);
    QVERIFY(picture.save(name, "PNG"));
}

void retype(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

// The sample graph calibrated through the window: x 10 to 60, y 0.1 to 1e5 (both linear here).
void calibrate(DigitizerWindow &mainWindow)
{
    const MainWindowControls &c = mainWindow.controls();
    pressAt(mainWindow, 1320, 4170);
    QTest::mouseClick(c.x0AssignButton, Qt::LeftButton);
    QTest::mouseClick(c.y0AssignButton, Qt::LeftButton);
    pressAt(mainWindow, 6870, 4170);
    QTest::mouseClick(c.x1AssignButton, Qt::LeftButton);
    pressAt(mainWindow, 1320, 450);
    QTest::mouseClick(c.y1AssignButton, Qt::LeftButton);
    retype(c.x0ValueBox, QStringLiteral("10"));
    retype(c.x1ValueBox, QStringLiteral("60"));
    retype(c.y0ValueBox, QStringLiteral("0"));
    retype(c.y1ValueBox, QStringLiteral("100"));
}

// The points files of lines 1 to 4 of the picture.
QStringList pointsFiles()
{
    return {QStringLiteral("grafik_1.txt"), QStringLiteral("grafik_2.txt"),
            QStringLiteral("grafik_3.txt"), QStringLiteral("grafik_4.txt")};
}

// Runs one step of a sequence on the window; `n` spreads the presses out.
void runStep(DigitizerWindow &mainWindow, const QString &step, int n)
{
    const MainWindowControls &c = mainWindow.controls();
    if (step == "press") {
        pressAt(mainWindow, 1500 + 150 * n, 3900 - 120 * n);
    } else if (step == "batch") {
        const double x = 110 + 4 * n;
        QVERIFY(addPointBatch(mainWindow, {{x, 240}, {x + 1.5, 230.25}, {x + 3, 220}}));
    } else if (step == "shortbatch") { // the batch above without its last point
        const double x = 110 + 4 * n;
        QVERIFY(addPointBatch(mainWindow, {{x, 240}, {x + 1.5, 230.25}}));
    } else if (step == "-") { // nothing, in place of a step whose markers are gone
    } else if (step == "undo") {
        withdrawLastPointBatch(mainWindow);
    } else if (step == "next") {
        QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    } else if (step == "delete") {
        QTest::mouseClick(c.deleteLastPointButton, Qt::LeftButton);
    } else if (step == "clear") {
        QTest::mouseClick(c.clearMarkersButton, Qt::LeftButton);
    } else if (step == "reopen") {
        QVERIFY(testing::openGraphPictureNow(
            mainWindow, kPicture)); // "Grafik Değiştir", the same picture, "Evet"
    } else if (step == "cancel") {
        QTest::mouseClick(c.changeGraphButton, Qt::LeftButton);
        auto *chooser = qobject_cast<GraphChooserWindow *>(
            mainWindow.windows().loaded(SecondaryWindow::GraphChooserWindow));
        QVERIFY(chooser);
        QTest::mouseClick(chooser->cancelButton(), Qt::LeftButton);
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

} // namespace

class TestRecordsTruth : public MainWindowTest {
    Q_OBJECT

public:
    TestRecordsTruth() : MainWindowTest(Start::ShownAndActive) {}

private slots:
    void copyEqualsTheFilesAndARestartBringsTheSame_data();
    void copyEqualsTheFilesAndARestartBringsTheSame();
    void takeBackAfterEachChange_data();
    void takeBackAfterEachChange();
    void takeBackThatFailedChangesNothingAndCanBeTriedAgain();
    void anotherPictureStartsAnEmptyList();
    void hayirMovesThePointsFilesAside();
    void batchShowsANameThatIsNoUtf8Escaped();
    void keysOverTheCanvasNeverActivateAButton_data();
    void keysOverTheCanvasNeverActivateAButton();
};

void TestRecordsTruth::copyEqualsTheFilesAndARestartBringsTheSame_data()
{
    QTest::addColumn<QString>("steps");
    // What a restart shows of the markers: those of these steps on another picture; none given,
    // the first window's. A point whose record left its file comes back neither as a marker nor
    // as a row, whatever the first window kept of it.
    QTest::addColumn<QString>("marksAsOf");
    const char *const sequences[][2] = {
        {"next press press delete", "next press - -"},
        {"next press press delete delete press", "next - - - - press"},
        {"next batch next press undo", ""},
        {"next press batch undo undo press", ""},
        {"next batch press undo delete", "next batch - - -"},
        {"next press batch delete undo", "next press shortbatch - -"},
        {"next press press reopen press", ""},
        {"next press reopen reopen delete press", "next - - - - press"},
        {"next press next press cancel", ""},
        {"next press cancel press reopen", ""},
        {"next batch clear press delete", "next - - - -"},
        {"next press next batch delete next press", "next press next shortbatch - next press"},
        {"next batch press delete delete", "next shortbatch - - -"},
        {"next press batch undo delete", "next - - - -"},
        {"next batch clear batch undo undo", ""},
    };
    for (const auto &[steps, marks] : sequences)
        QTest::newRow(steps) << QString::fromLatin1(steps) << QString::fromLatin1(marks);
}

void TestRecordsTruth::copyEqualsTheFilesAndARestartBringsTheSame()
{
    QFETCH(QString, steps);
    QFETCH(QString, marksAsOf);
    writePicture(kPicture);
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    calibrate(mainWindow());
    int n = 0;
    for (const QString &step : steps.split(u' ')) {
        runStep(mainWindow(), step, n++);
        if (QTest::currentTestFailed())
            return;
    }
    // Refusals of "Geri Al" are messages of their own; nothing else may be said.
    for (const auto &message : platform().messages)
        QVERIFY2(message.title == QStringLiteral("Otomatik Çıkarım"), qPrintable(message.text));

    const QString records = recordsOfFiles(pointsFiles());
    QCOMPARE(copiedValues(mainWindow()), records);
    QImage marks = mainWindow().controls().canvas->drawingLayer();

    // The next day: the same picture, "Evet".
    const qsizetype said = platform().messages.size();
    const qsizetype asked = platform().questions.size();
    mainWindow().close(); // the work file is the next window's
    DigitizerWindow again(platform());
    again.startUp();
    QVERIFY(testing::openGraphPictureNow(again, kPicture));
    QCOMPARE(platform().questions.size(), asked + 1);
    QCOMPARE(platform().messages.size(), said); // no "edited by hand"
    QCOMPARE(copiedValues(again), records);
    // A row for each record, none struck through.
    QCOMPARE(valuesEntries(again).size(), records.split(u'\n', Qt::SkipEmptyParts).size());

    if (!marksAsOf.isEmpty()) {
        const QString reference = QStringLiteral("referans.png");
        writePicture(reference);
        DigitizerWindow shown(platform());
        shown.startUp();
        QVERIFY(testing::openGraphPictureNow(shown, reference));
        calibrate(shown);
        int m = 0;
        for (const QString &step : marksAsOf.split(u' '))
            runStep(shown, step, m++);
        marks = shown.controls().canvas->drawingLayer();
    }
    QCOMPARE(again.controls().canvas->drawingLayer(), marks);
}

void TestRecordsTruth::takeBackAfterEachChange_data()
{
    QTest::addColumn<QString>("steps");
    // The start of what the last "Geri Al" said; nothing said when it took points back.
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("records"); // in the files of lines 1 to 4
    QTest::addColumn<int>("marks");   // on the canvas
    const QString nothing = QStringLiteral("Geri alınacak eklenmiş nokta yok.");
    const QString covered = QStringLiteral("Son eklenen noktalar geri alınamaz");
    const struct {
        const char *steps;
        QString said;
        int records;
        int marks;
    } rows[] = {
        {"next batch undo", {}, 0, 0},
        {"next batch batch undo undo", {}, 0, 0},
        {"next press undo", nothing, 1, 1},
        {"next batch press undo", covered, 4, 4},
        {"next batch delete undo", covered, 2, 3},
        {"next batch next undo", covered, 3, 3},
        {"next batch next batch undo undo", covered, 3, 3},
        {"next batch clear undo", nothing, 3, 0},
        {"next batch clear batch undo undo", nothing, 3, 0},
        {"next batch clear press undo", nothing, 4, 1},
        // The file is as long as before the points were added: the press's record can go.
        {"next press batch undo delete", {}, 0, 1},
    };
    for (const auto &row : rows)
        QTest::newRow(row.steps) << QString::fromLatin1(row.steps) << row.said << row.records
                                 << row.marks;
}

// "Geri Al" takes back only the points "Ekle" added last, whole; after any other change it
// says why not and changes nothing. The files, the list and the markers agree either way.
void TestRecordsTruth::takeBackAfterEachChange()
{
    QFETCH(QString, steps);
    QFETCH(QString, said);
    QFETCH(int, records);
    QFETCH(int, marks);
    writePicture(kPicture);
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    calibrate(mainWindow());
    int n = 0;
    for (const QString &step : steps.split(u' ')) {
        runStep(mainWindow(), step, n++);
        if (QTest::currentTestFailed())
            return;
    }
    const auto &messages = platform().messages;
    const QString last = messages.isEmpty() ? QString() : messages.last().text;
    if (said.isEmpty())
        QVERIFY2(messages.isEmpty(), qPrintable(last));
    else
        QVERIFY2(last.startsWith(said), qPrintable(last));
    const QString files = recordsOfFiles(pointsFiles());
    QCOMPARE(files.split(u'\n', Qt::SkipEmptyParts).size(), records);
    QCOMPARE(copiedValues(mainWindow()), files);
    QCOMPARE(int(mainWindow().controls().canvas->markCount()), marks);
}

// Another program wrote after the added points: "Geri Al" says so and changes nothing; once the
// file ends with them again, the next "Geri Al" takes them back.
void TestRecordsTruth::takeBackThatFailedChangesNothingAndCanBeTriedAgain()
{
    writePicture(kPicture);
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    calibrate(mainWindow());
    runStep(mainWindow(), QStringLiteral("next"), 0);
    runStep(mainWindow(), QStringLiteral("batch"), 1);
    const QString file = QStringLiteral("grafik_1.txt");
    const QByteArray added = fileBytes(file);
    QFile outside(file);
    QVERIFY(outside.open(QIODevice::Append));
    outside.write("1,0  2,0\r\n");
    outside.close();

    QVERIFY(!withdrawLastPointBatch(mainWindow()));
    QCOMPARE(platform().messages.size(), 1);
    QCOMPARE(platform().messages.last().title, QStringLiteral("Dikkat!"));
    QVERIFY(platform().messages.last().text.startsWith(
        QStringLiteral("Eklenen noktalar geri alınamadı")));
    QCOMPARE(fileBytes(file), added + "1,0  2,0\r\n");
    QCOMPARE(valuesEntries(mainWindow()).size(), 3);
    QCOMPARE(int(mainWindow().controls().canvas->markCount()), 3);

    QVERIFY(outside.open(QIODevice::WriteOnly | QIODevice::Truncate));
    outside.write(added);
    outside.close();
    QVERIFY(withdrawLastPointBatch(mainWindow()));
    QCOMPARE(platform().messages.size(), 1);
    QCOMPARE(fileBytes(file), QByteArray());
    QCOMPARE(copiedValues(mainWindow()), QString());
    QCOMPARE(int(mainWindow().controls().canvas->markCount()), 0);
}

// The list belongs to the picture: rows of the previous one are neither shown nor copied.
void TestRecordsTruth::anotherPictureStartsAnEmptyList()
{
    writePicture(kPicture);
    writePicture(QStringLiteral("öteki.png"), Qt::red);
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    calibrate(mainWindow());
    for (const char *step : {"next", "press", "press"})
        runStep(mainWindow(), QString::fromLatin1(step), 1);
    QVERIFY(!copiedValues(mainWindow()).isEmpty());

    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("öteki.png")));
    QVERIFY(valuesEntries(mainWindow()).isEmpty());
    QCOMPARE(copiedValues(mainWindow()), QString());
}

// "Hayır" starts with empty points files: the old ones move aside, never over a file, with a
// message naming where, and the first press goes into a new file.
void TestRecordsTruth::hayirMovesThePointsFilesAside()
{
    writePicture(kPicture);
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    calibrate(mainWindow());
    for (const char *step : {"next", "press", "press", "next", "press"})
        runStep(mainWindow(), QString::fromLatin1(step), 1);
    const QByteArray line1 = fileBytes(QStringLiteral("grafik_1.txt"));
    const QByteArray line2 = fileBytes(QStringLiteral("grafik_2.txt"));
    QFile taken(QStringLiteral("grafik_1.txt.1"));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.write("someone's\r\n");
    taken.close();

    platform().answer = false;
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    QCOMPARE(fileBytes(QStringLiteral("grafik_1.txt.2")), line1);
    QCOMPARE(fileBytes(QStringLiteral("grafik_1.txt.1")), QByteArray("someone's\r\n"));
    QCOMPARE(fileBytes(QStringLiteral("grafik_2.txt.1")), line2);
    QCOMPARE(platform().messages.size(), 1);
    QVERIFY2(platform().messages.first().text.contains(
                 QStringLiteral("grafik_1.txt → grafik_1.txt.2\ngrafik_2.txt → grafik_2.txt.1")),
             qPrintable(platform().messages.first().text));

    calibrate(mainWindow());
    runStep(mainWindow(), QStringLiteral("next"), 0);
    runStep(mainWindow(), QStringLiteral("press"), 0);
    QCOMPARE(fileBytes(QStringLiteral("grafik_1.txt")).count('\n'), 1);
    QCOMPARE(copiedValues(mainWindow()), recordsOfFiles(pointsFiles()));
}

// A Latin-5 "grafık.png": "Ekle" shows the points file's name as a press does, its byte that is
// no UTF-8 as \xFD, never replaced.
void TestRecordsTruth::batchShowsANameThatIsNoUtf8Escaped()
{
    const QByteArray name = QFile::encodeName(workingFolder()) + "/graf\xFDk.png";
    QImage picture(QStringLiteral(":/sample_graph.bmp"));
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, png.constData(), size_t(png.size())), ssize_t(png.size()));
    ::close(fd);
    QVERIFY2(
        testing::openGraphPictureNow(mainWindow(), pathFromBytes(name)),
        qPrintable(platform().messages.isEmpty() ? QString() : platform().messages.last().text));
    calibrate(mainWindow());
    runStep(mainWindow(), QStringLiteral("next"), 0);
    runStep(mainWindow(), QStringLiteral("batch"), 0);
    QCOMPARE(mainWindow().controls().pointsFileLabel->text(), QStringLiteral("graf\\xFDk_1.txt"));
    // The records are in the file of the same bytes.
    char bytes[256] = {};
    const int records = ::open("graf\xFDk_1.txt", O_RDONLY);
    QVERIFY(records >= 0);
    const ssize_t read = ::read(records, bytes, sizeof bytes - 1);
    ::close(records);
    QCOMPARE(QByteArray(bytes, int(std::max<ssize_t>(read, 0))).count('\n'), 3);
}

void TestRecordsTruth::keysOverTheCanvasNeverActivateAButton_data()
{
    QTest::addColumn<ButtonMember>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("records"); // in grafik_1.txt afterwards
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("moves");  // the canvas reports the pointer nudged
    QTest::addColumn<bool>("over");   // the pointer is over the canvas
    QTest::addColumn<int>("presses"); // on the canvas before the button
    using C = MainWindowControls;
    QTest::newRow("Space after Son Noktayı Sil presses")
        << &C::deleteLastPointButton << int(Qt::Key_Space) << 1 << "1" << false << true << 1;
    QTest::newRow("Space after İlk / Başka Çizgi presses")
        << &C::nextLineButton << int(Qt::Key_Space) << 2 << "1" << false << true << 1;
    QTest::newRow("an arrow after Son Noktayı Sil moves the pointer")
        << &C::deleteLastPointButton << int(Qt::Key_Left) << 0 << "1" << true << true << 1;
    QTest::newRow("an arrow after İlk / Başka Çizgi moves the pointer")
        << &C::nextLineButton << int(Qt::Key_Down) << 1 << "1" << true << true << 1;
    QTest::newRow("Space off the canvas after Son Noktayı Sil deletes nothing more")
        << &C::deleteLastPointButton << int(Qt::Key_Space) << 1 << "1" << false << false << 2;
    QTest::newRow("Space off the canvas after İlk / Başka Çizgi starts no line")
        << &C::nextLineButton << int(Qt::Key_Space) << 1 << "1" << false << false << 1;
    QTest::newRow("an arrow off the canvas after Son Noktayı Sil moves nothing")
        << &C::deleteLastPointButton << int(Qt::Key_Right) << 1 << "1" << false << false << 2;
}

void TestRecordsTruth::keysOverTheCanvasNeverActivateAButton()
{
    QFETCH(ButtonMember, button);
    QFETCH(int, key);
    QFETCH(int, records);
    QFETCH(QString, line);
    QFETCH(bool, moves);
    QFETCH(bool, over);
    QFETCH(int, presses);
    writePicture(kPicture);
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    calibrate(mainWindow());
    runStep(mainWindow(), QStringLiteral("next"), 0);
    for (int i = 0; i < presses; ++i)
        runStep(mainWindow(), QStringLiteral("press"), 0);
    QPushButton *clicked = controls().*button;
    if (button == &MainWindowControls::deleteLastPointButton) {
        // Its record goes; a second must not.
        QTest::mouseClick(clicked, Qt::LeftButton);
    } else {
        clicked->setFocus(); // line 1 is started: focus without another line
    }
    QCOMPARE(QApplication::focusWidget(), clicked);

    GraphCanvas *canvas = mainWindow().controls().canvas;
    // Two moves: a move to where the pointer already is reports nothing.
    QTest::mouseMove(canvas, QPoint(140, 150));
    QTest::mouseMove(canvas, QPoint(150, 150));
    QTRY_VERIFY(canvas->underMouse());
    if (!over) {
        QWidget *beside = mainWindow().controls().lineNumberLabel;
        QTest::mouseMove(beside, QPoint(2, 2));
        QTRY_VERIFY(!canvas->underMouse());
    }
    QSignalSpy moved(canvas, &GraphCanvas::mouseMoved);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(!moved.isEmpty(), moves);

    QCOMPARE(fileBytes(QStringLiteral("grafik_1.txt")).count('\n'), records);
    QCOMPARE(mainWindow().controls().lineNumberLabel->text(), line);
    QVERIFY(platform().messages.isEmpty());

    // A text box being typed into keeps its keys.
    QLineEdit *box = mainWindow().controls().realXBox;
    box->setEnabled(true);
    box->setFocus();
    box->clear();
    QTest::keyClick(box, Qt::Key_A);
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(box->text(), QStringLiteral("a "));
    QCOMPARE(fileBytes(QStringLiteral("grafik_1.txt")).count('\n'), records);
}

QTEST_MAIN(TestRecordsTruth)
#include "tst_records_truth.moc"
