/*
 * Drives the digitizer's main window through its graph chooser and through the other ways of
 * opening a picture (command line, drag and drop, clipboard paste), then checks what each leaves
 * behind: the canvas picture and size, control placement, enabled state, the graph and points-file
 * names, the line number and the messages raised. Before each test, init() writes a fixed set of
 * picture files into the working folder, one of which holds only text. Most tests then start the
 * window themselves or call startWithPicture, which leaves the chooser open on a clicked picture.
 * The helpers in the anonymous namespace open the chooser, click a listed file and wait for the
 * reading to finish, press the confirm button, and snapshot control positions so layouts can be
 * compared before and after a step. Messages are read back through platform().messages.
 */
#include "tests/support/graph_picture_files.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "tests/support/real_failures.h"
#include "tests/support/sample_calibration.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/graphfile/graph_chooser_window.h"
#include "ui/handlers/graph_opening.h"
#include "ui/look/line_list_box.h"
#include "ui/main/command_line.h"
#include "ui/main/digitizer_window.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/session/point_recorder.h"
#include "ui/windows/values_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

using namespace tarlen;
using testing::encoded;
using testing::solidImage;
using testing::writeBytes;

namespace {

// Clicks the change-graph button and returns the chooser that the window registry holds, or null
// if nothing is loaded or the cast fails. Tests that call it a second time ignore the result and
// keep using the pointer from their first call.
GraphChooserWindow *openChooser(DigitizerWindow &mainWindow)
{
    mainWindow.controls().changeGraphButton->click();
    return qobject_cast<GraphChooserWindow *>(
        mainWindow.windows().loaded(SecondaryWindow::GraphChooserWindow));
}

// Finds the list entry whose text equals the name exactly, and fails unless there is exactly one.
// It then clicks the centre of that entry's visible rectangle and waits for the picture reading to
// finish before the caller checks the outcome. QVERIFY only returns from this helper, so after a
// failure here the calling test keeps running, although it is already marked failed.
void clickFile(GraphChooserWindow *chooser, const QString &name)
{
    QListWidget *list = chooser->fileList();
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(name));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
    QVERIFY(testing::waitForPictureReading());
}

// Clicks the confirm button directly. Callers pass the pointer without checking it, so it must not
// be null.
void pressTamam(GraphChooserWindow *chooser)
{
    chooser->confirmButton()->click();
}

// Where each control of the main window stands, by name.
std::map<QString, QPoint> positions(const DigitizerWindow &mainWindow)
{
    std::map<QString, QPoint> places;
    // Only direct children with a non-empty object name are recorded, so nested and unnamed
    // widgets never enter the comparisons. Because std::map keeps its keys ordered, two snapshots
    // can be compared with ==.
    for (QWidget *child : mainWindow.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->objectName().isEmpty())
            places[child->objectName()] = child->pos();
    return places;
}

// Reads the label's window-text palette colour, which is how the tests see the points-file label
// change colour on confirm.
QColor textColour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

// Each private slot is one test. A slot ending in _data fills the table that its namesake reads
// through QFETCH, and QtTest runs that test once per row, calling init() before each run.
class TestGraphLoading : public testing::MainWindowTest {
    Q_OBJECT

public:
    // Start::ByTheTest leaves starting to each test, which calls startWindow(), or makeWindow()
    // followed by startWithPicture.
    TestGraphLoading() : MainWindowTest(Start::ByTheTest) {}

private slots:
    void init();

    void placementAroundALargerPicture();
    void confirmUnlocksNamesAndKeepsTheRest();
    void pointsFileOfTheCurrentLine_data();
    void pointsFileOfTheCurrentLine();
    void samePictureTwiceSameNames();
    void everyFormatNamesItsPointsFiles_data();
    void everyFormatNamesItsPointsFiles();
    void confirmAfterAFailedClick();
    void otherWaysOpenAsTamam_data();
    void otherWaysOpenAsTamam();
    void otherWaysRefuseABadFile();
    void pasteWithTextOrNoPictureDoesNothing();
    void pictureNamesLongerThanFilesTakeAreRefused_data();
    void pictureNamesLongerThanFilesTakeAreRefused();
    void nameThatIsNoUtf8OpensByItsBytes_data();
    void nameThatIsNoUtf8OpensByItsBytes();
    void failedPasteLeavesNoFileAndNamesTheFolder_data();
    void failedPasteLeavesNoFileAndNamesTheFolder();
    void confirmWithoutAPicture();
    void failedClickHighlightsThePictureShown_data();
    void failedClickHighlightsThePictureShown();
    void noPointGoesIntoAnotherPicturesFile();

private:
    // A started main window showing its chooser, which has just shown the named picture.
    void startWithPicture(DigitizerWindow &mainWindow, const QString &name);
    // Joins a file name to the fixture's working folder, the folder that init() fills with
    // pictures.
    QString work(const QString &name) const { return QDir(workingFolder()).filePath(name); }
};

