/*
 * Tests the x and y format save buttons of the digitizer main window. Each test picks a format
 * radio option through a pointer to a MainWindowControls member, then clicks that axis's save
 * button. It then checks the bytes in xformats.txt or yformats.txt, the format index held in
 * DigitizerState and the messages the fake platform collected. A second startWindow call reads the
 * saved file back, so the order is fixed: write the file, then start again. Failed writes are
 * forced by a folder standing under the file's name, or by a file-size limit.
 */
#include "tests/support/control_members.h"
#include "tests/support/main_window_test.h"
#include "tests/support/real_failures.h"
#include "ui/main/digitizer_window.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tarlen;
using testing::ButtonMember;
using testing::fileBytes;
using testing::OptionMember;

namespace {

// Returns xFormatIndex for "x" and yFormatIndex for any other string, so the data rows pass only
// "x" or "y".
int formatIndex(const DigitizerState &state, const QString &axis)
{
    return axis == QLatin1String("x") ? state.xFormatIndex : state.yFormatIndex;
}

} // namespace

class TestFormatSettingButtons : public testing::MainWindowTest {
    Q_OBJECT

public:
    // Each test calls startWindow itself, after laying down any files that start-up should find.
    TestFormatSettingButtons() : MainWindowTest(Start::ByTheTest) {}

private slots:
    void saveWritesTheChosenPattern_data();
    void saveWritesTheChosenPattern();
    void failedWriteIsReported_data();
    void failedWriteIsReported();
    void failedSaveKeepsTheSavedChoice();
};

// Each row names the save button to press, the option to click first, the file the save must
// write, the other axis's file that must stay absent, its exact bytes and the index the state must
// then hold.
void TestFormatSettingButtons::saveWritesTheChosenPattern_data()
{
    QTest::addColumn<ButtonMember>("save");
    QTest::addColumn<OptionMember>("option"); // none: the option selected at start-up
    QTest::addColumn<QString>("axis");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("untouched");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("index");

    using C = MainWindowControls;
    // The written line is the index with a space on each side and CRLF, so index 3 gives " 3
    // \r\n".
    QTest::newRow("x 0.000E+00") << &C::xFormatSaveButton << &C::xScientificOption << "x"
                                 << "xformats.txt"
                                 << "yformats.txt" << QByteArray(" 3 \r\n") << 3;
    // A null OptionMember means nothing is clicked, so the save writes whatever x option start-up
    // left selected; the row expects index 2.
    QTest::newRow("x 0.0000 as designed") << &C::xFormatSaveButton << OptionMember() << "x"
                                          << "xformats.txt"
                                          << "yformats.txt" << QByteArray(" 2 \r\n") << 2;
    QTest::newRow("y 0.0") << &C::yFormatSaveButton << &C::yOneDecimalOption << "y"
                           << "yformats.txt"
                           << "xformats.txt" << QByteArray(" 1 \r\n") << 1;
    QTest::newRow("y 0.000E+00") << &C::yFormatSaveButton << &C::yScientificOption << "y"
                                 << "yformats.txt"
                                 << "xformats.txt" << QByteArray(" 3 \r\n") << 3;
}

// Clicks the row's option (if any), saves, checks the file and the state, then restarts and
// compares every checked radio button before and after the restart.
void TestFormatSettingButtons::saveWritesTheChosenPattern()
{
    QFETCH(ButtonMember, save);
    QFETCH(OptionMember, option);
    QFETCH(QString, axis);
    QFETCH(QString, written);
    QFETCH(QString, untouched);
    QFETCH(QByteArray, bytes);
    QFETCH(int, index);

    // A file from an earlier run is replaced whole; its 7 selects no option at start-up.
    {
        // The expected bytes hold a single line, so a leftover " 1 \r\n" from this two-line file
        // would fail the compare at the end.
        QFile earlier(written);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write(" 7 \r\n 1 \r\n");
    }
    startWindow();
    // The pointer to member is null for rows that keep the start-up choice.
    if (option)
        (controls().*option)->click();

    QTest::mouseClick(controls().*save, Qt::LeftButton);

    QCOMPARE(fileBytes(written), bytes);
    // Only the chosen axis's file may be created; saving x never writes the y file, nor the other
    // way round.
    QVERIFY(!QFile::exists(untouched));
    QCOMPARE(formatIndex(mainWindow().state(), axis), index);
    QVERIFY(platform().messages.isEmpty());
    // Records the objectName of every checked radio in both axes' groups, so the restart below is
    // compared against the whole selection, not one button.
    QStringList checkedAfterSave;
    for (const QRadioButton *radio : mainWindow().findChildren<QRadioButton *>())
        if (radio->isChecked())
            checkedAfterSave.append(radio->objectName());

    // The next start selects what was saved.
    startWindow();
    // This is the window built by the second startWindow, which has read back the file just saved.
    QStringList checked;
    for (const QRadioButton *radio : mainWindow().findChildren<QRadioButton *>())
        if (radio->isChecked())
            checked.append(radio->objectName());
    QCOMPARE(checked, checkedAfterSave);
}

