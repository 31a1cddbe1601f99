#include "tests/support/frame_watch.h"
#include "tests/support/main_window_test.h"
#include "tests/support/sample_calibration.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/look/line_list_box.h"
#include "ui/main/digitizer_window.h"
#include "ui/windows/values_window.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <QWheelEvent>

using namespace tarlen;

namespace {

// What a user or the program does to a list box, step by step.
enum class Step { Append, Up, Down, Home, End, PageUp, PageDown, Click, WheelDown, WheelUp };

struct Script {
    QStringList lines;
    QList<Step> steps; // Append adds the next line and selects it, as a stored point does
};

// The size of the values list in its window.
constexpr QSize kListSize(177, 108);

void press(QAbstractItemView &view, Qt::Key key)
{
    QTest::keyClick(&view, key);
}

// One step on the list box of old, a QListWidget as the values window had it.
void play(QListWidget &list, const Script &script, int &next, Step step);
// The same step on the list box of now.
void play(LineListBox &list, const Script &script, int &next, Step step);

void wheel(QAbstractItemView &view, int notches)
{
    const QPointF at(20, 20);
    QWheelEvent event(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view.viewport(), &event);
}

void playCommon(QAbstractItemView &view, Step step)
{
    switch (step) {
    case Step::Append:
        break;
    case Step::Up:
        press(view, Qt::Key_Up);
        break;
    case Step::Down:
        press(view, Qt::Key_Down);
        break;
    case Step::Home:
        press(view, Qt::Key_Home);
        break;
    case Step::End:
        press(view, Qt::Key_End);
        break;
    case Step::PageUp:
        press(view, Qt::Key_PageUp);
        break;
    case Step::PageDown:
        press(view, Qt::Key_PageDown);
        break;
    case Step::Click:
        // The middle of the viewport, on whatever line stands there.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(30, 50));
        break;
    case Step::WheelDown:
        wheel(view, -1);
        break;
    case Step::WheelUp:
        wheel(view, 1);
        break;
    }
}

void play(QListWidget &list, const Script &script, int &next, Step step)
{
    if (step == Step::Append) {
        list.addItem(script.lines.at(next++));
        list.setCurrentRow(list.count() - 1);
        list.scrollToItem(list.currentItem());
    }
    playCommon(list, step);
}

void play(LineListBox &list, const Script &script, int &next, Step step)
{
    if (step == Step::Append) {
        list.appendLine(script.lines.at(next++));
        list.selectLine(list.lineCount() - 1);
    }
    playCommon(list, step);
}

// What a test can read of a list box: the selection, the scroll bars and the pixels.
struct Seen {
    int current = -1;
    QList<int> selected;
    int top = 0;
    int topMost = 0;
    int sidewaysMost = 0;
    QImage pixels;
};

Seen look(QAbstractItemView &view)
{
    QCoreApplication::processEvents(); // delayed layouts and updates
    Seen seen;
    seen.current = view.currentIndex().row();
    for (const QModelIndex &index : view.selectionModel()->selectedIndexes())
        seen.selected << index.row();
    seen.top = view.verticalScrollBar()->value();
    seen.topMost = view.verticalScrollBar()->maximum();
    seen.sidewaysMost = view.horizontalScrollBar()->maximum();
    seen.pixels = view.grab().toImage();
    return seen;
}

template <typename List> Seen run(QWidget &host, List &list, const Script &script)
{
    list.setParent(&host);
    list.setGeometry(QRect(QPoint(8, 8), kListSize));
    list.show();
    list.setFocus();
    int next = 0;
    for (const Step step : script.steps)
        play(list, script, next, step);
    Seen seen = look(list);
    list.hide();
    return seen;
}

QStringList valueLines(int count, int wideEvery = 0)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        QString line = QStringLiteral(" %1   %2,5    0,%3").arg(i).arg(i * 3).arg(1000 - i);
        if (wideEvery > 0 && i % wideEvery == 0)
            line += QStringLiteral("    1,234E+05    6,789E-03");
        lines << line;
    }
    return lines;
}

