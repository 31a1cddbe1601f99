#include "tests/support/control_captions.h"
#include "tests/support/graph_picture_files.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/calibration_placement.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <optional>
#include <vector>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// One control where the window shows it, and the frame it sits in, if any.
struct Placed {
    QWidget *widget = nullptr;
    QRect at;
    const QGroupBox *frame = nullptr;
};

QString nameOf(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// Every control the window shows: its own children and the controls in its frames, so that a
// control added to the window is checked as soon as it is there.
std::vector<Placed> shownControls(QWidget &window)
{
    std::vector<Placed> shown;
    for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisibleTo(&window) || child->isWindow())
            continue;
        shown.push_back({child, child->geometry(), nullptr});
        if (const auto *frame = qobject_cast<const QGroupBox *>(child))
            for (QWidget *inner : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (inner->isVisibleTo(&window))
                    shown.push_back(
                        {inner, inner->geometry().translated(frame->geometry().topLeft()), frame});
    }
    return shown;
}

// Inside a frame's border and below its caption: where a control of the window may stand
// within the frame's area without covering any of it.
QRect frameInside(const Placed &frame)
{
    const int caption = QFontMetrics(frame.widget->font()).height();
    return frame.at.adjusted(2, caption, -2, -2);
}

// What a control covers of its neighbours' room. A label covers the line its text is drawn on,
// whatever the text (a position label's number may fill it), not the empty rest of its box.
// Controls laid out from stored twips may share their edge line, as the command column's buttons,
// 25 pixels high and 24 apart, do.
QRect covered(const Placed &control)
{
    QRect at = control.at;
    if (const auto *label = qobject_cast<const QLabel *>(control.widget)) {
        const QRect inside = label->contentsRect().translated(at.topLeft());
        const QSize line(inside.width(), QFontMetrics(label->font()).height());
        at = QStyle::alignedRect(label->layoutDirection(),
                                 label->alignment() & Qt::AlignVertical_Mask, line, inside);
    }
    return at.adjusted(0, 0, -1, -1);
}

// Why two controls cannot both stand where they are, or nothing when they can.
std::optional<QString> collision(const Placed &a, const Placed &b)
{
    if (b.frame == a.widget || a.frame == b.widget || !covered(a).intersects(covered(b)))
        return std::nullopt;
    // A control may stand in the empty inside of a frame that is not its own (the thickness and
    // colour pickers do); the frame's own controls are checked against it one by one.
    if (qobject_cast<QGroupBox *>(a.widget) && frameInside(a).contains(b.at))
        return std::nullopt;
    if (qobject_cast<QGroupBox *>(b.widget) && frameInside(b).contains(a.at))
        return std::nullopt;
    const auto rect = [](QRect r) {
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return QStringLiteral("%1 %2 overlaps %3 %4")
        .arg(nameOf(a.widget), rect(a.at), nameOf(b.widget), rect(b.at));
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

class TestControlPlacement : public MainWindowTest {
    Q_OBJECT

public:
    TestControlPlacement() : MainWindowTest(Start::ByTheTest) {}

private slots:
    void everyControlApartInsideAndWhole_data();
    void everyControlApartInsideAndWhole();
    void movedControlsStandJustClearInReadingOrder_data();
    void movedControlsStandJustClearInReadingOrder();

private:
    // The started window, shown on a screen of that size, with a white picture of that size
    // opened (none keeps the sample graph).
    void showPicture(QSize screen, QSize picture);
};

void TestControlPlacement::showPicture(QSize screen, QSize picture)
{
    platform().screen = screen;
    startWindow();
    mainWindow().show();
    if (picture.isEmpty())
        return;
    const QString path = QDir(workingFolder()).filePath(QStringLiteral("grafik.png"));
    QVERIFY(
        writeBytes(path, encoded(solidImage(picture.width(), picture.height(), Qt::white), "PNG")));
    QVERIFY(testing::openGraphPictureNow(mainWindow(), path));
    QVERIFY(platform().messages.isEmpty());
}

void TestControlPlacement::everyControlApartInsideAndWhole_data()
{
    QTest::addColumn<QSize>("screen");
    // An empty picture size keeps the sample graph of start-up.
    QTest::addColumn<QSize>("picture");

    std::vector<QSize> pictures = {
        {},          {50, 50},     {100, 80},    {150, 150},   {200, 120},  {250, 300},
        {300, 2000}, {400, 300},   {640, 480},   {800, 560},   {800, 590},  {1000, 400},
        {1200, 900}, {1600, 1000}, {1600, 1200}, {2000, 1500}, {3000, 100}, {3000, 2000},
    };
    // The heights at which the y0 group comes down beside the fixed magnifier button.
    for (int height = 600; height <= 800; height += 10)
        pictures.emplace_back(1000, height);

    for (const QSize screen :
         {QSize(1024, 768), QSize(1280, 1024), QSize(1366, 768), QSize(1920, 1080)})
        for (const QSize picture : pictures) {
            const QString tag =
                QStringLiteral("%1 on %2")
                    .arg(picture.isEmpty() ? QStringLiteral("sample graph") : sizeText(picture),
                         sizeText(screen));
            QTest::newRow(qPrintable(tag)) << screen << picture;
        }
}

void TestControlPlacement::everyControlApartInsideAndWhole()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, picture);

    showPicture(screen, picture);
    if (QTest::currentTestFailed())
        return;

    const std::vector<Placed> shown = shownControls(mainWindow());
    const QRect area(QPoint(0, 0), availableClientArea(screen));
    QStringList faults;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const Placed &control = shown[i];
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (const std::optional<QString> fault = collision(control, shown[j]))
                faults.append(*fault);
        // Line1, the command column's separator, runs down the whole window by design.
        if (!area.contains(control.at) && control.widget->objectName() != u"Line1")
            faults.append(QStringLiteral("%1 leaves the area").arg(nameOf(control.widget)));
        if (const std::optional<CaptionFit> fit = captionFit(control.widget);
            fit && fit->needed > fit->room)
            faults.append(QStringLiteral("%1's caption needs %2 pixels, has %3")
                              .arg(nameOf(control.widget))
                              .arg(fit->needed)
                              .arg(fit->room));
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// Where a group has to leave the place the canvas gives it, it stands just clear of what it
// would have covered, on the side that keeps the order in which the window reads; elsewhere
// every control stands exactly where the canvas puts it.
enum class Placement {
    AsTheCanvasPutsIt,
    Y0GroupJustAboveTheMagnifier,
    Y0GroupJustBelowTheMagnifier,
    Y0GroupJustBelowTheY1Group,
    RowUnderTheCanvasInOrder,
};

void TestControlPlacement::movedControlsStandJustClearInReadingOrder_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<Placement>("placement");

    const QSize screen(1280, 1024);
    QTest::newRow("1000x560, clear above the magnifier")
        << screen << QSize(1000, 560) << Placement::AsTheCanvasPutsIt;
    QTest::newRow("1000x800, clear below the magnifier")
        << screen << QSize(1000, 800) << Placement::AsTheCanvasPutsIt;
    QTest::newRow("300x300, row wide enough")
        << screen << QSize(300, 300) << Placement::AsTheCanvasPutsIt;
    QTest::newRow("1000x600, y0 group reaching into the magnifier's top")
        << screen << QSize(1000, 600) << Placement::Y0GroupJustAboveTheMagnifier;
    QTest::newRow("1000x700, y0 group starting inside the magnifier")
        << screen << QSize(1000, 700) << Placement::Y0GroupJustBelowTheMagnifier;
    QTest::newRow("3000x100, y0 group reaching up into the y1 group")
        << screen << QSize(3000, 100) << Placement::Y0GroupJustBelowTheY1Group;
    QTest::newRow("50x50, y0 group starting above the y1 group")
        << screen << QSize(50, 50) << Placement::Y0GroupJustBelowTheY1Group;
    QTest::newRow("200x300, narrow canvas")
        << screen << QSize(200, 300) << Placement::RowUnderTheCanvasInOrder;
}

