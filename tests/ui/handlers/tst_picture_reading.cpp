// Pictures are read off the event loop, one at a time: an opening asked for while another reads
// follows it, and the user's presses and keys wait until the picture has come.
#include "tests/support/graph_picture_files.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/picture_reading.h"
#include "ui/main/digitizer_window.h"
#include "ui/windows/secondary_windows.h"

#include <QPushButton>
#include <QTest>
#include <atomic>
#include <thread>

using namespace tarlen;
using testing::encoded;
using testing::solidImage;
using testing::writeBytes;

class TestPictureReading : public testing::MainWindowTest {
    Q_OBJECT

public:
    // The window starts shown and active, so the key presses and clicks in these tests go to a
    // window on screen.
    TestPictureReading() : MainWindowTest(Start::ShownAndActive) {}

private slots:
    void openingAskedWhileAnotherReadsFollowsIt_data();
    void openingAskedWhileAnotherReadsFollowsIt();
    void inputWaitsForThePicture_data();
    void inputWaitsForThePicture();
};

void TestPictureReading::openingAskedWhileAnotherReadsFollowsIt_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("shownBase"); // the graph named at the end
    QTest::addColumn<QString>("refused");   // the file a message names, if any
    // Each row opens `first` and then `second`. `shownBase` is the base name of the graph that
    // ends up shown, and `refused` is the file a message must name, empty when both open.
    QTest::newRow("both open: the second is shown") << "ilk.png"
                                                    << "ikinci.bmp"
                                                    << "ikinci"
                                                    << "";
    QTest::newRow("the second is refused: the first stays") << "ilk.png"
                                                            << "bozuk.bmp"
                                                            << "ilk"
                                                            << "bozuk.bmp";
    QTest::newRow("the first is refused: the second is shown") << "bozuk.bmp"
                                                               << "ikinci.bmp"
                                                               << "ikinci"
                                                               << "bozuk.bmp";
}

void TestPictureReading::openingAskedWhileAnotherReadsFollowsIt()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, shownBase);
    QFETCH(QString, refused);
    // The two good pictures differ in size, 30x20 red and 50x40 blue, so the canvas size below
    // tells which one is shown.
    QVERIFY(writeBytes("ilk.png", encoded(solidImage(30, 20, Qt::red), "PNG")));
    QVERIFY(writeBytes("ikinci.bmp", encoded(solidImage(50, 40, Qt::blue), "BMP")));
    // This file starts with the BMP signature but holds no picture, so reading it fails and the
    // opening is refused.
    QVERIFY(writeBytes("bozuk.bmp", "BM not a picture"));

    QStringList answers;
    // `answer` makes a callback for each file that records "name açıldı" or "name yok" in the
    // order the callbacks run. The comparison below then checks both the outcome and the order.
    const auto answer = [&answers](const QString &name) {
        return [&answers, name](bool opened) { answers << name + (opened ? " açıldı" : " yok"); };
    };
    openGraphPicture(mainWindow(), first, {}, answer(first));
    // `busy()` shows the first read is still running when the second opening is asked for, so the
    // second has to follow it.
    QVERIFY(pictureReader(mainWindow()).busy());
    openGraphPicture(mainWindow(), second, {}, answer(second));
    QVERIFY(testing::waitForPictureReading());

    // Each in turn, as asked: the later one is never overtaken by the earlier one.
    QCOMPARE(answers, QStringList({first + (first == refused ? " yok" : " açıldı"),
                                   second + (second == refused ? " yok" : " açıldı")}));
    // The points file name is the shown graph's base name with "_0.txt". For example, the refused
    // second file in the middle row leaves "ilk_0.txt".
    QCOMPARE(QString::fromStdString(mainWindow().state().pointsFileName), shownBase + "_0.txt");
    QCOMPARE(controls().canvas->picture().size(),
             shownBase == u"ilk" ? QSize(30, 20) : QSize(50, 40));
    // A refusal gives exactly one message, and that message names the refused file.
    QCOMPARE(platform().messages.size(), refused.isEmpty() ? 0 : 1);
    if (!refused.isEmpty())
        QVERIFY(platform().messages.first().text.contains(refused));
}

void TestPictureReading::inputWaitsForThePicture_data()
{
    QTest::addColumn<bool>("byAccessKey");
    QTest::newRow("a click on \"Grafik Değiştir\"") << false;
    QTest::newRow("its access key Alt+G") << true;
}

void TestPictureReading::inputWaitsForThePicture()
{
    QFETCH(bool, byAccessKey);
    // With the access key, the wait gives the button's flash time to end and the click to land
    // before the check.
    const auto press = [&] {
        if (byAccessKey)
            QTest::keyClick(&mainWindow(), Qt::Key_G, Qt::AltModifier);
        else
            QTest::mouseClick(controls().changeGraphButton, Qt::LeftButton);
        // An access key clicks its button after a short flash.
        QTest::qWait(byAccessKey ? 300 : 0);
    };
    // The chooser counts as shown only once it has been loaded and is visible, because `loaded`
    // gives null before then.
    const auto chooserShown = [&] {
        const QWidget *chooser = mainWindow().windows().loaded(SecondaryWindow::GraphChooserWindow);
        return chooser && chooser->isVisible();
    };
    // The reading function spins on `release`, so the reader stays busy for as long as the test
    // needs.
    std::atomic_bool release{false};
    // The read is started straight on the reader. It returns a 2x2 loaded picture once released,
    // and its done callback does nothing with it.
    pictureReader(mainWindow())
        .read(
            &mainWindow(), QStringLiteral("a.png"),
            [&release](const std::atomic_bool &) {
                while (!release.load())
                    std::this_thread::yield();
                return GraphPicture(GraphPictureStatus::Loaded, QImage(2, 2, QImage::Format_RGB32));
            },
            [](const GraphPicture &) {});

    // While that read is held, the press must not open the graph chooser.
    press();
    QVERIFY(!chooserShown());

    release = true;
    // After the read has ended, the same press opens the chooser, so the button itself works and
    // it was only the reading that held the first press back.
    QVERIFY(testing::waitForPictureReading());
    press();
    QVERIFY(chooserShown());
}

QTEST_MAIN(TestPictureReading)
#include "tst_picture_reading.moc"