// Each test's working folder starts with these pictures.
void TestGraphLoading::init()
{
    // Every write is checked. If init() fails, QtTest skips the test body, so no test runs with a
    // picture missing.
    MainWindowTest::init();
    // The set mixes lower- and upper-case extensions, a non-ASCII name, five formats and one file
    // of plain text. Sizes differ, and buyuk.bmp at 640 by 420 is the largest.
    QVERIFY(writeBytes(work("buyuk.bmp"), encoded(solidImage(640, 420, Qt::white), "BMP")));
    QVERIFY(writeBytes(work("kucuk.gif"), testing::solidGif(100, 80, qRgb(0, 0, 255))));
    QVERIFY(writeBytes(work("eğri.JPG"), encoded(solidImage(300, 200, Qt::gray), "JPEG")));
    QVERIFY(writeBytes(work("bozuk.bmp"), "not a picture"));
    QVERIFY(writeBytes(work("scan.tiff"), testing::tiffPages({{QSize(260, 180), qRgb(9, 9, 9)}})));
    QVERIFY(writeBytes(work("ekran.PNG"), encoded(solidImage(240, 160, Qt::white), "PNG")));
    QVERIFY(writeBytes(work("foto.jpeg"), encoded(solidImage(220, 150, Qt::red), "JPEG")));
}

void TestGraphLoading::startWithPicture(DigitizerWindow &mainWindow, const QString &name)
{
    mainWindow.startUp();
    mainWindow.show();
    GraphChooserWindow *chooser = openChooser(mainWindow);
    QVERIFY(chooser);
    clickFile(chooser, name);
    // The graph path already ends in the clicked name, so a click alone loads the picture before
    // any confirm.
    QCOMPARE(QFileInfo(QString::fromStdString(mainWindow.state().graphPath)).fileName(), name);
}

void TestGraphLoading::placementAroundALargerPicture()
{
    startWindow();
    mainWindow().show();
    const MainWindowControls &c = mainWindow().controls();
    // Taken before any picture is clicked. It shows that the click moves nothing, and it tells
    // which groups moved after confirming.
    const std::map<QString, QPoint> before = positions(mainWindow());
    // The start-up canvas size. After the 640 by 420 picture is confirmed, the canvas must be
    // larger in both directions.
    const QSize sampleSize = c.canvas->size();

    GraphChooserWindow *chooser = openChooser(mainWindow());
    clickFile(chooser, "buyuk.bmp");
    // The click alone resizes the canvas but moves nothing around it.
    QCOMPARE(positions(mainWindow()), before);
    pressTamam(chooser);

    // Every expected position is an offset from the confirmed canvas's edges or from a value box's
    // size, so the table fits whatever size the canvas ends up.
    const QRect canvas = c.canvas->geometry();
    QVERIFY(canvas.width() > sampleSize.width() && canvas.height() > sampleSize.height());
    const int pl = canvas.x();
    const int pt = canvas.y();
    const int bottom = canvas.y() + canvas.height();
    const int right = canvas.x() + canvas.width();
    const int middle = pl + canvas.width() / 2;
    // Subtracting the x1 box's width from the canvas's right edge makes the box end exactly where
    // the canvas ends.
    const int text3Left = right - c.x1ValueBox->width();
    // Text2 ends 10 pixels left of the canvas. text2Top puts its bottom edge level with the
    // canvas's bottom edge.
    const int text2Left = pl - c.y0ValueBox->width() - 10;
    const int text2Top = bottom - c.y0ValueBox->height();

    // Text3, Command6 and Label8 share text3Left, so the x1 group is right-aligned to the canvas.
    // Label6 is 8 pixels in and Label8 is 12, the reverse of the start-up insets checked at the
    // end.
    const std::map<QString, QPoint> expected = {
        {"Text1", {pl, bottom + 10}},
        {"Text3", {text3Left, bottom + 10}},
        {"Command6", {text3Left, bottom + 50}},
        {"Label8", {text3Left + 12, bottom + 35}},
        {"Command4", {pl, bottom + 50}},
        {"Label6", {pl + 8, bottom + 35}},
        {"Text2", {text2Left, text2Top}},
        {"Command5", {text2Left, text2Top - 42}},
        {"Label7", {pl - 50, text2Top - 15}},
        {"Text5", {right + 10, pt}},
        {"Label10", {right + 25, pt + 25}},
        {"Command12", {right + 10, pt + 40}},
        {"Check1", {middle - 100, bottom + 20}},
        {"Check2", {middle + 10, bottom + 20}},
        {"CheckTiltedAxes", {middle - 100, bottom + 45}},
        {"CheckShowScale", {middle + 10 + 81 - 85, bottom + 45}},
    };
    const std::map<QString, QPoint> after = positions(mainWindow());
    // at() rather than [] is used, so a control missing from the snapshot fails instead of being
    // compared against a default point. QVERIFY2 names the control that is out of place.
    for (const auto &[name, place] : expected)
        QVERIFY2(after.at(name) == place, qPrintable(name));
    // A larger picture moves the groups outwards with the bottom and the right edge.
    for (const char *name :
         {"Text1", "Text3", "Command6", "Label8", "Command4", "Label6", "Text2", "Command5",
          "Label7", "Check1", "Check2", "CheckTiltedAxes", "CheckShowScale"})
        QVERIFY2(after.at(name).y() > before.at(name).y(), name);
    // Only the groups tied to the right edge or to the canvas's middle must move right. The
    // left-side groups are not checked here for moving right.
    for (const char *name : {"Text3", "Command6", "Label8", "Text5", "Label10", "Command12",
                             "Check1", "Check2", "CheckTiltedAxes", "CheckShowScale"})
        QVERIFY2(after.at(name).x() > before.at(name).x(), name);
    // The y1 group stays by the canvas's top-left corner, which did not move.
    for (const char *name : {"Text4", "Label9", "Command7", "Picture1"})
        QVERIFY2(after.at(name) == before.at(name), name);
    // Start-up put the x0 label 12 and the x1 label 8 pixels in; confirming swaps them.
    QCOMPARE(before.at("Label6").x() - before.at("Text1").x(), 12);
    QCOMPARE(before.at("Label8").x() - before.at("Text3").x(), 8);
}

