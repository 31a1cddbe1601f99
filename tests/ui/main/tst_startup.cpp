/*
 * Checks what startUp does before the window is shown: the narrow-screen warning, the start values
 * of state and markers, format choices read from xformats.txt and yformats.txt, the refusal to
 * read settings that are not regular files, and the finishing of file rewrites and appends that a
 * kill cut short. Tests write their files in the current folder and then call startWindow;
 * makeWindow followed by a separate startUp call lets a test act in between. Messages shown are
 * read back from platform().messages.
 */
#include "core/files/rewrite_journal.h"
#include "core/files/text_file.h"
#include "tests/support/main_window_test.h"
#include "tests/support/real_failures.h"
#include "ui/main/digitizer_window.h"
#include "ui/main/program_start.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <sys/stat.h>

using namespace tarlen;

namespace {

void writeFile(const QString &name, const QByteArray &contents)
{
    // Opening for writing truncates an existing file in place, keeping its inode, which the hard
    // link in finishesRewritesAKillCutOff relies on.
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

QStringList checkedOptions(const DigitizerWindow &mainWindow)
{
    QStringList checked;
    // Option4 to Option9 are the six format options; the result lists the checked ones in name
    // order.
    for (int i = 4; i <= 9; ++i) {
        const QString name = QStringLiteral("Option%1").arg(i);
        if (mainWindow.findChild<QRadioButton *>(name)->isChecked())
            checked.append(name);
    }
    return checked;
}

QStringList topLevelNames()
{
    QStringList names;
    for (const QWidget *w : QApplication::topLevelWidgets())
        names.append(w->objectName());
    // Sorted so that the comparison does not depend on the order topLevelWidgets returns.
    names.sort();
    return names;
}

} // namespace

class TestStartUp : public testing::MainWindowTest {
    Q_OBJECT

public:
    TestStartUp() : MainWindowTest(Start::ByTheTest) {}

private slots:
    void screenCheck_data();
    void screenCheck();
    void windowIsShownOnlyAfterStartUp();
    void savedFormatChoices_data();
    void savedFormatChoices();
    void settingsThatAreNoFilesDoNotHoldStartUp();
    void startValues();
    void finishesRewritesAKillCutOff();
    void loadsOnlyThePictureStore();
};

void TestStartUp::screenCheck_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("warned");

    // The rows show the warning depends on width alone: 1023 × 768 warns, while 1024 × 600 does
    // not.
    QTest::newRow("800 x 600") << QSize(800, 600) << true;
    QTest::newRow("1023 x 768") << QSize(1023, 768) << true;
    QTest::newRow("1024 x 600") << QSize(1024, 600) << false;
    QTest::newRow("1280 x 1024") << QSize(1280, 1024) << false;
}

void TestStartUp::screenCheck()
{
    QFETCH(QSize, screen);
    QFETCH(bool, warned);

    platform().screen = screen;
    startWindow();

    if (!warned) {
        QVERIFY(platform().messages.isEmpty());
        return;
    }
    QCOMPARE(platform().messages.size(), 1);
    const auto &message = platform().messages.first();
    QCOMPARE(message.title, QStringLiteral("Dikkat!"));
    QCOMPARE(message.text, QStringLiteral(" Ekran çözünürlüğünüz: \n   %1 × %2'dür.\n"
                                          "   1024 × 768 önerilir. ")
                               .arg(screen.width())
                               .arg(screen.height()));
    QCOMPARE(message.icon, MessageIcon::Exclamation);
}

// Records what the main window holds when it is first shown.
class FirstShow : public QObject {
public:
    explicit FirstShow(DigitizerWindow &mainWindow) : mainWindow_(mainWindow)
    {
        mainWindow.installEventFilter(this);
    }

    bool shown = false;
    QString sizeCaption;
    QString caption;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only the first Show is recorded, so a later show cannot overwrite what start-up had
        // left.
        if (event->type() == QEvent::Show && !shown) {
            shown = true;
            sizeCaption = mainWindow_.controls().markerSizeLabel->text();
            caption = mainWindow_.windowTitle();
        }
        return false;
    }

private:
    DigitizerWindow &mainWindow_;
};

