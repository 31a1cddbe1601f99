#include "core/numbers/general_number_text.h"
#include "tests/support/fake_platform.h"
#include "tests/support/hand_pdf.h"
#include "tests/support/labelled_plot.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/axes_recognition.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"
#include "ui/windows/work_progress_window.h"

#include <QCheckBox>
#include <QFile>
#include <QFont>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// The plot the tests read: a frame, ticks outside it and labels in a real font, as a plotting
// program draws them. Positions are the program's (pixel i centred on i).
constexpr double kLeft = 80.3;
constexpr double kRight = 600.3;
constexpr double kTop = 40.4;
constexpr double kBottom = 400.4;
constexpr double kFirstX = 110.37;
constexpr double kXStep = 90.0;
constexpr double kFirstY = 385.62;
constexpr double kYStep = -80.0;

QImage plotPicture(const QStringList &xLabels, const QStringList &yLabels)
{
    return labelledPlotPicture({QRectF(QPointF(kLeft, kTop), QPointF(kRight, kBottom)), kFirstX,
                                kXStep, kFirstY, kYStep, xLabels, yLabels});
}

// Two plots side by side on one page, each with its frame, ticks and labels.
QImage twoPlotsPicture()
{
    QImage picture(900, 480, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    struct Plot {
        double left, right;
        QStringList x, y;
    };
    // The right plot's x axis is the longer one.
    for (const Plot &plot :
         {Plot{80.3, 380.3, {"0", "1", "2", "3"}, {"0", "20", "40", "60"}},
          Plot{480.3, 880.3, {"100", "200", "300", "400"}, {"5", "6", "7", "8"}}})
        drawLabelledPlot(painter, {QRectF(QPointF(plot.left, kTop), QPointF(plot.right, kBottom)),
                                   plot.left + 30.07, 80.0, kFirstY, kYStep, plot.x, plot.y});
    return picture;
}

// How the calibration in place came about before "Eksenleri Tanı" is pressed again.
enum class CalibrationBefore { None, X0ByHand, Read, ReadThenY1ByHand, ReadThenX1Typed };

} // namespace

Q_DECLARE_METATYPE(CalibrationBefore)

class TestAxesRecognition : public testing::MainWindowTest {
    Q_OBJECT

public:
    TestAxesRecognition() : MainWindowTest(Start::ShownAndActive) {}

private slots:
    void altTFillsReferencesValuesAndGrid_data();
    void altTFillsReferencesValuesAndGrid();
    void readingChangesTheCalibrationOnce_data();
    void readingChangesTheCalibrationOnce();
    void declinedAxisIsLeftAsItWasAndNamed();
    void lockedPanelReadsNothing();
    void durdurStopsALongReadingAndChangesNothing();
    void pdfPageLabelsAreReadFromItsText();
    void pdfAxesAreCalibratedAtThePagesOwnTicks_data();
    void pdfAxesAreCalibratedAtThePagesOwnTicks();
    void labelsAreReadWholeOrNamed_data();
    void labelsAreReadWholeOrNamed();
    void pressedPlotIsReadOnATwoPlotPage();
    void paperFigureGivesItsDataWhicheverWayItStands_data();
    void paperFigureGivesItsDataWhicheverWayItStands();
    void handMadeCalibrationIsReplacedOnlyOnEvet_data();
    void handMadeCalibrationIsReplacedOnlyOnEvet();

private:
    // Presses "Eksenleri &Tanı" and waits until its reading is applied or declined.
    bool readAxesOf(const QImage &picture);
};

bool TestAxesRecognition::readAxesOf(const QImage &picture)
{
    controls().canvas->setPicture(picture);
    // The access key is Alt+T (the offscreen platform delivers no access keys, so the button is
    // pressed as that key would press it).
    if (QKeySequence::mnemonic(controls().axesButton->text()) != QKeySequence(Qt::ALT | Qt::Key_T))
        return false;
    const qsizetype messagesBefore = platform().messages.size();
    controls().axesButton->click();
    return QTest::qWaitFor(
        [&] {
            return !controls().x0ValueBox->text().isEmpty() ||
                   platform().messages.size() > messagesBefore;
        },
        20000);
}

