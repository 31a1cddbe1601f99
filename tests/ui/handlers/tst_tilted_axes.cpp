#include "tests/support/fake_platform.h"
#include "tests/support/graph_picture_files.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QtMath>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// A graph scanned 3° crooked: x 0 to 100 over 400 pixels, y 0 to 50 over 300 pixels up, its
// corner at pixel (100, 400), turned about that corner. A right-hand y axis at x 100 reads 0 to
// 10 over the same height.
constexpr double kDegrees = 3;
constexpr double kXPixelsPerUnit = 4;
constexpr double kYPixelsPerUnit = 6;
constexpr double kRightYPixelsPerUnit = 30;

QPointF pictureOf(double x, double y, double yPixelsPerUnit = kYPixelsPerUnit)
{
    const double a = qDegreesToRadians(kDegrees);
    const double px = x * kXPixelsPerUnit;
    const double py = -y * yPixelsPerUnit;
    return {100 + px * std::cos(a) - py * std::sin(a), 400 + px * std::sin(a) + py * std::cos(a)};
}

// The pixel a user clicks for a plotted place, as twips: its nearest pixel.
QPoint clickOf(QPointF picture)
{
    return {qRound(picture.x()) * 15, qRound(picture.y()) * 15};
}

QImage tiltedGraph()
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(pictureOf(0, 0), pictureOf(100, 0));
    painter.drawLine(pictureOf(0, 0), pictureOf(0, 50));
    painter.drawLine(pictureOf(100, 0), pictureOf(100, 50));
    for (int x = 0; x <= 100; x += 10)
        painter.drawLine(pictureOf(x, 0), pictureOf(x, -1.5));
    for (int y = 0; y <= 50; y += 10)
        painter.drawLine(pictureOf(0, y), pictureOf(-1.5, y));
    painter.setPen(QPen(Qt::blue, 1));
    for (const QPointF &point : {QPointF(20, 10), QPointF(70, 35), QPointF(95, 48)})
        painter.drawEllipse(pictureOf(point.x(), point.y()), 3, 3);
    return image;
}

double shownValue(const QLineEdit *box)
{
    bool ok = false;
    const double value = box->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? value : qQNaN();
}

} // namespace

class TestTiltedAxes : public testing::MainWindowTest {
    Q_OBJECT

public:
    TestTiltedAxes() : MainWindowTest(Start::ShownAndActive) {}

private slots:
    void startsClearedAndLocksWithThePanel();
    void pressReadsAlongTheTiltedAxes_data();
    void pressReadsAlongTheTiltedAxes();
    void differentAxisReadsItsOwnReferencesTilted();

private:
    // Opens the tilted graph and assigns its references on the axes' ends, as a user clicks.
    void openAndCalibrate();
    void assignAt(QPoint twips, std::initializer_list<QPushButton *> buttons);
};

void TestTiltedAxes::assignAt(QPoint twips, std::initializer_list<QPushButton *> buttons)
{
    pressAt(mainWindow(), twips.x(), twips.y());
    for (QPushButton *button : buttons)
        QTest::mouseClick(button, Qt::LeftButton);
}

void TestTiltedAxes::openAndCalibrate()
{
    const QString work = QFileInfo(workingFolder()).canonicalFilePath();
    QVERIFY(writeBytes(work + "/egik.png", encoded(tiltedGraph(), "PNG")));
    QVERIFY(testing::openGraphPictureNow(mainWindow(), "egik.png"));
    const MainWindowControls &c = mainWindow().controls();
    assignAt(clickOf(pictureOf(0, 0)), {c.x0AssignButton, c.y0AssignButton});
    assignAt(clickOf(pictureOf(100, 0)), {c.x1AssignButton});
    assignAt(clickOf(pictureOf(0, 50)), {c.y1AssignButton});
    c.x0ValueBox->setText(QStringLiteral("0"));
    c.x1ValueBox->setText(QStringLiteral("100"));
    c.y0ValueBox->setText(QStringLiteral("0"));
    c.y1ValueBox->setText(QStringLiteral("50"));
}

