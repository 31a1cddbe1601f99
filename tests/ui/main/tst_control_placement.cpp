#include "tests/support/control_captions.h"
#include "tests/support/graph_picture_files.h"
#include "tests/support/main_window_test.h"
#include "ui/handlers/calibration_placement.h"
#include "ui/handlers/graph_opening.h"
#include "ui/main/form1.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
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
};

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

    platform().screen = screen;
    startWindow();
    form().show();
    if (!picture.isEmpty()) {
        const QString path = QDir(workingFolder()).filePath(QStringLiteral("grafik.png"));
        QVERIFY(writeBytes(
            path, encoded(solidImage(picture.width(), picture.height(), Qt::white), "PNG")));
        QVERIFY(openGraphPicture(form(), path));
        QVERIFY(platform().messages.isEmpty());
    }

    const std::vector<Placed> shown = shownControls(form());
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
    for (const QString &f : faults)
        qWarning("FAULT %s", qPrintable(f));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestControlPlacement)
#include "tst_control_placement.moc"