void TestGraphLoading::confirmUnlocksNamesAndKeepsTheRest()
{
    makeWindow();
    startWithPicture(mainWindow(), "eğri.JPG");
    // Fetched again from the registry because startWithPicture does not return it. It is the
    // chooser that received the click.
    GraphChooserWindow *chooser = qobject_cast<GraphChooserWindow *>(
        mainWindow().windows().loaded(SecondaryWindow::GraphChooserWindow));
    const MainWindowControls &c = mainWindow().controls();
    DigitizerState &state = mainWindow().state();

    // What the user did meanwhile to the graph before: confirming gives the panel up for the
    // new picture, and keeps only the state's positions, which no longer count as assigned.
    c.x0ValueBox->setText("10");
    // Both the value box and the label are changed. Confirming empties the box and puts the
    // label's text back to "x0".
    c.x0Label->setText("1320");
    c.yLogarithmicBox->setChecked(true);
    // Moves one calibration reference through change(). The position must survive confirming,
    // while its assigned flag is cleared.
    mainWindow().calibration().change([](CalibrationSetting &s) { s.references.y1Pos = 450; });
    auto *values =
        qobject_cast<ValuesWindow *>(mainWindow().windows().window(SecondaryWindow::ValuesWindow));
    QVERIFY(values);
    // One entry in the values list, which confirming must empty.
    values->appendEntry("1   15,0   0,2");
    // Disabling every assign button and value box puts the panel in a locked state. Confirming
    // must enable each one again.
    QWidget *const locked[] = {
        c.x0AssignButton, c.y0AssignButton, c.x1AssignButton, c.y1AssignButton, c.y2AssignButton,
        c.x0ValueBox,     c.y0ValueBox,     c.x1ValueBox,     c.y1ValueBox,     c.y2ValueBox};
    for (QWidget *control : locked)
        control->setEnabled(false);
    // The label starts in a colour other than black, so the black colour checked after the press
    // can only come from confirming.
    const QColor label19Before = textColour(c.pointsFileLabel);
    QVERIFY(label19Before != QColor(Qt::black));

    pressTamam(chooser);

    for (QWidget *control : locked)
        QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
    QCOMPARE(QString::fromStdString(state.graphFileName), QStringLiteral("eğri.JPG"));
    QCOMPARE(QString::fromStdString(state.graphBaseName), QStringLiteral("eğri"));
    QCOMPARE(QString::fromStdString(state.pointsFileName), QStringLiteral("eğri_0.txt"));
    QVERIFY(!chooser->isVisible());
    QCOMPARE(c.pointsFileLabel->text(), QStringLiteral("eğri_0.txt"));
    QCOMPARE(textColour(c.pointsFileLabel), QColor(Qt::black));
    // An empty message list shows the confirm raised no warning.
    QVERIFY(platform().messages.isEmpty());

    QCOMPARE(state.lineNumber, 0);
    QCOMPARE(c.x0ValueBox->text(), QString());
    QCOMPARE(c.x0Label->text(), QStringLiteral("x0"));
    QVERIFY(!c.yLogarithmicBox->isChecked());
    QVERIFY(!c.xLogarithmicBox->isChecked());
    // Kept at the 450 set above and compared as a float. The assigned flag for y1 is cleared.
    QCOMPARE(mainWindow().calibration().setting().references.y1Pos, 450.0f);
    QVERIFY(!mainWindow().calibration().setting().assigned.y1);
    // The list belongs to the picture: another picture starts it empty.
    QCOMPARE(values->list()->model()->rowCount(), 0);
    // 300 by 200 is the size init() wrote eğri.JPG at.
    QCOMPARE(c.canvas->picture().size(), QSize(300, 200));
    // Confirming writes no points file.
    QVERIFY(!QFileInfo::exists(work("eğri_0.txt")));
}