void TestAxesRecognition::altTFillsReferencesValuesAndGrid_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("32-bit colour") << QImage::Format_RGB32;
    // A GIF's colours are a table: read through it, as the canvas keeps it.
    QTest::newRow("indexed colours") << QImage::Format_Indexed8;
}

void TestAxesRecognition::altTFillsReferencesValuesAndGrid()
{
    QFETCH(QImage::Format, format);
    platform().separator = ',';
    controls().showScaleBox->setChecked(false);
    const QImage picture =
        plotPicture({"0", "0.5", "1.0", "1.5", "2.0", "2.5"}, {"0", "20", "40", "60", "80"})
            .convertToFormat(format, Qt::AvoidDither);
    QCOMPARE(picture.format(), format);
    QVERIFY(readAxesOf(picture));
    QCOMPARE(controls().canvas->picture().format(), format);
    QVERIFY2(platform().messages.isEmpty(),
             qPrintable(platform().messages.isEmpty() ? QString() : platform().messages[0].text));

    // The values as typed texts, with the user's decimal comma.
    QCOMPARE(controls().x0ValueBox->text(), QStringLiteral("0"));
    QCOMPARE(controls().x1ValueBox->text(), QStringLiteral("2,5"));
    QCOMPARE(controls().y0ValueBox->text(), QStringLiteral("0"));
    QCOMPARE(controls().y1ValueBox->text(), QStringLiteral("80"));
    QVERIFY(!controls().xLogarithmicBox->isChecked());
    QVERIFY(!controls().yLogarithmicBox->isChecked());
    QVERIFY(!controls().tiltedAxesBox->isChecked());

    // The references at the ticks, to a tenth of a pixel (1.5 twips).
    const AxisReferences &references = mainWindow().calibration().setting().references;
    QVERIFY(std::abs(references.x0Pos - kFirstX * 15) <= 1.5);
    QVERIFY(std::abs(references.x1Pos - (kFirstX + 5 * kXStep) * 15) <= 1.5);
    QVERIFY(std::abs(references.y0Pos - kFirstY * 15) <= 1.5);
    QVERIFY(std::abs(references.y1Pos - (kFirstY + 4 * kYStep) * 15) <= 1.5);
    QVERIFY(std::abs(references.x0Point.y - kBottom * 15) <= 1.5);
    QVERIFY(std::abs(references.y0Point.x - kLeft * 15) <= 1.5);
    QCOMPARE(controls().x0Label->text(),
             QString::fromStdString(generalNumberText(references.x0Pos, ',')));
    // Each position with its fraction shows whole, the label wide enough for it.
    for (const QLabel *label :
         {controls().x0Label, controls().x1Label, controls().y0Label, controls().y1Label})
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));

    // The grid is drawn over the picture, so the user sees at once whether it lies on the ticks.
    QVERIFY(controls().showScaleBox->isChecked());
    QVERIFY(!controls().canvas->overlayLines().isEmpty());
}

// One reading sets the whole calibration at once: the grid, which follows each change of the
// calibration, is drawn once with the values read, not again for each box the reading fills.
void TestAxesRecognition::readingChangesTheCalibrationOnce_data()
{
    QTest::addColumn<bool>("scaleShown"); // "Ölçeği göster" ticked before the reading
    QTest::addColumn<bool>("readBefore"); // the same picture read once already
    for (const bool scaleShown : {false, true})
        for (const bool readBefore : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                scaleShown ? QStringLiteral("grid shown") : QStringLiteral("grid hidden"),
                readBefore ? QStringLiteral("read again") : QStringLiteral("first reading"))))
                << scaleShown << readBefore;
}