QList<Step> appends(int count)
{
    return QList<Step>(count, Step::Append);
}

// The standard delegate under another name: a list box draws every line through it, as the style
// draws a line.
class StyleDrawnLines : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
};

// How the values list may stand when a line is drawn.
struct ListState {
    int selected = -1;
    int struck = -1;
    bool enabled = true;
    int fontPixels = 0;           // 0: the list's own font
    bool keyboardIn = false;      // the list has the keyboard; else it is elsewhere in its window
    bool shown = false;           // in an active window; else drawn off screen, inactive
    bool inactiveColours = false; // an inactive window's lines have colours of their own
};

// What shows of a list box: its lines' pixels and how far it scrolls sideways.
struct Drawn {
    QImage lines;
    int sidewaysMost = 0;
    bool operator==(const Drawn &) const = default;
};

// A list box holding the lines in the state, drawn and measured by the delegate given, or by
// itself when none.
Drawn drawnList(const QStringList &lines, const ListState &state,
                QAbstractItemDelegate *delegate = nullptr)
{
    QWidget window;
    window.resize(kListSize + QSize(16, 40));
    auto *list = new LineListBox(&window);
    auto *elsewhere = new QPushButton(QStringLiteral("başka"), &window);
    elsewhere->setGeometry(8, kListSize.height() + 12, 60, 20);
    list->setGeometry(QRect(QPoint(8, 8), kListSize));
    if (delegate)
        list->setItemDelegate(delegate);
    if (state.fontPixels > 0) {
        QFont font = list->font();
        font.setPixelSize(state.fontPixels);
        list->setFont(font);
    }
    list->appendLines(lines);
    if (state.struck >= 0)
        list->setLineStruckOut(state.struck, true);
    if (state.selected >= 0)
        list->selectLine(state.selected);
    list->setEnabled(state.enabled);
    if (state.inactiveColours) {
        QPalette palette = list->palette();
        palette.setColor(QPalette::Inactive, QPalette::Text, QColor(90, 0, 0));
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, QColor(0, 90, 0));
        palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(200, 200, 255));
        list->setPalette(palette);
    }
    if (state.shown) {
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            return {};
        (state.keyboardIn ? static_cast<QWidget *>(list) : elsewhere)->setFocus();
        QCoreApplication::processEvents();
    }
    return {list->viewport()->grab().toImage(), list->horizontalScrollBar()->maximum()};
}

} // namespace

Q_DECLARE_METATYPE(Script)
Q_DECLARE_METATYPE(ListState)

class TestLineListBox : public testing::MainWindowTest {
    Q_OBJECT

private slots:
    void behavesAsTheListWidgetOfOld_data();
    void behavesAsTheListWidgetOfOld();
    void lastLineSelectedAndInViewAfterManyLines_data();
    void lastLineSelectedAndInViewAfterManyLines();
    void deletingTheLastPointKeepsTheLastLineInView();
    void anAddedLinePaintsWhatItChanges_data();
    void anAddedLinePaintsWhatItChanges();
    void copiesTheSelectedValuesForASpreadsheet_data();
    void copiesTheSelectedValuesForASpreadsheet();
    void drawsItsLinesAsTheStyle_data();
    void drawsItsLinesAsTheStyle();
};

void TestLineListBox::behavesAsTheListWidgetOfOld_data()
{
    QTest::addColumn<Script>("script");

    const auto then = [](QList<Step> steps, std::initializer_list<Step> more) {
        steps.append(more);
        return steps;
    };
    QTest::newRow("no line") << Script{{}, {}};
    QTest::newRow("one line") << Script{valueLines(1), appends(1)};
    QTest::newRow("fewer lines than the list shows") << Script{valueLines(4), appends(4)};
    QTest::newRow("more lines than the list shows") << Script{valueLines(40), appends(40)};
    QTest::newRow("a line wider than the list") << Script{valueLines(12, 5), appends(12)};
    QTest::newRow("keys up, page up, home, page down, down, end")
        << Script{valueLines(40), then(appends(40), {Step::Up, Step::Up, Step::PageUp, Step::Home,
                                                     Step::PageDown, Step::Down, Step::End})};
    QTest::newRow("page up from the end twice, then page down")
        << Script{valueLines(40), then(appends(40), {Step::PageUp, Step::PageUp, Step::PageDown})};
    QTest::newRow("wheel up, a click on a line, wheel down")
        << Script{valueLines(40),
                  then(appends(40), {Step::WheelUp, Step::WheelUp, Step::Click, Step::WheelDown})};
    QTest::newRow("a line added while an earlier one is in view")
        << Script{valueLines(41), then(appends(40), {Step::Home, Step::Append})};
}

