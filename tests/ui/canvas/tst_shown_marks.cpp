#include "ui/canvas/mark_layer.h"
#include "ui/canvas/shown_marks.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace tarlen;

namespace {

// What happens to the layer or the view while the kept marks are still coming in.
enum class Meanwhile { Nothing, MoreDrawn, Scrolled, LastTakenAway, Cleared };

constexpr QSize kPicture(120, 90);

// Overlapping circles of three colours, so that a mark painted out of order shows.
void drawCircles(MarkLayer &layer, int count, int seed)
{
    static const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 160, 0)};
    for (int i = 0; i < count; ++i) {
        const int k = i * 37 + seed * 11;
        layer.drawCircle(QPointF(k % 110 + 5, k / 7 % 80 + 5), 3, colours[(i + seed) % 3]);
    }
}

// The kept marks as painted over the view, on a transparent image of the view's size.
QImage kept(const ShownMarks &marks, const QRect &view)
{
    QImage shown(view.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(0);
    QPainter painter(&shown);
    marks.paintOver(painter, view, -view.topLeft());
    return shown;
}

// Every shape of the layer painted at once over the view.
QImage wholeRendering(const MarkLayer &layer, const QRect &view, double zoom)
{
    QImage shown(view.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(0);
    layer.render(shown, view, view, zoom);
    return shown;
}

// Every mark of the layer painted one by one, none left out, over the view.
QImage everyMarkPainted(const MarkLayer &layer, const QRect &view, double zoom)
{
    QImage shown(view.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(0);
    // Painted from a first mark on, each is tried in turn.
    layer.render(shown, view, view, zoom, 0, layer.markCount() - 1);
    layer.render(shown, view, view, zoom, layer.markCount() - 1);
    return shown;
}

} // namespace

Q_DECLARE_METATYPE(Meanwhile)

class TestShownMarks : public QObject {
    Q_OBJECT

private slots:
    void manyMarksComeInStepsAndEndAsAWholeRendering_data();
    void manyMarksComeInStepsAndEndAsAWholeRendering();
    void marksOnOnePixelArePaintedOnce_data();
    void marksOnOnePixelArePaintedOnce();
};

void TestShownMarks::manyMarksComeInStepsAndEndAsAWholeRendering_data()
{
    QTest::addColumn<int>("shapesAStep");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<Meanwhile>("meanwhile");

    QTest::newRow("one step") << 10000 << 1.0 << Meanwhile::Nothing;
    QTest::newRow("steps of 7") << 7 << 1.0 << Meanwhile::Nothing;
    QTest::newRow("steps of 7, 300 %") << 7 << 3.0 << Meanwhile::Nothing;
    QTest::newRow("steps of 7, more drawn meanwhile") << 7 << 1.0 << Meanwhile::MoreDrawn;
    QTest::newRow("steps of 7, scrolled meanwhile") << 7 << 3.0 << Meanwhile::Scrolled;
    QTest::newRow("steps of 7, last taken away meanwhile") << 7 << 1.0 << Meanwhile::LastTakenAway;
    QTest::newRow("steps of 7, cleared and drawn again meanwhile")
        << 7 << 2.0 << Meanwhile::Cleared;
}

void TestShownMarks::manyMarksComeInStepsAndEndAsAWholeRendering()
{
    QFETCH(int, shapesAStep);
    QFETCH(double, zoom);
    QFETCH(Meanwhile, meanwhile);

    MarkLayer layer;
    layer.reset(kPicture);
    drawCircles(layer, 60, 0);
    ShownMarks marks{static_cast<std::size_t>(shapesAStep)};
    QRect view(QPoint(0, 0), QSize(100, 80) * zoom);

    // Part of the marks first, then what happens meanwhile, then the steps to the end.
    const bool doneAtOnce = marks.follow(layer, view, zoom);
    QCOMPARE(doneAtOnce, shapesAStep >= 60);
    switch (meanwhile) {
    case Meanwhile::Nothing:
        break;
    case Meanwhile::MoreDrawn:
        drawCircles(layer, 30, 1);
        break;
    case Meanwhile::Scrolled:
        view.translate(40, 30);
        break;
    case Meanwhile::LastTakenAway:
        layer.truncate(45);
        break;
    case Meanwhile::Cleared:
        layer.clear();
        drawCircles(layer, 20, 2);
        break;
    }
    int steps = 1;
    while (!marks.follow(layer, view, zoom)) {
        ++steps;
        QVERIFY2(steps < 100, "the marks never came in whole");
    }
    if (shapesAStep < 60)
        QVERIFY(steps > 1);
    QCOMPARE(kept(marks, view), wholeRendering(layer, view, zoom));
    // Nothing drawn since: the next paint is done at once and shows the same.
    QVERIFY(marks.follow(layer, view, zoom));
    QCOMPARE(kept(marks, view), wholeRendering(layer, view, zoom));
}

void TestShownMarks::marksOnOnePixelArePaintedOnce_data()
{
    QTest::addColumn<int>("places");
    QTest::addColumn<int>("looks");
    QTest::addColumn<int>("pixelsApart");
    QTest::addColumn<double>("zoom");

    QTest::newRow("one place, one look") << 1 << 1 << 0 << 1.0;
    QTest::newRow("five places, three looks by turns") << 5 << 3 << 0 << 1.0;
    QTest::newRow("five places, three looks, 400 %") << 5 << 3 << 0 << 4.0;
    QTest::newRow("picture pixels apart, one screen pixel at 25 %") << 3 << 2 << 1 << 0.25;
}

// A thousand marks on a few screen pixels are painted as a few: the kept marks come in after a
// few steps of looking them over and one of painting, and show as every mark painted in turn.
void TestShownMarks::marksOnOnePixelArePaintedOnce()
{
    QFETCH(int, places);
    QFETCH(int, looks);
    QFETCH(int, pixelsApart);
    QFETCH(double, zoom);

    static const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 160, 0)};
    MarkLayer layer;
    layer.reset(kPicture);
    constexpr int kMarks = 1000;
    for (int n = 0; n < kMarks; ++n) {
        const int place = n % places;
        // Every fourth mark a picture pixel or so off its place, within one screen pixel.
        const int off = (n / places) % 4 * pixelsApart;
        layer.drawCircle(QPointF(20 + place * 9 + off, 30 + place * 5), 3,
                         colours[(n / places) % looks]);
    }
    constexpr std::size_t kStep = 10;
    ShownMarks marks{kStep};
    const QRect view(QPoint(0, 0), QSize(100, 80) * zoom);
    int steps = 1;
    while (!marks.follow(layer, view, zoom))
        ++steps;
    // Looked over in steps of kStep * kLooksAPaint, then painted in one: a mark painted each
    // would take a hundred steps.
    const auto lookingSteps =
        int((kMarks + kStep * ShownMarks::kLooksAPaint - 1) / (kStep * ShownMarks::kLooksAPaint));
    QCOMPARE_LE(steps, lookingSteps + 1);
    QCOMPARE(kept(marks, view), everyMarkPainted(layer, view, zoom));
}

QTEST_MAIN(TestShownMarks)
#include "tst_shown_marks.moc"