void TestTiltedAxes::startsClearedAndLocksWithThePanel()
{
    const MainWindowControls &c = mainWindow().controls();
    QVERIFY(!c.tiltedAxesBox->isChecked());
    QVERIFY(!c.showScaleBox->isChecked());
    QVERIFY(c.tiltedAxesBox->isEnabled());

    openAndCalibrate();
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    QVERIFY(!c.tiltedAxesBox->isEnabled());
    // The grid is a view of the calibration, not part of it: it may be shown while digitizing.
    QVERIFY(c.showScaleBox->isEnabled());

    QTest::mouseClick(c.differentAxisButton, Qt::LeftButton);
    QVERIFY(c.tiltedAxesBox->isEnabled());
}

void TestTiltedAxes::pressReadsAlongTheTiltedAxes_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");

    QTest::newRow("near the corner") << 20.0 << 10.0;
    QTest::newRow("mid plot") << 70.0 << 35.0;
    QTest::newRow("far corner, where the tilt counts most") << 95.0 << 48.0;
}

void TestTiltedAxes::pressReadsAlongTheTiltedAxes()
{
    QFETCH(double, x);
    QFETCH(double, y);

    openAndCalibrate();
    const MainWindowControls &c = mainWindow().controls();
    const QPoint at = clickOf(pictureOf(x, y));

    // Cleared, x is read from canvas x alone and y from canvas y alone: the tilt goes into both.
    pressAt(mainWindow(), at.x(), at.y());
    const AxisReferences &s = mainWindow().calibration().setting().references;
    const double uprightX = (at.x() - double(s.x0Pos)) * 100 / double(s.x1Pos - s.x0Pos);
    const double uprightY = (at.y() - double(s.y0Pos)) * 50 / double(s.y1Pos - s.y0Pos);
    // Shown with four decimals from a single-precision value.
    QVERIFY2(qAbs(shownValue(c.realXBox) - uprightX) < 2e-4, qPrintable(c.realXBox->text()));
    QVERIFY2(qAbs(shownValue(c.realYBox) - uprightY) < 2e-4, qPrintable(c.realYBox->text()));

    // Checked, the press reads within one pixel's worth of the plotted place, and records it.
    QTest::mouseClick(c.tiltedAxesBox, Qt::LeftButton);
    QVERIFY(c.tiltedAxesBox->isChecked());
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    pressAt(mainWindow(), at.x(), at.y());
    QVERIFY2(qAbs(shownValue(c.realXBox) - x) * kXPixelsPerUnit <= 1,
             qPrintable(c.realXBox->text()));
    QVERIFY2(qAbs(shownValue(c.realYBox) - y) * kYPixelsPerUnit <= 1,
             qPrintable(c.realYBox->text()));
    const QByteArray record = fileBytes(QStringLiteral("egik_1.txt"));
    QCOMPARE(record, (c.realXBox->text() + "  " + c.realYBox->text() + "\r\n").toLatin1());
}

void TestTiltedAxes::differentAxisReadsItsOwnReferencesTilted()
{
    openAndCalibrate();
    const MainWindowControls &c = mainWindow().controls();
    QTest::mouseClick(c.tiltedAxesBox, Qt::LeftButton);
    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);

    // The right-hand axis: its own y references on it, the x references kept.
    QTest::mouseClick(c.differentAxisButton, Qt::LeftButton);
    assignAt(clickOf(pictureOf(100, 0)), {c.y0AssignButton});
    assignAt(clickOf(pictureOf(100, 10, kRightYPixelsPerUnit)), {c.y1AssignButton});
    c.y1ValueBox->setText(QStringLiteral("10"));

    const double y = 7.5;
    const QPoint at = clickOf(pictureOf(40, y, kRightYPixelsPerUnit));
    pressAt(mainWindow(), at.x(), at.y());
    QVERIFY2(qAbs(shownValue(c.realXBox) - 40) * kXPixelsPerUnit <= 1,
             qPrintable(c.realXBox->text()));
    QVERIFY2(qAbs(shownValue(c.realYBox) - y) * kRightYPixelsPerUnit <= 1,
             qPrintable(c.realYBox->text()));
}

QTEST_MAIN(TestTiltedAxes)
#include "tst_tilted_axes.moc"
