/*
 * Tests SecondaryWindows, a registry keyed by SecondaryWindow that builds each window from its
 * registered factory only when first asked for, returns that same window until it is closed and
 * deleted, and lists the loaded windows in the order they were built. Each test registers
 * factories from namedWindow, which count their calls in one local int, so a test can tell how
 * many windows were really built. Closing a window and then flushing deferred deletes shows that
 * the registry drops it and builds a new one on the next request.
 */
#include "ui/windows/secondary_windows.h"

#include <QPointer>
#include <QTest>

using namespace tarlen;

namespace {

// The factory keeps the name by value and the counter by pointer; all factories in one test share
// a counter, so it counts builds across every window of that registry.
SecondaryWindows::Factory namedWindow(const QString &name, int *created)
{
    return [name, created] {
        ++*created;
        auto window = std::make_unique<QWidget>();
        window->setObjectName(name);
        return window;
    };
}

} // namespace

class TestWindowRegistry : public QObject {
    Q_OBJECT

private slots:
    void firstUseCreatesAHiddenTopLevelWindowOnce();
    void showingIsModelessAndOwnerless();
    void frameCloseDiscardsAndNextUseCreatesAfresh();
    void windowsWithoutFactoryAreAbsent();
    void loadedWindowsInLoadOrder();
};

void TestWindowRegistry::firstUseCreatesAHiddenTopLevelWindowOnce()
{
    SecondaryWindows windows;
    int created = 0;
    windows.registerFactory(SecondaryWindow::ValuesWindow, namedWindow("Form5", &created));
    // Registering a factory builds nothing: loaded() is still null until window() or show() is
    // first called.
    QVERIFY(!windows.loaded(SecondaryWindow::ValuesWindow));

    QWidget *first = windows.window(SecondaryWindow::ValuesWindow);
    QWidget *second = windows.window(SecondaryWindow::ValuesWindow);

    QVERIFY(first);
    QCOMPARE(second, first);
    QCOMPARE(created, 1);
    QVERIFY(first->isWindow());
    QVERIFY(!first->parentWidget());
    QVERIFY(!first->isVisible());
    // loaded() returns the window already built without building another, so the count stays at 1.
    QCOMPARE(windows.loaded(SecondaryWindow::ValuesWindow), first);
}

void TestWindowRegistry::showingIsModelessAndOwnerless()
{
    SecondaryWindows windows;
    int created = 0;
    windows.registerFactory(SecondaryWindow::DifferentAxisWindow, namedWindow("Form2", &created));

    QWidget *shown = windows.show(SecondaryWindow::DifferentAxisWindow);

    QVERIFY(shown->isVisible());
    QCOMPARE(shown->windowModality(), Qt::NonModal);
    QVERIFY(!shown->parentWidget());
}

void TestWindowRegistry::frameCloseDiscardsAndNextUseCreatesAfresh()
{
    SecondaryWindows windows;
    int created = 0;
    windows.registerFactory(SecondaryWindow::AuthorAddressWindow,
                            namedWindow("AddressForm", &created));
    QPointer<QWidget> first = windows.show(SecondaryWindow::AuthorAddressWindow);

    // close() returns true, but the window is only deleted later, so the posted DeferredDelete
    // events must be flushed before the QPointer reads null.
    QVERIFY(first->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!first);
    QVERIFY(!windows.loaded(SecondaryWindow::AuthorAddressWindow));
    QVERIFY(windows.window(SecondaryWindow::AuthorAddressWindow));
    // Two builds: the window from show() and the fresh one that window() made after the first was
    // gone.
    QCOMPARE(created, 2);
}

void TestWindowRegistry::windowsWithoutFactoryAreAbsent()
{
    SecondaryWindows windows;
    QVERIFY(!windows.hasFactory(SecondaryWindow::GraphChooserWindow));
    QVERIFY(!windows.window(SecondaryWindow::GraphChooserWindow));
    QVERIFY(!windows.show(SecondaryWindow::GraphChooserWindow));
    QVERIFY(windows.loadedWindows().isEmpty());
}

void TestWindowRegistry::loadedWindowsInLoadOrder()
{
    SecondaryWindows windows;
    int created = 0;
    windows.registerFactory(SecondaryWindow::DifferentAxisWindow, namedWindow("Form2", &created));
    windows.registerFactory(SecondaryWindow::PointerSelectionWindow,
                            namedWindow("Form6", &created));
    windows.registerFactory(SecondaryWindow::ValuesWindow, namedWindow("Form5", &created));
    windows.window(SecondaryWindow::PointerSelectionWindow);
    windows.window(SecondaryWindow::ValuesWindow);
    windows.window(SecondaryWindow::DifferentAxisWindow);

    QStringList names;
    for (const QWidget *w : windows.loadedWindows())
        names.append(w->objectName());
    // The order follows the window() calls (Form6, Form5, Form2), not the order the factories were
    // registered in.
    QCOMPARE(names, (QStringList{"Form6", "Form5", "Form2"}));

    windows.unloadAll();
    QVERIFY(windows.loadedWindows().isEmpty());
}

QTEST_MAIN(TestWindowRegistry)
#include "tst_window_registry.moc"
