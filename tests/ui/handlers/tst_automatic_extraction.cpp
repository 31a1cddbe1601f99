#include "core/files/file_size_signal.h"
#include "tests/support/fake_platform.h"
#include "tests/support/main_window_test.h"
#include "tests/support/real_failures.h"
#include "tests/support/sample_calibration.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"
#include "ui/windows/extraction_window.h"

#include <QApplication>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <cmath>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// The line the tests pick: straight, 2 px wide, anti-aliased, at fractions of a pixel.
constexpr QPointF kLineStart(30.0, 160.3);
constexpr QPointF kLineEnd(470.0, 60.7);

double distanceFromLine(const QPointF &p)
{
    const QPointF d = kLineEnd - kLineStart;
    const double length = std::hypot(d.x(), d.y());
    return std::abs((p.x() - kLineStart.x()) * d.y() - (p.y() - kLineStart.y()) * d.x()) / length;
}

QImage pictureWithALineAndMarkers()
{
    QImage picture(500, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // A painter's pixel i spans i to i + 1, the program's is centred on i: half a pixel on.
    painter.translate(0.5, 0.5);
    painter.setPen(QPen(QColor(31, 119, 180), 2.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(kLineStart, kLineEnd);
    // Five red filled circles, a series of markers.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(214, 39, 40));
    for (int k = 0; k < 5; ++k)
        painter.drawEllipse(QPointF(60.3 + 90 * k, 240.6 - 5 * k), 4.5, 4.5);
    return picture;
}

} // namespace

class TestAutomaticExtraction : public testing::MainWindowTest {
    Q_OBJECT

public:
    TestAutomaticExtraction() : MainWindowTest(Start::ShownAndActive) {}

private slots:
    void altOOpensBesidePicksPreviewsAndEnterAdds();
    void markersOfASeriesFromOnePress();
    void lineZeroAddsNothingAndSaysWhy();
    void failedBatchLeavesNoRecordOfIt();
    void undoTakesTheLastBatchBackWhole();

private:
    ExtractionWindow *openWindow();
    // Picks at a picture pixel and waits for the preview.
    bool pickAt(QPointF pixel);
    void setUp();
};

void TestAutomaticExtraction::setUp()
{
    controls().canvas->setPicture(pictureWithALineAndMarkers());
    testing::calibrateSampleGraph(form());
}

ExtractionWindow *TestAutomaticExtraction::openWindow()
{
    // The access key is Alt+O (the offscreen platform delivers no access keys, so the button is
    // pressed as that key would press it).
    if (QKeySequence::mnemonic(controls().automaticExtractionButton->text()) !=
        QKeySequence(Qt::ALT | Qt::Key_O))
        return nullptr;
    controls().automaticExtractionButton->click();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<ExtractionWindow *>(top); window && window->isVisible())
            return window;
    return nullptr;
}

bool TestAutomaticExtraction::pickAt(QPointF pixel)
{
    pressAt(form(), int(std::lround(pixel.x())) * 15, int(std::lround(pixel.y())) * 15);
    return QTest::qWaitFor([&] { return !controls().canvas->preview().isEmpty(); }, 5000);
}

void TestAutomaticExtraction::altOOpensBesidePicksPreviewsAndEnterAdds()
{
    setUp();
    form().state().lineNumber = 1;
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Otomatik Çıkarım"));
    const GraphCanvas &canvas = *controls().canvas;
    QVERIFY(!window->frameGeometry().intersects(
        QRect(canvas.mapToGlobal(QPoint(0, 0)), canvas.size())));

    // A press picks; it records nothing, not even the pending click.
    const float pendingBefore = form().state().pendingX0;
    QVERIFY(pickAt(QPointF(250, 110.5)));
    QCOMPARE(form().state().pendingX0, pendingBefore);
    QVERIFY(QDir().entryList(QDir::Files).isEmpty());

    // Every 10 pixels along the line, each on its true centre, the start at the left end.
    const QVector<QPointF> preview = canvas.preview();
    QVERIFY2(preview.size() >= 45 && preview.size() <= 50, QByteArray::number(preview.size()));
    for (const QPointF &p : preview)
        QVERIFY2(distanceFromLine(p) < 0.1,
                 qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
    QVERIFY(preview.front().x() < 32 && preview.back().x() > 468);
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("foundCount"))->text(),
             QStringLiteral("Bulunan nokta: %1").arg(preview.size()));

    // A new spacing places the points again.
    window->findChild<QSpinBox *>(QStringLiteral("pixelSpacing"))->setValue(20);
    QTRY_VERIFY(canvas.preview().size() < preview.size() * 2 / 3);
    window->findChild<QSpinBox *>(QStringLiteral("pixelSpacing"))->setValue(10);
    QTRY_COMPARE(canvas.preview().size(), preview.size());

    // Enter adds them all: one record each, in drawing order, listed and marked.
    QTest::keyClick(window, Qt::Key_Return);
    const QList<QByteArray> records =
        fileBytes(QStringLiteral("_1.txt")).split('\n').mid(0, preview.size());
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")).count('\n'), preview.size());
    QCOMPARE(valuesEntries(form()).size(), preview.size());
    QCOMPARE(form().state().pointCount, std::int16_t(preview.size()));
    QVERIFY(anythingDrawn(canvas));
    QVERIFY(canvas.preview().isEmpty());
    double previousX = -1e9;
    for (const QByteArray &record : records) {
        const double x =
            QString::fromLatin1(record.split(' ').front()).replace(',', '.').toDouble();
        QVERIFY(x > previousX);
        previousX = x;
    }
    QVERIFY(platform().messages.isEmpty());

    // Esc closes it; a press records a point again.
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    QVERIFY(!canvas.isPicking());
    pressAt(form(), 1875, 4005);
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")).count('\n'), preview.size() + 1);

    // Reopened, it keeps its place.
    const QPoint place = window->pos();
    QCOMPARE(openWindow(), window);
    QCOMPARE(window->pos(), place);
}

