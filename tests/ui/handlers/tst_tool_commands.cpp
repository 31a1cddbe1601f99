/*
 * Tests the main window's tool commands: the user guide and address buttons, and the magnifier
 * button. Information windows are found by object name among the application's top-level widgets.
 * Each test clicks a command, checks that exactly one such window shows, then clicks again to
 * check that the same object is reused, or, after a close-box close and a flush of deferred
 * deletes, that a new one is made. Magnifier tests set which program paths the fake platform will
 * start. They compare its recorded start requests as "path, state" strings and count the program's
 * own MagnifierWindow, which appears when neither path starts.
 */
#include "tests/support/control_members.h"
#include "tests/support/fake_platform.h"
#include "tests/support/main_window_test.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/main/digitizer_window.h"
#include "ui/windows/author_address_window.h"
#include "ui/windows/user_guide_window.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// The two system magnifier paths, tried in this order; the data rows expect the first requested
// minimized without focus and the second normal with focus.
const QString kFirstMagnifier = QStringLiteral("C:\\windows\\system32\\magnify.exe");
const QString kSecondMagnifier = QStringLiteral("C:\\winnt\\system32\\magnify.exe");

// Hidden windows are left out, so a count of 1 means one window on show, while topLevelsNamed also
// counts a window hidden by its own close button.
QList<QWidget *> visibleTopLevelsNamed(const QString &name)
{
    QList<QWidget *> found;
    for (QWidget *w : topLevelsNamed(name))
        if (w->isVisible())
            found.append(w);
    return found;
}

// A start request as "path, state", so a whole launch order compares in one go.
QStringList describe(const QList<testing::FakePlatform::StartRequest> &requests)
{
    QStringList lines;
    for (const auto &request : requests) {
        QString state;
        // Only the two states shown are mapped; any other value would leave the state text empty.
        switch (request.state) {
        case StartWindowState::MinimizedNoFocus:
            state = QStringLiteral("minimized, no focus");
            break;
        case StartWindowState::NormalFocus:
            state = QStringLiteral("normal, focus");
            break;
        }
        lines.append(request.path + QStringLiteral(", ") + state);
    }
    return lines;
}

// The button an information window hides itself with.
QPushButton *ownCloseButton(QWidget *window)
{
    // qobject_cast gives null for other types, so a window of neither kind yields nullptr, which
    // the caller rejects with QVERIFY.
    if (const auto *guide = qobject_cast<UserGuideWindow *>(window))
        return guide->closeButton();
    if (const auto *address = qobject_cast<AuthorAddressWindow *>(window))
        return address->closeButton();
    return nullptr;
}

// A window deleted on close is only queued for deletion; sending the posted DeferredDelete events
// runs that deletion now, so a QPointer to it reads null at once.
void discardClosedWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestToolCommands : public testing::MainWindowTest {
    Q_OBJECT

public:
    // The main window is shown and active before each test, which the checks that activation moves
    // between windows rely on.
    TestToolCommands() : MainWindowTest(Start::ShownAndActive) {}

private slots:
    void infoWindowOpensOnceAndComesToFront_data();
    void infoWindowOpensOnceAndComesToFront();
    void infoWindowAfterItsOwnButtonOrCloseBox_data();
    void infoWindowAfterItsOwnButtonOrCloseBox();
    void magnifierLaunchOrder_data();
    void magnifierLaunchOrder();
    void ownMagnifierStandsBesideTheCanvas();
    void ownMagnifierClosedByItsBoxIsMadeAnew();
    void ownMagnifierHidesWithTheMainWindow();
};

void TestToolCommands::infoWindowOpensOnceAndComesToFront_data()
{
    QTest::addColumn<ButtonMember>("button");
    QTest::addColumn<QString>("window");
    // Both rows expect a window at its own size, so this column is false throughout.
    QTest::addColumn<bool>("maximized");

    using C = MainWindowControls;
    // The guide opens at its own size beside the canvas, not over everything.
    QTest::newRow("K&ullanma Kılavuzu") << &C::userGuideButton << "Form4" << false;
    QTest::newRow("&Adres") << &C::addressButton << "AddressForm" << false;
}

