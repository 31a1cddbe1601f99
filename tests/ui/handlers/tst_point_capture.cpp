#include "tests/support/fake_platform.h"
#include "tests/support/main_window_test.h"
#include "tests/support/real_failures.h"
#include "tests/support/sample_calibration.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/automatic_extraction.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"
#include "ui/session/point_recorder.h"

#include <QAbstractItemView>
#include <QApplication>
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
using namespace tarlen::testing;

class TestPointCapture : public testing::MainWindowTest {
    Q_OBJECT

private slots:
    void pressOnLineZeroStoresNothing();
    void pressOnStartedLine_data();
    void pressOnStartedLine();
    void pressBeforeAnyReference_data();
    void pressBeforeAnyReference();
    void patternFollowsTheOptionsAtEachPress();
    void appendsToAnExistingFile();
    void unwritableRecordIsReportedAndStillListed();
    void fileSizeLimitFailsTheWriteNotTheProgram();
    void numberingGoesPast32767();
    void valuesWindowLeavesTheMainWindowActive();
    void valuesWindowClosedByItsFrameComesBackWhole();
};

void TestPointCapture::pressOnLineZeroStoresNothing()
{
    testing::calibrateSampleGraph(mainWindow());
    const MainWindowControls &c = mainWindow().controls();

    // The lineNumber is left unset here, and the press's twip position fills both the 0 and the 1
    // pending slots.
    pressAt(mainWindow(), 1875, 4005);

    const DigitizerState &state = mainWindow().state();
    QCOMPARE(state.pendingX0, 1875.0f);
    QCOMPARE(state.pendingX1, 1875.0f);
    QCOMPARE(state.pendingY0, 4005.0f);
    QCOMPARE(state.pendingY1, 4005.0f);
    // The design selection "0.0000" on both axes becomes the index at the first press.
    QCOMPARE(state.xFormatIndex, std::int16_t{2});
    QCOMPARE(state.yFormatIndex, std::int16_t{2});
    QCOMPARE(mainWindow().calibration().calibration().typed().y1, 1e5f);
    // The readout uses a comma as the decimal separator, with four decimals from format index 2.
    QCOMPARE(c.realXBox->text(), QStringLiteral("15,0000"));
    QCOMPARE(c.realYBox->text(), QStringLiteral("0,1846"));
    QCOMPARE(state.pointsFileName, std::string("_0.txt"));
    QCOMPARE(c.pointsFileLabel->text(), QStringLiteral("_0.txt"));

    QVERIFY(mainWindow().recorder().points().empty());
    QVERIFY(!mainWindow().windows().loaded(SecondaryWindow::ValuesWindow));
    QVERIFY(QDir().entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    QVERIFY(!anythingDrawn(*c.canvas));
    QVERIFY(platform().messages.isEmpty());
}

void TestPointCapture::pressOnStartedLine_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("marker");

    QTest::newRow("line 1, left") << 1 << Qt::LeftButton << Qt::KeyboardModifiers() << true;
    QTest::newRow("line 1, right with shift")
        << 1 << Qt::RightButton << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    QTest::newRow("line 2, middle with ctrl and alt")
        << 2 << Qt::MiddleButton << (Qt::ControlModifier | Qt::AltModifier) << true;
    QTest::newRow("line 6, left") << 6 << Qt::LeftButton << Qt::KeyboardModifiers() << true;
    QTest::newRow("line 7, left, no marker")
        << 7 << Qt::LeftButton << Qt::KeyboardModifiers() << false;
    QTest::newRow("line 120, right, no marker")
        << 120 << Qt::RightButton << Qt::KeyboardModifiers() << false;
}