void TestAutomaticExtraction::markersOfASeriesFromOnePress()
{
    setUp();
    form().state().lineNumber = 2;
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    auto *markers = window->findChild<QRadioButton *>(QStringLiteral("markerKind"));
    QCOMPARE(QKeySequence::mnemonic(markers->text()), QKeySequence(Qt::ALT | Qt::Key_S));
    markers->click();
    QVERIFY(pickAt(QPointF(150, 236)));
    const QVector<QPointF> preview = controls().canvas->preview();
    QCOMPARE(preview.size(), 5);
    for (int k = 0; k < 5; ++k) {
        QVERIFY(std::abs(preview[k].x() - (60.3 + 90 * k)) < 0.05);
        QVERIFY(std::abs(preview[k].y() - (240.6 - 5 * k)) < 0.05);
    }
    window->findChild<QPushButton *>(QStringLiteral("addPoints"))->click();
    QCOMPARE(fileBytes(QStringLiteral("_2.txt")).count('\n'), 5);
}

void TestAutomaticExtraction::lineZeroAddsNothingAndSaysWhy()
{
    setUp();
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    QVERIFY(pickAt(QPointF(250, 110.5)));
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(QDir().entryList(QDir::Files).isEmpty());
    QCOMPARE(platform().messages.size(), 1);
    QCOMPARE(platform().messages.front().text,
             QStringLiteral("Noktalar eklenmedi: önce \"İlk / Başka Çizgi\" ile bir çizgi "
                            "başlatınız."));
    QVERIFY(!controls().canvas->preview().isEmpty());
}

void TestAutomaticExtraction::failedBatchLeavesNoRecordOfIt()
{
    ignoreFileSizeSignal(); // as the program's start-up does
    setUp();
    form().state().lineNumber = 1;
    pressAt(form(), 1875, 4005);
    const QByteArray before = fileBytes(QStringLiteral("_1.txt"));
    const qsizetype listed = valuesEntries(form()).size();
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    QVERIFY(pickAt(QPointF(250, 110.5)));
    {
        testing::FileSizeLimit limit(before.size() + 60); // room for a few records only
        QVERIFY(limit.active());
        QTest::keyClick(window, Qt::Key_Return);
    }
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")), before);
    QCOMPARE(valuesEntries(form()).size(), listed);
    QCOMPARE(platform().messages.size(), 1);
    QCOMPARE(platform().messages.front().text,
             QStringLiteral("Noktalar dosyaya yazılamadı, hiçbiri eklenmedi: _1.txt\n\"_1.txt\" "
                            "yazılamadı: dosya çok büyük (dosya boyutu sınırı aşıldı)"));
    // The preview stays, to be added again.
    QVERIFY(!controls().canvas->preview().isEmpty());
}

void TestAutomaticExtraction::undoTakesTheLastBatchBackWhole()
{
    setUp();
    form().state().lineNumber = 1;
    pressAt(form(), 1875, 4005);
    const QByteArray before = fileBytes(QStringLiteral("_1.txt"));
    const std::size_t marks = controls().canvas->markCount();
    ExtractionWindow *window = openWindow();
    QVERIFY(window);
    QVERIFY(pickAt(QPointF(250, 110.5)));
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(fileBytes(QStringLiteral("_1.txt")).size() > before.size());

    auto *undo = window->findChild<QPushButton *>(QStringLiteral("undoPoints"));
    QCOMPARE(QKeySequence::mnemonic(undo->text()), QKeySequence(Qt::ALT | Qt::Key_G));
    const QStringList added = valuesEntries(form());
    undo->click();
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")), before);
    // The batch's lines stay, struck out, and are not copied; the numbering does not go back.
    QCOMPARE(valuesEntries(form()), added);
    QCOMPARE(copiedValues(form()), recordsOfFiles({QStringLiteral("_1.txt")}));
    QCOMPARE(controls().canvas->markCount(), marks);
    QCOMPARE(form().state().pointCount, std::int16_t{1});
    QVERIFY(platform().messages.isEmpty());

    // Nothing more to take back: said, and nothing changes.
    undo->click();
    QCOMPARE(platform().messages.size(), 1);
    QCOMPARE(fileBytes(QStringLiteral("_1.txt")), before);
}

QTEST_MAIN(TestAutomaticExtraction)
#include "tst_automatic_extraction.moc"