void TestAxesRecognition::readingChangesTheCalibrationOnce()
{
    QFETCH(bool, scaleShown);
    QFETCH(bool, readBefore);
    const QImage picture = plotPicture({"0", "1", "2", "3"}, {"0", "20", "40"});
    if (readBefore)
        QVERIFY(readAxesOf(picture));
    controls().showScaleBox->setChecked(scaleShown);

    // The reading is applied when it shows the x0 reference's position in its label.
    controls().x0Label->setText(QStringLiteral("x0"));
    QSignalSpy changes(&mainWindow().calibration(), &CalibrationSession::changed);
    const CalibrationSetting before = mainWindow().calibration().setting();
    controls().axesButton->click();
    QVERIFY(
        QTest::qWaitFor([&] { return controls().x0Label->text() != QStringLiteral("x0"); }, 20000));
    QVERIFY(platform().messages.isEmpty());
    QCOMPARE(changes.count(), readBefore ? 0 : 1);
    QCOMPARE(mainWindow().calibration().setting() == before, readBefore);
    // The boxes show the calibration's texts, and the grid is drawn with it.
    QCOMPARE(controls().x1ValueBox->text().toStdString(),
             mainWindow().calibration().setting().texts.x1);
    QVERIFY(!controls().canvas->overlayLines().isEmpty());
}

void TestAxesRecognition::declinedAxisIsLeftAsItWasAndNamed()
{
    controls().x0ValueBox->clear();
    controls().x1ValueBox->clear();
    const float x0Before = mainWindow().calibration().setting().references.x0Pos;
    // The x labels fit no one scale: 0, 1, 5, 3.
    QVERIFY(readAxesOf(plotPicture({"0", "1", "5", "3"}, {"0", "20", "40", "60", "80"})));
    QTRY_COMPARE_WITH_TIMEOUT(platform().messages.size(), 1, 20000);
    const QString text = platform().messages[0].text;
    QVERIFY2(text.contains(QStringLiteral("x ekseni okunmadı")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("y ekseni")), qPrintable(text));
    QVERIFY(controls().x0ValueBox->text().isEmpty());
    QVERIFY(controls().x1ValueBox->text().isEmpty());
    QCOMPARE(mainWindow().calibration().setting().references.x0Pos, x0Before);
    // The other axis is read all the same.
    QCOMPARE(controls().y1ValueBox->text(), QStringLiteral("80"));
}

void TestAxesRecognition::lockedPanelReadsNothing()
{
    // Locked as a started line locks it.
    mainWindow().calibration().setLocked(true);
    QVERIFY(!controls().x0AssignButton->isEnabled());
    QVERIFY(readAxesOf(plotPicture({"0", "1", "2", "3"}, {"0", "20", "40"})));
    QCOMPARE(platform().messages.size(), 1);
    QVERIFY(platform().messages[0].text.contains(QStringLiteral("Farklı Eksen")));
    QVERIFY(controls().x0ValueBox->text().isEmpty());
}

// A reader that takes its time over every label, as a large scan's many labels would.
class SlowReader : public LabelReader {
public:
    std::optional<std::string> read(const LabelPatch &) override
    {
        QThread::msleep(150);
        return std::string("1");
    }
};

void TestAxesRecognition::durdurStopsALongReadingAndChangesNothing()
{
    setAxisLabelReader(mainWindow().axesRecognition(), std::make_shared<SlowReader>());
    controls().x0ValueBox->setText(QStringLiteral("7"));
    controls().canvas->setPicture(
        plotPicture({"0", "1", "2", "3", "4", "5"}, {"0", "20", "40", "60", "80"}));
    controls().axesButton->click();

    // Past a third of a second the progress window shows, with its bar and "Durdur".
    WorkProgressWindow *progress = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
            progress = mainWindow().findChild<WorkProgressWindow *>();
            return progress && progress->isVisible();
        },
        20000));
    QVERIFY(progress->findChild<QProgressBar *>(QStringLiteral("workProgress")));
    auto *stop = progress->findChild<QPushButton *>(QStringLiteral("stopWork"));
    QVERIFY(stop);
    QCOMPARE(stop->text(), QStringLiteral("Durdur"));
    stop->click();

    QTRY_COMPARE_WITH_TIMEOUT(platform().messages.size(), 1, 20000);
    QVERIFY(platform().messages[0].text.contains(QStringLiteral("durduruldu")));
    QVERIFY(!progress->isVisible());
    QCOMPARE(controls().x0ValueBox->text(), QStringLiteral("7"));
    QVERIFY(controls().x1ValueBox->text().isEmpty());
}

