#include "core/axes/label_reader.h"
#include "core/work/work_file_format.h"
#include "tests/support/control_members.h"
#include "tests/support/fake_platform.h"
#include "tests/support/labelled_plot.h"
#include "tests/support/main_window_test.h"
#include "tests/support/picture_reading_wait.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/axes_recognition.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/main/digitizer_window.h"

#include <QCheckBox>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <memory>
#include <optional>
#include <string>

using namespace tarlen;
using namespace tarlen::testing;

namespace {

// The x references stand at 4500 and 7500 twips, the y references at 4500 (0) and 1500 (1
// unless the row types another top value); every press is made at y 3000, halfway up.
constexpr int kX0 = 4500;
constexpr int kX1 = 7500;
constexpr int kPressY = 3000;

void typeInto(QLineEdit *box, const QString &text)
{
    box->clear();
    QTest::keyClicks(box, text);
}

// The x field of each record of a points file.
QStringList xFieldsOf(const QByteArray &bytes)
{
    QStringList fields;
    for (const QByteArray &record : bytes.split('\n'))
        if (const QList<QByteArray> pair = record.simplified().split(' '); pair.size() == 2)
            fields << QString::fromLatin1(pair[0]);
    return fields;
}

// A plot as a plotting program draws it: a frame, ticks below and left of it, a label at each.
constexpr double kLeft = 60.3;
constexpr double kRight = 620.3;
constexpr double kTop = 40.4;
constexpr double kBottom = 400.4;
constexpr double kFirstX = 80.37;
constexpr double kXStep = 85.0;
constexpr double kFirstY = 385.62;
constexpr double kYStep = -80.0;
const QStringList kXLabels = {"1E-09", "1E-08", "1E-07", "1E-06", "1E-05", "1E-04", "1E-03"};
const QStringList kYLabels = {"0", "20", "40", "60", "80"};

QImage plotPicture()
{
    return labelledPlotPicture({QRectF(QPointF(kLeft, kTop), QPointF(kRight, kBottom)), kFirstX,
                                kXStep, kFirstY, kYStep, kXLabels, kYLabels});
}

// Reads each label as the text drawn nearest it, standing for an OCR engine that reads well.
class PlotLabelReader : public LabelReader {
public:
    std::optional<std::string> read(const LabelPatch &patch) override
    {
        const double x = (patch.box.left + patch.box.right) / 2.0;
        const double y = (patch.box.top + patch.box.bottom) / 2.0;
        if (y > kBottom && x > kLeft - 20) {
            const long i = std::lround((x - kFirstX) / kXStep);
            if (i >= 0 && i < kXLabels.size())
                return kXLabels[i].toStdString();
        }
        if (x < kLeft && y < kBottom + 10) {
            const long i = std::lround((y - kFirstY) / kYStep);
            if (i >= 0 && i < kYLabels.size())
                return kYLabels[i].toStdString();
        }
        return std::nullopt;
    }
};

} // namespace

class TestKeptDigits : public testing::MainWindowTest {
    Q_OBJECT

private slots:
    void calibratedByHand_data();
    void calibratedByHand();
    void axesReadFromThePicture();
    void workFileKeepsThePatternTheAxesReadingChose();
};

