/*
 * Checks how the main window ends. Both exit paths, the exit button and closing the window's
 * frame, must hide the main window and then its open secondary windows in a fixed order, call the
 * platform's endProgram exactly once and empty the window registry, with the widgets destroyed
 * once deferred deletions run. Closing all windows instead hides and discards them without ending
 * the program, and a window asked for later is built anew.
 */
#include "tests/support/main_window_test.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace tarlen;

namespace {

// Records the order in which watched windows are hidden.
class HideRecorder : public QObject {
public:
    QStringList hidden;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            hidden.append(watched->objectName());
        return false;
    }
};

enum class ExitPath { ExitButton, FrameCloseBox };

// Discarded windows are destroyed by deferred-delete events; sending those here lets the QPointer
// checks see the deletion without running an event loop.
void discardPendingWindows()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestExit : public testing::MainWindowTest {
    Q_OBJECT

public:
    TestExit() : MainWindowTest(Start::ByTheTest) {}

private slots:
    void exitHidesAndDiscardsEverything_data();
    void exitHidesAndDiscardsEverything();
    void closingAllWindowsKeepsTheProgramRunning();
};

void TestExit::exitHidesAndDiscardsEverything_data()
{
    QTest::addColumn<ExitPath>("path");
    QTest::newRow("exit button") << ExitPath::ExitButton;
    QTest::newRow("frame close box") << ExitPath::FrameCloseBox;
}

void TestExit::exitHidesAndDiscardsEverything()
{
    QFETCH(ExitPath, path);

    makeWindow();
    // Registered before startUp so that showing the values window builds this plain widget, named
    // Form5 for the hide-order check.
    mainWindow().windows().registerFactory(SecondaryWindow::ValuesWindow, [] {
        auto values = std::make_unique<QWidget>();
        values->setObjectName(QStringLiteral("Form5"));
        return values;
    });
    mainWindow().startUp();
    mainWindow().show();
    QPointer<QWidget> values = mainWindow().windows().show(SecondaryWindow::ValuesWindow);
    QPointer<QWidget> store = mainWindow().windows().show(SecondaryWindow::PointerSelectionWindow);
    QVERIFY(values && store);

    HideRecorder recorder;
    // The cast gives the braced list a single element type.
    for (QWidget *window : {static_cast<QWidget *>(&mainWindow()), values.data(), store.data()})
        window->installEventFilter(&recorder);

    switch (path) {
    case ExitPath::ExitButton:
        controls().exitButton->click();
        break;
    case ExitPath::FrameCloseBox:
        QVERIFY(mainWindow().close());
        break;
    }

    QCOMPARE(recorder.hidden, (QStringList{"Form1", "Form5", "Form6"}));
    QCOMPARE(platform().endProgramCalls, 1);
    QVERIFY(!mainWindow().isVisible());
    // Checked before discardPendingWindows: the registry forgets the windows even while their
    // deletion is still pending.
    QVERIFY(mainWindow().windows().loadedWindows().isEmpty());
    discardPendingWindows();
    QVERIFY(!values);
    QVERIFY(!store);
}

void TestExit::closingAllWindowsKeepsTheProgramRunning()
{
    startWindow();
    mainWindow().show();
    QPointer<QWidget> store =
        mainWindow().windows().loaded(SecondaryWindow::PointerSelectionWindow);
    QVERIFY(store);

    mainWindow().closeAllWindows();

    QVERIFY(!mainWindow().isVisible());
    discardPendingWindows();
    QVERIFY(!store);
    QCOMPARE(platform().endProgramCalls, 0);
    // A window is loaded afresh when it is next needed.
    QVERIFY(mainWindow().windows().window(SecondaryWindow::PointerSelectionWindow));
}

QTEST_MAIN(TestExit)
#include "tst_exit.moc"
