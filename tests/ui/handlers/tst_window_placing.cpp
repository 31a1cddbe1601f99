/*
 * Checks where secondary windows open for every mix of seven windows, four screen sizes and three
 * pictures: the sample graph shown at start, or a BMP of a given size loaded through the chooser.
 * Each row sets the fake screen size before the main window is made, fills the available client
 * area with it, optionally loads the picture, and then opens the window the way a user reaches it.
 * The window is found by object name among the visible top-levels. Its frame must lie wholly on
 * screen and, where a side of the canvas has room, off the canvas; "Form2" must also leave the
 * visible value boxes uncovered.
 */
#include "tests/support/graph_picture_files.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "tests/support/sample_calibration.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/graphfile/graph_chooser_window.h"
#include "ui/handlers/calibration_placement.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"
#include "ui/windows/extraction_window.h"
#include "ui/windows/secondary_windows.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace tarlen;
using testing::encoded;
using testing::solidImage;
using testing::writeBytes;

namespace {

// The top-level window of that name that shows, if one does.
QWidget *shownWindow(const QString &name)
{
    // The first visible match is returned; null when none shows, which the test rejects.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == name && window->isVisible())
            return window;
    return nullptr;
}

} // namespace

class TestWindowPlacing : public testing::MainWindowTest {
    Q_OBJECT

public:
    // The test itself starts the window, so the fake screen size can be set first.
    TestWindowPlacing() : MainWindowTest(Start::ByTheTest) {}

private slots:
    void opensBesideTheCanvasWholeOnTheScreen_data();
    void opensBesideTheCanvasWholeOnTheScreen();

private:
    void loadPicture(QSize size);
    QWidget *open(const QString &name);
};

// Through the chooser and "Tamam", as the user takes a picture.
void TestWindowPlacing::loadPicture(QSize size)
{
    const QString name = QStringLiteral("resim.bmp");
    // The picture is written to the working folder, where the chooser lists it by this name.
    QVERIFY(writeBytes(QDir(workingFolder()).filePath(name),
                       encoded(solidImage(size.width(), size.height(), Qt::white), "BMP")));
    controls().changeGraphButton->click();
    // The cast gives null if the chooser did not load, which fails the check.
    auto *chooser = qobject_cast<GraphChooserWindow *>(
        mainWindow().windows().loaded(SecondaryWindow::GraphChooserWindow));
    QVERIFY(chooser);
    QListWidget *files = chooser->fileList();
    const QList<QListWidgetItem *> found = files->findItems(name, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    // The click lands at the centre of the item's rectangle in the viewport, selecting it as a
    // user would.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                      files->visualItemRect(found.first()).center());
    // Selecting the file starts reading the picture; the wait lets the read finish before "Tamam"
    // is clicked.
    QVERIFY(testing::waitForPictureReading());
    chooser->confirmButton()->click();
    // Each window of the test opens anew, as after a fresh start.
    mainWindow().windows().unloadAll();
    // Lets the events posted by unloading run before the window under test is opened.
    QApplication::processEvents();
}

// Opens the window by the user's own way to it.
QWidget *TestWindowPlacing::open(const QString &name)
{
    const MainWindowControls &c = controls();
    if (name == QLatin1String("Form5")) {
        // "Değerler" opens with the first point taken.
        testing::calibrateSampleGraph(mainWindow());
        // "Form5" needs a calibrated graph, a line number of 1 and a press on the canvas.
        mainWindow().state().lineNumber = 1;
        testing::pressAt(mainWindow(), 1875, 4005);
    } else if (name == QLatin1String("Form2")) {
        // The button is enabled by hand so the click is taken without the steps that would
        // otherwise enable it.
        c.differentAxisButton->setEnabled(true);
        c.differentAxisButton->click();
    } else if (name == QLatin1String("Form3")) {
        c.changeGraphButton->click();
    } else if (name == QLatin1String("Form4")) {
        c.userGuideButton->click();
    } else if (name == QLatin1String("AddressForm")) {
        c.addressButton->click();
    } else if (name == QLatin1String("MagnifierWindow")) {
        // The program's own, where no system magnifier starts.
        c.magnifierButton->click();
    } else if (name == QLatin1String("ExtractionWindow")) {
        testing::calibrateSampleGraph(mainWindow());
        c.automaticExtractionButton->setEnabled(true);
        c.automaticExtractionButton->click();
    }
    // Null when the steps above did not show the window.
    return shownWindow(name);
}

void TestWindowPlacing::opensBesideTheCanvasWholeOnTheScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("picture"); // empty: the sample graph shown at the start

    const QString windows[] = {QStringLiteral("Form5"),          QStringLiteral("Form2"),
                               QStringLiteral("Form3"),          QStringLiteral("Form4"),
                               QStringLiteral("AddressForm"),    QStringLiteral("ExtractionWindow"),
                               QStringLiteral("MagnifierWindow")};
    const QSize screens[] = {QSize(1024, 768), QSize(1280, 1024), QSize(1366, 768),
                             QSize(1920, 1080)};
    // The empty size stands for the sample graph; 2400x1800 is larger than every screen in the
    // list.
    const QSize pictures[] = {QSize(), QSize(900, 640), QSize(2400, 1800)};
    // 7 windows × 4 screens × 3 pictures gives 84 rows.
    for (const QString &window : windows)
        for (const QSize &screen : screens)
            for (const QSize &picture : pictures)
                QTest::addRow("%s, %dx%d, %s", qPrintable(window), screen.width(), screen.height(),
                              picture.isEmpty() ? "sample graph"
                                                : qPrintable(QStringLiteral("%1x%2 picture")
                                                                 .arg(picture.width())
                                                                 .arg(picture.height())))
                    << window << screen << picture;
}

