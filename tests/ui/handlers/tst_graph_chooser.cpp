/*
 * Tests the graph chooser window, both on its own and as opened from the main window's
 * change-graph button. Standalone tests build a GraphChooserWindow with the fake platform, and
 * sometimes an injected drive list, then check its layout, look and listing rules. Main-window
 * tests click a listed file, which previews the picture on the canvas. They then confirm with the
 * OK button, cancel, or close, and check the canvas, DigitizerState, the panel controls and the
 * messages. File-name and folder helpers drive the lists with real mouse clicks and wait for
 * picture reading, so a test can check results right after each step.
 */
#include "tests/support/button_faces.h"
#include "tests/support/graph_picture_files.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "tests/support/real_failures.h"
#include "tests/support/sample_calibration.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/graphfile/graph_chooser_window.h"
#include "ui/handlers/graph_opening.h"
#include "ui/look/line_list_box.h"
#include "ui/main/digitizer_window.h"
#include "ui/windows/values_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStorageInfo>
#include <QTest>
#include <QTreeWidget>
#include <memory>

using namespace tarlen;
using testing::encoded;
using testing::solidImage;
using testing::writeBytes;

namespace {

// cleanPath drops doubled and trailing separators and "." parts, then native separators are
// applied, so expected paths are in the form the chooser shows.
QString nativeClean(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

// These four accessors give the path box, drive list, folder tree and file list one short name
// each across the tests.
QLineEdit *pathBox(const GraphChooserWindow *chooser)
{
    return chooser->pathBox();
}
QComboBox *driveList(const GraphChooserWindow *chooser)
{
    return chooser->driveList();
}
QTreeWidget *folderList(const GraphChooserWindow *chooser)
{
    return chooser->folderList();
}
QListWidget *fileList(const GraphChooserWindow *chooser)
{
    return chooser->fileList();
}

// Names come in list order, so a comparison checks the order as well as the contents.
QStringList fileNames(const GraphChooserWindow *chooser)
{
    QStringList names;
    const QListWidget *list = fileList(chooser);
    for (int i = 0; i < list->count(); ++i)
        names.append(list->item(i)->text());
    return names;
}

// Gives an empty string when the folder tree has no current item.
QString currentFolderCaption(const GraphChooserWindow *chooser)
{
    const QTreeWidgetItem *item = folderList(chooser)->currentItem();
    return item ? item->text(0) : QString();
}

// A single click on a name of File1, as the user makes it.
void clickFile(const GraphChooserWindow *chooser, const QString &name)
{
    QListWidget *list = fileList(chooser);
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(name));
    // Scrolling first keeps the item's rectangle inside the viewport, so the click at its centre
    // lands on the item.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
    // A click on a file starts reading the picture; the canvas and state are checked only after
    // this wait succeeds.
    QVERIFY(testing::waitForPictureReading());
}

// A double click on a folder of Dir1, which opens it.
void openFolder(const GraphChooserWindow *chooser, const QString &caption)
{
    QTreeWidget *tree = folderList(chooser);
    const QList<QTreeWidgetItem *> found =
        tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY2(found.size() == 1, qPrintable(caption));
    tree->scrollToItem(found.first());
    // The first click of a double click arrives as a click of its own.
    const QPoint at = tree->visualItemRect(found.first()).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
}

QString driveShown(const GraphChooserWindow *chooser)
{
    // Gives the item's data, the drive's root path, not its caption such as "a:".
    return driveList(chooser)->currentData().toString();
}

void chooseDrive(const GraphChooserWindow *chooser, const QString &root)
{
    QComboBox *drives = driveList(chooser);
    const int index = drives->findData(root);
    QVERIFY2(index >= 0, qPrintable(root));
    // Setting the index programmatically changes the current drive as a user's pick would, and the
    // chooser's reaction is what the tests check.
    drives->setCurrentIndex(index);
}

GraphChooserWindow *openChooser(DigitizerWindow &mainWindow)
{
    // Returns the chooser the main window has loaded after the click, or null if it is not loaded
    // or is not a GraphChooserWindow.
    mainWindow.controls().changeGraphButton->click();
    return qobject_cast<GraphChooserWindow *>(
        mainWindow.windows().loaded(SecondaryWindow::GraphChooserWindow));
}

void discardClosedWindows()
{
    // Runs pending deferred deletions, so a window deleted on close is really gone and any
    // QPointer to it reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestGraphChooser : public testing::MainWindowTest {
    Q_OBJECT

public:
    TestGraphChooser() : MainWindowTest(Start::ByTheTest) {}

private slots:
    void writtenGifDecodes();
    void layout_data();
    void layout();
    void windowLooks();
    void filePattern_data();
    void filePattern();
    void listsOnlyThePictureFiles();
    void listsOnlyRegularFiles();
    void listsChainDriveFolderFile();
    void unreadableDrive_data();
    void unreadableDrive();
    void unreadableFolder();
    void machineDrives();
    void changeGraph_data();
    void changeGraph();
    void reopenedChooserKeepsItsPlace();
    void closedChooserStartsAfresh();
    void startsAtThePicturesFolderOrHome_data();
    void startsAtThePicturesFolderOrHome();
    void pathBoxGoesWhereTyped_data();
    void pathBoxGoesWhereTyped();
    void threeClicksInTurn();
    void cancelAfterClick();
    void enterConfirmsAndEscapeGivesUp_data();
    void enterConfirmsAndEscapeGivesUp();
    void joinGraphPath_data();
    void joinGraphPath();
    void clickedPathJoinsFolderAndName();
    void goodPictureVariants_data();
    void goodPictureVariants();
    void badPicture_data();
    void badPicture();
    void fileGoneSinceListing();

private:
    QString work(const QString &name = {}) const
    {
        // With no name this is the working folder itself, which the path-box rows rely on when
        // they expect no change of folder.
        return name.isEmpty() ? workingFolder() : QDir(workingFolder()).filePath(name);
    }
    void writePicture(const QString &name, const QByteArray &bytes)
    {
        QVERIFY(writeBytes(work(name), bytes));
    }
};

// Checks the test GIF writer against QImage before other tests rely on it: where the predicate is
// true the pixel takes the second colour, so (0,0) is red and (1,0) is blue.
void TestGraphChooser::writtenGifDecodes()
{
    writePicture("checks.gif", testing::gifBytes(7, 5, qRgb(255, 0, 0), qRgb(0, 0, 255),
                                                 [](int x, int y) { return (x + y) % 2 == 1; }));
    const QImage image(work("checks.gif"));
    QCOMPARE(image.size(), QSize(7, 5));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            QCOMPARE(image.pixel(x, y), (x + y) % 2 == 1 ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
}

void TestGraphChooser::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");

    // The twips of the layout table divided by 15, below the path box.
    QTest::newRow("Text1") << "Text1" << QRect(32, 24, 201, 21);
    QTest::newRow("Drive1") << "Drive1" << QRect(32, 52, 201, 21);
    QTest::newRow("Dir1") << "Dir1" << QRect(32, 84, 201, 111);
    QTest::newRow("File1") << "File1" << QRect(32, 206, 201, 188);
    QTest::newRow("Command1") << "Command1" << QRect(40, 412, 89, 25);
    QTest::newRow("Command2") << "Command2" << QRect(136, 412, 89, 25);
}

// The chooser is built but never shown; geometry is relative to the window, so no placement by the
// window system affects the comparison.
void TestGraphChooser::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);

    GraphChooserWindow chooser(platform());
    const QWidget *control = chooser.findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), pixels);
}