void TestKeptDigits::calibratedByHand_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("logarithmic");
    QTest::addColumn<OptionMember>("picked"); // the option the user clicks first, or none
    QTest::addColumn<QList<int>>("presses");
    QTest::addColumn<QStringList>("xTexts");
    QTest::addColumn<OptionMember>("selected");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("yTop");
    QTest::addColumn<QString>("yText");

    using C = MainWindowControls;
    // The x patterns the options stand for, for the rows' names.
    const auto pattern = [](OptionMember option) {
        return option == &C::xOneDecimalOption     ? QStringLiteral("0.0")
               : option == &C::xFourDecimalsOption ? QStringLiteral("0.0000")
                                                   : QStringLiteral("0.000E+00");
    };
    const auto row = [&](const QString &first, const QString &second, bool logarithmic,
                         OptionMember picked, const QList<int> &presses, const QStringList &x,
                         OptionMember selected, const QString &note,
                         const QString &yTop = QStringLiteral("1"),
                         const QString &yText = QStringLiteral("0,5000")) {
        const QString tag =
            QStringLiteral("%1 %2 to %3%4, y 0 to %5")
                .arg(logarithmic ? "log" : "linear", first, second,
                     picked ? " with " + pattern(picked) + " picked" : QString(), yTop);
        QTest::newRow(qPrintable(tag)) << first << second << logarithmic << picked << presses << x
                                       << selected << note << yTop << yText;
    };
    // Six decades, 500 twips each: "0.0000" would write three of these four as 0,0000.
    row("1e-9", "1e-3", true, nullptr, {4500, 6000, 7245, 7500},
        {"1,000E-09", "1,000E-06", "3,090E-04", "1,000E-03"}, &C::xScientificOption,
        "x ekseni: 0.0000 yetmez, biçim 0.000E+00 oldu");
    row("1e-9", "1e-3", true, &C::xOneDecimalOption, {6000}, {"1,000E-06"}, &C::xScientificOption,
        "x ekseni: 0.0 yetmez, biçim 0.000E+00 oldu");
    // A span no decimal of "0.0000" reaches.
    row("0", "1e-6", false, nullptr, {6000}, {"5,000E-07"}, &C::xScientificOption,
        "x ekseni: 0.0000 yetmez, biçim 0.000E+00 oldu");
    // Both axes at once, each named.
    row("0", "1e-6", false, nullptr, {6000}, {"5,000E-07"}, &C::xScientificOption,
        "x ve y eksenleri: 0.0000 yetmez, biçim 0.000E+00 oldu", "1e-7", "5,000E-08");
    row("0", "1e-6", false, &C::xOneDecimalOption, {6000}, {"5,000E-07"}, &C::xScientificOption,
        "x: 0.0, y: 0.0000 yetmez; biçim 0.000E+00 oldu", "1e-7", "5,000E-08");
    // The document's patterns where they are enough, and one the user picked.
    row("0", "10", false, nullptr, {4500, 6000, 4515}, {"0,0000", "5,0000", "0,0500"},
        &C::xFourDecimalsOption, "");
    row("0", "8", false, &C::xOneDecimalOption, {6000}, {"4,0"}, &C::xOneDecimalOption, "");
    // Three decades that "0.0000" holds; a point two and three decades below them would keep
    // one digit or none, and is written in "0.000E+00" alone.
    row("1", "1000", true, nullptr, {6000, 2490, 1500}, {"31,6228", "9,772E-03", "1,000E-03"},
        &C::xFourDecimalsOption, "");
}

void TestKeptDigits::calibratedByHand()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, logarithmic);
    QFETCH(OptionMember, picked);
    QFETCH(QList<int>, presses);
    QFETCH(QStringList, xTexts);
    QFETCH(OptionMember, selected);
    QFETCH(QString, note);
    QFETCH(QString, yTop);
    QFETCH(QString, yText);
    platform().separator = ',';
    const MainWindowControls &c = controls();
    if (picked)
        QTest::mouseClick(c.*picked, Qt::LeftButton, {}, QPoint(5, 5));

    // The references as a user sets them: a press, its assign button, the typed value.
    pressAt(mainWindow(), kX0, 4500);
    QTest::mouseClick(c.x0AssignButton, Qt::LeftButton);
    QTest::mouseClick(c.y0AssignButton, Qt::LeftButton);
    pressAt(mainWindow(), kX1, 1500);
    QTest::mouseClick(c.x1AssignButton, Qt::LeftButton);
    QTest::mouseClick(c.y1AssignButton, Qt::LeftButton);
    typeInto(c.x0ValueBox, first);
    typeInto(c.x1ValueBox, second);
    typeInto(c.y0ValueBox, QStringLiteral("0"));
    typeInto(c.y1ValueBox, yTop);
    if (c.xLogarithmicBox->isChecked() != logarithmic)
        QTest::mouseClick(c.xLogarithmicBox, Qt::LeftButton, {}, QPoint(5, 5));
    if (c.yLogarithmicBox->isChecked())
        QTest::mouseClick(c.yLogarithmicBox, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(c.xLogarithmicBox->isChecked(), logarithmic);
    QVERIFY(!c.yLogarithmicBox->isChecked());

    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    for (const int x : presses)
        pressAt(mainWindow(), x, kPressY);

    const QByteArray file = fileBytes(QStringLiteral("_1.txt"));
    QCOMPARE(xFieldsOf(file), xTexts);
    QVERIFY2(file.count("  " + yText.toLatin1() + "\r\n") == presses.size(), file.constData());
    // The values list and what it copies hold exactly what the file holds.
    QStringList entries;
    for (qsizetype i = 0; i < presses.size(); ++i)
        entries << QStringLiteral(" %1   %2    %3").arg(i + 1).arg(xTexts[i], yText);
    QCOMPARE(valuesEntries(mainWindow()), entries);
    QCOMPARE(copiedValues(mainWindow()), recordsOfFiles({QStringLiteral("_1.txt")}));
    QVERIFY((c.*selected)->isChecked());
    QCOMPARE(c.patternNoteLabel->text(), note);
}

