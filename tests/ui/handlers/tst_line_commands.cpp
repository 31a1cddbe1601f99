/*
 * Tests the main window's line commands: starting the next line, deleting the last point, clearing
 * the markers and changing the graph. Before each test, init runs the shared main-window setup and
 * then calibrates the sample graph, because a line starts only on a calibration that gives values.
 * Each test drives the window by button clicks and pressAt, then checks the state, the labels, the
 * files in the working folder, the values list, the copied values and the messages the fake
 * platform collected. deleteLastFailures takes its setup from rows that say what stands where the
 * line's file should be.
 */
#include "tests/support/fake_platform.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "tests/support/real_failures.h"
#include "tests/support/sample_calibration.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/graphfile/graph_chooser_window.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"
#include "ui/session/point_recorder.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// What stands where the current line's file should be.
// Replaced: the window's press, then other records written over its file.
enum class InPlace { Nothing, Records, Replaced, Folder, Fifo };

} // namespace

// The enum must be registered with the meta-type system so that QTest::addColumn<InPlace> and
// QFETCH can carry it as a data column; the macro has to stand outside any namespace, which is why
// the anonymous namespace is closed and reopened around it.
Q_DECLARE_METATYPE(InPlace)

namespace {

// QVERIFY inside this void helper returns only from the helper on failure, so the calling test
// records the failure but goes on.
void writeFile(const QString &name, const QByteArray &contents)
{
    // WriteOnly truncates any earlier contents, so the file holds exactly the bytes given.
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The QFile closes and flushes when it leaves scope, so a read right after the call sees the
    // whole contents.
    file.write(contents);
}

// A file's records with the blanks between their fields made one: delete-last writes them
// back spaced to print zones.
QList<QByteArray> recordsIn(const QByteArray &bytes)
{
    // Blank pieces are skipped and simplified() drops the trailing \r and collapses runs of
    // blanks. For example, "1,0  2,0\r" becomes "1,0 2,0", so records compare equal whatever
    // print-zone spacing they were written with.
    QList<QByteArray> records;
    for (const QByteArray &record : bytes.split('\n'))
        if (!record.trimmed().isEmpty())
            records << record.simplified();
    return records;
}

QColor listColour(DigitizerWindow &mainWindow)
{
    QAbstractItemView *list = valuesList(mainWindow);
    // An invalid QColor stands for "no values list yet", so a colour comparison fails instead of
    // dereferencing null.
    return list ? list->palette().color(QPalette::Text) : QColor();
}

void clickTimes(QPushButton *button, int times)
{
    // A count of zero or less clicks nothing, which the "no line started" row of
    // deleteLastFailures relies on.
    for (int i = 0; i < times; ++i)
        QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestLineCommands : public testing::MainWindowTest {
    Q_OBJECT

private slots:
    void init();
    void threeLinesOnGraf();
    void listColourFollowsTheLine_data();
    void listColourFollowsTheLine();
    void valuesWindowMadeLaterShowsTheLineColour();
    void typedValuesAreTakenAtTheStart();
    void lineNumberStopsAt32767();
    void deleteLastRewritesTheFile();
    void deleteLastFailures_data();
    void deleteLastFailures();
    void deleteLastAfterAbandonedGraphChange();
    void lineLabelFollowsAGraphChange();
    void clearSymbolsWipesOnlyTheMarkers();
};

void TestLineCommands::init()
{
    MainWindowTest::init();
    // A line starts only on a calibration that gives values: the sample graph's.
    testing::calibrateSampleGraph(mainWindow());
}

void TestLineCommands::threeLinesOnGraf()
{
    // With the base name "graf", each line's file is the base name, an underscore, the line number
    // and ".txt".
    mainWindow().state().graphBaseName = "graf";
    const MainWindowControls &c = mainWindow().controls();
    c.x0ValueBox->setText(QStringLiteral("10"));
    const bool logarithmicY = c.yLogarithmicBox->isChecked();

    clickTimes(c.nextLineButton, 3);

    QCOMPARE(mainWindow().state().lineNumber, std::int16_t{3});
    QCOMPARE(c.lineNumberLabel->text(), QStringLiteral("3"));
    QCOMPARE(mainWindow().state().pointsFileName, std::string("graf_3.txt"));
    QCOMPARE(c.pointsFileLabel->text(), QStringLiteral("graf_3.txt"));
    // No file comes into being before the first point.
    QVERIFY(QDir().entryList(QDir::Files).isEmpty());
    // Starting a line locks the calibration panel, yet the typed value and the logarithmic box
    // stay as they were.
    QCOMPARE(disabledControls(mainWindow()), lockedCalibrationPanel());
    QCOMPARE(c.x0ValueBox->text(), QStringLiteral("10"));
    QCOMPARE(c.yLogarithmicBox->isChecked(), logarithmicY);
    QVERIFY(c.nextLineButton->isEnabled());
    QVERIFY(platform().messages.isEmpty());

    mainWindow().windows().window(SecondaryWindow::ValuesWindow);
    QCOMPARE(listColour(mainWindow()), QColor(0, 128, 128));
}

void TestLineCommands::listColourFollowsTheLine_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("line 1 navy") << 1 << QColor(0, 0, 128);
    QTest::newRow("line 2 green") << 2 << QColor(0, 128, 0);
    QTest::newRow("line 4 maroon") << 4 << QColor(128, 0, 0);
    QTest::newRow("line 7 silver") << 7 << QColor(192, 192, 192);
    QTest::newRow("line 8 grey") << 8 << QColor(128, 128, 128);
    QTest::newRow("line 9 keeps grey") << 9 << QColor(128, 128, 128);
    QTest::newRow("line 12 keeps grey") << 12 << QColor(128, 128, 128);
}

void TestLineCommands::listColourFollowsTheLine()
{
    QFETCH(int, lines);
    QFETCH(QColor, colour);

    const MainWindowControls &c = mainWindow().controls();
    // The window is already open with an entry, so the new colour must reach the open list.
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    // The first press opens the values window with one entry before the colour changes.
    pressAt(mainWindow(), 1875, 4005);
    QVERIFY(valuesList(mainWindow()));

    // One line is already started, so lines - 1 more clicks reach the row's line; the single row
    // left afterwards shows that starting a line keeps the list's entries.
    clickTimes(c.nextLineButton, lines - 1);

    QCOMPARE(mainWindow().state().lineNumber, lines);
    QCOMPARE(listColour(mainWindow()), colour);
    QCOMPARE(valuesList(mainWindow())->model()->rowCount(), 1);
}

void TestLineCommands::valuesWindowMadeLaterShowsTheLineColour()
{
    const MainWindowControls &c = mainWindow().controls();

    clickTimes(c.nextLineButton, 2);
    // Starting lines alone does not create the values window; the first press does.
    QVERIFY(!mainWindow().windows().loaded(SecondaryWindow::ValuesWindow));
    pressAt(mainWindow(), 1875, 4005);
    QCOMPARE(listColour(mainWindow()), QColor(0, 128, 0));

    // Closed by its frame it is discarded; the one made afresh still shows line 2's colour.
    QPointer<QWidget> values = mainWindow().windows().loaded(SecondaryWindow::ValuesWindow);
    QVERIFY(values->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!values);
    pressAt(mainWindow(), 1875, 4005);
    QCOMPARE(listColour(mainWindow()), QColor(0, 128, 0));
}

void TestLineCommands::typedValuesAreTakenAtTheStart()
{
    const MainWindowControls &c = mainWindow().controls();
    c.x0ValueBox->setText(QStringLiteral("10"));
    c.x1ValueBox->setText(QStringLiteral("60"));
    c.y0ValueBox->setText(QStringLiteral("0.1"));
    c.y1ValueBox->setText(QStringLiteral("1e5"));

    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);