void TestGraphChooser::windowLooks()
{
    GraphChooserWindow chooser(platform());

    QCOMPARE(chooser.objectName(), QStringLiteral("Form3"));
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Dosya Seçimi"));
    QCOMPARE(chooser.geometry(), QRect(237, 120, 268, 451));
    QVERIFY(chooser.isWindow());
    QVERIFY(chooser.autoFillBackground());
    QCOMPARE(chooser.palette().color(QPalette::Window), QColor(0x3A, 0x6E, 0xA5));

    QPushButton *ok = chooser.confirmButton();
    QPushButton *cancel = chooser.cancelButton();
    QCOMPARE(ok->text(), QStringLiteral("Tamam"));
    QCOMPARE(cancel->text(), QStringLiteral("Vazgeç"));
    // Both buttons are bold at 9.75 points and have autoDefault off, so taking the focus does not
    // make either one the default.
    for (const QPushButton *button : {ok, cancel}) {
        QVERIFY(button->font().bold());
        QCOMPARE(button->font().pointSizeF(), 9.75);
        QVERIFY(!button->autoDefault());
    }
    // "Tamam" is the one Enter presses, and is drawn so.
    QVERIFY(ok->isDefault());
    QVERIFY(!cancel->isDefault());
    QCOMPARE(ok->palette().color(QPalette::Button), QColor(0xFF, 0xFF, 0xE1));
    QVERIFY(cancel->palette().color(QPalette::Button) != QColor(0xFF, 0xFF, 0xE1));
    // "Tamam" shows its face colour flat, not washed out by a gradient.
    verifyFlatButtonFace(*ok, QColor(0xFF, 0xFF, 0xE1));
    // verifyFlatButtonFace reports failures without ending this test, so the test stops here
    // instead of going on to check the tab order.
    if (QTest::currentTestFailed())
        return;

    // Tab order: Text1, Drive1, Dir1, File1, Command1, Command2.
    QWidget *expected[] = {pathBox(&chooser),
                           driveList(&chooser),
                           folderList(&chooser),
                           fileList(&chooser),
                           ok,
                           cancel};
    // For six widgets this checks five pairs; each step skips widgets without TabFocus, so only
    // the next widget Tab would reach is compared.
    for (std::size_t i = 0; i + 1 < std::size(expected); ++i) {
        QWidget *next = expected[i]->nextInFocusChain();
        while (next && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        QCOMPARE(next, expected[i + 1]);
    }
}

void TestGraphChooser::filePattern_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("listed");

    // Listed names vary in case and include non-ASCII letters, a space and a name that is only the
    // extension.
    for (const char *name :
         {"A.BMP", "b.jpg", "c.Gif", "e.bMp", "eğri.JPG", "x y.gif", ".bmp", "d.png", "f.jpeg",
          "k.TIF", "l.Tiff", "m.PNG", "n.JPEG", "rapor.pdf", "Veri.PDF", "s.Pdf"})
        QTest::newRow(name) << QString::fromUtf8(name) << true;
    // Unlisted names have the extension only in the middle, cut short, lengthened, or not in the
    // accepted set at all.
    for (const char *name : {"g.bmp.txt", "hbmp", "i.gi", "j.bmpx", "o.pngx", "p.tif.bak", "q.webp",
                             "r.tiffx", "t.pdfx", "u.pdf.bak"})
        QTest::newRow(name) << QString::fromUtf8(name) << false;
}

void TestGraphChooser::filePattern()
{
    QFETCH(QString, name);
    QFETCH(bool, listed);

    // The folder holds only the one file, so the list shows either just that name or nothing.
    QVERIFY(QDir(workingFolder()).mkdir("pictures"));
    QVERIFY(writeBytes(work("pictures/") + name, "x"));
    QVERIFY(QDir::setCurrent(work("pictures")));
    // The list shows what the folder holds; a file whose name starts with a dot is hidden here.
    const bool hidden = name.startsWith(QLatin1Char('.'));
    GraphChooserWindow chooser(platform());
    QCOMPARE(fileNames(&chooser), listed && !hidden ? QStringList{name} : QStringList{});
    // The pattern is checked directly as well, so ".bmp" still counts as a match even though the
    // list hides it.
    QCOMPARE(matchesFilePattern(name, GraphChooserWindow::kFilePattern), listed);
}

void TestGraphChooser::listsOnlyThePictureFiles()
{
    // Five names have accepted extensions, and the text and webp files must be left out.
    for (const char *name : {"d.png", "c.Gif", "A.BMP", "b.jpg", "e.tiff", "notlar.txt", "f.webp"})
        QVERIFY(writeBytes(work(name), "x"));
    QVERIFY(QDir(workingFolder()).mkdir("klasor.bmp"));

    GraphChooserWindow chooser(platform());

    // The files come back in name order, not in the order they were written, which began with
    // d.png.
    QCOMPARE(fileNames(&chooser), (QStringList{"A.BMP", "b.jpg", "c.Gif", "d.png", "e.tiff"}));
    QCOMPARE(chooser.fileFolderPath(), nativeClean(workingFolder()));
    // A folder with a picture's name is a folder, not a file.
    const QTreeWidgetItem *current = folderList(&chooser)->currentItem();
    // The current folder's only child is the folder named klasor.bmp, which the file list did not
    // show.
    QCOMPARE(current->childCount(), 1);
    QCOMPARE(current->child(0)->text(0), QStringLiteral("klasor.bmp"));
}