// A reader that reads every label as 7 and counts what it is asked, standing for an OCR engine.
class CountingReader : public LabelReader {
public:
    std::optional<std::string> read(const LabelPatch &) override
    {
        ++asked;
        return std::string("7");
    }
    std::atomic<int> asked = 0;
};

// A PDF page of 400 × 300 points with a frame, ticks below and left of it and labels in
// Helvetica text, each centred on its tick. Drawn at 144 dpi, page point p is pixel 2p - 0.5.
// The lines stand on whole pixels: the page's drawing moves thin strokes onto them.
struct PdfPlot {
    static constexpr double kLeft = 60.25, kRight = 380.25, kTop = 30.25, kBottom = 250.25;
    static constexpr double kFirstX = 75.25, kXStep = 60, kFirstY = 240.25, kYStep = -50;
    static constexpr int kDpi = 144;
    inline static const QStringList xLabels = {"-2.5", "0", "2.5", "5", "7.5", "10"};
    inline static const QStringList yLabels = {"1000", "1250", "1500", "1750", "2000"};

    static double pixel(double points) { return points * kDpi / 72.0 - 0.5; }

    static std::string content()
    {
        const double height = 300;
        // Helvetica's advances in thousandths of the size: digits 556, point 278, hyphen 333.
        const auto widthOf = [](const QString &text) {
            double width = 0;
            for (const QChar c : text)
                width += c == u'.' ? 2.78 : c == u'-' ? 3.33 : 5.56;
            return width;
        };
        QString page = QStringLiteral("0 G 0.5 w %1 %2 %3 %4 re S\n")
                           .arg(kLeft)
                           .arg(height - kBottom)
                           .arg(kRight - kLeft)
                           .arg(kBottom - kTop);
        for (int i = 0; i < xLabels.size(); ++i) {
            const double x = kFirstX + kXStep * i;
            page += QStringLiteral("%1 %2 m %1 %3 l S\n")
                        .arg(x)
                        .arg(height - kBottom)
                        .arg(height - kBottom - 4);
            page += QStringLiteral("BT /F1 10 Tf %1 %2 Td (%3) Tj ET\n")
                        .arg(x - widthOf(xLabels[i]) / 2)
                        .arg(height - kBottom - 15)
                        .arg(xLabels[i]);
        }
        for (int i = 0; i < yLabels.size(); ++i) {
            const double y = kFirstY + kYStep * i;
            page += QStringLiteral("%1 %2 m %3 %2 l S\n").arg(kLeft).arg(height - y).arg(kLeft - 4);
            page += QStringLiteral("BT /F1 10 Tf %1 %2 Td (%3) Tj ET\n")
                        .arg(kLeft - 7 - widthOf(yLabels[i]))
                        .arg(height - y - 3.6)
                        .arg(yLabels[i]);
        }
        return page.toStdString();
    }
};