void TestGraphLoading::pointsFileOfTheCurrentLine_data()
{
    QTest::addColumn<int>("linesStarted");
    QTest::addColumn<QString>("pointsFile");

    QTest::newRow("no line started") << 0 << "kucuk_0.txt";
    // They belong to the graph before: the confirmed one starts at line 0.
    QTest::newRow("three lines started meanwhile") << 3 << "kucuk_0.txt";
}

void TestGraphLoading::pointsFileOfTheCurrentLine()
{
    QFETCH(int, linesStarted);
    QFETCH(QString, pointsFile);

    makeWindow();
    startWithPicture(mainWindow(), "kucuk.gif");
    // The chooser is modeless: lines can be started while it is open.
    testing::calibrateSampleGraph(mainWindow());
    // Each press raises the line number by one, which the check after the loop confirms.
    // Confirming then resets it to 0, whatever it reached.
    for (int i = 0; i < linesStarted; ++i)
        mainWindow().controls().nextLineButton->click();
    QCOMPARE(mainWindow().state().lineNumber, linesStarted);

    pressTamam(qobject_cast<GraphChooserWindow *>(
        mainWindow().windows().loaded(SecondaryWindow::GraphChooserWindow)));

    QCOMPARE(QString::fromStdString(mainWindow().state().pointsFileName), pointsFile);
    QCOMPARE(mainWindow().controls().pointsFileLabel->text(), pointsFile);
    QCOMPARE(mainWindow().state().lineNumber, 0);
}

void TestGraphLoading::samePictureTwiceSameNames()
{
    makeWindow();
    startWithPicture(mainWindow(), "kucuk.gif");
    GraphChooserWindow *chooser = qobject_cast<GraphChooserWindow *>(
        mainWindow().windows().loaded(SecondaryWindow::GraphChooserWindow));
    pressTamam(chooser);
    // A copy of the whole state, so the later comparisons see the names as they stood after the
    // first confirm.
    const DigitizerState first = mainWindow().state();

    // Reopens the chooser and keeps using the pointer from the first open.
    openChooser(mainWindow());
    // The bmp is loaded onto the canvas in between. Clicking the gif again and confirming must
    // produce the same names as before.
    clickFile(chooser, "buyuk.bmp");
    clickFile(chooser, "kucuk.gif");
    pressTamam(chooser);

    QCOMPARE(mainWindow().state().graphFileName, first.graphFileName);
    QCOMPARE(mainWindow().state().graphBaseName, first.graphBaseName);
    QCOMPARE(mainWindow().state().pointsFileName, first.pointsFileName);
    QCOMPARE(QString::fromStdString(first.pointsFileName), QStringLiteral("kucuk_0.txt"));
}

void TestGraphLoading::everyFormatNamesItsPointsFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("firstLineFile");

    // Each row is one format with the size init() wrote it at. The file ends in _1 because one
    // line is started before the check.
    QTest::newRow("tiff") << "scan.tiff" << QSize(260, 180) << "scan_1.txt";
    QTest::newRow("png") << "ekran.PNG" << QSize(240, 160) << "ekran_1.txt";
    QTest::newRow("jpeg") << "foto.jpeg" << QSize(220, 150) << "foto_1.txt";
    QTest::newRow("bmp") << "buyuk.bmp" << QSize(640, 420) << "buyuk_1.txt";
}

void TestGraphLoading::everyFormatNamesItsPointsFiles()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, firstLineFile);

    makeWindow();
    startWithPicture(mainWindow(), name);
    pressTamam(qobject_cast<GraphChooserWindow *>(
        mainWindow().windows().loaded(SecondaryWindow::GraphChooserWindow)));
    const MainWindowControls &c = mainWindow().controls();
    QCOMPARE(c.canvas->picture().size(), size);
    // Placed as for any picture: the x0 box under the canvas's bottom left corner.
    QCOMPARE(c.x0ValueBox->pos(), c.canvas->geometry().bottomLeft() + QPoint(0, 11));

    testing::calibrateSampleGraph(mainWindow());
    c.nextLineButton->click();
    QCOMPARE(QString::fromStdString(mainWindow().state().pointsFileName), firstLineFile);
    QCOMPARE(c.pointsFileLabel->text(), firstLineFile);
    QVERIFY(platform().messages.isEmpty());
}

void TestGraphLoading::confirmAfterAFailedClick()
{
    makeWindow();
    startWithPicture(mainWindow(), "kucuk.gif");
    GraphChooserWindow *chooser = qobject_cast<GraphChooserWindow *>(
        mainWindow().windows().loaded(SecondaryWindow::GraphChooserWindow));
    // bozuk.bmp holds only text, so reading it fails with one message and the gif stays on the
    // canvas.
    clickFile(chooser, "bozuk.bmp");
    QCOMPARE(platform().messages.size(), 1);

    pressTamam(chooser);

    // The names follow the picture on the canvas, not the name last clicked.
    QCOMPARE(QString::fromStdString(mainWindow().state().graphBaseName), QStringLiteral("kucuk"));
    QCOMPARE(mainWindow().controls().canvas->picture().size(), QSize(100, 80));
    // Confirming adds no second message.
    QCOMPARE(platform().messages.size(), 1);
}

