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

    const QSize window(300, 420);
    QTest::newRow("room on the right") << QRect(10, 40, 900, 700) << window << QSize(1280, 1024)
                                       << QList<QRect>{} << QPoint(918, 40);
    QTest::newRow("room on the left only") << QRect(380, 40, 890, 700) << window
                                           << QSize(1280, 1024) << QList<QRect>{} << QPoint(72, 40);
    QTest::newRow("room below only") << QRect(0, 30, 1280, 540) << window << QSize(1280, 1024)
                                     << QList<QRect>{} << QPoint(0, 578);
    // A picture wider and taller than the screen: the canvas fills all but the main window's
    // title and its controls below; the lowest corner covers the least of it.
    QTest::newRow("canvas wider than the screen")
        << QRect(0, 60, 2400, 600) << window << QSize(1024, 768) << QList<QRect>{}
        << QPoint(724, 348);
    QTest::newRow("canvas filling the screen at 1280 x 1024")
        << QRect(0, 20, 1280, 950) << window << QSize(1280, 1024) << QList<QRect>{}
        << QPoint(980, 604);
    // A second window keeps clear of the first one beside the canvas, and of the canvas: on the
    // same side, slid down to the screen's bottom, where nothing else has room.
    QTest::newRow("clear of a window on the right")
        << QRect(10, 40, 900, 700) << QSize(300, 300) << QSize(1280, 1024)
        << QList<QRect>{QRect(918, 40, 300, 420)} << QPoint(918, 724);
    QTest::newRow("below, clear of a window on the right")
        << QRect(10, 40, 900, 600) << QSize(300, 300) << QSize(1280, 1024)
        << QList<QRect>{QRect(918, 40, 300, 420)} << QPoint(10, 648);
    // Where every place beside it is taken, it still keeps clear, over the canvas.
    QTest::newRow("clear of a window where the canvas fills the screen")
        << QRect(0, 20, 1024, 700) << QSize(300, 300) << QSize(1024, 768)
        << QList<QRect>{QRect(724, 348, 300, 420)} << QPoint(0, 468);
}

void TestWindowPlacement::besideTheCanvasOrCoveringItLeast()
{
    QFETCH(QRect, canvas);
    QFETCH(QSize, size);
    QFETCH(QSize, screen);
    QFETCH(QList<QRect>, keepClear);
    QFETCH(QPoint, expected);
    const QPoint at = placeBesideCanvas(canvas, size, QRect(QPoint(0, 0), screen),
                                        std::vector<QRect>(keepClear.begin(), keepClear.end()));
    QCOMPARE(at, expected);
    QVERIFY(QRect(QPoint(0, 0), screen).contains(QRect(at, size)));
    for (const QRect &other : keepClear)
        QVERIFY(!QRect(at, size).intersects(other));
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
