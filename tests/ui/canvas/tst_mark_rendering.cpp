#include "tests/support/frame_watch.h"
#include "ui/canvas/canvas_pixels.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/marker_drawing.h"

#include <QDir>
#include <QTest>
#include <array>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// The marks of a few sessions as the canvas drew them before it kept its marks by look and
// painted those crowding one screen pixel once: PNG files beside this test, one a row.
const QDir kExpected(QStringLiteral(TARLEN_SHOWN_MARKS_FOLDER));

constexpr QSize kRoom(240, 170);
constexpr QRgb kBackdrop = qRgb(90, 90, 90);

// Markers of every kind, size, pen and colour at every fraction of a pixel a press can give,
// overlapping their neighbours.
void everyLook(GraphCanvas &canvas)
{
    const std::array<MarkerColor, 4> colours = {MarkerColor{255, 0, 0}, MarkerColor{0, 0, 255},
                                                MarkerColor{0, 160, 0}, MarkerColor{128, 64, 0}};
    int n = 0;
    for (const std::int16_t kind : std::array<std::int16_t, 6>{1, 2, 3, 4, 5, 6})
        for (const std::int16_t size : std::array<std::int16_t, 3>{1, 2, 5})
            for (int pen = 1; pen <= 3; ++pen, ++n) {
                canvas.setPenWidth(pen);
                std::int16_t kept = size;
                const float fraction = float(n % 4) * 3.75f;
                drawMarker(canvas, colours[std::size_t(n) % colours.size()],
                           float(150 + (n % 9) * 300) + fraction,
                           float(150 + (n / 9) * 330) + fraction, kind, kept);
            }
}

// Many markers on few places, each place taken again and again in two colours and looks by turns,
// and places a picture pixel or two apart that one screen pixel holds when zoomed out.
void crowdedPlaces(GraphCanvas &canvas)
{
    for (int n = 0; n < 600; ++n) {
        const int place = (n * 7) % 23;
        const float x = float(300 + (place % 6) * 420 + (n % 3) * 15);
        const float y = float(300 + (place / 6) * 450 + (n % 2) * 15);
        std::int16_t size = std::int16_t(1 + n % 2);
        canvas.setPenWidth(1 + (n / 5) % 2);
        drawMarker(canvas, n % 5 == 0 ? MarkerColor{0, 0, 255} : MarkerColor{255, 0, 0}, x, y,
                   std::int16_t(n % 4 == 0 ? 5 : 4), size);
    }
}

// A position given in twips, where the canvas takes it.
QPointF fromTwips(float x, float y)
{
    return picturePosition({x, y});
}

// Bare primitives, each anchored at its own first point: lines long and short, continued lines,
// rectangles, circles and wide dots, some beyond the picture's edges.
void barePrimitives(GraphCanvas &canvas)
{
    for (int n = 0; n < 40; ++n) {
        const QColor colour = QColor::fromHsv((n * 37) % 360, 255, 200);
        const auto x = float(-200 + n * 130);
        const auto y = float(100 + (n * 53) % 2400);
        canvas.setPenWidth(1 + n % 3);
        switch (n % 5) {
        case 0:
            canvas.drawLine(fromTwips(x, y), fromTwips(x + 900, y + float((n % 7) * 60 - 180)),
                            colour);
            break;
        case 1:
            canvas.drawLineTo(fromTwips(x + 45, y - 300), colour);
            canvas.drawLineTo(fromTwips(x + 600, y + 20), colour);
            break;
        case 2:
            canvas.drawRectangle(fromTwips(x, y), fromTwips(x + float(90 + n * 10), y + 150),
                                 colour);
            break;
        case 3:
            canvas.drawCircle(fromTwips(x, y), pixelsOf(float(30 + n * 9)), colour);
            break;
        case 4:
            canvas.plotPoint(fromTwips(x, y), colour);
            break;
        }
    }
}

// A picture whose every pixel differs from its neighbours', so that a mark one pixel off shows.
QImage stripedPicture()
{
    QImage picture(200, 180, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(120 + (x * 7) % 100, 120 + (y * 11) % 100, 200));
    return picture;
}

using Session = void (*)(GraphCanvas &);

} // namespace

Q_DECLARE_METATYPE(Session)

class TestMarkRendering : public QObject {
    Q_OBJECT

private slots:
    void marksShowAsBefore_data();
    void marksShowAsBefore();
};

void TestMarkRendering::marksShowAsBefore_data()
{
    QTest::addColumn<Session>("session");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("offset");

    const std::pair<const char *, Session> sessions[] = {{"every look", everyLook},
                                                         {"crowded places", crowdedPlaces},
                                                         {"bare primitives", barePrimitives}};
    const std::pair<int, QPoint> views[] = {{25, QPoint(0, 0)},
                                            {100, QPoint(0, 0)},
                                            {100, QPoint(30, 20)},
                                            {400, QPoint(300, 250)},
                                            {1600, QPoint(1500, 1300)}};
    for (const auto &[name, session] : sessions)
        for (const auto &[zoom, offset] : views)
            QTest::addRow("%s, %d %%, %d %d", name, zoom, offset.x(), offset.y())
                << session << zoom << offset;
}

// What the canvas shows on screen, and what it renders for a close look (the magnifier), are
// pixel for pixel what it showed before, for each session and view.
void TestMarkRendering::marksShowAsBefore()
{
    QFETCH(Session, session);
    QFETCH(int, zoom);
    QFETCH(QPoint, offset);

    GraphCanvas canvas;
    canvas.setRoom(kRoom);
    canvas.setPicture(stripedPicture());
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    session(canvas);
    canvas.setZoomPercent(zoom);
    canvas.scrollTo(offset);
    // Marks in view come in over a few paints.
    for (int paint = 0; paint < 20; ++paint) {
        canvas.repaint();
        QCoreApplication::processEvents();
    }

    const QRect inside = canvas.contentsRect();
    QImage shown = shownOnScreen(canvas).copy(inside).convertToFormat(QImage::Format_RGB32);
    const QImage rendered =
        canvas.renderContent(QRect(canvas.scrollOffset(), inside.size()), kBackdrop);
    const QString name = QString::fromLatin1(QTest::currentDataTag())
                             .replace(u',', QString())
                             .replace(u'%', QString())
                             .replace(u' ', u'-') +
                         QStringLiteral(".png");
    const QImage expected(kExpected.filePath(name));
    QVERIFY2(!expected.isNull(), qPrintable(kExpected.filePath(name)));
    // Beside a picture zoomed out smaller than the inside, the screen shows the window colour
    // and the rendering its backdrop: only the picture's part is compared there.
    const QRect picturePart = QRectF(QPointF(0, 0), canvas.transform().zoom * QSizeF(200, 180))
                                  .toAlignedRect()
                                  .translated(-canvas.scrollOffset())
                                  .intersected(QRect(QPoint(0, 0), inside.size()));
    QCOMPARE(shown.copy(picturePart), expected.copy(picturePart));
    QCOMPARE(rendered.convertToFormat(QImage::Format_RGB32), expected);
}

QTEST_MAIN(TestMarkRendering)
#include "tst_mark_rendering.moc"
