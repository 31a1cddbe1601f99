/*
 * Checks which calibration-panel controls are disabled after each scripted sequence of user
 * commands, and whether a restarted window shows the same set. Each data row replays its commands
 * through `run` on a freshly opened white picture, then compares the sorted names from
 * `disabledControls` with the row's list. Rows marked `restoredAlike` then close the window and
 * build a second `DigitizerWindow` on the same fake platform. That window opens the same picture
 * and must ask exactly one question and disable the same controls.
 */
#include "tests/support/fake_platform.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// What the user does to the calibration panel, one command each.
enum class Command {
    AssignX0,
    Calibrate,
    StartLine,
    DifferentAxis,
    ChangeGraph,
    // Opens "baska.png", which the test body saves beside the first picture before any command
    // runs.
    OpenAnotherPicture
};

} // namespace

// The macro sits at global scope, outside the anonymous namespace, so that `QTest::addColumn` and
// `QFETCH` can carry a `QList<Command>` through `QVariant`.
Q_DECLARE_METATYPE(QList<Command>)

namespace {

// A relative name, so it is saved and opened in the current directory; the restarted window opens
// it by the same name.
const QString kPicture = QStringLiteral("grafik.png");

// Drives the window only through the widgets a user touches. Each `pressAt` is followed by the
// assign clicks that take its position.
void run(DigitizerWindow &mainWindow, Command command)
{
    const MainWindowControls &c = mainWindow.controls();
    switch (command) {
    // Assigns one position and types no value, so the calibration stays incomplete.
    case Command::AssignX0:
        pressAt(mainWindow, 1320, 1320);
        QTest::mouseClick(c.x0AssignButton, Qt::LeftButton);
        return;
    case Command::Calibrate:
        // Every reference and value, as a line needs them: 0 to 100 on both linear axes.
        pressAt(mainWindow, 300, 1800);
        // x0 and y0 take the same press, so both axes start from one reference point.
        QTest::mouseClick(c.x0AssignButton, Qt::LeftButton);
        QTest::mouseClick(c.y0AssignButton, Qt::LeftButton);
        pressAt(mainWindow, 2700, 1800);
        QTest::mouseClick(c.x1AssignButton, Qt::LeftButton);
        pressAt(mainWindow, 300, 300);
        QTest::mouseClick(c.y1AssignButton, Qt::LeftButton);
        for (QLineEdit *box : {c.x0ValueBox, c.y0ValueBox})
            box->setText(QStringLiteral("0"));
        for (QLineEdit *box : {c.x1ValueBox, c.y1ValueBox})
            box->setText(QStringLiteral("100"));
        // Unchecked whatever its previous state, because the 0-to-100 values are meant for a
        // linear axis.
        c.yLogarithmicBox->setChecked(false);
        return;
    case Command::StartLine:
        QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
        return;
    case Command::DifferentAxis:
        QTest::mouseClick(c.differentAxisButton, Qt::LeftButton);
        return;
    case Command::ChangeGraph:
        QTest::mouseClick(c.changeGraphButton, Qt::LeftButton);
        return;
    case Command::OpenAnotherPicture:
        // A failing `QVERIFY` here returns from `run` alone. The failure is still recorded, and
        // the caller goes on to its comparison.
        QVERIFY(testing::openGraphPictureNow(mainWindow, QStringLiteral("baska.png")));
        return;
    }
}

// Takes the list by value, so the fetched expectation is sorted without altering the row's data.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

} // namespace

class TestCalibrationPanel : public MainWindowTest {
    Q_OBJECT

private slots:
    void lockedAndOpenedAsTheCommandsSay_data();
    void lockedAndOpenedAsTheCommandsSay();
};

void TestCalibrationPanel::lockedAndOpenedAsTheCommandsSay_data()
{
    QTest::addColumn<QList<Command>>("commands");
    QTest::addColumn<QStringList>("disabled");
    // Whether the next day's window, answered "Evet", shows the panel the same.
    QTest::addColumn<bool>("restoredAlike");

    // The y2 box and button, the only controls expected to stay disabled once `Farklı Eksen` is
    // pressed during a line.
    const QStringList y2BoxAndButton{"Command12", "Text5"};
    QTest::newRow("references assigned, no line")
        << QList<Command>{Command::AssignX0} << QStringList{} << true;
    QTest::newRow("İlk / Başka Çizgi") << QList<Command>{Command::Calibrate, Command::StartLine}
                                       << lockedCalibrationPanel() << true;
    QTest::newRow("Farklı Eksen during a line")
        << QList<Command>{Command::Calibrate, Command::StartLine, Command::DifferentAxis}
        << y2BoxAndButton << false;
    QTest::newRow("Farklı Eksen before any line")
        << QList<Command>{Command::DifferentAxis} << QStringList{} << false;
    QTest::newRow("next line after Farklı Eksen")
        << QList<Command>{Command::Calibrate, Command::StartLine, Command::DifferentAxis,
                          Command::StartLine}
        << lockedCalibrationPanel() << true;
    // The chooser alone changes nothing: the line's panel stays locked until "Tamam".
    QTest::newRow("Grafik Değiştir during a line")
        << QList<Command>{Command::Calibrate, Command::StartLine, Command::ChangeGraph}
        << lockedCalibrationPanel() << false;
    // Confirming another picture during a line leaves nothing disabled, and the state is not
    // restored alike.
    QTest::newRow("another picture confirmed during a line")
        << QList<Command>{Command::Calibrate, Command::StartLine, Command::OpenAnotherPicture}
        << QStringList{} << false;
}

void TestCalibrationPanel::lockedAndOpenedAsTheCommandsSay()
{
    QFETCH(QList<Command>, commands);
    QFETCH(QStringList, disabled);
    QFETCH(bool, restoredAlike);

    // A blank picture is enough, since only the panel's enabled state is checked, not anything
    // read from the image.
    QImage picture(200, 150, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QVERIFY(picture.save(kPicture, "PNG"));
    QVERIFY(picture.save(QStringLiteral("baska.png"), "PNG"));
    QVERIFY(testing::openGraphPictureNow(mainWindow(), kPicture));
    // Nothing is disabled before the commands, so every name in the later list comes from them.
    QCOMPARE(disabledControls(mainWindow()), QStringList{});

    for (Command command : commands)
        run(mainWindow(), command);
    QCOMPARE(disabledControls(mainWindow()), sorted(disabled));

    if (!restoredAlike)
        return;
    mainWindow().close(); // the work file is the next window's
    // Built on the same fake platform, so the second window sees what the first left behind, and
    // its questions add to the same record.
    DigitizerWindow again(platform());
    again.startUp();
    QVERIFY(testing::openGraphPictureNow(again, kPicture));
    // The count covers both windows, so exactly one question may be asked in the whole test.
    QCOMPARE(platform().questions.size(), 1);
    QCOMPARE(disabledControls(again), sorted(disabled));
}

QTEST_MAIN(TestCalibrationPanel)
#include "tst_calibration_panel.moc"