void TestAxesRecognition::pdfPageLabelsAreReadFromItsText()
{
    auto ocr = std::make_shared<CountingReader>();
    setAxisLabelReader(mainWindow().axesRecognition(), ocr);
    {
        const std::string bytes =
            testing::handWrittenPdf({testing::handPdfPage(400, 300, PdfPlot::content())});
        QFile file(QStringLiteral("kalibre.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
    }
    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("kalibre.pdf"),
                                         {1, PdfPlot::kDpi}));
    platform().separator = ',';
    controls().axesButton->click();
    QVERIFY(QTest::qWaitFor(
        [&] { return !controls().x0ValueBox->text().isEmpty() || !platform().messages.isEmpty(); },
        20000));
    QVERIFY2(platform().messages.isEmpty(),
             qPrintable(platform().messages.isEmpty() ? QString() : platform().messages[0].text));

    // The page's own text, not the OCR engine, gave the labels: exact, with the decimal comma.
    QCOMPARE(ocr->asked.load(), 0);
    QCOMPARE(controls().x0ValueBox->text(), QStringLiteral("-2,5"));
    QCOMPARE(controls().x1ValueBox->text(), QStringLiteral("10"));
    QCOMPARE(controls().y0ValueBox->text(), QStringLiteral("1000"));
    QCOMPARE(controls().y1ValueBox->text(), QStringLiteral("2000"));

    // The references at the ticks, to a tenth of a pixel (1.5 twips).
    const AxisReferences &references = mainWindow().calibration().setting().references;
    const auto near = [](float twips, double points) {
        return std::abs(twips - PdfPlot::pixel(points) * 15) <= 1.5;
    };
    QVERIFY(near(references.x0Pos, PdfPlot::kFirstX));
    QVERIFY(near(references.x1Pos, PdfPlot::kFirstX + 5 * PdfPlot::kXStep));
    QVERIFY(near(references.y0Pos, PdfPlot::kFirstY));
    QVERIFY(near(references.y1Pos, PdfPlot::kFirstY + 4 * PdfPlot::kYStep));
    QVERIFY(controls().showScaleBox->isChecked());
}

void TestAxesRecognition::pdfAxesAreCalibratedAtThePagesOwnTicks_data()
{
    QTest::addColumn<double>("grey");
    QTest::addColumn<bool>("axisLines");
    QTest::addColumn<bool>("uprightYLabels");
    QTest::addColumn<bool>("sideways");
    auto row = [](double grey, bool axisLines, bool uprightYLabels, bool sideways) {
        const QString tag = QStringLiteral("grey %1%2%3%4")
                                .arg(grey)
                                .arg(axisLines ? "" : ", no axis line")
                                .arg(uprightYLabels ? ", upright y labels" : "")
                                .arg(sideways ? ", page turned sideways" : "");
        QTest::newRow(qPrintable(tag)) << grey << axisLines << uprightYLabels << sideways;
    };
    row(0, true, false, false);     // R's black axes, ticks between pixels
    row(0.702, true, false, false); // LibreOffice's light grey
    row(0.2, false, false, false);  // ggplot2's ticks on a grey panel, no axis line
    row(0, true, true, false);      // R's default y labels, turned 90°
    row(0, true, true, true);       // the same plot on a page shown turned sideways
}

