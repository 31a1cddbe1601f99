#include "tests/support/sample_calibration.h"
#include "tests/support/working_folder.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/main/digitizer_window.h"
#include "ui/platform/platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <functional>

using namespace tarlen;

namespace {

constexpr qint64 kAnswerTimeoutMs = 10000;

QMessageBox *shownMessageBox()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
            return box;
    return nullptr;
}

void closeMessageBoxes()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(window))
            box->reject();
}

// Answers the next message box from inside its modal loop: looks for it every 10 ms until it
// is shown, however late, and closes a box still unanswered after ten seconds, so that the test
// fails instead of waiting for ever.
class BoxAnswerer {
public:
    explicit BoxAnswerer(std::function<void(QMessageBox &)> answer) : answer_(std::move(answer))
    {
        waited_.start();
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QMessageBox *box = shownMessageBox();
            if (!box) {
                if (waited_.elapsed() > kAnswerTimeoutMs) {
                    timer_.stop();
                    closeMessageBoxes();
                }
                return;
            }
            timer_.stop();
            answered_ = true;
            answer_(*box);
        });
        timer_.start();
    }

    bool answered() const { return answered_; }

private:
    std::function<void(QMessageBox &)> answer_;
    QElapsedTimer waited_;
    QTimer timer_;
    bool answered_ = false;
};

} // namespace

// The real desktop layer, run once under a locale whose decimal separator is a comma and once
// under one whose separator is a point: the CTest definitions set LC_NUMERIC and LANG, and
// TARLEN_TEST_SEPARATOR names the separator that locale has.
class TestDesktopPlatform : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void decimalSeparatorIsTheLocales();
    void formattedValuesCarryTheLocalesSeparator();
    void screenSizeIsThePrimaryScreensPixels();
    void messageBoxWaitsForItsAnswer_data();
    void messageBoxWaitsForItsAnswer();
    void questionTakesItsAnswerFromItsButtons_data();
    void questionTakesItsAnswerFromItsButtons();
    void startedProgramIsNotWaitedFor();
    void missingProgramDoesNotStart();
    void endProgramEndsTheEventLoop();

private:
    char expected_ = 0;
    testing::WorkingFolder folder_;
};

void TestDesktopPlatform::initTestCase()
{
    const QByteArray separator = qgetenv("TARLEN_TEST_SEPARATOR");
    QVERIFY2(separator == "," || separator == ".", "run through CTest, which sets the locale");
    expected_ = separator.at(0);
    // The C library must have the locale too, or the machine lacks it (the set-up makes it).
    const char *numeric = std::setlocale(LC_NUMERIC, nullptr);
    QVERIFY2(numeric && QByteArray(numeric) == qgetenv("LC_NUMERIC"),
             qPrintable(QStringLiteral("LC_NUMERIC is %1, not installed?")
                            .arg(QString::fromLocal8Bit(numeric ? numeric : "none"))));
    QVERIFY(folder_.isReady());
    QVERIFY(QDir::setCurrent(folder_.path()));
}

void TestDesktopPlatform::decimalSeparatorIsTheLocales()
{
    DesktopPlatform platform;
    QCOMPARE(platform.decimalSeparator(), expected_);
}

void TestDesktopPlatform::formattedValuesCarryTheLocalesSeparator()
{
    DesktopPlatform platform;
    DigitizerWindow mainWindow(platform);
    testing::calibrateSampleGraph(mainWindow);
    GraphCanvas *canvas = mainWindow.controls().canvas;
    // The worked example, (1875, 4005) twips: 15 and 0.18456 with the pattern "0.0000".
    const QPointF at(125 + GraphCanvas::kBorderWidth, 267 + GraphCanvas::kBorderWidth);
    QMouseEvent move(QEvent::MouseMove, at, canvas->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &move);

    const QString separator = QString(QChar::fromLatin1(expected_));
    QCOMPARE(mainWindow.controls().realXBox->text(),
             QStringLiteral("15") + separator + QStringLiteral("0000"));
    QCOMPARE(mainWindow.controls().realYBox->text(),
             QStringLiteral("0") + separator + QStringLiteral("1846"));
}

void TestDesktopPlatform::screenSizeIsThePrimaryScreensPixels()
{
    // The offscreen platform has one screen of 800 x 800 pixels.
    DesktopPlatform platform;
    QCOMPARE(platform.screenSize(), QSize(800, 800));
}

void TestDesktopPlatform::messageBoxWaitsForItsAnswer_data()
{
    QTest::addColumn<QString>("message");

    QTest::newRow("short") << QStringLiteral("Ekran küçük");
    // A picture name of 250 characters without a blank, and a long path: the box wraps them.
    QTest::newRow("long file name")
        << QStringLiteral("\"%1.png\" açılamadı: resmin adı çok uzun.").arg(QString(250, u'ğ'));
    QTest::newRow("long path and markup")
        << QStringLiteral("\"/home/kullanici/%1/<b>grafik</b>.png\" açılamadı.")
               .arg(QStringList(12, QStringLiteral("klasör")).join(u'/'));
}