void TestStartUp::windowIsShownOnlyAfterStartUp()
{
    platform().screen = QSize(800, 600);
    makeWindow();
    DigitizerWindow &mainWindow = this->mainWindow();
    FirstShow firstShow(mainWindow);
    bool visibleWhileWarning = true;
    // Called while the warning box is open; it records whether the window was already visible
    // then.
    platform().whileMessageOpen = [&] { visibleWhileWarning = mainWindow.isVisible(); };

    startAndShowMainWindow(mainWindow);

    QCOMPARE(platform().messages.size(), 1);
    QVERIFY(!visibleWhileWarning);
    QVERIFY(firstShow.shown);
    // Start-up had run to its last step when the window appeared: the size caption is the
    // scroll bar's 2, not the stored 1, and the caption names the product.
    QCOMPARE(firstShow.sizeCaption, QStringLiteral("2"));
    QVERIFY(firstShow.caption.contains(QStringLiteral("Tarlen")));
    QVERIFY(mainWindow.isVisible());
    QVERIFY(mainWindow.windowState() & Qt::WindowMaximized);
}

void TestStartUp::savedFormatChoices_data()
{
    QTest::addColumn<QByteArray>("xFile");
    QTest::addColumn<QByteArray>("yFile");
    QTest::addColumn<int>("xIndex");
    QTest::addColumn<int>("yIndex");
    QTest::addColumn<QStringList>("checked");

    // An empty file content stands for no file at all.
    QTest::newRow("x 3, y 1") << QByteArray(" 3 \r\n") << QByteArray(" 1 \r\n") << 3 << 1
                              << QStringList{"Option6", "Option7"};
    QTest::newRow("no files") << QByteArray() << QByteArray() << 0 << 0
                              << QStringList{"Option5", "Option8"};
    QTest::newRow("x 1 only") << QByteArray(" 1 \r\n") << QByteArray() << 1 << 0
                              << QStringList{"Option4", "Option8"};
    // Out-of-range indexes are kept in state as read, 7 and 2, while the options fall back to the
    // same pair as with no files.
    QTest::newRow("out of range") << QByteArray(" 7 \r\n") << QByteArray(" 2 \r\n") << 7 << 2
                                  << QStringList{"Option5", "Option8"};
}

void TestStartUp::savedFormatChoices()
{
    QFETCH(QByteArray, xFile);
    QFETCH(QByteArray, yFile);
    QFETCH(int, xIndex);
    QFETCH(int, yIndex);
    QFETCH(QStringList, checked);

    if (!xFile.isEmpty())
        writeFile(QStringLiteral("xformats.txt"), xFile);
    if (!yFile.isEmpty())
        writeFile(QStringLiteral("yformats.txt"), yFile);

    startWindow();

    QCOMPARE(mainWindow().state().xFormatIndex, xIndex);
    QCOMPARE(mainWindow().state().yFormatIndex, yIndex);
    QCOMPARE(checkedOptions(mainWindow()), checked);
    QVERIFY(platform().messages.isEmpty());
}

// A FIFO or a device in place of a settings file is not read: start-up neither waits for a
// writer nor reads without end, and the design selection stays.
void TestStartUp::settingsThatAreNoFilesDoNotHoldStartUp()
{
    QVERIFY(testing::makeFifo("xformats.txt"));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), QStringLiteral("yformats.txt")));

    startWindow();

    QCOMPARE(mainWindow().state().xFormatIndex, 0);
    QCOMPARE(mainWindow().state().yFormatIndex, 0);
    QCOMPARE(checkedOptions(mainWindow()), (QStringList{"Option5", "Option8"}));
    QVERIFY(platform().messages.isEmpty());
}