// The x row clicks the one-decimal option, index 1; the y row clicks the scientific option, index
// 3.
void TestFormatSettingButtons::failedWriteIsReported_data()
{
    QTest::addColumn<ButtonMember>("save");
    QTest::addColumn<OptionMember>("option");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("axis");
    QTest::addColumn<int>("index");

    using C = MainWindowControls;
    QTest::newRow("x") << &C::xFormatSaveButton << &C::xOneDecimalOption << "xformats.txt"
                       << "x" << 1;
    QTest::newRow("y") << &C::yFormatSaveButton << &C::yScientificOption << "yformats.txt"
                       << "y" << 3;
}

void TestFormatSettingButtons::failedWriteIsReported()
{
    QFETCH(ButtonMember, save);
    QFETCH(OptionMember, option);
    QFETCH(QString, fileName);
    QFETCH(QString, axis);
    QFETCH(int, index);

    // A folder of the settings file's name cannot be written as a file.
    QVERIFY(QDir().mkdir(fileName));
    // The window starts with the folder already in place, so the save is the first write to meet
    // it.
    startWindow();
    QRadioButton *chosen = controls().*option;
    chosen->click();

    QTest::mouseClick(controls().*save, Qt::LeftButton);

    // Exactly one message: the failed write is reported once, with the title and icon checked
    // below.
    QCOMPARE(platform().messages.size(), 1);
    const testing::FakePlatform::Message &message = platform().messages.first();
    QCOMPARE(message.title, QStringLiteral("Dikkat!"));
    QCOMPARE(message.icon, MessageIcon::Exclamation);
    // QVERIFY2 prints the full message text if the file name is missing from it.
    QVERIFY2(message.text.contains(fileName), qPrintable(message.text));
    // The choice holds for this run all the same.
    QCOMPARE(formatIndex(mainWindow().state(), axis), index);
    QVERIFY(chosen->isChecked());
}

// A save that fails part-way (here at a file-size limit) leaves the choice saved before, so
// the next start still selects it.
void TestFormatSettingButtons::failedSaveKeepsTheSavedChoice()
{
    // The first save, of the scientific option (index 3), must succeed and leave no message; it is
    // the choice the failed save has to keep.
    startWindow();
    controls().xScientificOption->click();
    QPushButton *save = controls().xFormatSaveButton;
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(platform().messages.isEmpty());
    {
        controls().xOneDecimalOption->click();
        // The limit lasts only to the end of this block, so the restart below runs without it.
        testing::FileSizeLimit limit(1);
        // Checks the limit really took effect, so the failure below comes from it and not from
        // something else.
        QVERIFY(limit.active());
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(platform().messages.size(), 1);
        QCOMPARE(platform().messages.first().text,
                 QStringLiteral("Biçim ayarı kaydedilemedi: xformats.txt\n\"xformats.txt\" "
                                "yazılamadı: dosya çok büyük (dosya boyutu sınırı aşıldı)"));
    }
    // After the failed save the folder holds only xformats.txt: no partial or extra file is left
    // beside it, and no y file appears.
    QCOMPARE(QDir().entryList(QDir::Files), QStringList{QStringLiteral("xformats.txt")});

    // On restart the earlier saved choice is selected, index 3, not the one-decimal option clicked
    // before the failed save.
    startWindow();
    QVERIFY(controls().xScientificOption->isChecked());
    QCOMPARE(mainWindow().state().xFormatIndex, 3);
}

QTEST_MAIN(TestFormatSettingButtons)
#include "tst_format_setting_buttons.moc"