void TestAxesRecognition::pdfAxesAreCalibratedAtThePagesOwnTicks()
{
    QFETCH(double, grey);
    QFETCH(bool, axisLines);
    QFETCH(bool, uprightYLabels);
    QFETCH(bool, sideways);
    setAxisLabelReader(mainWindow().axesRecognition(), std::make_shared<CountingReader>());
    {
        const std::string bytes = testing::handWrittenPdf(
            {testing::handAxesPage({grey, axisLines, uprightYLabels, sideways})});
        QFile file(QStringLiteral("eksenler.pdf"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
    }
    constexpr int kDpi = 144;
    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("eksenler.pdf"), {1, kDpi}));
    QCOMPARE(controls().canvas->picture().size(), QSize(800, 600));
    controls().axesButton->click();
    QVERIFY(QTest::qWaitFor(
        [&] { return !controls().x0ValueBox->text().isEmpty() || !platform().messages.isEmpty(); },
        20000));
    QVERIFY2(platform().messages.isEmpty(), qPrintable(platform().messages.value(0).text));

    const testing::HandAxesTicks ticks = testing::handAxesTicks();
    QCOMPARE(controls().x0ValueBox->text(), QStringLiteral("0"));
    QCOMPARE(controls().x1ValueBox->text(), QStringLiteral("100"));
    QCOMPARE(controls().y0ValueBox->text(), QStringLiteral("-1"));
    QCOMPARE(controls().y1ValueBox->text(), QStringLiteral("3"));
    QVERIFY(!controls().tiltedAxesBox->isChecked());

    // The references where the page's own tick paths stand, to a millionth of the span.
    const auto twips = [](double points) { return (points * kDpi / 72.0 - 0.5) * 15; };
    const double xSpan = twips(ticks.x.back()) - twips(ticks.x.front());
    const double ySpan = twips(ticks.y.front()) - twips(ticks.y.back());
    const AxisReferences &references = mainWindow().calibration().setting().references;
    QVERIFY2(std::abs(references.x0Pos - twips(ticks.x.front())) <= 1e-6 * xSpan,
             qPrintable(QString::number(references.x0Pos - twips(ticks.x.front()))));
    QVERIFY(std::abs(references.x1Pos - twips(ticks.x.back())) <= 1e-6 * xSpan);
    QVERIFY2(std::abs(references.y0Pos - twips(ticks.y.front())) <= 1e-6 * ySpan,
             qPrintable(QString::number(references.y0Pos - twips(ticks.y.front()))));
    QVERIFY(std::abs(references.y1Pos - twips(ticks.y.back())) <= 1e-6 * ySpan);
}

void TestAxesRecognition::labelsAreReadWholeOrNamed_data()
{
    QTest::addColumn<QStringList>("xLabels");
    QTest::addColumn<QString>("lastValue"); // typed at the last x tick, empty where declined
    QTest::addColumn<QString>("named");     // what the message names, empty where none shows
    auto row = [](const QStringList &labels, const QString &lastValue, const QString &named) {
        QTest::newRow(qPrintable(labels.first() + u'-' + labels.last()))
            << labels << lastValue << named;
    };
    // Letters an OCR engine restricted to digits dropped: 800 was typed for 800 k.
    row({"0", "200k", "400k", "600k", "800k", "1M"}, QStringLiteral("1000000"), QString());
    // Day and month, which read as the decimals 1.03 to 29.03 lie on a line.
    row({"01.03", "08.03", "15.03", "22.03", "29.03"}, QString(),
        QStringLiteral("\"01.03\" etiketi sıfırla başlıyor"));
    // Times, which read without their colons as 1200 to 1330 lie on a line.
    row({"12:00", "12:30", "13:00", "13:30"}, QString(),
        QStringLiteral("\"12:00\" etiketi bir tarih ya da saat"));
}

void TestAxesRecognition::labelsAreReadWholeOrNamed()
{
    QFETCH(QStringList, xLabels);
    QFETCH(QString, lastValue);
    QFETCH(QString, named);
    controls().x0ValueBox->clear();
    controls().x1ValueBox->clear();
    QVERIFY(readAxesOf(plotPicture(xLabels, {"0", "20", "40", "60", "80"})));
    QTRY_VERIFY_WITH_TIMEOUT(!controls().y1ValueBox->text().isEmpty(), 20000);
    QCOMPARE(controls().x1ValueBox->text(), lastValue);
    if (named.isEmpty()) {
        QVERIFY2(platform().messages.isEmpty(), qPrintable(platform().messages.value(0).text));
    } else {
        QCOMPARE(platform().messages.size(), 1);
        const QString text = platform().messages[0].text;
        QVERIFY2(text.contains(QStringLiteral("x ekseni okunmadı: ") + named), qPrintable(text));
    }
    // The other axis is read all the same.
    QCOMPARE(controls().y1ValueBox->text(), QStringLiteral("80"));
}