void TestGraphLoading::confirmWithoutAPicture()
{
    // No file is clicked before the confirm button is pressed.
    startWindow();
    mainWindow().show();
    const MainWindowControls &c = mainWindow().controls();
    GraphChooserWindow *chooser = openChooser(mainWindow());
    // The disabled y2 controls and the label's text are state that the refused confirm must leave
    // as it was.
    c.y2ValueBox->setEnabled(false);
    c.y2AssignButton->setEnabled(false);
    c.pointsFileLabel->setText("onceki_2.txt");
    const QColor label19Colour = textColour(c.pointsFileLabel);
    const std::map<QString, QPoint> before = positions(mainWindow());

    pressTamam(chooser);

    // Exactly one exclamation message with this title and text appears, and the chooser stays
    // open.
    QCOMPARE(platform().messages.size(), 1);
    QCOMPARE(platform().messages.first().title, QStringLiteral("Dikkat!"));
    QCOMPARE(platform().messages.first().text, QStringLiteral("Önce bir grafik dosyası seçiniz."));
    QCOMPARE(platform().messages.first().icon, MessageIcon::Exclamation);
    QVERIFY(chooser->isVisible());
    QVERIFY(!c.y2ValueBox->isEnabled());
    QVERIFY(!c.y2AssignButton->isEnabled());
    QVERIFY(mainWindow().state().graphFileName.empty());
    QVERIFY(mainWindow().state().graphBaseName.empty());
    QVERIFY(mainWindow().state().pointsFileName.empty());
    QCOMPARE(c.pointsFileLabel->text(), QStringLiteral("onceki_2.txt"));
    QCOMPARE(textColour(c.pointsFileLabel), label19Colour);
    // Nothing moves, since no picture was placed.
    QCOMPARE(positions(mainWindow()), before);
}

void TestGraphLoading::failedClickHighlightsThePictureShown_data()
{
    QTest::addColumn<QString>("shown");

    QTest::newRow("a picture clicked before") << QStringLiteral("kucuk.gif");
    // With an empty name no picture is clicked first, so the later checks expect no selection.
    // QFileInfo of an empty path also gives an empty file name.
    QTest::newRow("the start picture") << QString();
}

// A file that does not load gives the highlight back to the picture on the canvas, so a
// second click on it tries again, and "Tamam" confirms what the highlight names.
void TestGraphLoading::failedClickHighlightsThePictureShown()
{
    QFETCH(QString, shown);

    startWindow();
    mainWindow().show();
    GraphChooserWindow *chooser = openChooser(mainWindow());
    if (!shown.isEmpty())
        clickFile(chooser, shown);

    clickFile(chooser, "bozuk.bmp");
    QCOMPARE(platform().messages.size(), 1);
    // The highlight goes back to the picture shown, or to nothing.
    QCOMPARE(chooser->selectedFileName(), shown);

    // A second click on the same bad file is tried again rather than ignored, which the second
    // message proves.
    clickFile(chooser, "bozuk.bmp");
    QCOMPARE(platform().messages.size(), 2);
    QCOMPARE(chooser->selectedFileName(), shown);
    QCOMPARE(QFileInfo(QString::fromStdString(mainWindow().state().graphPath)).fileName(), shown);
}