// Only regular files are listed, links to them too: a link to a device or a FIFO under a
// picture's name is left out, since reading it would never end or never begin.
void TestGraphChooser::listsOnlyRegularFiles()
{
    writePicture("A.BMP", encoded(solidImage(10, 10, Qt::red), "BMP"));
    // Only this link points at a regular file. The links to /dev/zero and the FIFO, the FIFO
    // itself and the link whose target was never created are all dropped.
    QVERIFY(QFile::link(work("A.BMP"), work("link.jpg")));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), work("zero.bmp")));
    QVERIFY(testing::makeFifo(work("pipe.gif").toStdString()));
    QVERIFY(QFile::link(work("pipe.gif"), work("pipelink.gif")));
    QVERIFY(QFile::link(work("missing.bmp"), work("dangling.bmp")));

    GraphChooserWindow chooser(platform());

    QCOMPARE(fileNames(&chooser), (QStringList{"A.BMP", "link.jpg"}));
}

void TestGraphChooser::listsChainDriveFolderFile()
{
    // Two folders stand in for two drives; the working folder is on the first.
    const QString a = work("A");
    const QString b = work("B");
    for (const QString &folder : {a + "/work/sub", b + "/inner"})
        QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeBytes(a + "/work/w.bmp", "x"));
    QVERIFY(writeBytes(a + "/work/sub/s.gif", "x"));
    QVERIFY(writeBytes(a + "/top.jpg", "x"));
    QVERIFY(writeBytes(b + "/b.jpg", "x"));
    QVERIFY(QDir::setCurrent(a + "/work"));
    // Each entry pairs a root path with the caption the drive list shows.
    const QList<DriveEntry> drives{{nativeClean(a), "a:"}, {nativeClean(b), "b:"}};

    // The third argument supplies the drive list in place of the machine's mounted drives; the
    // empty second argument is passed as it stands.
    GraphChooserWindow chooser(platform(), {}, [drives] { return drives; });
    // Showing the window lets the mouse clicks of openFolder reach the tree's viewport.
    chooser.show();

    QCOMPARE(driveShown(&chooser), nativeClean(a));
    QCOMPARE(driveList(&chooser)->currentText(), QStringLiteral("a:"));
    QCOMPARE(chooser.folderPath(), nativeClean(a + "/work"));
    QCOMPARE(fileNames(&chooser), QStringList{"w.bmp"});
    // The folder list runs from the drive's root down to the folder, then its subfolders.
    const QTreeWidgetItem *top = folderList(&chooser)->topLevelItem(0);
    QCOMPARE(top->text(0), nativeClean(a));
    QCOMPARE(currentFolderCaption(&chooser), QStringLiteral("work"));

    openFolder(&chooser, "sub");
    QCOMPARE(chooser.folderPath(), nativeClean(a + "/work/sub"));
    // Opening a folder moves the file list with it, so both paths agree.
    QCOMPARE(chooser.fileFolderPath(), chooser.folderPath());
    QCOMPARE(fileNames(&chooser), QStringList{"s.gif"});
    QCOMPARE(driveShown(&chooser), nativeClean(a));

    // On a drive not shown before, the folder is the drive's root, and the current item is that
    // root with its subfolder under it.
    chooseDrive(&chooser, nativeClean(b));
    QCOMPARE(chooser.folderPath(), nativeClean(b));
    QCOMPARE(fileNames(&chooser), QStringList{"b.jpg"});
    QCOMPARE(currentFolderCaption(&chooser), nativeClean(b));
    QCOMPARE(folderList(&chooser)->currentItem()->child(0)->text(0), QStringLiteral("inner"));

    // Back on the first drive the lists return to the folder it showed last.
    chooseDrive(&chooser, nativeClean(a));
    QCOMPARE(chooser.folderPath(), nativeClean(a + "/work/sub"));
    QCOMPARE(fileNames(&chooser), QStringList{"s.gif"});

    // Opening the root by its caption goes up two levels at once, and the drive shown stays the
    // same.
    openFolder(&chooser, nativeClean(a));
    QCOMPARE(chooser.folderPath(), nativeClean(a));
    QCOMPARE(fileNames(&chooser), QStringList{"top.jpg"});
    QCOMPARE(driveShown(&chooser), nativeClean(a));
    QVERIFY(platform().messages.isEmpty());
}

void TestGraphChooser::unreadableDrive_data()
{
    QTest::addColumn<bool>("listedAgain");

    QTest::newRow("drive without its root folder") << true;
    QTest::newRow("drive gone since it was listed") << false;
}

// The gone folder is listed as a drive and then removed before it is chosen, so the chooser meets
// a drive whose root no longer exists.
void TestGraphChooser::unreadableDrive()
{
    QFETCH(bool, listedAgain);

    const QString a = nativeClean(work("A"));
    const QString gone = nativeClean(work("gone"));
    QVERIFY(QDir().mkpath(work("A")));
    QVERIFY(QDir().mkpath(work("gone")));
    QVERIFY(writeBytes(work("A/a.bmp"), "x"));
    QVERIFY(QDir::setCurrent(work("A")));
    int listings = 0;
    // Counts listings. The first always includes the gone drive; later ones include it only when
    // listedAgain is true. After the failure the drive list is built again, so it has 2 entries or
    // 1.
    const auto drives = [&] {
        ++listings;
        QList<DriveEntry> entries{{a, "a:"}};
        if (listings == 1 || listedAgain)
            entries.append({gone, "g:"});
        return entries;
    };

    GraphChooserWindow chooser(platform(), {}, drives);
    QVERIFY(QDir(gone).removeRecursively());
    chooseDrive(&chooser, gone);

    QCOMPARE(platform().messages.size(), 1);
    QCOMPARE(platform().messages.first().title, QStringLiteral("Dikkat!"));
    QCOMPARE(platform().messages.first().icon, MessageIcon::Exclamation);
    QVERIFY(platform().messages.first().text.contains(gone));
    // After the refusal the chooser is back on drive a, its root and its file, as if the pick had
    // not happened.
    QCOMPARE(driveShown(&chooser), a);
    QCOMPARE(chooser.folderPath(), a);
    QCOMPARE(fileNames(&chooser), QStringList{"a.bmp"});
    QCOMPARE(driveList(&chooser)->count(), listedAgain ? 2 : 1);
}