void TestControlPlacement::movedControlsStandJustClearInReadingOrder()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, picture);
    QFETCH(Placement, placement);

    showPicture(screen, picture);
    const MainWindowControls &c = mainWindow().controls();
    const QRect canvas = c.canvas->geometry();
    const int bottom = canvas.y() + canvas.height();
    const QRect y0Group =
        c.y0AssignButton->geometry() | c.y0Label->geometry() | c.y0ValueBox->geometry();
    const QRect magnifier = c.magnifierButton->geometry();
    // The y0 group keeps its shape wherever it stands.
    QCOMPARE(c.y0Label->y() - c.y0AssignButton->y(), 27);
    QCOMPARE(c.y0ValueBox->y() - c.y0AssignButton->y(), 42);

    switch (placement) {
    case Placement::AsTheCanvasPutsIt:
        QCOMPARE(c.y0ValueBox->y(), bottom - c.y0ValueBox->height());
        QCOMPARE(c.xLogarithmicBox->x(), canvas.x() + canvas.width() / 2 - 100);
        QCOMPARE(c.x1ValueBox->x(), canvas.right() + 1 - c.x1ValueBox->width());
        break;
    case Placement::Y0GroupJustAboveTheMagnifier:
        QVERIFY(bottom - c.y0ValueBox->height() - 42 < magnifier.top());
        QCOMPARE(y0Group.bottom() + 1, magnifier.top());
        break;
    case Placement::Y0GroupJustBelowTheMagnifier:
        QVERIFY(bottom - c.y0ValueBox->height() - 42 >= magnifier.top());
        QCOMPARE(y0Group.top(), magnifier.bottom() + 1);
        break;
    case Placement::Y0GroupJustBelowTheY1Group:
        QCOMPARE(y0Group.top(), c.y1AssignButton->geometry().bottom() + 1);
        break;
    case Placement::RowUnderTheCanvasInOrder: {
        // The x0 group under the canvas's left end, then the check boxes, then the x1 group.
        QCOMPARE(c.x0ValueBox->x(), canvas.x());
        QCOMPARE(c.xLogarithmicBox->x(), c.x0ValueBox->geometry().right() + 1);
        QCOMPARE(c.yLogarithmicBox->x() - c.xLogarithmicBox->x(), 110);
        QCOMPARE(c.x1ValueBox->x(), c.yLogarithmicBox->geometry().right() + 1);
        for (QWidget *x1 : std::initializer_list<QWidget *>{c.x1AssignButton, c.x1Label})
            QVERIFY(x1->x() >= c.x1ValueBox->x());
        break;
    }
    }
}

QTEST_MAIN(TestControlPlacement)
#include "tst_control_placement.moc"