void TestLineListBox::behavesAsTheListWidgetOfOld()
{
    QFETCH(Script, script);

    QWidget host;
    host.resize(kListSize + QSize(16, 16));
    host.show();
    QVERIFY(QTest::qWaitForWindowActive(&host));

    QListWidget old;
    old.setSelectionMode(QAbstractItemView::SingleSelection);
    const Seen expected = run(host, old, script);
    LineListBox now;
    const Seen seen = run(host, now, script);

    QCOMPARE(seen.current, expected.current);
    QCOMPARE(seen.selected, expected.selected);
    QCOMPARE(seen.top, expected.top);
    QCOMPARE(seen.topMost, expected.topMost);
    QCOMPARE(seen.sidewaysMost, expected.sidewaysMost);
    QCOMPARE(seen.pixels, expected.pixels);
}

void TestLineListBox::lastLineSelectedAndInViewAfterManyLines_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("one") << 1;
    QTest::newRow("a page") << 6;
    QTest::newRow("a page and one") << 7;
    QTest::newRow("5,000") << 5000;
}

void TestLineListBox::lastLineSelectedAndInViewAfterManyLines()
{
    QFETCH(int, count);

    ValuesWindow values;
    values.show();
    QVERIFY(QTest::qWaitForWindowExposed(&values));
    QAbstractItemView *list = values.list();
    const QStringList lines = valueLines(count);
    for (const QString &line : lines)
        values.appendEntry(line);
    QCoreApplication::processEvents();

    const QAbstractItemModel *model = list->model();
    QCOMPARE(model->rowCount(), count);
    QCOMPARE(model->index(count - 1, 0).data().toString(), lines.last());
    const QModelIndex last = model->index(count - 1, 0);
    QCOMPARE(list->currentIndex(), last);
    QCOMPARE(list->selectionModel()->selectedIndexes(), QModelIndexList{last});
    QVERIFY(list->viewport()->rect().contains(list->visualRect(last)));
    QCOMPARE(list->indexAt(list->visualRect(last).center()), last);
    QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    // The line is drawn selected where the list says it is: not on the plain background.
    const QImage shown = list->viewport()->grab().toImage();
    const QRect place = list->visualRect(last);
    QVERIFY(shown.pixelColor(place.left() + 1, place.center().y()) !=
            list->palette().color(QPalette::Base));
}

void TestLineListBox::deletingTheLastPointKeepsTheLastLineInView()
{
    testing::calibrateSampleGraph(mainWindow());
    const MainWindowControls &c = controls();
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton); // the first line
    constexpr int kPoints = 300;
    for (int i = 0; i < kPoints; ++i)
        testing::pressAt(mainWindow(), 1875 + 15 * (i % 100), 4005 - 15 * (i / 100));
    QTest::mouseClick(c.deleteLastPointButton, Qt::LeftButton); // delete the last point
    QCoreApplication::processEvents();

    QAbstractItemView *list = testing::valuesList(mainWindow());
    QVERIFY(list);
    const QAbstractItemModel *model = list->model();
    QCOMPARE(model->rowCount(), kPoints);
    const QModelIndex last = model->index(kPoints - 1, 0);
    QVERIFY(last.data().toString().startsWith(QStringLiteral(" 300   ")));
    QCOMPARE(list->currentIndex(), last);
    QCOMPARE(list->selectionModel()->selectedIndexes(), QModelIndexList{last});
    QVERIFY(list->viewport()->rect().contains(list->visualRect(last)));

    // The next point goes below it, selected and in view in its turn.
    testing::pressAt(mainWindow(), 1875, 4005);
    QCOMPARE(model->rowCount(), kPoints + 1);
    const QModelIndex next = model->index(kPoints, 0);
    QVERIFY(next.data().toString().startsWith(QStringLiteral(" 301   ")));
    QCOMPARE(list->currentIndex(), next);
    QVERIFY(list->viewport()->rect().contains(list->visualRect(next)));
    QVERIFY(!list->viewport()->rect().intersects(list->visualRect(model->index(0, 0))));
}