void TestGraphChooser::unreadableFolder()
{
    QVERIFY(QDir(workingFolder()).mkdir("sub"));
    QVERIFY(writeBytes(work("w.gif"), "x"));
    GraphChooserWindow chooser(platform());
    chooser.show();
    // sub was listed while it existed; removing it now makes the double click open a folder that
    // is gone.
    QVERIFY(QDir(work("sub")).removeRecursively());

    openFolder(&chooser, "sub");

    QCOMPARE(platform().messages.size(), 1);
    QCOMPARE(platform().messages.first().title, QStringLiteral("Dikkat!"));
    QVERIFY(platform().messages.first().text.contains(nativeClean(work("sub"))));
    QCOMPARE(chooser.folderPath(), nativeClean(workingFolder()));
    // The current item is still the working folder, captioned with its own name.
    QCOMPARE(currentFolderCaption(&chooser), QFileInfo(workingFolder()).fileName());
    QCOMPARE(fileNames(&chooser), QStringList{"w.gif"});
}

void TestGraphChooser::machineDrives()
{
    // Uses the real machine's mounted drives: there is at least one, and each root is an existing
    // folder.
    const QList<DriveEntry> drives = mountedDrives();
    QVERIFY(!drives.isEmpty());
    for (const DriveEntry &drive : drives)
        QVERIFY2(QFileInfo(drive.root).isDir(), qPrintable(drive.root));

    GraphChooserWindow chooser(platform());
    // The drive shown first is the one that holds the working folder.
    QCOMPARE(driveShown(&chooser), nativeClean(QStorageInfo(workingFolder()).rootPath()));
    QCOMPARE(chooser.folderPath(), nativeClean(workingFolder()));
}

void TestGraphChooser::changeGraph_data()
{
    QTest::addColumn<bool>("valuesWindowFirst");

    QTest::newRow("values window open") << true;
    QTest::newRow("no values window yet") << false;
}

void TestGraphChooser::changeGraph()
{
    QFETCH(bool, valuesWindowFirst);

    startWindow();
    mainWindow().show();
    const MainWindowControls &c = mainWindow().controls();
    DigitizerState &state = mainWindow().state();

    // The state a digitized line leaves behind, its panel locked by the line's start.
    testing::calibrateSampleGraph(mainWindow());
    // Starting a line locks the calibration panel, and the check proves it is locked before the
    // chooser opens.
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    QCOMPARE(testing::disabledControls(mainWindow()), testing::lockedCalibrationPanel());
    state.lineNumber = 4;
    mainWindow().calibration().change([](CalibrationSetting &s) { s.references.x0Pos = 1320; });
    state.pointsFileName = "eski_4.txt";
    c.pointsFileLabel->setText("eski_4.txt");
    // The seven boxes get 1 to 7 in the listed order, so y2ValueBox holds 5 and realYBox holds 7,
    // as checked below.
    int n = 1;
    for (QLineEdit *box : {c.x0ValueBox, c.y0ValueBox, c.x1ValueBox, c.y1ValueBox, c.y2ValueBox,
                           c.realXBox, c.realYBox})
        box->setText(QString::number(n++));
    for (QLabel *label : {c.x0Label, c.y0Label, c.x1Label, c.y1Label})
        label->setText("1320");
    c.xLogarithmicBox->setChecked(true);
    c.yLogarithmicBox->setChecked(true);
    c.tiltedAxesBox->setChecked(true);
    // QPointer stays null in the row without a values window, so the later check of its rows is
    // skipped there.
    QPointer<ValuesWindow> values;
    if (valuesWindowFirst) {
        values = qobject_cast<ValuesWindow *>(
            mainWindow().windows().show(SecondaryWindow::ValuesWindow));
        QVERIFY(values);
        values->appendEntry("1   15,0   0,2");
    }
    // The locked panel is recorded after every change, as the state the chooser must not disturb.
    const QStringList lockedPanel = testing::disabledControls(mainWindow());
    writePicture("neu.bmp", encoded(solidImage(40, 30, Qt::blue), "BMP"));

    GraphChooserWindow *chooser = openChooser(mainWindow());

    QVERIFY(chooser);
    QVERIFY(chooser->isVisible());
    QVERIFY(chooser->isWindow());
    // Opening the chooser changes nothing: the graph, its calibration and its line stay.
    QCOMPARE(state.lineNumber, 4);
    QCOMPARE(c.x0ValueBox->text(), QStringLiteral("1"));
    QCOMPARE(c.realYBox->text(), QStringLiteral("7"));
    QCOMPARE(c.x0Label->text(), QStringLiteral("1320"));
    QVERIFY(c.tiltedAxesBox->isChecked());
    QCOMPARE(testing::disabledControls(mainWindow()), lockedPanel);
    if (values)
        QCOMPARE(values->list()->model()->rowCount(), 1);

    // Confirming a picture blanks the panel for it.
    clickFile(chooser, "neu.bmp");
    chooser->confirmButton()->click();
    QCOMPARE(state.lineNumber, 0);
    QCOMPARE(c.lineNumberLabel->text(), QStringLiteral("0"));
    auto *valuesNow =
        qobject_cast<ValuesWindow *>(mainWindow().windows().loaded(SecondaryWindow::ValuesWindow));
    QVERIFY(valuesNow);
    QCOMPARE(valuesNow->isVisible(), valuesWindowFirst);
    for (QLineEdit *box :
         {c.x0ValueBox, c.y0ValueBox, c.x1ValueBox, c.y1ValueBox, c.realXBox, c.realYBox})
        QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
    // y2ValueBox keeps its 5 while the other six boxes are cleared.
    QCOMPARE(c.y2ValueBox->text(), QStringLiteral("5"));
    // The labels lose their "1320" and return to their captions x0, y0, xL and yL.
    QCOMPARE(c.x0Label->text(), QStringLiteral("x0"));
    QCOMPARE(c.y0Label->text(), QStringLiteral("y0"));
    QCOMPARE(c.x1Label->text(), QStringLiteral("xL"));
    QCOMPARE(c.y1Label->text(), QStringLiteral("yL"));
    QVERIFY(!c.xLogarithmicBox->isChecked());
    QVERIFY(!c.yLogarithmicBox->isChecked());
    QVERIFY(!c.tiltedAxesBox->isChecked());
    // The panel opens again, the hidden y2 box and button with it.
    QCOMPARE(testing::disabledControls(mainWindow()), QStringList{});
    // What confirming leaves alone: the positions, which no longer count as assigned on the new
    // picture.
    QCOMPARE(c.pointsFileLabel->text(), QStringLiteral("neu_0.txt"));
    QCOMPARE(mainWindow().calibration().setting().references.x0Pos, 1320.0f);
    QVERIFY(!mainWindow().calibration().setting().assigned.x0);
    QCOMPARE(c.canvas->picture().size(), QSize(40, 30));
    QVERIFY(platform().messages.isEmpty());
}