void TestToolCommands::infoWindowOpensOnceAndComesToFront()
{
    QFETCH(ButtonMember, button);
    QFETCH(QString, window);
    QFETCH(bool, maximized);

    // The pointer to member picks which button of the controls this row tests.
    QPushButton *command = controls().*button;
    // Nothing of that name exists before the first click, so the window is created on demand.
    QVERIFY(topLevelsNamed(window).isEmpty());

    command->click();
    const QList<QWidget *> opened = visibleTopLevelsNamed(window);
    QCOMPARE(opened.size(), 1);
    // QPointer reads null if the window is deleted, instead of dangling.
    QPointer<QWidget> first = opened.first();
    QVERIFY(!first->parentWidget());
    QCOMPARE(first->isMaximized(), maximized);
    QVERIFY(QTest::qWaitForWindowActive(first));
    // The information window neither hides nor disables the main window.
    QVERIFY(mainWindow().isVisible());
    QVERIFY(mainWindow().isEnabled());

    // The user goes back to digitizing, then asks for the same aid again.
    mainWindow().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&mainWindow()));
    command->click();
    // After the second click, exactly the first object is listed: no second window was made.
    QCOMPARE(topLevelsNamed(window), QList<QWidget *>{first.data()});
    QVERIFY(first->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(first));
    QCOMPARE(QApplication::activeWindow(), first.data());
}

void TestToolCommands::infoWindowAfterItsOwnButtonOrCloseBox_data()
{
    QTest::addColumn<ButtonMember>("button");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<bool>("mainWindowToFront");

    using C = MainWindowControls;
    QTest::newRow("guide, its own button") << &C::userGuideButton << "Form4" << false << false;
    QTest::newRow("guide, close box") << &C::userGuideButton << "Form4" << true << false;
    // Only the address window closed by its own button is expected to hand activation back to the
    // main window.
    QTest::newRow("address, its own button") << &C::addressButton << "AddressForm" << false << true;
    QTest::newRow("address, close box") << &C::addressButton << "AddressForm" << true << false;
}

void TestToolCommands::infoWindowAfterItsOwnButtonOrCloseBox()
{
    QFETCH(ButtonMember, button);
    QFETCH(QString, window);
    QFETCH(bool, closeBox);
    QFETCH(bool, mainWindowToFront);

    QPushButton *command = controls().*button;
    command->click();
    // value(0) gives null when no such window shows, and the next check fails the test cleanly.
    QPointer<QWidget> first = visibleTopLevelsNamed(window).value(0);
    QVERIFY(first);
    QVERIFY(QTest::qWaitForWindowActive(first));

    if (closeBox) {
        QVERIFY(first->close());
        discardClosedWindows();
        // A close-box close destroys the window once the deferred deletes run.
        QVERIFY(!first);
    } else {
        QPushButton *close = ownCloseButton(first);
        QVERIFY(close);
        close->click();
        // The window's own button only hides it; the object lives on for the next click.
        QVERIFY(first);
        QVERIFY(!first->isVisible());
    }
    if (mainWindowToFront)
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow()));

    command->click();
    const QList<QWidget *> reopened = visibleTopLevelsNamed(window);
    QCOMPARE(reopened.size(), 1);
    // Hidden windows come back as they were; a discarded one is created afresh.
    if (!closeBox)
        QCOMPARE(reopened.first(), first.data());
}

void TestToolCommands::magnifierLaunchOrder_data()
{
    QTest::addColumn<QStringList>("startable");
    QTest::addColumn<QStringList>("requestsPerClick");
    QTest::addColumn<bool>("ownMagnifier");

    const QString first = kFirstMagnifier + QStringLiteral(", minimized, no focus");
    const QString second = kSecondMagnifier + QStringLiteral(", normal, focus");

    QTest::newRow("first path starts")
        << QStringList{kFirstMagnifier} << QStringList{first} << false;
    QTest::newRow("both would start")
        << QStringList{kFirstMagnifier, kSecondMagnifier} << QStringList{first} << false;
    // A start that succeeds ends the attempts; the second path is requested only after the first
    // fails.
    QTest::newRow("only the second path starts")
        << QStringList{kSecondMagnifier} << QStringList{first, second} << false;
    // When no path starts, the program shows its own magnifier instead.
    QTest::newRow("neither starts") << QStringList{} << QStringList{first, second} << true;
}