// A point is recorded only into a file whose name comes from the picture on the canvas: not
// while a clicked picture waits for "Tamam" (even on a started line), and after "Vazgeç" the
// confirmed picture, its names and its placement are back together.
void TestGraphLoading::noPointGoesIntoAnotherPicturesFile()
{
    makeWindow();
    startWithPicture(mainWindow(), "kucuk.gif");
    const MainWindowControls &c = mainWindow().controls();
    GraphChooserWindow *chooser = qobject_cast<GraphChooserWindow *>(
        mainWindow().windows().loaded(SecondaryWindow::GraphChooserWindow));
    pressTamam(chooser);
    // Calibrated on the confirmed gif, so a press on the canvas could record a point.
    testing::calibrateSampleGraph(mainWindow());
    // Layout, canvas size and picture of the confirmed gif, taken so the cancel can be checked
    // against them.
    const std::map<QString, QPoint> placed = positions(mainWindow());
    const QSize canvasSize = c.canvas->size();
    const QImage confirmed = c.canvas->picture();
    // Inside even the 100 by 80 gif.
    const QPoint inside(20, 20);

    openChooser(mainWindow());
    // The bmp is now shown on the canvas while the chooser waits for a confirm.
    clickFile(chooser, "buyuk.bmp");
    c.nextLineButton->click();
    QCOMPARE(mainWindow().state().pointsFileName, std::string("kucuk_1.txt"));
    // This press must be refused: no file is written, no point is recorded, no entry appears in
    // the values list, and one message names the points file.
    QTest::mouseClick(c.canvas, Qt::LeftButton, {}, inside);

    // The relative name is looked up in the current folder, the same folder the listing at the end
    // reads.
    QVERIFY(!QFile::exists(QStringLiteral("kucuk_1.txt")));
    QVERIFY(mainWindow().recorder().points().empty());
    const auto *values =
        qobject_cast<ValuesWindow *>(mainWindow().windows().loaded(SecondaryWindow::ValuesWindow));
    // A values window that was never loaded also counts as empty.
    QVERIFY(!values || values->list()->model()->rowCount() == 0);
    QCOMPARE(platform().messages.size(), 1);
    QVERIFY2(platform().messages.first().text.contains(QStringLiteral("kucuk_1.txt")),
             qPrintable(platform().messages.first().text));

    // Cancelling brings back the confirmed picture together with its canvas size, layout and graph
    // path.
    chooser->cancelButton()->click();
    QCOMPARE(c.canvas->picture(), confirmed);
    QCOMPARE(c.canvas->size(), canvasSize);
    QCOMPARE(positions(mainWindow()), placed);
    QCOMPARE(QFileInfo(QString::fromStdString(mainWindow().state().graphPath)).fileName(),
             QStringLiteral("kucuk.gif"));

    // The same press now records one point. kucuk_1.txt becomes the only text file in the current
    // folder, and no new message appears.
    QTest::mouseClick(c.canvas, Qt::LeftButton, {}, inside);
    QCOMPARE(mainWindow().recorder().points().size(), std::size_t{1});
    QCOMPARE(QDir().entryList({QStringLiteral("*.txt")}, QDir::Files),
             QStringList{QStringLiteral("kucuk_1.txt")});
    QCOMPARE(platform().messages.size(), 1);
}

void TestGraphLoading::otherWaysOpenAsTamam_data()
{
    QTest::addColumn<QString>("way");

    QTest::newRow("command line path") << "path";
    QTest::newRow("dropped file") << "drop";
    QTest::newRow("pasted picture") << "paste";
}

void TestGraphLoading::otherWaysOpenAsTamam()
{
    QFETCH(QString, way);

    startWindow();
    mainWindow().show();
    const MainWindowControls &c = mainWindow().controls();
    // What an earlier graph left behind.
    mainWindow().state().lineNumber = 3;
    c.x0ValueBox->setText("10");
    c.y1ValueBox->setEnabled(false);

    QString base = "scan";
    if (way == u"path") {
        // openGraphPictureNow reports whether the picture opened. Here it is given the name alone,
        // without its folder.
        QVERIFY(testing::openGraphPictureNow(mainWindow(), "scan.tiff"));
    } else if (way == u"drop") {
        // The window must accept the drag-enter for the file's URL. The drop is then sent with the
        // same data, followed by a wait for the reading.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(work("scan.tiff"))});
        QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&mainWindow(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&mainWindow(), &drop);
        QVERIFY(testing::waitForPictureReading());
    } else {
        // The clipboard image has the tiff's size and colour, so the shared checks below hold for
        // all three rows. The paste saves it under a generated name starting with pano-, and that
        // name becomes the base for the points-file checks.
        QGuiApplication::clipboard()->setImage(solidImage(260, 180, QColor(9, 9, 9)));
        pasteGraphPicture(mainWindow());
        QVERIFY(testing::waitForPictureReading());
        base = QFileInfo(QString::fromStdString(mainWindow().state().graphPath)).completeBaseName();
        QVERIFY2(base.startsWith("pano-"), qPrintable(base));
        // Saved in the working folder as a PNG, then opened from there.
        QCOMPARE(QImage(work(base + ".png")).size(), QSize(260, 180));
    }

    QVERIFY(platform().messages.isEmpty());
    QCOMPARE(c.canvas->picture().size(), QSize(260, 180));
    QCOMPARE(mainWindow().state().lineNumber, 0);
    QCOMPARE(QString::fromStdString(mainWindow().state().pointsFileName), base + "_0.txt");
    QCOMPARE(c.pointsFileLabel->text(), base + "_0.txt");
    QVERIFY(c.x0ValueBox->text().isEmpty());
    QVERIFY(c.y1ValueBox->isEnabled());
    // Placed the same way as a confirmed picture, 11 pixels below QRect::bottomLeft().
    QCOMPARE(c.x0ValueBox->pos(), c.canvas->geometry().bottomLeft() + QPoint(0, 11));
}