void TestGraphChooser::reopenedChooserKeepsItsPlace()
{
    QVERIFY(QDir(workingFolder()).mkdir("graphs"));
    QVERIFY(writeBytes(work("graphs/a.bmp"), encoded(solidImage(30, 20, Qt::red), "BMP")));
    QVERIFY(writeBytes(work("graphs/b.bmp"), encoded(solidImage(40, 30, Qt::blue), "BMP")));
    startWindow();
    mainWindow().show();

    QPointer<GraphChooserWindow> chooser = openChooser(mainWindow());
    QVERIFY(chooser);
    openFolder(chooser, "graphs");
    clickFile(chooser, "b.bmp");
    chooser->confirmButton()->click();
    // Confirming hides the chooser without destroying it, so the QPointer stays valid for the
    // checks below.
    QVERIFY(!chooser->isVisible());

    // The button shows the same chooser object again, with its folder, list and selection as they
    // were left.
    QCOMPARE(openChooser(mainWindow()), chooser.data());
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->folderPath(), nativeClean(work("graphs")));
    QCOMPARE(currentFolderCaption(chooser), QStringLiteral("graphs"));
    QCOMPARE(fileNames(chooser), (QStringList{"a.bmp", "b.bmp"}));
    QCOMPARE(chooser->selectedFileName(), QStringLiteral("b.bmp"));
    QCOMPARE(driveShown(chooser), nativeClean(QStorageInfo(workingFolder()).rootPath()));
}

void TestGraphChooser::closedChooserStartsAfresh()
{
    QVERIFY(QDir(workingFolder()).mkdir("graphs"));
    startWindow();
    mainWindow().show();

    QPointer<GraphChooserWindow> first = openChooser(mainWindow());
    openFolder(first, "graphs");
    QCOMPARE(first->folderPath(), nativeClean(work("graphs")));
    // close() followed by the deferred deletions destroys the window, which the null QPointer
    // proves.
    QVERIFY(first->close());
    discardClosedWindows();
    QVERIFY(!first);

    // The folder last shown in this run is where the new one starts.
    GraphChooserWindow *second = openChooser(mainWindow());
    QVERIFY(second);
    QVERIFY(second->isVisible());
    QCOMPARE(second->folderPath(), nativeClean(work("graphs")));
}

void TestGraphChooser::startsAtThePicturesFolderOrHome_data()
{
    QTest::addColumn<QString>("opened"); // the picture opened first, none for the sample
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("startsIn");
    QTest::newRow("sample, home") << QString() << "ev"
                                  << "ev";
    QTest::newRow("picture in resimler") << "resimler/a.bmp"
                                         << "ev"
                                         << "resimler";
    QTest::newRow("picture's folder gone, home") << "silinen/a.bmp"
                                                 << "ev"
                                                 << "ev";
}

void TestGraphChooser::startsAtThePicturesFolderOrHome()
{
    QFETCH(QString, opened);
    QFETCH(QString, home);
    QFETCH(QString, startsIn);
    for (const char *folder : {"ev", "resimler", "silinen"})
        QVERIFY(QDir(workingFolder()).mkdir(folder));
    QVERIFY(writeBytes(work("resimler/a.bmp"), encoded(solidImage(30, 20, Qt::red), "BMP")));
    QVERIFY(writeBytes(work("silinen/a.bmp"), encoded(solidImage(30, 20, Qt::red), "BMP")));
    // The fake platform's home is set before start-up, which is where the chooser falls back to.
    platform().home = work(home);
    startWindow();
    mainWindow().show();
    if (!opened.isEmpty())
        QVERIFY(testing::openGraphPictureNow(mainWindow(), work(opened)));
    // silinen goes after its picture was opened, so in that row the chooser finds the picture's
    // folder gone and starts at home.
    QVERIFY(QDir(work("silinen")).removeRecursively());

    GraphChooserWindow *chooser = openChooser(mainWindow());
    QVERIFY(chooser);
    QCOMPARE(chooser->folderPath(), nativeClean(work(startsIn)));
    // The path box shows the same folder the lists start in.
    QCOMPARE(pathBox(chooser)->text(), nativeClean(work(startsIn)));
    QVERIFY(platform().messages.isEmpty());
}

void TestGraphChooser::pathBoxGoesWhereTyped_data()
{
    QTest::addColumn<QString>("typed");    // relative to the working folder, or absolute
    QTest::addColumn<QString>("folder");   // shown afterwards, relative to the working folder
    QTest::addColumn<QString>("selected"); // the picture shown, empty when none was opened
    QTest::addColumn<QString>("refusal");  // the start of the message, empty when none
    QTest::newRow("folder") << "resimler"
                            << "resimler" << QString() << QString();
    QTest::newRow("folder with a slash at its end") << "resimler/"
                                                    << "resimler" << QString() << QString();
    QTest::newRow("picture file") << "resimler/b.bmp"
                                  << "resimler"
                                  << "b.bmp" << QString();
    // An empty folder column means work("") gives the working folder, so the chooser stays where
    // it opened; the refusal text only has to start with a double quote.
    QTest::newRow("no such path") << "yok/x.bmp"
                                  << "" << QString() << "\"";
    QTest::newRow("not a picture") << "resimler/notlar.txt"
                                   << "" << QString() << "\"";
}

