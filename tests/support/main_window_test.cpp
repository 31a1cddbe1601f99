/*
 * Test fixture and helpers that drive a DigitizerWindow. init makes a working folder and a fake
 * platform, then, by the Start given, makes and starts the window, also shows and activates it, or
 * leaves both to the test. cleanup tears down in reverse: the window, then deferred deletions, the
 * platform and the folder. The free helpers click the canvas at a position given in twips, read
 * files, read or copy the values list, gather two-field records from files, and list top-level or
 * disabled widgets by object name.
 */
#include "tests/support/main_window_test.h"

#include "core/calibration/canvas_point.h"
#include "tests/support/frame_watch.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/main/digitizer_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTest>

namespace tarlen::testing {

MainWindowTest::MainWindowTest(Start start) : start_(start) {}

MainWindowTest::~MainWindowTest() = default;

void MainWindowTest::init()
{
    // The window reads and writes its files in the working folder, from start-up on.
    folder_ = std::make_unique<WorkingFolder>();
    QVERIFY(folder_->isReady());
    platform_ = std::make_unique<FakePlatform>();
    switch (start_) {
    case Start::Hidden:
        startWindow();
        break;
    case Start::ShownAndActive:
        startWindow();
        QVERIFY(showActive());
        break;
    case Start::ByTheTest:
        break;
    }
}

void MainWindowTest::cleanup()
{
    // The window is built from *platform_, so it goes before the platform is reset.
    mainWindow_.reset();
    // Windows closed by their frames go now, while the platform they were made with still lives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    platform_.reset();
    folder_.reset();
}

const MainWindowControls &MainWindowTest::controls() const
{
    return mainWindow_->controls();
}

void MainWindowTest::makeWindow()
{
    // The old window is destroyed before the new one is built, so two never live at once.
    mainWindow_.reset();
    mainWindow_ = std::make_unique<DigitizerWindow>(*platform_);
}

void MainWindowTest::startWindow()
{
    makeWindow();
    // startUp runs only after construction; with Start::ByTheTest the test calls this itself.
    mainWindow_->startUp();
}

bool MainWindowTest::showActive()
{
    mainWindow_->show();
    mainWindow_->activateWindow();
    // False when the window does not become active within QTest's wait; init's QVERIFY then fails
    // the test.
    return QTest::qWaitForWindowActive(mainWindow_.get());
}

void pressAt(DigitizerWindow &mainWindow, int xTwips, int yTwips, Qt::MouseButton button,
             Qt::KeyboardModifiers modifiers)
{
    // The picture pixel that holds the position, after the border.
    const QPoint pixel(pixelAtOrBefore(pixelsOf(xTwips)), pixelAtOrBefore(pixelsOf(yTwips)));
    // Canvas coordinates include the border, so the picture pixel is shifted by kBorderWidth on
    // both axes.
    QTest::mouseClick(mainWindow.controls().canvas, button, modifiers,
                      pixel + QPoint(GraphCanvas::kBorderWidth, GraphCanvas::kBorderWidth));
}

QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

QAbstractItemView *valuesList(DigitizerWindow &mainWindow)
{
    QWidget *values = mainWindow.windows().loaded(SecondaryWindow::ValuesWindow);
    // Null when the values window is not loaded or holds no view named List1; the callers then
    // return empty results.
    return values ? values->findChild<QAbstractItemView *>(QStringLiteral("List1")) : nullptr;
}

QStringList valuesEntries(DigitizerWindow &mainWindow)
{
    QStringList entries;
    if (QAbstractItemView *list = valuesList(mainWindow))
        for (int i = 0; i < list->model()->rowCount(); ++i)
            entries.append(list->model()->index(i, 0).data().toString());
    return entries;
}

QString copiedValues(DigitizerWindow &mainWindow)
{
    QAbstractItemView *list = valuesList(mainWindow);
    if (!list)
        return {};
    // Cleared first so that a copy putting nothing on the clipboard returns empty text, not an
    // earlier test's text.
    QGuiApplication::clipboard()->clear();
    auto *selectAll = list->findChild<QAction *>(QStringLiteral("selectAllValues"));
    auto *copy = list->findChild<QAction *>(QStringLiteral("copyValues"));
    if (!selectAll || !copy)
        return {};
    selectAll->trigger();
    copy->trigger();
    return QGuiApplication::clipboard()->text();
}

QString recordsOfFiles(const QStringList &names)
{
    QStringList blocks;
    for (const QString &name : names) {
        QString block;
        const QByteArray bytes = fileBytes(name);
        if (bytes == "<missing>")
            continue;
        // Only lines of exactly two fields survive, as field, tab, field: "  1.5   2 " becomes
        // "1.5\t2\n", while blank lines and lines of three fields are dropped. Files with no such
        // line add no block, and the blocks are joined with a blank line between them.
        for (const QByteArray &record : bytes.split('\n')) {
            const QList<QByteArray> fields = record.simplified().split(' ');
            if (fields.size() == 2)
                block +=
                    QString::fromUtf8(fields[0]) + u'\t' + QString::fromUtf8(fields[1]) + u'\n';
        }
        if (!block.isEmpty())
            blocks << block;
    }
    return blocks.join(u'\n');
}

bool anythingDrawn(const GraphCanvas &canvas)
{
    return !paintedPixels(canvas.drawingLayer()).isEmpty();
}

QList<QWidget *> topLevelsNamed(const QString &name)
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            found.append(w);
    return found;
}

QStringList disabledControls(const QWidget &window)
{
    QStringList names;
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        // Qt's own parts of a control (a scroll area's viewport, say) carry no name of ours.
        if (w->isWindow() || w->objectName().isEmpty() ||
            w->objectName().startsWith(QStringLiteral("qt_")))
            continue;
        if (!w->isEnabled())
            names << w->objectName();
    }
    // Sorted so that the list compares equal to lockedCalibrationPanel's sorted list whatever the
    // child order.
    names.sort();
    return names;
}

QStringList lockedCalibrationPanel()
{
    QStringList names{"Command4", "Command5", "Command6", "Command7", "Command12", "Text1", "Text2",
                      "Text3", "Text4", "Text5", "Label6", "Label7", "Label8", "Label9", "Check1",
                      "Check2", "CheckTiltedAxes",
                      // "Perspektif düzlemi" and the controls of its points window.
                      "CheckPerspective", "LabelPlaneX", "LabelPlaneY", "TextPlaneX", "TextPlaneY",
                      "CommandAddPlanePoint", "CommandRemovePlanePoint", "ListPlanePoints",
                      "LabelPlaneFit"};
    names.sort();
    return names;
}

} // namespace tarlen::testing