void TestGraphLoading::otherWaysRefuseABadFile()
{
    makeWindow();
    startWithPicture(mainWindow(), "kucuk.gif");
    pressTamam(qobject_cast<GraphChooserWindow *>(
        mainWindow().windows().loaded(SecondaryWindow::GraphChooserWindow)));
    // Set after confirming. Both refused opens must leave it at 2.
    mainWindow().state().lineNumber = 2;
    const std::map<QString, QPoint> before = positions(mainWindow());

    // One file that is no picture and one name that does not exist. Each returns false and adds
    // its own message naming the file, in the order opened.
    QVERIFY(!testing::openGraphPictureNow(mainWindow(), "bozuk.bmp"));
    QVERIFY(!testing::openGraphPictureNow(mainWindow(), "yok.png"));

    QCOMPARE(platform().messages.size(), 2);
    QVERIFY(platform().messages.at(0).text.contains("bozuk.bmp"));
    QVERIFY(platform().messages.at(1).text.contains("yok.png"));
    QCOMPARE(mainWindow().controls().canvas->picture().size(), QSize(100, 80));
    QCOMPARE(QString::fromStdString(mainWindow().state().pointsFileName),
             QStringLiteral("kucuk_0.txt"));
    QCOMPARE(mainWindow().state().lineNumber, 2);
    QCOMPARE(positions(mainWindow()), before);
}

void TestGraphLoading::pasteWithTextOrNoPictureDoesNothing()
{
    startWindow();
    mainWindow().show();
    // The folder listing before any paste. Neither paste may add to it.
    const QStringList before = QDir(workingFolder()).entryList(QDir::Files);

    // QClipboard::setMimeData takes ownership of the data, so it is allocated with new and not
    // deleted here.
    auto *both = new QMimeData;
    both->setImageData(solidImage(30, 20, Qt::red));
    // First the data carries both an image and text, then there is text alone. Neither paste may
    // write a file, set a graph path or raise a message.
    both->setText("15,0");
    QGuiApplication::clipboard()->setMimeData(both);
    pasteGraphPicture(mainWindow());
    QGuiApplication::clipboard()->setText("metin");
    pasteGraphPicture(mainWindow());

    QCOMPARE(QDir(workingFolder()).entryList(QDir::Files), before);
    QVERIFY(mainWindow().state().graphPath.empty());
    QVERIFY(platform().messages.isEmpty());
}

void TestGraphLoading::pictureNamesLongerThanFilesTakeAreRefused_data()
{
    QTest::addColumn<int>("baseLength");
    QTest::addColumn<bool>("refused");

    // "_32767.txt" adds ten bytes to the base name; names take at most 255.
    QTest::newRow("245 bytes: every line's file fits") << 245 << false;
    // 246 plus "_9999.txt" (9 bytes) is 255, which fits. 246 plus "_10000.txt" (10 bytes) is 256,
    // which does not.
    QTest::newRow("246 bytes: line 10000 on would not") << 246 << true;
    // 251 plus "_1.txt" (6 bytes) is 257, already over 255.
    QTest::newRow("251 bytes: not even line 1") << 251 << true;
}

// A picture whose points files could not be named is refused when it is opened, saying why,
// rather than failing at every press on the canvas.
void TestGraphLoading::pictureNamesLongerThanFilesTakeAreRefused()
{
    QFETCH(int, baseLength);
    QFETCH(bool, refused);

    // The name is all ASCII, so its length in bytes equals baseLength plus the four bytes of
    // ".png".
    const QString name = QString(baseLength, QLatin1Char('g')) + QStringLiteral(".png");
    QVERIFY(writeBytes(work(name), encoded(solidImage(40, 30, Qt::blue), "PNG")));
    startWindow();

    // Opening succeeds exactly when the row does not expect refusal.
    QCOMPARE(testing::openGraphPictureNow(mainWindow(), name), !refused);
    if (!refused) {
        QVERIFY(platform().messages.isEmpty());
        return;
    }
    QCOMPARE(platform().messages.size(), 1);
    const QString text = platform().messages.first().text;
    QVERIFY2(text.contains(QStringLiteral("resmin adı çok uzun")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("en çok 255 bayt")), qPrintable(text));
    QVERIFY(mainWindow().state().graphPath.empty());
}

void TestGraphLoading::nameThatIsNoUtf8OpensByItsBytes_data()
{
    QTest::addColumn<bool>("relative");
    QTest::newRow("named with its folder") << false;
    QTest::newRow("named in the working folder") << true;
}