void TestGraphChooser::pathBoxGoesWhereTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, folder);
    QFETCH(QString, selected);
    QFETCH(QString, refusal);
    QVERIFY(QDir(workingFolder()).mkdir("resimler"));
    QVERIFY(writeBytes(work("resimler/b.bmp"), encoded(solidImage(40, 30, Qt::blue), "BMP")));
    QVERIFY(writeBytes(work("resimler/notlar.txt"), "x"));
    startWindow();
    mainWindow().show();
    const std::string graphBefore = mainWindow().state().graphPath;
    GraphChooserWindow *chooser = openChooser(mainWindow());
    QVERIFY(chooser);

    QLineEdit *box = pathBox(chooser);
    box->setFocus();
    // Selecting all lets the typed path replace the path already shown.
    box->selectAll();
    // The full absolute path is typed one key at a time into the box.
    QTest::keyClicks(box, work(typed));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(testing::waitForPictureReading());

    // Enter goes to the path only: it never confirms the picture as "Tamam" would.
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->folderPath(), nativeClean(work(folder)));
    QCOMPARE(chooser->selectedFileName(), selected);
    if (selected.isEmpty()) {
        QCOMPARE(mainWindow().state().graphPath, graphBefore);
    } else {
        QCOMPARE(QString::fromStdString(mainWindow().state().graphPath),
                 nativeClean(work("resimler/" + selected)));
        QCOMPARE(mainWindow().controls().canvas->picture().size(), QSize(40, 30));
    }
    QCOMPARE(platform().messages.size(), refusal.isEmpty() ? 0 : 1);
    if (!refusal.isEmpty())
        QVERIFY(platform().messages[0].text.startsWith(refusal));
}

void TestGraphChooser::threeClicksInTurn()
{
    struct Picture {
        QString name;
        QSize size;
        QRgb colour;
    };
    const Picture pictures[] = {
        {"a.bmp", QSize(120, 90), qRgb(255, 0, 0)},
        {"b.jpg", QSize(200, 150), qRgb(0, 255, 0)},
        {"c.gif", QSize(80, 60), qRgb(0, 0, 255)},
    };
    writePicture("a.bmp", encoded(solidImage(120, 90, QColor(255, 0, 0)), "BMP"));
    writePicture("b.jpg", encoded(solidImage(200, 150, QColor(0, 255, 0)), "JPEG"));
    writePicture("c.gif", testing::solidGif(80, 60, qRgb(0, 0, 255)));

    startWindow();
    mainWindow().show();
    const GraphCanvas *canvas = mainWindow().controls().canvas;
    const QPoint corner = canvas->pos();
    GraphChooserWindow *chooser = openChooser(mainWindow());

    for (const Picture &picture : pictures) {
        clickFile(chooser, picture.name);
        QCOMPARE(canvas->picture().size(), picture.size);
        // The canvas is 4 pixels larger each way than its picture, so 120×90 gives 124×94.
        QCOMPARE(canvas->size(), picture.size + QSize(4, 4));
        // The canvas keeps its top-left corner for every picture size.
        QCOMPARE(canvas->pos(), corner);
        const QColor shown =
            canvas->picture().pixelColor(picture.size.width() / 2, picture.size.height() / 2);
        const QColor wanted(picture.colour);
        // A tolerance of 8 per channel allows for JPEG's loss of exactness in b.jpg.
        QVERIFY2(qAbs(shown.red() - wanted.red()) < 8 && qAbs(shown.green() - wanted.green()) < 8 &&
                     qAbs(shown.blue() - wanted.blue()) < 8,
                 qPrintable(picture.name));
        // The stored path is the cleaned folder, the native separator and the file name.
        QCOMPARE(QString::fromStdString(mainWindow().state().graphPath),
                 nativeClean(workingFolder()) + QDir::separator() + picture.name);
    }
    QVERIFY(platform().messages.isEmpty());
    // Clicking files only previews them; the chooser stays open throughout.
    QVERIFY(chooser->isVisible());
}

void TestGraphChooser::cancelAfterClick()
{
    writePicture("first.bmp", encoded(solidImage(60, 40, Qt::red), "BMP"));
    writePicture("second.gif", testing::solidGif(90, 70, qRgb(0, 0, 255)));
    startWindow();
    mainWindow().show();
    const MainWindowControls &c = mainWindow().controls();

    // A graph confirmed earlier names the file shown in Label19.
    GraphChooserWindow *chooser = openChooser(mainWindow());
    clickFile(chooser, "first.bmp");
    chooser->confirmButton()->click();
    QCOMPARE(c.pointsFileLabel->text(), QStringLiteral("first_0.txt"));

    // The returned pointer is ignored because the same chooser is shown again.
    openChooser(mainWindow());
    clickFile(chooser, "second.gif");
    // The click previews second.gif on the canvas before the cancel.
    QCOMPARE(c.canvas->picture().size(), QSize(90, 70));
    chooser->cancelButton()->click();

    QVERIFY(!chooser->isVisible());
    QVERIFY(mainWindow().isVisible());
    // The confirmed picture is back with its path, so the names belong to the picture shown.
    QCOMPARE(c.canvas->picture().size(), QSize(60, 40));
    QCOMPARE(c.canvas->size(), QSize(64, 44));
    QCOMPARE(c.canvas->picture().pixelColor(30, 20), QColor(Qt::red));
    QCOMPARE(QString::fromStdString(mainWindow().state().graphPath),
             nativeClean(workingFolder()) + QDir::separator() + "first.bmp");
    // The chooser's selection goes back to the confirmed file as well.
    QCOMPARE(chooser->selectedFileName(), QStringLiteral("first.bmp"));
    QCOMPARE(mainWindow().state().lineNumber, 0);
    for (QLineEdit *box : {c.x0ValueBox, c.y0ValueBox, c.x1ValueBox, c.y1ValueBox})
        QVERIFY(box->text().isEmpty());
    QCOMPARE(c.pointsFileLabel->text(), QStringLiteral("first_0.txt"));
    QCOMPARE(mainWindow().state().pointsFileName, std::string("first_0.txt"));

    // Closing by the frame abandons the choice alike; before any confirmed graph the start
    // picture comes back, with no path.
    openChooser(mainWindow());
    clickFile(chooser, "second.gif");
    // Closing by the frame is done in place of the cancel button.
    QVERIFY(chooser->close());
    discardClosedWindows();
    QCOMPARE(c.canvas->picture().size(), QSize(60, 40));
    QCOMPARE(QString::fromStdString(mainWindow().state().graphPath),
             nativeClean(workingFolder()) + QDir::separator() + "first.bmp");

    // A new start builds a new main window with no graph confirmed yet, so a new chooser is opened
    // for it.
    startWindow();
    const QImage start = mainWindow().controls().canvas->picture();
    GraphChooserWindow *freshChooser = openChooser(mainWindow());
    clickFile(freshChooser, "second.gif");
    freshChooser->cancelButton()->click();
    QCOMPARE(mainWindow().controls().canvas->picture(), start);
    QVERIFY(mainWindow().state().graphPath.empty());
    // With nothing confirmed in this run, the selection ends empty.
    QCOMPARE(freshChooser->selectedFileName(), QString());
    QVERIFY(platform().messages.isEmpty());
}