// "Eksenleri Tanı" (Alt+T) reads a logarithmic x axis from 1e-9 to 1e-3 under the design's
// "0.0000": the pattern becomes "0.000E+00" and the records keep their digits.
void TestKeptDigits::axesReadFromThePicture()
{
    platform().separator = ',';
    const MainWindowControls &c = controls();
    setAxisLabelReader(mainWindow().axesRecognition(), std::make_shared<PlotLabelReader>());
    c.canvas->setPicture(plotPicture());
    QVERIFY(c.xFourDecimalsOption->isChecked());
    c.axesButton->click();
    QVERIFY(QTest::qWaitFor(
        [&] { return !c.x0ValueBox->text().isEmpty() || !platform().messages.isEmpty(); }, 20000));
    QVERIFY2(platform().messages.isEmpty(),
             qPrintable(platform().messages.isEmpty() ? QString() : platform().messages[0].text));
    QVERIFY(c.xLogarithmicBox->isChecked());
    QCOMPARE(c.x0ValueBox->text(), QStringLiteral("1E-09"));
    QCOMPARE(c.x1ValueBox->text(), QStringLiteral("0,001"));

    QVERIFY(c.xScientificOption->isChecked());
    QVERIFY(c.yFourDecimalsOption->isChecked()); // 0 to 80 keeps "0.0000"
    QCOMPARE(c.patternNoteLabel->text(),
             QStringLiteral("x ekseni: 0.0000 yetmez, biçim 0.000E+00 oldu"));

    QTest::mouseClick(c.nextLineButton, Qt::LeftButton);
    // The third tick, 1e-7, and the y value 40.
    pressAt(mainWindow(), int(std::lround((kFirstX + 2 * kXStep) * 15)),
            int(std::lround((kFirstY + 2 * kYStep) * 15)));
    const QByteArray file = fileBytes(QStringLiteral("_1.txt"));
    const QStringList x = xFieldsOf(file);
    QCOMPARE(x.size(), 1);
    // Near 1e-7, as far as a press on a whole pixel reaches the tick: four digits all the same.
    QVERIFY2(QRegularExpression(QStringLiteral("^(9,9\\d\\dE-08|1,0\\d\\dE-07)$"))
                 .match(x[0])
                 .hasMatch(),
             file.constData());
    QCOMPARE(copiedValues(mainWindow()), recordsOfFiles({QStringLiteral("_1.txt")}));
}

// The pattern "Eksenleri Tanı" switched to is in the work file it writes: a resume after it goes
// on with "0.000E+00".
void TestKeptDigits::workFileKeepsThePatternTheAxesReadingChose()
{
    const MainWindowControls &c = controls();
    setAxisLabelReader(mainWindow().axesRecognition(), std::make_shared<PlotLabelReader>());
    QVERIFY(plotPicture().save(QStringLiteral("eksen.png"), "PNG"));
    QVERIFY(testing::openGraphPictureNow(mainWindow(), QStringLiteral("eksen.png")));
    c.axesButton->click();
    QVERIFY(QTest::qWaitFor(
        [&] { return !c.x0ValueBox->text().isEmpty() || !platform().messages.isEmpty(); }, 20000));
    QVERIFY(platform().messages.isEmpty());
    QVERIFY(c.xScientificOption->isChecked());

    const std::optional<WorkFile> work =
        parseWorkFile(fileBytes(QStringLiteral("eksen.tarlen")).toStdString()).work;
    QVERIFY(work);
    QCOMPARE(work->xFormatIndex, std::int16_t{3});
    QCOMPARE(work->yFormatIndex, std::int16_t{2});
}

QTEST_MAIN(TestKeptDigits)
#include "tst_kept_digits.moc"