    // The typed values are held as floats, so they are compared with float literals; QCOMPARE on
    // floats allows for rounding.
    const TypedValues &typed = mainWindow().calibration().calibration().typed();
    QCOMPARE(typed.x0, 10.0f);
    QCOMPARE(typed.x1, 60.0f);
    QCOMPARE(typed.y0, 0.1f);
    QCOMPARE(typed.y1, 1e5f);
    QVERIFY(mainWindow().calibration().setting().locked);
}

void TestLineCommands::lineNumberStopsAt32767()
{
    const MainWindowControls &c = mainWindow().controls();
    mainWindow().state().graphBaseName = "graf";
    // 32767 is the largest value the 16-bit line number can hold, so the next-line click must be
    // refused.
    mainWindow().state().lineNumber = 32767;
    mainWindow().state().pointsFileName = "graf_32767.txt";
    c.lineNumberLabel->setText(QStringLiteral("32767"));
    c.pointsFileLabel->setText(QStringLiteral("graf_32767.txt"));
    c.x0ValueBox->setText(QStringLiteral("10"));

    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);

    QCOMPARE(platform().messages.size(), 1);
    QCOMPARE(platform().messages.first().title, QStringLiteral("Dikkat!"));
    QCOMPARE(platform().messages.first().text,
             QStringLiteral("En fazla 32767 çizgi başlatılabilir."));
    QCOMPARE(platform().messages.first().icon, MessageIcon::Exclamation);
    QCOMPARE(mainWindow().state().lineNumber, std::int16_t{32767});
    QCOMPARE(c.lineNumberLabel->text(), QStringLiteral("32767"));
    QCOMPARE(mainWindow().state().pointsFileName, std::string("graf_32767.txt"));
    QCOMPARE(c.pointsFileLabel->text(), QStringLiteral("graf_32767.txt"));
    // The refused click leaves the calibration unlocked and disables no control.
    QVERIFY(!mainWindow().calibration().setting().locked);
    QCOMPARE(disabledControls(mainWindow()), QStringList{});
}