void TestWindowPlacing::opensBesideTheCanvasWholeOnTheScreen()
{
    QFETCH(QString, window);
    QFETCH(QSize, screen);
    QFETCH(QSize, picture);
    platform().screen = screen;
    // The main window is created only after the screen size is set, so it sees that size.
    startWindow();
    // Maximized, as the program shows it.
    mainWindow().setGeometry(QRect(QPoint(0, 0), availableClientArea(screen)));
    mainWindow().show();
    if (!picture.isEmpty())
        loadPicture(picture);
    // A failed QVERIFY inside loadPicture returns only from that helper, so the test stops here by
    // hand.
    if (QTest::currentTestFailed())
        return;

    QWidget *opened = open(window);
    QVERIFY(opened);
    // frameGeometry includes the window frame, so the whole window must fit.
    const QRect placed = opened->frameGeometry();
    const QRect onScreen(QPoint(0, 0), screen);
    QVERIFY2(onScreen.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(placed.x())
                                                       .arg(placed.y())
                                                       .arg(placed.width())
                                                       .arg(placed.height())));
    // Where the screen has room beside the canvas, it stays off the canvas.
    const QRect canvas =
        QRect(controls().canvas->mapToGlobal(QPoint(0, 0)), controls().canvas->size())
            .intersected(onScreen);
    // Room enough for the window with the title bar a window manager gives it.
    const QSize needed = placed.size() + QSize(40, 40);
    // Room exists if any one side has it: with a 1024-wide screen and canvas.right() at 699, 1024
    // − 699 − 1 = 324 columns are free, enough for a 280-wide window needing 320.
    const bool room =
        screen.width() - canvas.right() - 1 >= needed.width() || canvas.left() >= needed.width() ||
        screen.height() - canvas.bottom() - 1 >= needed.height() || canvas.top() >= needed.height();
    // Without room on any side, overlapping the canvas is allowed.
    if (room)
        QVERIFY(!placed.intersects(canvas));
    // "Farklı Eksen" leaves the value boxes it unlocks in sight.
    if (window == QLatin1String("Form2"))
        for (const QWidget *control : controls().visibleCalibrationPanel())
            if (control->isVisible() && qobject_cast<const QLineEdit *>(control))
                QVERIFY2(
                    !placed.intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size())),
                    qPrintable(control->objectName()));
}

QTEST_MAIN(TestWindowPlacing)
#include "tst_window_placing.moc"