void TestLineListBox::anAddedLinePaintsWhatItChanges_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("barChanges");
    QTest::newRow("20: the thumb shrinks") << 20 << true;
    QTest::newRow("5,000: the thumb keeps its pixels") << 5000 << false;
}

// A line added at the end and selected, as a press adds it, repaints the line and the one that
// was selected (and the part of a line the list scrolled into view), and the scroll bar only when
// its thumb moves; what shows is what a fresh rendering of the bar gives.
void TestLineListBox::anAddedLinePaintsWhatItChanges()
{
    QFETCH(int, count);
    QFETCH(bool, barChanges);

    ValuesWindow values;
    values.show();
    QVERIFY(QTest::qWaitForWindowExposed(&values));
    QAbstractItemView *list = values.list();
    const QStringList lines = valueLines(count + 1);
    for (const QString &line : lines.mid(0, count))
        values.appendEntry(line);
    QTest::qWait(20);
    QScrollBar *bar = list->verticalScrollBar();

    testing::PaintRecorder recorder(values);
    values.appendEntry(lines.last());
    QTest::qWait(20);

    QCOMPARE(recorder.names().contains(bar->objectName()), barChanges);
    const int lineHeight = list->visualRect(list->model()->index(count, 0)).height();
    QVERIFY(lineHeight > 0);
    QCOMPARE_LE(recorder.regionOf(list->viewport()->objectName()).boundingRect().height(),
                3 * lineHeight);
    const QImage shownBar =
        testing::shownOnScreen(values).copy(QRect(bar->mapTo(&values, QPoint(0, 0)), bar->size()));
    QCOMPARE(shownBar, bar->grab().toImage().convertToFormat(shownBar.format()));
}

void TestLineListBox::copiesTheSelectedValuesForASpreadsheet_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("all");
    QTest::addColumn<QString>("firstAndLast");
    // The sample graph's worked example, a point on the x1 reference and one on the y1
    // reference, in the pattern "0.0000" of both axes.
    QTest::newRow("decimal comma")
        << ',' << "15,0000\t0,1846\n60,0000\t0,1000\n10,0000\t100000,0000\n"
        << "15,0000\t0,1846\n10,0000\t100000,0000\n";
    QTest::newRow("decimal point")
        << '.' << "15.0000\t0.1846\n60.0000\t0.1000\n10.0000\t100000.0000\n"
        << "15.0000\t0.1846\n10.0000\t100000.0000\n";
}