// A kill during delete-last in the last run left a half-rewritten file with its journal, and
// the new contents of another not yet renamed: start-up puts the old records back and clears
// both side files.
void TestStartUp::finishesRewritesAKillCutOff()
{
    const QByteArray old = "1.0  2.0\r\n3.0  4.0\r\n";
    writeFile(QStringLiteral("graf_1.txt"), old);
    // Two more names for graf_1: a symbolic link and a hard link sharing its inode. After start-up
    // the hard link must read the old records too, so the restore has to write back into that same
    // inode.
    QVERIFY(QFile::link(QStringLiteral("graf_1.txt"), QStringLiteral("graf_1_link.txt")));
    QVERIFY(::link("graf_1.txt", "graf_1_copy.txt") == 0);
    struct stat info {};
    QVERIFY(::stat("graf_1.txt", &info) == 0);
    // The journal is bound to the file's device and inode and to the old length; it holds the
    // header, then the old bytes, then a trailer computed from both.
    const std::string header = journalHeader(
        {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
        static_cast<std::size_t>(old.size()));
    const std::string journal =
        header + old.toStdString() + journalTrailer(header, old.toStdString());
    writeFile(QString::fromStdString(journalNameOf("graf_1.txt")),
              QByteArray::fromStdString(journal));
    // sizeof - 1 drops only the string's closing null and keeps the embedded nulls, which a
    // QByteArray built from a plain char pointer would stop at.
    static const char garbled[] = "1.0           2.0\r\n3.0   \0\0\0";
    writeFile(QStringLiteral("graf_1.txt"), QByteArray(garbled, sizeof garbled - 1));
    writeFile(QStringLiteral("graf_2.txt"), old);
    // The temporary file holds a half-written new content for graf_2, which start-up discards,
    // leaving graf_2 as it was.
    writeFile(QString::fromStdString(temporaryNameOf("graf_2.txt")), "1.0    ");
    // A batch a kill cut off after its first piece: its note gives the length before it.
    writeFile(QStringLiteral("graf_3.txt"), old + "5.0  6.0\r\n7.");
    // Read again so that the append note names graf_3's own device and inode.
    QVERIFY(::stat("graf_3.txt", &info) == 0);
    writeFile(QString::fromStdString(appendNoteNameOf("graf_3.txt")),
              QByteArray::fromStdString(appendNoteText({{static_cast<std::uint64_t>(info.st_dev),
                                                         static_cast<std::uint64_t>(info.st_ino)},
                                                        static_cast<std::uint64_t>(old.size()),
                                                        std::nullopt})));

    startWindow();

    for (const char *name : {"graf_1.txt", "graf_1_copy.txt", "graf_2.txt", "graf_3.txt"}) {
        QFile file(QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
    }
    // Only the five names remain: the journal, the temporary file and the append note are removed,
    // and the symbolic link stays.
    QCOMPARE(QDir().entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name),
             (QStringList{"graf_1.txt", "graf_1_copy.txt", "graf_1_link.txt", "graf_2.txt",
                          "graf_3.txt"}));
    // The batch cut back is told; the rewrites put back are not, as nothing of them is lost.
    QCOMPARE(platform().messages.size(), 1);
    QVERIFY2(platform().messages.first().text.contains(QStringLiteral("\"graf_3.txt\"")) &&
                 platform().messages.first().text.contains(QStringLiteral("geri alındı")),
             qPrintable(platform().messages.first().text));
}

void TestStartUp::startValues()
{
    makeWindow();
    // A line number set before startUp shows that start-up resets it to 0.
    mainWindow().state().lineNumber = 5;
    mainWindow().startUp();

    const DigitizerState &state = mainWindow().state();
    QCOMPARE(state.symbolSize, 2);
    QCOMPARE(state.symbolKind, 4);
    QCOMPARE(state.markerColor, (MarkerColor{0, 0, 255}));
    QCOMPARE(state.lineNumber, 0);
    QVERIFY(state.pointsFileName.empty());
    QVERIFY(mainWindow().windowTitle().contains(QStringLiteral("Tarlen")));
    // startUp leaves showing the window to the caller.
    QVERIFY(!mainWindow().isVisible());
}

void TestStartUp::loadsOnlyThePictureStore()
{
    makeWindow();
    const QStringList before = topLevelNames();
    mainWindow().startUp();

    QStringList expected = before;
    expected.append(QStringLiteral("Form6"));
    expected.sort();
    // Start-up adds exactly one top-level window, Form6, the pointer selection window, which stays
    // hidden and has no parent.
    QCOMPARE(topLevelNames(), expected);
    QWidget *store = mainWindow().windows().loaded(SecondaryWindow::PointerSelectionWindow);
    QVERIFY(store);
    QVERIFY(!store->isVisible());
    QVERIFY(!store->parentWidget());
}

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"