void TestAxesRecognition::pressedPlotIsReadOnATwoPlotPage()
{
    controls().canvas->setPicture(twoPlotsPicture());
    // A press inside the right plot: its axes are read, not the left plot's y with its x.
    pressAt(mainWindow(), 650 * 15, 200 * 15);
    controls().axesButton->click();
    QVERIFY(QTest::qWaitFor(
        [&] { return !controls().x0ValueBox->text().isEmpty() || !platform().messages.isEmpty(); },
        20000));
    QVERIFY2(platform().messages.isEmpty(), qPrintable(platform().messages.value(0).text));
    QCOMPARE(controls().x0ValueBox->text(), QStringLiteral("100"));
    QCOMPARE(controls().x1ValueBox->text(), QStringLiteral("400"));
    QCOMPARE(controls().y0ValueBox->text(), QStringLiteral("5"));
    QCOMPARE(controls().y1ValueBox->text(), QStringLiteral("8"));
    QVERIFY(std::abs(mainWindow().calibration().setting().references.x0Pos -
                     (480.3 + 30.07) * 15) <= 1.5);
    QVERIFY(std::abs(mainWindow().calibration().setting().references.y0Point.x - 480.3 * 15) <=
            1.5);
}

void TestAxesRecognition::paperFigureGivesItsDataWhicheverWayItStands_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QPointF>("marker"); // a square's centre, picture pixels at 72 dpi
    QTest::addColumn<QPointF>("values"); // its data, from the .truth file of the plot's script
    QTest::addColumn<QPointF>("within"); // half a pixel's worth on each axis: a press is on one
    QTest::addColumn<bool>("tilted");
    // tests/data/pdf/paper_figures.pdf: page 1 places R's first page as it was drawn, page 3
    // gnuplot's plot turned 90°, its x axis running up the page and its y axis leftwards. The
    // third square of each, where the page draws it.
    QTest::newRow("R's figure upright")
        << 1 << QPointF(190.341, 280.315) << QPointF(3, 32.75) << QPointF(0.018, 0.24) << false;
    QTest::newRow("gnuplot's figure turned 90°")
        << 3 << QPointF(269.3785, 308.6745) << QPointF(3, 10.875) << QPointF(0.017, 0.04) << true;
}

// A figure turned on its page has an upright x axis and a level y axis: the calibration is
// tilted, so that a press reads along them.
void TestAxesRecognition::paperFigureGivesItsDataWhicheverWayItStands()
{
    QFETCH(int, page);
    QFETCH(QPointF, marker);
    QFETCH(QPointF, values);
    QFETCH(QPointF, within);
    QFETCH(bool, tilted);
    QFile::remove(QStringLiteral("makale.pdf"));
    QVERIFY(QFile::copy(QStringLiteral(TARLEN_SOURCE_DIR "/tests/data/pdf/paper_figures.pdf"),
                        QStringLiteral("makale.pdf")));
    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("makale.pdf"), {page, 72}));
    controls().axesButton->click();
    QVERIFY(QTest::qWaitFor(
        [&] { return !controls().x0ValueBox->text().isEmpty() || !platform().messages.isEmpty(); },
        20000));
    QVERIFY2(platform().messages.isEmpty(), qPrintable(platform().messages.value(0).text));
    QCOMPARE(controls().tiltedAxesBox->isChecked(), tilted);

    GraphCanvas *canvas = controls().canvas;
    canvas->scrollTo(QPoint(int(marker.x()) - 200, int(marker.y()) - 200));
    const QPointF inside = marker - QPointF(canvas->scrollOffset());
    pressAt(mainWindow(), qRound(inside.x()) * 15, qRound(inside.y()) * 15);
    const auto shown = [](const QLineEdit *box) {
        return box->text().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    };
    QVERIFY2(std::abs(shown(controls().realXBox) - values.x()) <= within.x(),
             qPrintable(controls().realXBox->text()));
    QVERIFY2(std::abs(shown(controls().realYBox) - values.y()) <= within.y(),
             qPrintable(controls().realYBox->text()));
}

