/*
 * Checks the label reader against text drawn here rather than stored pictures: each label is drawn
 * in DejaVu Sans on a grey image, cut to its dark pixels plus a thin margin, and the reader must
 * return the expected string. A blank white patch must read as nothing. One test starts the engine
 * on one thread and reads on another, and also destroys a reader right after starting its engine.
 * All slots but the thread test share the single `reader_`.
 */
#include "adapters/ocr/tesseract_label_reader.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <optional>
#include <string>
#include <thread>

using namespace tarlen;

namespace {

// A label rendered in DejaVu Sans, grey, cut to its ink with two pixels of paper round it.
LabelPatch renderedLabel(const QString &text, int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    // Ten pixels of paper on every side keep antialiased ink off the image edge, so the two-pixel
    // margin added after cutting stays inside the image.
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 20,
                 QImage::Format_Grayscale8);
    image.fill(255);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(10, 10 + metrics.ascent()), text);
    }
    // The box starts inverted and every pixel darker than 200 widens it; right and bottom are kept
    // one past the last dark pixel.
    int left = image.width(), top = image.height(), right = 0, bottom = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.constScanLine(y)[x] < 200) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
                top = std::min(top, y);
                bottom = std::max(bottom, y + 1);
            }
    LabelPatch patch;
    patch.box = {left - 2, top - 2, right + 2, bottom + 2};
    patch.width = patch.box.width();
    patch.height = patch.box.height();
    // Samples are copied row by row, top row first, one byte each, so `grey` holds one sample for
    // each pixel of the box.
    for (int y = patch.box.top; y < patch.box.bottom; ++y)
        for (int x = patch.box.left; x < patch.box.right; ++x)
            patch.grey.push_back(image.constScanLine(y)[x]);
    return patch;
}

} // namespace

class TestTesseractLabelReader : public QObject {
    Q_OBJECT

private slots:
    void readsRenderedLabels_data();
    void readsRenderedLabels();
    void blankPatchReadsNothing();
    void engineStartedAheadReadsOnTheReadingThread();

private:
    TesseractLabelReader reader_;
};

void TestTesseractLabelReader::readsRenderedLabels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("expected");
    // The expected text as read: the minus sign may come back as a hyphen, which the label
    // forms take alike.
    const struct {
        const char *text;
        int size;
        const char *expected;
    } rows[] = {
        {"0", 13, "0"},         {"7", 11, "7"},         {"40", 13, "40"},       {"125", 12, "125"},
        {"2.5", 13, "2.5"},     {"0,75", 13, "0,75"},   {"-20", 13, "-20"},     {"1e5", 13, "1e5"},
        {"10000", 12, "10000"}, {"1,000", 13, "1,000"}, {"0.001", 13, "0.001"}, {"3", 9, "3"},
    };
    for (const auto &row : rows)
        QTest::newRow(QByteArray(row.text) + " at " + QByteArray::number(row.size) + " px")
            << QString::fromUtf8(row.text) << row.size << QString::fromUtf8(row.expected);
}

void TestTesseractLabelReader::readsRenderedLabels()
{
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(QString, expected);
    // If the data is missing the test fails with this message instead of a bare failed read.
    QVERIFY2(reader_.ready(), "Tesseract's English data is missing");
    const std::optional<std::string> read = reader_.read(renderedLabel(text, pixelSize));
    QVERIFY(read);
    QCOMPARE(QString::fromStdString(*read), expected);
}

void TestTesseractLabelReader::blankPatchReadsNothing()
{
    LabelPatch blank;
    blank.box = {0, 0, 20, 12};
    blank.width = 20;
    blank.height = 12;
    // 20 × 12 = 240 samples, all plain white paper with no ink.
    blank.grey.assign(240, 255);
    QVERIFY(!reader_.read(blank));
}

// The program starts the engine on a thread of its own while the axes are found, and reads the
// labels on another; a reader ended before its engine is up waits for it.
void TestTesseractLabelReader::engineStartedAheadReadsOnTheReadingThread()
{
    {
        // Starts an engine and destroys its reader at once, before the engine need be up.
        TesseractLabelReader ended;
        ended.startEngine();
    }
    TesseractLabelReader ahead;
    ahead.startEngine();
    std::optional<std::string> zero, number;
    // Both reads run on a thread other than the one that called `startEngine`; `join` finishes
    // them before any check.
    std::thread reading([&] {
        zero = ahead.read(renderedLabel(QStringLiteral("0"), 13));
        number = ahead.read(renderedLabel(QStringLiteral("0,75"), 13));
    });
    reading.join();
    QVERIFY2(ahead.ready(), "Tesseract's English data is missing");
    // `value_or` turns an empty read into a visible "(nothing)" in the failure message.
    QCOMPARE(zero.value_or("(nothing)"), std::string("0"));
    QCOMPARE(number.value_or("(nothing)"), std::string("0,75"));
}

QTEST_MAIN(TestTesseractLabelReader)
#include "tst_tesseract_label_reader.moc"