void TestToolCommands::magnifierLaunchOrder()
{
    QFETCH(QStringList, startable);
    QFETCH(QStringList, requestsPerClick);
    QFETCH(bool, ownMagnifier);

    // The fake platform reports only these paths as startable.
    platform().startablePrograms = startable;
    QPushButton *command = controls().magnifierButton;

    command->click();
    QCOMPARE(describe(platform().startRequests), requestsPerClick);
    const QList<QWidget *> shown = visibleTopLevelsNamed(QStringLiteral("MagnifierWindow"));
    QCOMPARE(shown.size(), ownMagnifier ? 1 : 0);

    // A second click tries the system magnifier again; the program's own stays one window.
    command->click();
    // startRequests accumulates across clicks, so after the second click it holds the per-click
    // list twice.
    QCOMPARE(describe(platform().startRequests), requestsPerClick + requestsPerClick);
    QCOMPARE(visibleTopLevelsNamed(QStringLiteral("MagnifierWindow")), shown);
    // Hidden ones included, there is still at most one own magnifier.
    QCOMPARE(topLevelsNamed(QStringLiteral("MagnifierWindow")).size(), ownMagnifier ? 1 : 0);
    // A failed start shows no message, even when neither path starts.
    QVERIFY(platform().messages.isEmpty());
}

void TestToolCommands::ownMagnifierStandsBesideTheCanvas()
{
    controls().magnifierButton->click();
    QWidget *magnifier = visibleTopLevelsNamed(QStringLiteral("MagnifierWindow")).value(0);
    QVERIFY(magnifier);
    QCOMPARE(magnifier->windowTitle(), QStringLiteral("Büyüteç"));

    // It stands beside the canvas, inside the screen, without covering the graph.
    const QRect onScreen = magnifier->frameGeometry();
    // The whole frame lies inside the fake screen, whose origin is (0, 0).
    QVERIFY(QRect(QPoint(0, 0), platform().screen).contains(onScreen));
    const QWidget *canvas = controls().canvas;
    // The canvas rectangle in global coordinates, so that it compares with the magnifier's frame.
    const QRect canvasOnScreen(canvas->mapToGlobal(QPoint(0, 0)), canvas->size());
    QVERIFY(!onScreen.intersects(canvasOnScreen));
}

void TestToolCommands::ownMagnifierClosedByItsBoxIsMadeAnew()
{
    QPushButton *command = controls().magnifierButton;
    command->click();
    QPointer<QWidget> first = visibleTopLevelsNamed(QStringLiteral("MagnifierWindow")).value(0);
    QVERIFY(first);

    QVERIFY(first->close());
    discardClosedWindows();
    QVERIFY(!first);
    QVERIFY(topLevelsNamed(QStringLiteral("MagnifierWindow")).isEmpty());

    command->click();
    QCOMPARE(visibleTopLevelsNamed(QStringLiteral("MagnifierWindow")).size(), 1);
}

void TestToolCommands::ownMagnifierHidesWithTheMainWindow()
{
    controls().magnifierButton->click();
    QPointer<QWidget> magnifier = visibleTopLevelsNamed(QStringLiteral("MagnifierWindow")).value(0);
    QVERIFY(magnifier);

    controls().exitButton->click();
    // Exit asks the fake platform to end the program exactly once; the magnifier is by then either
    // deleted or hidden.
    QCOMPARE(platform().endProgramCalls, 1);
    QVERIFY(!magnifier || !magnifier->isVisible());
}

QTEST_MAIN(TestToolCommands)
#include "tst_tool_commands.moc"