void TestAxesRecognition::handMadeCalibrationIsReplacedOnlyOnEvet_data()
{
    QTest::addColumn<CalibrationBefore>("before");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("none") << CalibrationBefore::None << false << false << true;
    QTest::newRow("x0 by hand, Evet") << CalibrationBefore::X0ByHand << true << true << true;
    QTest::newRow("x0 by hand, Hayır") << CalibrationBefore::X0ByHand << false << true << false;
    // Its own reading is not the user's work: read again without a question.
    QTest::newRow("read") << CalibrationBefore::Read << false << false << true;
    QTest::newRow("read, y1 by hand, Hayır")
        << CalibrationBefore::ReadThenY1ByHand << false << true << false;
    QTest::newRow("read, x1 typed, Hayır")
        << CalibrationBefore::ReadThenX1Typed << false << true << false;
}

void TestAxesRecognition::handMadeCalibrationIsReplacedOnlyOnEvet()
{
    QFETCH(CalibrationBefore, before);
    QFETCH(bool, answer);
    QFETCH(bool, asked);
    QFETCH(bool, replaced);
    platform().separator = ',';
    const QStringList yLabels{"0", "20", "40", "60", "80"};
    if (before == CalibrationBefore::Read || before == CalibrationBefore::ReadThenY1ByHand ||
        before == CalibrationBefore::ReadThenX1Typed) {
        QVERIFY(readAxesOf(plotPicture({"0", "1", "2", "3", "4"}, yLabels)));
        QTRY_COMPARE_WITH_TIMEOUT(controls().x1ValueBox->text(), QStringLiteral("4"), 20000);
    }
    if (before == CalibrationBefore::X0ByHand) {
        pressAt(mainWindow(), 3000, 6000);
        controls().x0AssignButton->click();
        controls().x0ValueBox->setText(QStringLiteral("12"));
    }
    if (before == CalibrationBefore::ReadThenY1ByHand) {
        pressAt(mainWindow(), 1500, 900);
        controls().y1AssignButton->click();
    }
    if (before == CalibrationBefore::ReadThenX1Typed)
        controls().x1ValueBox->setText(QStringLiteral("5"));
    QVERIFY(platform().messages.isEmpty());
    const CalibrationSetting stateBefore = mainWindow().calibration().setting();
    const QString x0Before = controls().x0ValueBox->text();
    const QString x1Before = controls().x1ValueBox->text();

    platform().answer = answer;
    controls().canvas->setPicture(plotPicture({"0", "0.5", "1.0", "1.5", "2.0", "2.5"}, yLabels));
    controls().axesButton->click();

    QCOMPARE(platform().questions.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(platform().questions[0].title, QStringLiteral("Eksenleri Tanı"));
        QCOMPARE(platform().questions[0].text,
                 QStringLiteral("Eldeki ölçekleme değiştirilsin mi?"));
    }
    if (replaced) {
        QTRY_COMPARE_WITH_TIMEOUT(controls().x1ValueBox->text(), QStringLiteral("2,5"), 20000);
        QVERIFY(std::abs(mainWindow().calibration().setting().references.x1Pos -
                         (kFirstX + 5 * kXStep) * 15) <= 1.5);
    } else {
        // "Hayır" starts no reading: a second later nothing has changed and nothing was said.
        QTest::qWait(1000);
        QCOMPARE(controls().x0ValueBox->text(), x0Before);
        QCOMPARE(controls().x1ValueBox->text(), x1Before);
        QVERIFY(mainWindow().calibration().setting().references.x0Point ==
                stateBefore.references.x0Point);
        QVERIFY(mainWindow().calibration().setting().references.y1Point ==
                stateBefore.references.y1Point);
        QVERIFY(mainWindow().calibration().setting().assigned == stateBefore.assigned);
        QVERIFY(platform().messages.isEmpty());
    }
}

QTEST_MAIN(TestAxesRecognition)
#include "tst_axes_recognition.moc"