// Each delete takes the last record this window took, its values-list line struck out; once none
// is left, the window says there is no value.
void TestLineCommands::deleteLastRewritesTheFile()
{
    const MainWindowControls &c = mainWindow().controls();
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    // written[i] holds the file after i presses, and written[0] is the empty file before any
    // press, so each delete is compared with the file as it stood one press earlier.
    QList<QByteArray> written{QByteArray()};
    for (int i = 0; i < 3; ++i) {
        pressAt(mainWindow(), 1875 + 300 * i, 4005 - 300 * i);
        written << fileBytes(QStringLiteral("_1.txt"));
    }
    // The label is set to a value the window would not write, to show that delete-last leaves the
    // label alone.
    c.pointsFileLabel->setText(QStringLiteral("shown"));

    for (int i = 2; i >= 0; --i) {
        QTest::mouseClick(c.deleteLastPointButton, Qt::LeftButton);
        QCOMPARE(recordsIn(fileBytes(QStringLiteral("_1.txt"))), recordsIn(written[i]));
        QCOMPARE(copiedValues(mainWindow()), recordsOfFiles({QStringLiteral("_1.txt")}));
    }
    QVERIFY(platform().messages.isEmpty());
    // The fourth delete finds no record left: the file stays empty and one message is shown.
    QTest::mouseClick(c.deleteLastPointButton, Qt::LeftButton);
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")), QByteArray());
    QCOMPARE(platform().messages.size(), 1);
    QCOMPARE(platform().messages.first().text, QStringLiteral("Henüz değer girilmedi."));

    QCOMPARE(mainWindow().state().pointsFileName, std::string("_1.txt"));
    QCOMPARE(c.pointsFileLabel->text(), QStringLiteral("shown"));
    // The values list keeps all three entries, which are struck out rather than removed.
    QCOMPARE(valuesEntries(mainWindow()).size(), 3);
}

void TestLineCommands::deleteLastFailures_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<InPlace>("inPlace");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<qint64>("sizeLimit"); // 0: none
    QTest::addColumn<bool>("removeWorkingFolder");
    QTest::addColumn<QString>("message");

    // Three records with comma decimals, the separator the fake platform gives here.
    const QByteArray records("1,0  2,0\r\n3,0  4,0\r\n5,0  6,0\r\n");
    const QString failed = QStringLiteral("Son nokta silinemedi.\n\"_1.txt\" ");
    QTest::newRow("no line started") << 0 << InPlace::Nothing << QByteArray() << qint64(0) << false
                                     << QStringLiteral("Henüz değer girilmedi.");
    QTest::newRow("line started, no point") << 1 << InPlace::Nothing << QByteArray() << qint64(0)
                                            << false << QStringLiteral("Henüz değer girilmedi.");

    // Another program rewrote the file after the window's press: nothing of it is deleted.
    QTest::newRow("file replaced since the press")
        << 1 << InPlace::Replaced << QByteArray("1,0  2,0\r\n3,0  4,0\r\n") << qint64(0) << false
        << failed +
               QStringLiteral("bu pencerenin son gösterdiği kayıtla bitmiyor: başka bir pencere "
                              "ya da program kayıt eklemiş ya da silmiş. Hiçbir kayıt silinmedi.");
    // The common part of the failure message names the file "_1.txt", the name a line gets when no
    // base name is set.
    QTest::newRow("folder in place of the file")
        << 1 << InPlace::Folder << QByteArray() << qint64(0) << false
        << failed + QStringLiteral("açılamadı: bu bir klasör, dosya değil");
    QTest::newRow("FIFO in place of the file")
        << 1 << InPlace::Fifo << QByteArray() << qint64(0) << false
        << failed + QStringLiteral("açılamadı: normal bir dosya değil");
    // The rewritten records are longer than the appended ones, and the limit stops them.
    QTest::newRow("file size limit reached")
        << 1 << InPlace::Records << records << qint64(records.size()) << false
        << failed + QStringLiteral("yazılamadı: dosya çok büyük (dosya boyutu sınırı aşıldı)");
    QTest::newRow("working folder removed")
        << 1 << InPlace::Records << records << qint64(0) << true
        << failed + QStringLiteral("açılamadı: böyle bir dosya ya da klasör yok");
}