// Ctrl+A and Ctrl+C, and "Kopyala" of the list's context menu, copy one line a point: x, a
// tab, y, in the locale's decimal separator, without the point number.
void TestLineListBox::copiesTheSelectedValuesForASpreadsheet()
{
    QFETCH(char, separator);
    QFETCH(QString, all);
    QFETCH(QString, firstAndLast);

    platform().separator = separator;
    testing::calibrateSampleGraph(mainWindow());
    QTest::mouseClick(controls().nextLineButton, Qt::LeftButton);
    testing::pressAt(mainWindow(), 1875, 4005);
    testing::pressAt(mainWindow(), 6870, 4170);
    testing::pressAt(mainWindow(), 1320, 450);
    QAbstractItemView *list = testing::valuesList(mainWindow());
    QVERIFY(list);
    list->setFocus();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("önceki"));

    // Ctrl+C with the last point selected, as a stored point leaves it.
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QString(all.section(u'\n', 2, 2) + u'\n'));

    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(list->selectionModel()->selectedIndexes().size(), 3);
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), all);

    // A Ctrl+click adds the first line to the last; "Kopyala" copies them in list order.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(2, 0)).center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      list->visualRect(list->model()->index(0, 0)).center());
    QAction *copy = list->findChild<QAction *>(QStringLiteral("copyValues"));
    QVERIFY(copy);
    QCOMPARE(copy->text(), QStringLiteral("Kopyala"));
    QVERIFY(list->actions().contains(copy));
    QCOMPARE(list->contextMenuPolicy(), Qt::ActionsContextMenu);
    copy->trigger();
    QCOMPARE(clipboard->text(), firstAndLast);

    // Nothing selected: nothing to copy, and the clipboard keeps what it holds.
    list->clearSelection();
    QVERIFY(!copy->isEnabled());
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), firstAndLast);
}

void TestLineListBox::drawsItsLinesAsTheStyle_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<ListState>("state");

    const QStringList values = valueLines(5, 3);
    QTest::newRow("the last selected, window inactive") << values << ListState{.selected = 4};
    QTest::newRow("the last selected, keyboard elsewhere in the window")
        << values << ListState{.selected = 4, .shown = true};
    QTest::newRow("the last selected, keyboard in the list")
        << values << ListState{.selected = 4, .keyboardIn = true, .shown = true};
    QTest::newRow("a struck line selected")
        << values << ListState{.selected = 2, .struck = 2, .shown = true};
    QTest::newRow("a struck line beside the selected one")
        << values << ListState{.selected = 1, .struck = 2};
    QTest::newRow("colours of their own in an inactive window")
        << values << ListState{.selected = 4, .inactiveColours = true};
    QTest::newRow("disabled") << values << ListState{.selected = 4, .enabled = false};
    QTest::newRow("a larger font") << values << ListState{.selected = 0, .fontPixels = 17};
    QTest::newRow("a smaller font") << values << ListState{.selected = 3, .fontPixels = 9};
    QTest::newRow("absent values and words")
        << QStringList{u" 1   NaN    0,5"_qs, u" 2   eğri_1.txt"_qs, u" 3   -1,5E-07    inf"_qs}
        << ListState{.selected = 1, .shown = true};
    QTest::newRow("wider than the list")
        << QStringList{u" 1   123456789012345678901234567890,5    0,25"_qs}
        << ListState{.selected = 0};
    // The first line sets the height; the widest comes later, of narrow or wide characters.
    QTest::newRow("a wider line later")
        << QStringList{u" 1   1    1"_qs, u" 2   -1,1111111111111111E+11    1,1111111111111E-11"_qs}
        << ListState{.selected = 1};
    QTest::newRow("a wider line later, of wide characters")
        << QStringList{u" 1   1    1"_qs,
                       u" 2   -0,0000000000000000E+00    8,88888888888888E-08"_qs}
        << ListState{.selected = 1};
    QTest::newRow("a wider line later, in a larger font")
        << QStringList{u" 1   1    1"_qs,
                       u" 2   -0,0000000000000000E+00    1,11111111111111E-08"_qs}
        << ListState{.selected = 0, .fontPixels = 17};
}

// Whatever a line holds and however the list stands, its lines show the pixels the style draws.
void TestLineListBox::drawsItsLinesAsTheStyle()
{
    QFETCH(QStringList, lines);
    QFETCH(ListState, state);

    const Drawn own = drawnList(lines, state);
    QVERIFY(!own.lines.isNull());
    StyleDrawnLines styleDrawn;
    const Drawn byStyle = drawnList(lines, state, &styleDrawn);
    QCOMPARE(own.sidewaysMost, byStyle.sidewaysMost);
    QCOMPARE(own.lines, byStyle.lines);
}

QTEST_MAIN(TestLineListBox)
#include "tst_line_list_box.moc"