void TestGraphChooser::enterConfirmsAndEscapeGivesUp_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("hides");
    // "Tamam" with no picture clicked asks for one.
    QTest::addColumn<bool>("asksForPicture");

    // Escape hides the chooser from any of the five controls that take the keyboard.
    for (const char *name : {"Drive1", "Dir1", "File1", "Command1", "Command2"})
        QTest::addRow("%s Esc", name)
            << QString::fromLatin1(name) << int(Qt::Key_Escape) << true << false;
    QTest::newRow("Drive1 Enter") << "Drive1" << int(Qt::Key_Return) << false << true;
    QTest::newRow("File1 Enter") << "File1" << int(Qt::Key_Return) << false << true;
    QTest::newRow("File1 keypad Enter") << "File1" << int(Qt::Key_Enter) << false << true;
    QTest::newRow("Command1 Enter") << "Command1" << int(Qt::Key_Return) << false << true;
    // Enter in the folder list opens the folder, and goes no further.
    QTest::newRow("Dir1 Enter") << "Dir1" << int(Qt::Key_Return) << false << false;
    // A button that has the keyboard is pressed itself.
    QTest::newRow("Command2 Enter") << "Command2" << int(Qt::Key_Return) << true << false;
}

void TestGraphChooser::enterConfirmsAndEscapeGivesUp()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(bool, hides);
    QFETCH(bool, asksForPicture);

    startWindow();
    mainWindow().show();
    GraphChooserWindow *chooser = openChooser(mainWindow());
    QWidget *widget = chooser->findChild<QWidget *>(control);
    QVERIFY(widget);
    // The focus decides which control handles the key; keyClick alone would not give it the focus.
    widget->setFocus();
    QTest::keyClick(widget, static_cast<Qt::Key>(key));

    QCOMPARE(chooser->isVisible(), !hides);
    QCOMPARE(platform().messages.size(), asksForPicture ? 1 : 0);
    if (asksForPicture)
        QCOMPARE(platform().messages.front().text,
                 QStringLiteral("Önce bir grafik dosyası seçiniz."));
}

void TestGraphChooser::joinGraphPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("joined");

    // A separator is always put between folder and name, even after a root that already ends in
    // one: "/" and "x.bmp" give "//x.bmp".
    QTest::newRow("root folder") << "/" << QChar('/') << "//x.bmp";
    QTest::newRow("drive root") << "C:\\" << QChar('\\') << "C:\\\\x.bmp";
    QTest::newRow("folder") << "/home/u" << QChar('/') << "/home/u/x.bmp";
    QTest::newRow("drive folder") << "C:\\Grafikler" << QChar('\\') << "C:\\Grafikler\\x.bmp";
}

void TestGraphChooser::joinGraphPath()
{
    QFETCH(QString, folder);
    QFETCH(QChar, separator);
    QFETCH(QString, joined);

    // Qualified with tarlen:: because the test method of the same name hides the free function.
    QCOMPARE(tarlen::joinGraphPath(folder, separator, "x.bmp"), joined);
}

void TestGraphChooser::clickedPathJoinsFolderAndName()
{
    // A standalone chooser tells which path a click on a name gives.
    QVERIFY(QDir(workingFolder()).mkdir("şekiller"));
    QVERIFY(writeBytes(work("şekiller/eğri.JPG"), "x"));
    GraphChooserWindow chooser(platform());
    chooser.show();
    QStringList clicked;
    // Every path the chooser emits on a click is collected, so the check also proves there was
    // exactly one emission.
    connect(&chooser, &GraphChooserWindow::fileClicked, this,
            [&clicked](const QString &path) { clicked.append(path); });

    openFolder(&chooser, "şekiller");
    clickFile(&chooser, "eğri.JPG");

    // The non-ASCII folder and file names pass through unchanged into the emitted path.
    QCOMPARE(clicked, QStringList{nativeClean(work("şekiller")) + QDir::separator() +
                                  QStringLiteral("eğri.JPG")});
}

void TestGraphChooser::goodPictureVariants_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    // Every variant is 50×30 in the colour (200,40,40), so one check of size and colour serves all
    // rows.
    const QImage solid = solidImage(50, 30, QColor(200, 40, 40));
    QTest::newRow("24-bit bmp") << "a.bmp" << encoded(solid, "BMP");
    QImage indexed = solid.convertToFormat(QImage::Format_Indexed8);
    QTest::newRow("8-bit palette bmp") << "b.bmp" << encoded(indexed, "BMP");
    QTest::newRow("top-down bmp") << "c.bmp" << testing::topDownBmp(solid);
    QTest::newRow("jpeg") << "d.jpg" << encoded(solid, "JPEG");
    QTest::newRow("progressive jpeg") << "e.jpg" << encoded(solid, "JPEG", true);
    QTest::newRow("jpeg with bytes after its end")
        << "f.jpg" << encoded(solid, "JPEG") + QByteArray("trailing bytes");
    QTest::newRow("gif") << "g.gif" << testing::solidGif(50, 30, qRgb(200, 40, 40));
    QTest::newRow("png") << "i.png" << encoded(solid, "PNG");
    QTest::newRow("grey png") << "j.PNG"
                              << encoded(solidImage(50, 30, QColor(200, 200, 200))
                                             .convertToFormat(QImage::Format_Grayscale8),
                                         "PNG");
    QTest::newRow("tiff") << "k.tiff" << testing::tiffPages({{QSize(50, 30), qRgb(200, 40, 40)}});
    QTest::newRow("tiff written by Qt") << "l.TIF" << encoded(solid, "TIFF");
    // The file's contents decide how it is read, not its extension.
    QTest::newRow("bmp under a jpg name") << "m.jpg" << encoded(solid, "BMP");
    QTest::newRow("gif with an extension block")
        << "h.gif"
        << testing::gifBytes(
               50, 30, qRgb(200, 40, 40), qRgb(0, 0, 0), [](int, int) { return false; }, true);
}