void TestPointCapture::pressOnStartedLine()
{
    QFETCH(int, line);
    QFETCH(Qt::MouseButton, button);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, marker);

    testing::calibrateSampleGraph(mainWindow());
    // Setting state directly gives the file name "abc_<line>.txt", for example "abc_120.txt".
    mainWindow().state().lineNumber = static_cast<std::int16_t>(line);
    mainWindow().state().graphBaseName = "abc";

    pressAt(mainWindow(), 1875, 4005, button, modifiers);

    const QString fileName = QStringLiteral("abc_%1.txt").arg(line);
    QCOMPARE(mainWindow().state().pointsFileName, fileName.toStdString());
    QCOMPARE(mainWindow().controls().pointsFileLabel->text(), fileName);
    // A record is the two formatted values, two spaces apart, ending in CRLF.
    QCOMPARE(fileBytes(fileName), QByteArray("15,0000  0,1846\r\n"));
    QCOMPARE(mainWindow().recorder().points().size(), std::size_t{1});

    QWidget *values = mainWindow().windows().loaded(SecondaryWindow::ValuesWindow);
    QVERIFY(values);
    QVERIFY(values->isVisible());
    // The list entry pads the index and the values with spaces, and the new first row is selected.
    QCOMPARE(valuesEntries(mainWindow()), QStringList{QStringLiteral(" 1   15,0000    0,1846")});
    QCOMPARE(valuesList(mainWindow())->currentIndex().row(), 0);

    // The default marker is a blue circle of size 2 around the pressed pixel (125, 267).
    const QImage &layer = mainWindow().controls().canvas->drawingLayer();
    QCOMPARE(layer.pixel(125, 267) == qRgb(0, 0, 255), marker);
    QCOMPARE(layer.pixel(130, 267) == qRgb(0, 0, 255), marker);
    QCOMPARE(anythingDrawn(*mainWindow().controls().canvas), marker);
    QVERIFY(platform().messages.isEmpty());
}

void TestPointCapture::pressBeforeAnyReference_data()
{
    QTest::addColumn<bool>("yLogarithmic");

    // Unassigned positions are all 0: neither rule has a span to divide by, so no value comes,
    // and no record is made of it.
    QTest::newRow("linear axes") << false;
    QTest::newRow("y logarithmic") << true;
}

void TestPointCapture::pressBeforeAnyReference()
{
    QFETCH(bool, yLogarithmic);

    const MainWindowControls &c = mainWindow().controls();
    // Only the y values are typed in and no reference position is assigned, so neither axis can
    // map the press.
    c.yLogarithmicBox->setCheckState(yLogarithmic ? Qt::Checked : Qt::Unchecked);
    c.y0ValueBox->setText(QStringLiteral("0.1"));
    c.y1ValueBox->setText(QStringLiteral("1e5"));
    mainWindow().state().lineNumber = 1;

    pressAt(mainWindow(), 1875, 4005);

    // The points file "_1.txt" is never made, and the values list stays empty.
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")), QByteArray("<missing>"));
    QCOMPARE(valuesEntries(mainWindow()), QStringList{});
    QCOMPARE(platform().messages.size(), 1);
    // The message gives the reason and then names the first unassigned reference, x0.
    QVERIFY2(platform().messages.first().text.startsWith(
                 QStringLiteral("Nokta kaydedilmedi: ölçeklendirme noktalara değer vermiyor.\n"
                                "x0 atanmadı")),
             qPrintable(platform().messages.first().text));
    // The readout still shows that the position has no values.
    QCOMPARE(c.realXBox->text(), QStringLiteral("NaN"));
    QCOMPARE(c.realYBox->text(), QStringLiteral("NaN"));
}

void TestPointCapture::patternFollowsTheOptionsAtEachPress()
{
    testing::calibrateSampleGraph(mainWindow());
    const MainWindowControls &c = mainWindow().controls();
    mainWindow().state().lineNumber = 1;

    // Each record follows the options chosen at its own press. The first press uses one decimal on
    // both axes; the second uses four decimals on x and scientific on y. For y = 0.1846 that gives
    // "0,2" and then "1,846E-01". The state keeps the last indexes: four decimals is 2 and
    // scientific is 3.
    c.xOneDecimalOption->click();
    c.yOneDecimalOption->click();
    pressAt(mainWindow(), 1875, 4005);
    c.xFourDecimalsOption->click();
    c.yScientificOption->click();
    pressAt(mainWindow(), 1875, 4005);

    QCOMPARE(fileBytes(QStringLiteral("_1.txt")), QByteArray("15,0  0,2\r\n"
                                                             "15,0000  1,846E-01\r\n"));
    QCOMPARE(valuesEntries(mainWindow()),
             (QStringList{QStringLiteral(" 1   15,0    0,2"),
                          QStringLiteral(" 2   15,0000    1,846E-01")}));
    QCOMPARE(mainWindow().state().xFormatIndex, std::int16_t{2});
    QCOMPARE(mainWindow().state().yFormatIndex, std::int16_t{3});
}

