#include "ui/windows/window_placement.h"

#include <QTest>

using namespace tarlen;

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void besideTheCanvasOrCoveringItLeast_data();
    void besideTheCanvasOrCoveringItLeast();
};

void TestWindowPlacement::besideTheCanvasOrCoveringItLeast_data()
{
    QTest::addColumn<QRect>("canvas");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QList<QRect>>("keepClear");
    QTest::addColumn<QPoint>("expected");
    QTest::addColumn<QList<QRect>>("controls");

    const QSize window(300, 420);
    QTest::newRow("room on the right") << QRect(10, 40, 900, 700) << window << QSize(1280, 1024)
                                       << QList<QRect>{} << QPoint(918, 40) << QList<QRect>{};
    QTest::newRow("room on the left only")
        << QRect(380, 40, 890, 700) << window << QSize(1280, 1024) << QList<QRect>{}
        << QPoint(72, 40) << QList<QRect>{};
    QTest::newRow("room below only") << QRect(0, 30, 1280, 540) << window << QSize(1280, 1024)
                                     << QList<QRect>{} << QPoint(0, 578) << QList<QRect>{};
    // A picture wider and taller than the screen: the canvas fills all but the main window's
    // title and its controls below; the lowest corner covers the least of it.
    QTest::newRow("canvas wider than the screen")
        << QRect(0, 60, 2400, 600) << window << QSize(1024, 768) << QList<QRect>{}
        << QPoint(724, 348) << QList<QRect>{};
    QTest::newRow("canvas filling the screen at 1280 x 1024")
        << QRect(0, 20, 1280, 950) << window << QSize(1280, 1024) << QList<QRect>{}
        << QPoint(980, 604) << QList<QRect>{};
    // A second window keeps clear of the first one beside the canvas, and of the canvas: on the
    // same side, slid down to the screen's bottom, where nothing else has room.
    QTest::newRow("clear of a window on the right")
        << QRect(10, 40, 900, 700) << QSize(300, 300) << QSize(1280, 1024)
        << QList<QRect>{QRect(918, 40, 300, 420)} << QPoint(918, 724) << QList<QRect>{};
    QTest::newRow("below, clear of a window on the right")
        << QRect(10, 40, 900, 600) << QSize(300, 300) << QSize(1280, 1024)
        << QList<QRect>{QRect(918, 40, 300, 420)} << QPoint(10, 648) << QList<QRect>{};
    // Where every place beside it is taken, it still keeps clear, over the canvas.
    QTest::newRow("clear of a window where the canvas fills the screen")
        << QRect(0, 20, 1024, 700) << QSize(300, 300) << QSize(1024, 768)
        << QList<QRect>{QRect(724, 348, 300, 420)} << QPoint(0, 468) << QList<QRect>{};
    // The controls in use stay in sight: a value box right of the canvas sends the window to the
    // next side with room, or, where only that side has room, along it past the box.
    QTest::newRow("below, a value box on the right")
        << QRect(10, 40, 600, 500) << window << QSize(1280, 1024) << QList<QRect>{}
        << QPoint(10, 548) << QList<QRect>{QRect(620, 40, 90, 25)};
    QTest::newRow("slid down past a value box on the right")
        << QRect(10, 40, 600, 700) << window << QSize(1280, 768) << QList<QRect>{}
        << QPoint(618, 320) << QList<QRect>{QRect(620, 40, 90, 25)};
    QTest::newRow("left, the right taken by controls")
        << QRect(380, 40, 600, 600) << window << QSize(1280, 1024) << QList<QRect>{}
        << QPoint(72, 40) << QList<QRect>{QRect(988, 0, 292, 1024)};
    // Where there is no room beside it, a box is covered last: the window goes over the canvas,
    // between the x0 and x1 boxes under its corners, rather than over either.
    QTest::newRow("over the canvas rather than a value box")
        << QRect(0, 20, 1024, 620) << QSize(420, 200) << QSize(1024, 768) << QList<QRect>{}
        << QPoint(302, 568) << QList<QRect>{QRect(0, 648, 60, 25), QRect(964, 648, 60, 25)};
}

void TestWindowPlacement::besideTheCanvasOrCoveringItLeast()
{
    QFETCH(QRect, canvas);
    QFETCH(QSize, size);
    QFETCH(QSize, screen);
    QFETCH(QList<QRect>, keepClear);
    QFETCH(QPoint, expected);
    QFETCH(QList<QRect>, controls);
    const QPoint at = placeBesideCanvas(canvas, size, QRect(QPoint(0, 0), screen),
                                        std::vector<QRect>(keepClear.begin(), keepClear.end()),
                                        std::vector<QRect>(controls.begin(), controls.end()));
    QCOMPARE(at, expected);
    QVERIFY(QRect(QPoint(0, 0), screen).contains(QRect(at, size)));
    for (const QRect &other : keepClear)
        QVERIFY(!QRect(at, size).intersects(other));
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
