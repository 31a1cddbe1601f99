/*
 * Checks that installQtTranslation puts the library's own Turkish texts into standard widgets: a
 * real message box's button during start-up, and a line edit's context menu. When the translation
 * file is missing, installation returns no translator and the standard English text shows, while
 * the program's own texts stay the same. Each row installs its translator into a member that
 * cleanup removes and deletes.
 */
#include "tests/support/working_folder.h"
#include "ui/main/digitizer_window.h"
#include "ui/main/qt_translation.h"
#include "ui/platform/platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <memory>

using namespace tarlen;

namespace {

// The real desktop's message boxes on a screen too narrow for the program, so that start-up
// shows its resolution warning; everything else is inert.
class NarrowScreenDesktop final : public Platform {
public:
    void showMessage(QWidget *parent, const QString &title, const QString &text,
                     MessageIcon icon) override
    {
        desktop_.showMessage(parent, title, text, icon);
    }
    bool askYesNo(QWidget *parent, const QString &title, const QString &text) override
    {
        return desktop_.askYesNo(parent, title, text);
    }
    // 800 × 600 is below the 1024 × 768 that start-up recommends, so startUp shows its warning.
    QSize screenSize() const override { return {800, 600}; }
    char decimalSeparator() const override { return ','; }
    QString homeFolder() const override { return desktop_.homeFolder(); }
    bool startProgram(const QString &, StartWindowState) override { return false; }
    void endProgram() override {}

private:
    DesktopPlatform desktop_;
};

// Waits for the modal message box, notes the texts of its buttons and presses the first one.
class MessageBoxAnswerer : public QObject {
public:
    MessageBoxAnswerer()
    {
        // The timer keeps firing inside the event loop that a modal message box runs, which is how
        // the answer reaches a box that blocks startUp.
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, &MessageBoxAnswerer::answer);
        timer_.start();
    }

    QString title;
    QStringList buttonTexts;

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Stopped at once, so only the first box is answered and its texts are recorded once.
        timer_.stop();
        title = box->windowTitle();
        const QList<QAbstractButton *> buttons = box->buttons();
        for (const QAbstractButton *button : buttons)
            buttonTexts.append(button->text());
        if (!buttons.isEmpty())
            buttons.first()->click();
    }

    QTimer timer_;
};

} // namespace

class TestQtTranslation : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void messageBoxButton_data();
    void messageBoxButton();
    void lineEditContextMenu();

private:
    QPointer<QTranslator> installed_;
};

void TestQtTranslation::cleanup()
{
    // Runs after each row; removing the translator before deleting it leaves the next row with no
    // Turkish texts. QPointer makes both steps do nothing when installation returned no
    // translator.
    if (installed_)
        QCoreApplication::removeTranslator(installed_);
    delete installed_;
}

void TestQtTranslation::messageBoxButton_data()
{
    QTest::addColumn<bool>("translationPresent");
    QTest::addColumn<QString>("button");

    QTest::newRow("Turkish translation present") << true << QStringLiteral("Tamam");
    QTest::newRow("translation missing") << false << QStringLiteral("OK");
}

// The start-up warning about a narrow screen, on the real desktop's message box.
void TestQtTranslation::messageBoxButton()
{
    QFETCH(bool, translationPresent);
    QFETCH(QString, button);

    const testing::WorkingFolder emptyFolder;
    QVERIFY(emptyFolder.isReady());
    // The row without a translation points at an empty folder, where qtbase_tr.qm cannot be found.
    const QString folder = translationPresent ? qtTranslationsFolder() : emptyFolder.path();
    if (translationPresent)
        QVERIFY2(QFileInfo::exists(folder + QStringLiteral("/qtbase_tr.qm")),
                 qPrintable(QStringLiteral("Qt's Turkish translation is missing from ") + folder));

    installed_ = installQtTranslation(*qApp, folder);
    QCOMPARE(installed_ != nullptr, translationPresent);

    NarrowScreenDesktop platform;
    DigitizerWindow mainWindow(platform);
    MessageBoxAnswerer answerer;
    mainWindow.startUp();

    QCOMPARE(answerer.title, QStringLiteral("Dikkat!"));
    QCOMPARE(answerer.buttonTexts, QStringList{button});
    // The program's own texts are the same in both cases.
    QCOMPARE(mainWindow.windowTitle(), QStringLiteral("Tarlen — Grafik Sayısallaştırıcı"));
}

void TestQtTranslation::lineEditContextMenu()
{
    installed_ = installQtTranslation(*qApp, qtTranslationsFolder());
    QVERIFY(installed_);

    QLineEdit edit(QStringLiteral("12,5"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts.append(action->text().section(u'\t', 0, 0)); // without the shortcut
    // The ampersands mark each action's access key as the translation gives them.
    const QStringList turkish{"&Geri al",  "&Yinele", "Ke&s",      "&Kopyala",
                              "Ya&pıştır", "Sil",     "Tümünü Seç"};
    QCOMPARE(texts, turkish);
}

QTEST_MAIN(TestQtTranslation)
#include "tst_qt_translation.moc"