void TestLineCommands::deleteLastFailures()
{
    QFETCH(int, lines);
    QFETCH(InPlace, inPlace);
    QFETCH(QByteArray, contents);
    QFETCH(qint64, sizeLimit);
    QFETCH(bool, removeWorkingFolder);
    QFETCH(QString, message);

    const MainWindowControls &c = mainWindow().controls();
    // The file name is read after the clicks, since it is the one the last started line chose.
    clickTimes(c.nextLineButton, lines);
    const QString fileName = QString::fromStdString(mainWindow().state().pointsFileName);
    // The window deletes only a record it took: records written, then its press after them;
    // a folder or FIFO takes the place of the file it pressed into.
    if (inPlace == InPlace::Folder || inPlace == InPlace::Fifo || inPlace == InPlace::Replaced) {
        pressAt(mainWindow(), 1875, 4005);
        QVERIFY(QFile::remove(fileName));
    }
    switch (inPlace) {
    case InPlace::Nothing:
        break;
    // The records are written first and the press follows them; contents is read again so that it
    // includes the press and can be compared with the file after the failed delete.
    case InPlace::Records:
        writeFile(fileName, contents);
        pressAt(mainWindow(), 1875, 4005);
        contents = fileBytes(fileName);
        break;
    // Without the window's press at the end, the file no longer ends with the record the window
    // last showed.
    case InPlace::Replaced:
        writeFile(fileName, contents);
        break;
    case InPlace::Folder:
        QVERIFY(QDir().mkdir(fileName));
        break;
    case InPlace::Fifo:
        QVERIFY(testing::makeFifo(fileName.toStdString()));
        break;
    }
    // With the whole folder gone, the delete cannot open the file.
    if (removeWorkingFolder)
        QVERIFY(QDir(workingFolder()).removeRecursively());

    {
        // The limit lives only for the click, so the later reads and checks run without it; it
        // equals the records' size, and the rewritten records, being longer, go past it.
        std::optional<testing::FileSizeLimit> limit;
        if (sizeLimit > 0) {
            limit.emplace(static_cast<rlim_t>(sizeLimit));
            QVERIFY(limit->active());
        }
        QTest::mouseClick(c.deleteLastPointButton, Qt::LeftButton);
    }

    QCOMPARE(platform().messages.size(), 1);
    QCOMPARE(platform().messages.first().title, QStringLiteral("Dikkat!"));
    QCOMPARE(platform().messages.first().text, message);
    QCOMPARE(platform().messages.first().icon, MessageIcon::Exclamation);
    // With the working folder removed, nothing is left in it to check.
    if (removeWorkingFolder)
        return;
    if (inPlace == InPlace::Nothing)
        QVERIFY(QDir().entryList(QDir::Files).isEmpty());
    if (inPlace == InPlace::Records || inPlace == InPlace::Replaced)
        QCOMPARE(fileBytes(fileName), contents);
    // All entries, FIFOs included, are counted without "." and "..": one for the file, folder or
    // FIFO, none when nothing was ever written.
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
             inPlace == InPlace::Nothing ? 0 : 1);
}

