#include "tests/support/main_window_test.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"
#include "ui/windows/extraction_window.h"
#include "ui/windows/loading_window.h"
#include "ui/windows/magnifier_window.h"
#include "ui/windows/page_choice_window.h"
#include "ui/windows/secondary_windows.h"
#include "ui/windows/work_progress_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <memory>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// The access keys of a window's own controls, read from their captions as Qt reads them: a
// button's text, a frame's title, a label's text when the label names a control. Each key with
// the captions that mark it.
std::map<QString, QStringList> accessKeysOf(const QWidget &window)
{
    std::map<QString, QStringList> keys;
    const auto add = [&](const QWidget *control, const QString &caption) {
        if (control->window() != &window)
            return;
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (!key.isEmpty())
            keys[key.toString(QKeySequence::PortableText)].append(caption);
    };
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>())
        add(button, button->text());
    for (const QGroupBox *frame : window.findChildren<QGroupBox *>())
        add(frame, frame->title());
    for (const QLabel *label : window.findChildren<QLabel *>())
        if (label->buddy())
            add(label, label->text());
    return keys;
}

QString listed(const std::map<QString, QStringList> &keys)
{
    QStringList all;
    for (const auto &[key, captions] : keys)
        all.append(key + " " + captions.join(QStringLiteral(", ")));
    return all.join(QStringLiteral("; "));
}

} // namespace

// The keyboard across the main window and the windows beside it: one key, one meaning, in
// every window; Esc and Enter in each.
class TestWindowKeys : public MainWindowTest {
    Q_OBJECT

public:
    TestWindowKeys() : MainWindowTest(Start::ShownAndActive) {}

private slots:
    void accessKeysDoNotClash_data();
    void accessKeysDoNotClash();
    void mainWindowKeysWorkFromTheWindowsBesideIt_data();
    void mainWindowKeysWorkFromTheWindowsBesideIt();
    void escapeClosesAndEnterPressesTheDefault_data();
    void escapeClosesAndEnterPressesTheDefault();

private:
    // Opens the window of that objectName as the user opens it (the few that only work in
    // progress opens are made alone) and leaves it on the screen.
    QWidget *openWindow(const QString &name);
    // Makes the window the one with the keyboard.
    bool activate(QWidget *window);

    std::unique_ptr<QWidget> alone_;
};

QWidget *TestWindowKeys::openWindow(const QString &name)
{
    const MainWindowControls &c = controls();
    const auto byCommand = [&](QAbstractButton *command, SecondaryWindow id) {
        command->click();
        return mainWindow().windows().loaded(id);
    };
    const auto topLevel = [](const QString &objectName) -> QWidget * {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == objectName && top->isVisible())
                return top;
        return nullptr;
    };
    if (name == u"Form1")
        return &mainWindow();
    if (name == u"Form2")
        return byCommand(c.differentAxisButton, SecondaryWindow::DifferentAxisWindow);
    if (name == u"Form3")
        return byCommand(c.changeGraphButton, SecondaryWindow::GraphChooserWindow);
    if (name == u"Form4")
        return byCommand(c.userGuideButton, SecondaryWindow::UserGuideWindow);
    if (name == u"AddressForm")
        return byCommand(c.addressButton, SecondaryWindow::AuthorAddressWindow);
    if (name == u"Form5")
        return mainWindow().windows().show(SecondaryWindow::ValuesWindow);
    if (name == u"Form6")
        return mainWindow().windows().show(SecondaryWindow::PointerSelectionWindow);
    if (name == u"ExtractionWindow") {
        c.automaticExtractionButton->click();
        return topLevel(name);
    }
    if (name == u"MagnifierWindow") {
        // No system magnifier starts here: the program's own opens.
        c.magnifierButton->click();
        return topLevel(name);
    }
    if (name == u"pageChoiceWindow")
        alone_ = std::make_unique<PageChoiceWindow>(QStringLiteral("grafik.pdf"), 3, 150,
                                                    [](int, QSize) { return QImage(); });
    else if (name == u"loadingWindow")
        alone_ = std::make_unique<LoadingWindow>(QStringLiteral("grafik.png"));
    else if (name == u"workProgressWindow")
        alone_ = std::make_unique<WorkProgressWindow>(
            QStringLiteral("Eksenleri Tanı"), QStringLiteral("Eksenler okunuyor..."), nullptr);
    if (!alone_)
        return nullptr;
    alone_->show();
    return alone_.get();
}