void TestGraphChooser::goodPictureVariants()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);

    writePicture(name, bytes);
    startWindow();
    mainWindow().show();
    GraphChooserWindow *chooser = openChooser(mainWindow());

    clickFile(chooser, name);

    // value(0) gives an empty message when none exists, so the failure text is available in either
    // case.
    QVERIFY2(platform().messages.isEmpty(), qPrintable(platform().messages.value(0).text));
    QCOMPARE(mainWindow().controls().canvas->picture().size(), QSize(50, 30));
    // The red channel at the centre, (25,15), must be within 8 of 200.
    QVERIFY(qAbs(mainWindow().controls().canvas->picture().pixelColor(25, 15).red() - 200) < 8);
    QVERIFY(QString::fromStdString(mainWindow().state().graphPath).endsWith(name));
}

void TestGraphChooser::badPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("tooLarge");

    const QImage picture = solidImage(64, 48, QColor(10, 120, 200));
    const QByteArray bmp = encoded(picture, "BMP");
    const QByteArray jpeg = encoded(picture, "JPEG");
    const QByteArray gif = testing::solidGif(64, 48, qRgb(10, 120, 200));

    QTest::newRow("empty bmp") << "bos.bmp" << QByteArray() << false;
    QTest::newRow("empty jpeg") << "bos.jpg" << QByteArray() << false;
    QTest::newRow("empty gif") << "bos.gif" << QByteArray() << false;
    QTest::newRow("bmp cut in half") << "yarim.bmp" << bmp.left(bmp.size() / 2) << false;
    QTest::newRow("bmp header alone") << "baslik.bmp" << bmp.left(54) << false;
    QTest::newRow("jpeg cut in half") << "yarim.jpg" << jpeg.left(jpeg.size() / 2) << false;
    QTest::newRow("jpeg without its end") << "sonsuz.jpg" << jpeg.chopped(2) << false;
    QTest::newRow("gif cut in half") << "yarim.gif" << gif.left(gif.size() / 2) << false;
    const QByteArray png = encoded(picture, "PNG");
    QTest::newRow("png cut in half") << "yarim.png" << png.left(png.size() / 2) << false;
    QTest::newRow("text under a jpg name") << "metin.jpg" << QByteArray("not a picture") << false;
    QTest::newRow("text under a png name") << "metin.png" << QByteArray("not a picture") << false;
    // The header declares a picture of 20000 by 8000, the one row expected to be refused as too
    // large.
    QTest::newRow("too large bmp") << "dev.bmp" << testing::bmpHeaderOnly(20000, 8000) << true;
}

void TestGraphChooser::badPicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, tooLarge);

    // A good picture is shown first, so the test can check that the bad one leaves it, its size
    // and its path in place.
    writePicture("iyi.bmp", encoded(solidImage(70, 50, Qt::green), "BMP"));
    writePicture(name, bytes);
    startWindow();
    mainWindow().show();
    const GraphCanvas *canvas = mainWindow().controls().canvas;
    GraphChooserWindow *chooser = openChooser(mainWindow());
    clickFile(chooser, "iyi.bmp");
    const QImage shown = canvas->picture();
    const QSize canvasSize = canvas->size();
    const std::string graphPath = mainWindow().state().graphPath;
    QVERIFY(platform().messages.isEmpty());

    clickFile(chooser, name);

    QCOMPARE(platform().messages.size(), 1);
    const auto &message = platform().messages.first();
    QCOMPARE(message.title, QStringLiteral("Dikkat!"));
    QCOMPARE(message.icon, MessageIcon::Exclamation);
    QVERIFY2(message.text.contains(name), qPrintable(message.text));
    // Only the too-large row's message contains "çok büyük"; the other rows must not contain it.
    QCOMPARE(message.text.contains(QStringLiteral("çok büyük")), tooLarge);
    // The refusal names the real limit.
    QCOMPARE(message.text.contains(QStringLiteral("150 milyon")), tooLarge);
    QCOMPARE(canvas->size(), canvasSize);
    QCOMPARE(canvas->picture(), shown);
    QCOMPARE(mainWindow().state().graphPath, graphPath);
    // A refused picture keeps the chooser open for another pick.
    QVERIFY(chooser->isVisible());
}

void TestGraphChooser::fileGoneSinceListing()
{
    writePicture("iyi.bmp", encoded(solidImage(70, 50, Qt::green), "BMP"));
    writePicture("gidecek.png", encoded(solidImage(30, 20, Qt::red), "PNG"));
    startWindow();
    mainWindow().show();
    GraphChooserWindow *chooser = openChooser(mainWindow());
    clickFile(chooser, "iyi.bmp");
    // The file is removed after the list was filled, so its name is still there to click.
    QVERIFY(QFile::remove(work("gidecek.png")));

    clickFile(chooser, "gidecek.png");

    QCOMPARE(platform().messages.size(), 1);
    QVERIFY2(platform().messages.first().text.contains(QStringLiteral("gidecek.png")) &&
                 platform().messages.first().text.contains(QStringLiteral("artık yok")),
             qPrintable(platform().messages.first().text));
    // The picture shown before, iyi.bmp at 70×50, stays on the canvas, and its path stays in the
    // state.
    QCOMPARE(mainWindow().controls().canvas->picture().size(), QSize(70, 50));
    QVERIFY(
        QString::fromStdString(mainWindow().state().graphPath).endsWith(QStringLiteral("iyi.bmp")));
}

QTEST_MAIN(TestGraphChooser)
#include "tst_graph_chooser.moc"