void TestDesktopPlatform::messageBoxWaitsForItsAnswer()
{
    QFETCH(QString, message);
    DesktopPlatform platform;
    int boxWidth = 0;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The box is modal: this runs inside its own event loop, while showMessage waits.
    const BoxAnswerer answerer([&](QMessageBox &box) {
        title = box.windowTitle();
        text = box.text();
        icon = box.icon();
        boxWidth = box.frameGeometry().width();
        box.button(QMessageBox::Ok)->click();
    });
    platform.showMessage(nullptr, QStringLiteral("Dikkat!"), message, MessageIcon::Exclamation);

    QVERIFY(answerer.answered());
    QCOMPARE(title, QStringLiteral("Dikkat!"));
    // Shown whole, as plain text; only break chances are added.
    QCOMPARE(text.remove(QChar(0x200B)), message);
    QVERIFY2(boxWidth <= platform.screenSize().width(), qPrintable(QString::number(boxWidth)));
    QCOMPARE(icon, QMessageBox::Warning);
}

void TestDesktopPlatform::questionTakesItsAnswerFromItsButtons_data()
{
    QTest::addColumn<int>("key"); // pressed on the box; 0: "Hayır" is clicked
    QTest::addColumn<bool>("yes");
    QTest::newRow("Enter takes the default, Evet") << int(Qt::Key_Return) << true;
    QTest::newRow("Escape is Hayır") << int(Qt::Key_Escape) << false;
    QTest::newRow("a click on Hayır") << 0 << false;
}

void TestDesktopPlatform::questionTakesItsAnswerFromItsButtons()
{
    QFETCH(int, key);
    QFETCH(bool, yes);
    DesktopPlatform platform;
    const QString question = QStringLiteral("\"%1.tarlen\" için önceki çalışma bulundu. Devam "
                                            "edilsin mi?")
                                 .arg(QString(120, u'ş'));
    QStringList buttons;
    QString text;
    const BoxAnswerer answerer([&](QMessageBox &box) {
        for (QAbstractButton *button : box.buttons())
            buttons << button->text();
        buttons.sort();
        text = box.text();
        QVERIFY(box.defaultButton());
        QCOMPARE(box.defaultButton()->text(), QStringLiteral("Evet"));
        if (key != 0) {
            QTest::keyClick(&box, Qt::Key(key));
        } else {
            for (QAbstractButton *button : box.buttons())
                if (button->text() == QStringLiteral("Hayır"))
                    button->click();
        }
    });
    const bool said = platform.askYesNo(nullptr, QStringLiteral("Önceki çalışma"), question);

    QVERIFY(answerer.answered());
    QCOMPARE(said, yes);
    QCOMPARE(buttons, QStringList({QStringLiteral("Evet"), QStringLiteral("Hayır")}));
    QCOMPARE(text.remove(QChar(0x200B)), question);
}

void TestDesktopPlatform::startedProgramIsNotWaitedFor()
{
    // The program finishes only once the test has answered, after startProgram returned.
    const QString go = folder_.file(QStringLiteral("go"));
    const QString done = folder_.file(QStringLiteral("done"));
    const QString script = folder_.file(QStringLiteral("wait-for-go"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        QStringLiteral("#!/bin/sh\n"
                       "i=0\n"
                       "while [ ! -e '%1' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
                       "touch '%2'\n")
            .arg(go, done)
            .toLocal8Bit());
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    DesktopPlatform platform;
    QVERIFY(platform.startProgram(script, StartWindowState::MinimizedNoFocus));
    QVERIFY(!QFile::exists(done));

    QFile signal(go);
    QVERIFY(signal.open(QIODevice::WriteOnly));
    signal.close();
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(done), 10000);
}

void TestDesktopPlatform::missingProgramDoesNotStart()
{
    DesktopPlatform platform;
    QVERIFY(!platform.startProgram(QStringLiteral("C:\\windows\\system32\\magnify.exe"),
                                   StartWindowState::MinimizedNoFocus));
    QVERIFY(!platform.startProgram(folder_.file(QStringLiteral("no-such-program")),
                                   StartWindowState::NormalFocus));
}

void TestDesktopPlatform::endProgramEndsTheEventLoop()
{
    DesktopPlatform platform;
    QTimer::singleShot(0, [&platform] { platform.endProgram(); });
    // Should the loop not end, this ends it with a code the test rejects.
    QTimer::singleShot(10000, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(TestDesktopPlatform)
#include "tst_desktop_platform.moc"