void TestPointCapture::appendsToAnExistingFile()
{
    {
        // A record made before this run sits in "_1.txt". The press appends after it, but the list
        // shows only this run's point, numbered 1.
        QFile earlier(QStringLiteral("_1.txt"));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("1,0  2,0\r\n");
    }
    testing::calibrateSampleGraph(mainWindow());
    mainWindow().state().lineNumber = 1;

    pressAt(mainWindow(), 1875, 4005);

    QCOMPARE(fileBytes(QStringLiteral("_1.txt")), QByteArray("1,0  2,0\r\n15,0000  0,1846\r\n"));
    QCOMPARE(valuesEntries(mainWindow()), QStringList{QStringLiteral(" 1   15,0000    0,1846")});
}

void TestPointCapture::unwritableRecordIsReportedAndStillListed()
{
    testing::calibrateSampleGraph(mainWindow());
    mainWindow().state().lineNumber = 1;
    // A folder of the points file's name cannot be opened for appending.
    QVERIFY(QDir().mkdir(QStringLiteral("_1.txt")));

    pressAt(mainWindow(), 1875, 4005);

    // The failure gives one "Dikkat!" message with an exclamation icon that names the file. The
    // point is still kept by the recorder, listed and shown in the readout.
    QCOMPARE(platform().messages.size(), 1);
    const testing::FakePlatform::Message &message = platform().messages.first();
    QCOMPARE(message.title, QStringLiteral("Dikkat!"));
    QCOMPARE(message.icon, MessageIcon::Exclamation);
    QVERIFY2(message.text.contains(QStringLiteral("_1.txt")), qPrintable(message.text));
    QCOMPARE(mainWindow().recorder().points().size(), std::size_t{1});
    QCOMPARE(valuesEntries(mainWindow()), QStringList{QStringLiteral(" 1   15,0000    0,1846")});
    QCOMPARE(mainWindow().controls().realXBox->text(), QStringLiteral("15,0000"));

    // The next press meets the same folder, is reported again and is counted on.
    pressAt(mainWindow(), 1875, 4005);
    QCOMPARE(platform().messages.size(), 2);
    QCOMPARE(valuesEntries(mainWindow()).last(), QStringLiteral(" 2   15,0000    0,1846"));
}

// Past a file-size limit the program goes on: each failed record is reported and leaves no part
// of itself, so the file ends on whole records for delete-last and the next press.
void TestPointCapture::fileSizeLimitFailsTheWriteNotTheProgram()
{
    testing::calibrateSampleGraph(mainWindow());
    mainWindow().state().lineNumber = 1;
    // One record is 17 bytes: 7 + 2 + 6 + 2.
    const QByteArray record("15,0000  0,1846\r\n");

    {
        // Three records take 51 bytes, and a fourth would reach 68, past the limit of 60.
        testing::FileSizeLimit limit(60); // room for three records
        QVERIFY(limit.active());
        // Six presses: three are written, and three fail with a message each. All six are still
        // listed.
        for (int press = 0; press < 6; ++press)
            pressAt(mainWindow(), 1875, 4005);
    }

    // The file holds exactly three whole records, and no part of a fourth fills the 9 bytes left
    // below the limit.
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")), record.repeated(3));
    QCOMPARE(platform().messages.size(), 3);
    for (const testing::FakePlatform::Message &message : platform().messages)
        QCOMPARE(message.text, QStringLiteral("Nokta dosyaya yazılamadı: _1.txt\n\"_1.txt\" "
                                              "yazılamadı: dosya çok büyük (dosya boyutu sınırı "
                                              "aşıldı)"));
    QCOMPARE(valuesEntries(mainWindow()).size(), 6);

    // The limit is gone once its scope ends. After delete-last, the file holds two records in the
    // wider spacing shown, and the new press appends one in the usual form without any message.
    mainWindow().controls().deleteLastPointButton->click();
    pressAt(mainWindow(), 1875, 4005);
    QCOMPARE(platform().messages.size(), 3);
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")),
             QByteArray("15,0000       0,1846\r\n").repeated(2) + record);
}