// A Latin-5 "grafık.png" copied from an old disk: its name is no UTF-8. Named on the command
// line, with its folder or without, it opens by its bytes, its points files carry the same
// bytes, and the names are shown with the byte that is no UTF-8 escaped, never replaced; a
// broken one is refused by that name.
void TestGraphLoading::nameThatIsNoUtf8OpensByItsBytes()
{
    QFETCH(bool, relative);
    // Built as raw bytes: the folder through QFile::encodeName, then a name holding byte 0xFD,
    // which never appears in valid UTF-8.
    const QByteArray good = QByteArray(QFile::encodeName(workingFolder())) + "/graf\xFDk.png";
    const QByteArray broken = QByteArray(QFile::encodeName(workingFolder())) + "/bozuk\xFD.bmp";
    const QByteArray picture = encoded(solidImage(120, 90, Qt::green), "PNG");
    for (const auto &[name, bytes] :
         {std::pair{good, picture}, std::pair{broken, QByteArray("x")}}) {
        // POSIX open and write take the byte name unchanged, so each file is created under exactly
        // those bytes. The broken file gets a single byte of content.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    }
    // A writable argv, as main would receive it, passed through commandLineArguments and
    // parseCommandLine in that order.
    char program[] = "tarlen";
    QByteArray goodArgument = relative ? QByteArray("graf\xFDk.png") : good;
    char *argv[] = {program, goodArgument.data()};
    const CommandLine line = parseCommandLine(commandLineArguments(2, argv));
    // line.picture is dereferenced below, so it must be set.
    QVERIFY(line.picture);
    startWindow();

    QVERIFY(testing::openGraphPictureNow(mainWindow(), *line.picture));
    QCOMPARE(mainWindow().controls().canvas->picture().size(), QSize(120, 90));
    // graphPath holds the full byte path in both rows, so the relative name was resolved against
    // the working folder.
    QCOMPARE(QByteArray::fromStdString(mainWindow().state().graphPath), good);
    QCOMPARE(QByteArray::fromStdString(mainWindow().state().pointsFileName),
             QByteArray("graf\xFDk_0.txt"));
    // The label shows the odd byte as the escape \xFD in text, not as a replacement character.
    QCOMPARE(mainWindow().controls().pointsFileLabel->text(), QStringLiteral("graf\\xFDk_0.txt"));

    QVERIFY(!testing::openGraphPictureNow(mainWindow(),
                                          pathFromBytes(relative ? "bozuk\xFD.bmp" : broken)));
    QCOMPARE(platform().messages.size(), 1);
    const QString text = platform().messages.first().text;
    // The message quotes the broken file's name with the same escape, and no replacement character
    // appears anywhere in it.
    QVERIFY2(text.contains(QStringLiteral("bozuk\\xFD.bmp\" açılamadı")), qPrintable(text));
    QVERIFY(!text.contains(QChar::ReplacementCharacter));

    // Every byte comes back as it went in.
    QByteArray all;
    // Every byte value from 1 to 255 in one name. Byte 0 is left out because it would end a C
    // string.
    for (int byte = 1; byte < 256; ++byte)
        all += char(byte);
    QCOMPARE(pathBytes(pathFromBytes(all)), all);
}

void TestGraphLoading::failedPasteLeavesNoFileAndNamesTheFolder_data()
{
    QTest::addColumn<bool>("folderRemoved");
    QTest::addColumn<QString>("reason");

    QTest::newRow("full disk") << false << "dosya çok büyük";
    QTest::newRow("working folder removed") << true << "böyle bir dosya ya da klasör yok";
}

// A paste the disk has no room for, or whose working folder is gone, says which folder it
// was for and why, and leaves no piece of a picture behind.
void TestGraphLoading::failedPasteLeavesNoFileAndNamesTheFolder()
{
    QFETCH(bool, folderRemoved);
    QFETCH(QString, reason);

    // A subfolder made current for this test, so the paste is saved into it. It can then be
    // removed or filled without touching the fixture's folder.
    const QString working = work(QStringLiteral("calisma"));
    QVERIFY(QDir().mkdir(working));
    QVERIFY(QDir::setCurrent(working));
    startWindow();
    // The pixels vary with x and y. For example, (10, 20) gets red 200, green 10 and blue 20.
    QImage picture(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * y % 256, x % 256, y % 256));
    QGuiApplication::clipboard()->setImage(picture);

    if (folderRemoved) {
        // The folder is removed before the paste, so saving has nowhere to go.
        QVERIFY(QDir(working).removeRecursively());
        pasteGraphPicture(mainWindow());
    } else {
        // Declared inside the branch, so the 4096-byte limit ends with it. active() reports
        // whether the limit took hold.
        testing::FileSizeLimit limit(4096);
        QVERIFY(limit.active());
        pasteGraphPicture(mainWindow());
    }
    // Returns to the fixture's working folder, whichever branch ran, before the checks.
    QVERIFY(QDir::setCurrent(workingFolder()));

    QCOMPARE(platform().messages.size(), 1);
    const QString text = platform().messages.first().text;
    // The message names the subfolder in quotes, written with native separators, together with the
    // row's reason.
    QVERIFY2(text.contains(QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(working))),
             qPrintable(text));
    QVERIFY2(text.contains(reason), qPrintable(text));
    QVERIFY(mainWindow().state().graphPath.empty());
    // The folder can only be listed if it still exists. Hidden files included, nothing of the
    // picture may remain.
    if (!folderRemoved)
        QCOMPARE(QDir(working).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// QTEST_MAIN supplies main and the application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestGraphLoading)
#include "tst_graph_loading.moc"