// A graph change abandoned with "Vazgeç" leaves the line and its file as they were, and
// delete-last rewrites exactly that file: no file of line 0 comes into being.
void TestLineCommands::deleteLastAfterAbandonedGraphChange()
{
    const MainWindowControls &c = mainWindow().controls();
    DigitizerState &state = mainWindow().state();
    state.graphBaseName = "graf";
    clickTimes(c.nextLineButton, 2);
    pressAt(mainWindow(), 1875, 4005);
    // Snapshot after the first of two presses; the later delete must bring the file back to
    // exactly this.
    const QByteArray first = fileBytes(QStringLiteral("graf_2.txt"));
    pressAt(mainWindow(), 2430, 3765);

    QTest::mouseClick(c.changeGraphButton, Qt::LeftButton);
    auto *chooser = qobject_cast<GraphChooserWindow *>(
        mainWindow().windows().loaded(SecondaryWindow::GraphChooserWindow));
    QVERIFY(chooser);
    QTest::mouseClick(chooser->cancelButton(), Qt::LeftButton);
    QCOMPARE(state.lineNumber, std::int16_t{2});
    QTest::mouseClick(c.deleteLastPointButton, Qt::LeftButton);

    QVERIFY(platform().messages.isEmpty());
    QCOMPARE(recordsIn(fileBytes(QStringLiteral("graf_2.txt"))), recordsIn(first));
    QCOMPARE(QDir().entryList(QDir::Files), QStringList{QStringLiteral("graf_2.txt")});
    QCOMPARE(state.pointsFileName, std::string("graf_2.txt"));
    QCOMPARE(c.pointsFileLabel->text(), QStringLiteral("graf_2.txt"));
}

// "Çizgi" always shows the line number: opening the chooser leaves both, a confirmed graph sets
// both back to 0.
void TestLineCommands::lineLabelFollowsAGraphChange()
{
    const MainWindowControls &c = mainWindow().controls();
    clickTimes(c.nextLineButton, 2);
    QCOMPARE(c.lineNumberLabel->text(), QStringLiteral("2"));

    // Only opening the chooser must leave the line number and its label alone.
    QTest::mouseClick(c.changeGraphButton, Qt::LeftButton);
    QCOMPARE(mainWindow().state().lineNumber, std::int16_t{2});
    QCOMPARE(c.lineNumberLabel->text(), QStringLiteral("2"));

    // The current picture is saved so that it can be opened again as a new graph.
    QVERIFY(c.canvas->picture().save(QStringLiteral("yeni.bmp"), "BMP"));
    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("yeni.bmp")));
    QCOMPARE(mainWindow().state().lineNumber, std::int16_t{0});
    QCOMPARE(c.lineNumberLabel->text(), QStringLiteral("0"));

    // The new graph resets the line to 0 and needs calibrating again before a line can start.
    testing::calibrateSampleGraph(mainWindow());
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    QCOMPARE(c.lineNumberLabel->text(), QStringLiteral("1"));
}

void TestLineCommands::clearSymbolsWipesOnlyTheMarkers()
{
    const MainWindowControls &c = mainWindow().controls();
    // The picture is copied to show that the markers are drawn apart from it and clearing them
    // leaves it unchanged.
    const QImage picture = c.canvas->picture();
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    pressAt(mainWindow(), 1875, 4005);
    pressAt(mainWindow(), 2430, 3765);
    QVERIFY(anythingDrawn(*c.canvas));
    const QByteArray records = fileBytes(QStringLiteral("_1.txt"));
    // State and point count are copied so that clearing can be shown to change neither the
    // recorded points nor the marker settings.
    const DigitizerState before = mainWindow().state();
    const std::size_t pointsBefore = mainWindow().recorder().points().size();

    QTest::mouseClick(c.clearMarkersButton, Qt::LeftButton);

    QVERIFY(!anythingDrawn(*c.canvas));
    // Clearing also moves the canvas's current point back to the origin.
    QCOMPARE(c.canvas->currentPoint(), QPointF(0, 0));
    QCOMPARE(c.canvas->picture(), picture);
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")), records);
    // The values list keeps both entries; only the drawing goes.
    QCOMPARE(valuesList(mainWindow())->model()->rowCount(), 2);
    QCOMPARE(mainWindow().recorder().points().size(), pointsBefore);
    QCOMPARE(mainWindow().state().symbolKind, before.symbolKind);
    QCOMPARE(mainWindow().state().symbolSize, before.symbolSize);
    QCOMPARE(mainWindow().state().markerColor, before.markerColor);

    // A further press draws again on the wiped layer.
    pressAt(mainWindow(), 1875, 4005);
    // The layer is wiped but stays usable for later markers.
    QVERIFY(anythingDrawn(*c.canvas));
}

QTEST_MAIN(TestLineCommands)
#include "tst_line_commands.moc"