// The list's numbering goes on past the top of a 16-bit count.
void TestPointCapture::numberingGoesPast32767()
{
    testing::calibrateSampleGraph(mainWindow());
    mainWindow().state().lineNumber = 1;
    // The batch adds 32767 points at canvas pixel (125, 267), which is where twips (1875, 4005)
    // land at 15 twips a pixel. The two presses then make points 32768 and 32769.
    QVERIFY(addPointBatch(mainWindow(), std::vector<QPointF>(32767, QPointF(125, 267))));

    pressAt(mainWindow(), 1875, 4005);
    pressAt(mainWindow(), 1875, 4005);

    // `mid(32766)` takes the last three entries, so the check covers the numbering just before, at
    // and after 32768.
    QCOMPARE(valuesEntries(mainWindow()).mid(32766),
             (QStringList{QStringLiteral(" 32767   15,0000    0,1846"),
                          QStringLiteral(" 32768   15,0000    0,1846"),
                          QStringLiteral(" 32769   15,0000    0,1846")}));
    // Every point, the batch ones included, is written to the file: 32769 identical records.
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")),
             QByteArray("15,0000  0,1846\r\n").repeated(32769));
}

void TestPointCapture::valuesWindowLeavesTheMainWindowActive()
{
    testing::calibrateSampleGraph(mainWindow());
    mainWindow().state().lineNumber = 1;
    // The main window is made active first, so the checks below show the values window does not
    // take activation away from it.
    QVERIFY(showActive());

    pressAt(mainWindow(), 1875, 4005);

    QWidget *values = mainWindow().windows().loaded(SecondaryWindow::ValuesWindow);
    QVERIFY(values);
    QVERIFY(values->isVisible());
    QVERIFY(values->isWindow());
    // A tool window of the main window: it stays above it.
    QCOMPARE(values->parentWidget(), &mainWindow());
    QCOMPARE(values->windowType(), Qt::Tool);
    QVERIFY(values->testAttribute(Qt::WA_ShowWithoutActivating));
    // Pending events are processed before the active window is read, so any activation the showing
    // caused has already taken effect.
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), &mainWindow());

    // Hidden by the user, it comes back with the next point, and the canvas still takes presses.
    values->hide();
    pressAt(mainWindow(), 1875, 4005);
    QVERIFY(values->isVisible());
    // The hidden window is shown again rather than made anew, since `loaded` still gives the same
    // widget.
    QCOMPARE(mainWindow().windows().loaded(SecondaryWindow::ValuesWindow), values);
    QCOMPARE(valuesEntries(mainWindow()).size(), 2);
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), &mainWindow());

    // The user may still activate the values window; the main window does not take it back.
    values->activateWindow();
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), values);
}

// The list is the run's: a values window closed by its frame comes back with every line.
void TestPointCapture::valuesWindowClosedByItsFrameComesBackWhole()
{
    testing::calibrateSampleGraph(mainWindow());
    mainWindow().state().lineNumber = 1;

    pressAt(mainWindow(), 1875, 4005);
    // `QPointer` goes null once its widget is deleted. Sending the posted deferred deletes makes
    // the deletion that followed the close happen now, so the checks below can see the window is
    // gone and no longer loaded.
    QPointer<QWidget> first = mainWindow().windows().loaded(SecondaryWindow::ValuesWindow);
    QVERIFY(first);
    QVERIFY(first->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!first);
    QVERIFY(!mainWindow().windows().loaded(SecondaryWindow::ValuesWindow));

    // The new values window lists both points, including the one from before the close, and its
    // copied values match the records in "_1.txt".
    pressAt(mainWindow(), 1875, 4005);

    QWidget *again = mainWindow().windows().loaded(SecondaryWindow::ValuesWindow);
    QVERIFY(again);
    QVERIFY(again->isVisible());
    QCOMPARE(valuesEntries(mainWindow()), (QStringList{QStringLiteral(" 1   15,0000    0,1846"),
                                                       QStringLiteral(" 2   15,0000    0,1846")}));
    QCOMPARE(copiedValues(mainWindow()), recordsOfFiles({QStringLiteral("_1.txt")}));
}

QTEST_MAIN(TestPointCapture)
#include "tst_point_capture.moc"