bool TestWindowKeys::activate(QWidget *window)
{
    window->raise();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

void TestWindowKeys::accessKeysDoNotClash_data()
{
    QTest::addColumn<QString>("window");
    for (const char *name :
         {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "AddressForm", "ExtractionWindow",
          "MagnifierWindow", "pageChoiceWindow", "loadingWindow", "workProgressWindow"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Within a window no key marks two controls, and no window beside the main window takes a key
// of the main window's: there it keeps the main window's meaning.
void TestWindowKeys::accessKeysDoNotClash()
{
    QFETCH(QString, window);

    QWidget *opened = openWindow(window);
    QVERIFY(opened);
    const std::map<QString, QStringList> keys = accessKeysOf(*opened);
    const std::map<QString, QStringList> mainKeys = accessKeysOf(mainWindow());
    QVERIFY2(mainKeys.size() >= 8, qPrintable(listed(mainKeys)));
    for (const auto &[key, captions] : keys) {
        QVERIFY2(captions.size() == 1, qPrintable(key + " marks " + captions.join(", ")));
        if (opened != &mainWindow() && mainKeys.contains(key))
            QFAIL(qPrintable(key + " of " + captions.front() + " is the main window's " +
                             mainKeys.at(key).join(", ")));
    }
}

void TestWindowKeys::mainWindowKeysWorkFromTheWindowsBesideIt_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    // The control that answers: on the main window, or else on the window itself.
    QTest::addColumn<QString>("mainControl");
    QTest::addColumn<QString>("ownControl");

    const auto row = [](const char *window, Qt::Key key, const char *mainControl,
                        const char *ownControl) {
        QTest::addRow("%s Alt+%c", window, char(key))
            << QString::fromLatin1(window) << int(key) << QString::fromLatin1(mainControl)
            << QString::fromLatin1(ownControl);
    };
    // After "Ekle" the keyboard stays in "Otomatik Çıkarım": Alt+G changes the picture there
    // too, and takes no batch back.
    row("ExtractionWindow", Qt::Key_G, "Command3", "");
    row("ExtractionWindow", Qt::Key_B, "Command8", "");
    row("ExtractionWindow", Qt::Key_E, "CheckTiltedAxes", "");
    row("ExtractionWindow", Qt::Key_K, "Command2", "");
    row("ExtractionWindow", Qt::Key_I, "", "undoPoints");
    row("ExtractionWindow", Qt::Key_S, "", "markerKind");
    row("Form5", Qt::Key_N, "Command1", "");
    row("Form2", Qt::Key_B, "Command8", "");
    row("Form3", Qt::Key_F, "Command11", "");
    row("Form4", Qt::Key_G, "Command3", "");
    row("Form4", Qt::Key_P, "", "Command1");
    row("AddressForm", Qt::Key_U, "Command9", "");
}

void TestWindowKeys::mainWindowKeysWorkFromTheWindowsBesideIt()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    QFETCH(QString, mainControl);
    QFETCH(QString, ownControl);

    QWidget *opened = openWindow(window);
    QVERIFY(opened);
    QVERIFY(activate(opened));

    // Every click on a control of the main window, by name, while this test runs.
    QStringList mainClicks;
    QObject listening;
    for (QAbstractButton *button : mainWindow().findChildren<QAbstractButton *>())
        if (button->window() == &mainWindow())
            connect(button, &QAbstractButton::clicked, &listening,
                    [&mainClicks, button] { mainClicks.append(button->objectName()); });
    std::unique_ptr<QSignalSpy> own;
    if (!ownControl.isEmpty()) {
        auto *control = opened->findChild<QAbstractButton *>(ownControl);
        QVERIFY(control);
        own = std::make_unique<QSignalSpy>(control, &QAbstractButton::clicked);
    }

    // Sent through the window, as the desktop delivers keys, so that access keys see it.
    QTest::keyClick(opened->windowHandle(), static_cast<Qt::Key>(key), Qt::AltModifier);

    if (own) {
        QTRY_COMPARE(own->count(), 1);
        QTest::qWait(50);
        QCOMPARE(mainClicks, QStringList());
    } else {
        QTRY_COMPARE(mainClicks, QStringList{mainControl});
    }
}

void TestWindowKeys::escapeClosesAndEnterPressesTheDefault_data()
{
    QTest::addColumn<QString>("window");
    // The button Enter presses; none where the window has no default.
    QTest::addColumn<QString>("defaultButton");
    // Esc hides the window; "Durdur" instead asks the work to stop, which then closes it.
    QTest::addColumn<QString>("stopButton");

    const auto row = [](const char *window, const char *defaultButton, const char *stopButton) {
        QTest::newRow(window) << QString::fromLatin1(window) << QString::fromLatin1(defaultButton)
                              << QString::fromLatin1(stopButton);
    };
    row("Form2", "Command2", "");
    row("Form3", "Command1", "");
    row("Form4", "Command1", "");
    row("Form5", "", "");
    row("Form6", "Command1", "");
    row("AddressForm", "Command1", "");
    row("ExtractionWindow", "addPoints", "");
    // It never takes the keyboard: Esc in the main window closes it.
    row("MagnifierWindow", "", "");
    row("workProgressWindow", "", "stopWork");
}

void TestWindowKeys::escapeClosesAndEnterPressesTheDefault()
{
    QFETCH(QString, window);
    QFETCH(QString, defaultButton);
    QFETCH(QString, stopButton);

    QPointer<QWidget> opened = openWindow(window);
    QVERIFY(opened);
    QWidget *keyboard = opened->testAttribute(Qt::WA_ShowWithoutActivating) &&
                                opened->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)
                            ? static_cast<QWidget *>(&mainWindow())
                            : opened.data();
    QVERIFY(activate(keyboard));
    QVERIFY(opened->isVisible());

    std::unique_ptr<QSignalSpy> stopped;
    if (!stopButton.isEmpty())
        stopped = std::make_unique<QSignalSpy>(opened->findChild<QAbstractButton *>(stopButton),
                                               &QAbstractButton::clicked);
    QTest::keyClick(keyboard->windowHandle(), Qt::Key_Escape);
    if (stopped)
        QCOMPARE(stopped->count(), 1);
    else
        QTRY_VERIFY(!opened || !opened->isVisible());

    if (defaultButton.isEmpty())
        return;
    opened = openWindow(window);
    QVERIFY(opened);
    QVERIFY(activate(opened));
    auto *button = opened->findChild<QPushButton *>(defaultButton);
    QVERIFY(button);
    QVERIFY(button->isDefault());
    QSignalSpy pressed(button, &QAbstractButton::clicked);
    QTest::keyClick(opened->windowHandle(), Qt::Key_Return);
    QCOMPARE(pressed.count(), 1);
}

QTEST_MAIN(TestWindowKeys)
#include "tst_window_keys.moc"
