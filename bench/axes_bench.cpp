// The axes read from the picture: on plots of several styles, how many ticks are found, how many
// labels are read right, how many axes are declined and how many are read wrong (the goal is
// none), and the time each picture takes. Two tables: labels drawn as blocks and given back by
// a perfect reader (the finding and deciding alone), and labels rendered in real fonts and read
// by Tesseract (the whole reading). The timings follow.
#include "adapters/ocr/tesseract_label_reader.h"
#include "core/axes/axes_reading.h"
#include "tests/core/drawn_plot.h"

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tarlen;

// What the truth of a plot is: each axis's ticks (picture points on the axis) and values.
struct Truth {
    std::vector<PicturePoint> xTicks;
    std::vector<double> xValues;
    std::vector<PicturePoint> yTicks; // bottom to top
    std::vector<double> yValues;
};

struct Tally {
    int ticks = 0, ticksFound = 0;
    int labels = 0, labelsRight = 0;
    int axes = 0, declined = 0, wrong = 0;
    double seconds = 0;
};

double distance(PicturePoint a, PicturePoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The value the truth gives a point on the axis, from its nearest two ticks' values.
bool calibrationRight(const AxisCalibration &c, const std::vector<PicturePoint> &ticks,
                      const std::vector<double> &values)
{
    // Both references on true ticks (within a tenth of a pixel) with those ticks' values.
    auto onTick = [&](PicturePoint at, double value) {
        for (std::size_t i = 0; i < ticks.size(); ++i)
            if (distance(at, ticks[i]) <= 0.1)
                return std::abs(value - values[i]) <= 1e-9 * std::max(1.0, std::abs(values[i]));
        return false;
    };
    return onTick(c.first, c.firstValue) && onTick(c.second, c.secondValue);
}

void count(Tally &t, const AxisReadout &axis, const std::vector<PicturePoint> &ticks,
           const std::vector<double> &values)
{
    t.ticks += int(ticks.size());
    t.labels += int(ticks.size());
    ++t.axes;
    for (const PicturePoint &truth : ticks) {
        if (!axis.line)
            break;
        for (const FoundTick &tick : axis.ticks)
            if (distance(axis.line->at(tick.along), truth) <= 0.1) {
                ++t.ticksFound;
                break;
            }
    }
    // A label is read right when the value read on its tick is the true one.
    for (std::size_t k = 0; k < axis.labels.size(); ++k) {
        if (k >= axis.values.size() || !axis.values[k] || !axis.line)
            continue;
        const PicturePoint at = axis.line->at(axis.labels[k].along);
        for (std::size_t i = 0; i < ticks.size(); ++i)
            if (distance(at, ticks[i]) <= 0.5 &&
                std::abs(*axis.values[k] - values[i]) <= 1e-9 * std::max(1.0, std::abs(values[i])))
                ++t.labelsRight;
    }
    if (!axis.calibration)
        ++t.declined;
    else if (!calibrationRight(*axis.calibration, ticks, values))
        ++t.wrong;
}

void printRow(const char *name, int width, int height, const Tally &t)
{
    std::printf("%-30s %4dx%-4d %5d/%-5d %5d/%-5d %8d %6d %9.0f\n", name, width, height,
                t.ticksFound, t.ticks, t.labelsRight, t.labels, t.declined, t.wrong,
                1000 * t.seconds);
}

void printHeader(const char *title)
{
    std::printf("\n%s\n%-30s %9s %11s %11s %8s %6s %9s\n", title, "style", "size", "ticks",
                "labels right", "declined", "wrong", "ms");
}

// Plots drawn with block labels, read back by the perfect reader.
struct BlockStyle {
    const char *name;
    testing::PlotStyle style;
};

// A large scan: the same plot drawn `factor` times bigger, its lines as many times thicker.
void scalePlot(testing::PlotStyle &s, double factor)
{
    s.width = int(s.width * factor);
    s.height = int(s.height * factor);
    for (double *v : {&s.left, &s.right, &s.top, &s.bottom})
        *v *= factor;
    for (auto *axis : {&s.xTicks, &s.yTicks})
        for (testing::PlotTick &t : *axis)
            t.at *= factor;
    s.axisWidth = factor;
}

std::vector<BlockStyle> blockStyles()
{
    auto base = [] {
        testing::PlotStyle s;
        s.width = 1000;
        s.height = 700;
        s.left = 90.3;
        s.right = 960.3;
        s.top = 40.4;
        s.bottom = 620.4;
        return s;
    };
    auto ticks = [](double first, double step, std::vector<std::string> texts) {
        std::vector<testing::PlotTick> out;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::size_t bar = texts[i].find('|');
            out.push_back({first + step * double(i), texts[i].substr(0, bar),
                           bar == std::string::npos ? "" : texts[i].substr(bar + 1)});
        }
        return out;
    };
    const std::vector<std::string> x = {"0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0"};
    const std::vector<std::string> y = {"0", "200", "400", "600", "800", "1000"};
    std::vector<BlockStyle> rows;
    auto add = [&](const char *name, auto change) {
        testing::PlotStyle s = base();
        s.xTicks = ticks(130.37, 135, x);
        s.yTicks = ticks(600.62, -105, y);
        change(s);
        rows.push_back({name, s});
    };
    add("frame, ticks outside", [](testing::PlotStyle &) {});
    add("two spines, ticks inside", [](testing::PlotStyle &s) {
        s.fourSides = false;
        s.ticksOutside = false;
        s.ticksInside = true;
    });
    add("grid lines of the tick colour", [](testing::PlotStyle &s) { s.gridLines = true; });
    add("logarithmic, short ticks between", [&](testing::PlotStyle &s) {
        s.xTicks = ticks(130.37, 135, {"10|0", "10|1", "10|2", "10|3", "10|4", "10|5", "10|6"});
        s.yTicks = ticks(600.62, -105, {"10|-2", "10|-1", "10|0", "10|1", "10|2", "10|3"});
        for (const auto *axis : {&s.xTicks, &s.yTicks})
            for (std::size_t i = 0; i + 1 < axis->size(); ++i)
                for (int k = 2; k <= 9; ++k)
                    (axis == &s.xTicks ? s.xMinorTicks : s.yMinorTicks)
                        .push_back((*axis)[i].at +
                                   std::log10(k) * ((*axis)[i + 1].at - (*axis)[i].at));
    });
    add("decimal comma, thousands", [&](testing::PlotStyle &s) {
        s.xTicks = ticks(130.37, 135, {"0", "0,5", "1,0", "1,5", "2,0", "2,5", "3,0"});
        s.yTicks = ticks(600.62, -105, {"0", "5.000", "10.000", "15.000", "20.000", "25.000"});
    });
    add("turned 1°", [](testing::PlotStyle &s) { s.turnDegrees = 1; });
    add("turned -3°, JPEG 75", [](testing::PlotStyle &s) {
        s.turnDegrees = -3;
        s.jpegQuality = 75;
    });
    add("factor 1e6 at the x axis's end", [](testing::PlotStyle &s) { s.xModifier = "1e6"; });
    // Large scans: the same plot drawn bigger, its lines thicker.
    add("large scan 6000 × 4200", [&](testing::PlotStyle &s) { scalePlot(s, 6); });
    add("large scan 9000 × 6300, turned 1°", [&](testing::PlotStyle &s) {
        scalePlot(s, 9);
        s.turnDegrees = 1;
    });
    return rows;
}

double blockValue(const testing::PlotTick &t)
{
    for (DecimalMark mark : {DecimalMark::Point, DecimalMark::Comma})
        if (const auto v = labelValue({t.text, t.raised}, mark))
            return *v;
    return NAN;
}

void blockTable()
{
    printHeader("Labels drawn as blocks, read by a perfect reader");
    for (const BlockStyle &row : blockStyles()) {
        testing::DrawnPlot plot = testing::drawPlot(row.style);
        Truth truth{plot.xTickPoints, {}, plot.yTickPoints, {}};
        // "1,0" reads 1 and "5.000" 5000 with a comma's marks; each label's true value.
        const bool comma = std::string(row.name).find("comma") != std::string::npos;
        for (const auto &t : row.style.xTicks) {
            const double v =
                comma ? *labelValue({t.text, t.raised}, DecimalMark::Comma) : blockValue(t);
            truth.xValues.push_back(row.style.xModifier.empty() ? v : v * 1e6);
        }
        for (const auto &t : row.style.yTicks)
            truth.yValues.push_back(comma ? *labelValue({t.text, t.raised}, DecimalMark::Comma)
                                          : blockValue(t));
        Tally tally;
        const auto start = std::chrono::steady_clock::now();
        const AxesReadout r = readAxes(plot.picture.view(), plot.labels);
        tally.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        count(tally, r.x, truth.xTicks, truth.xValues);
        count(tally, r.y, truth.yTicks, truth.yValues);
        printRow(row.name, row.style.width, row.style.height, tally);
    }
}

// Plots rendered with QPainter in a real font, turned about their centre, read by Tesseract.
struct FontStyle {
    const char *name;
    const char *family;
    int pixelSize;
    double turnDegrees;
    bool logarithmic;
    int jpegQuality; // 0: none
};

struct Rendered {
    QImage picture;
    Truth truth;
};

// `scale` times larger, as a scan at that many times the resolution (its truth stays unscaled).
Rendered renderPlot(const FontStyle &style, int scale = 1)
{
    constexpr int kWidth = 1000, kHeight = 700;
    constexpr double kLeft = 90.3, kRight = 960.3, kTop = 40.4, kBottom = 620.4;
    Rendered out;
    out.picture = QImage(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    out.picture.fill(Qt::white);
    QPainter p(&out.picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double radians = style.turnDegrees * M_PI / 180;
    const double cx = kWidth / 2.0, cy = kHeight / 2.0;
    auto turned = [&](double x, double y) {
        const double dx = x - cx, dy = y - cy;
        return PicturePoint{cx + std::cos(radians) * dx - std::sin(radians) * dy,
                            cy + std::sin(radians) * dx + std::cos(radians) * dy};
    };
    p.scale(scale, scale);
    // A painter's pixel i spans i to i + 1, the program's is centred on i: half a pixel on.
    p.translate(0.5 + cx, 0.5 + cy);
    p.rotate(style.turnDegrees);
    p.translate(-cx, -cy);
    p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap));
    p.drawRect(QRectF(QPointF(kLeft, kTop), QPointF(kRight, kBottom)));
    QFont font(QString::fromUtf8(style.family));
    font.setPixelSize(style.pixelSize);
    p.setFont(font);
    for (int i = 0; i < 7; ++i) {
        const double x = 130.37 + 135 * i;
        p.drawLine(QPointF(x, kBottom), QPointF(x, kBottom + 5));
        const double value = style.logarithmic ? std::pow(10.0, i) : 0.5 * i;
        const QString text =
            style.logarithmic ? QStringLiteral("1e%1").arg(i) : QString::number(value, 'f', 1);
        p.drawText(QRectF(x - 60, kBottom + 8, 120, 40), Qt::AlignHCenter | Qt::AlignTop, text);
        out.truth.xTicks.push_back(turned(x, kBottom));
        out.truth.xValues.push_back(value);
    }
    for (int i = 0; i < 6; ++i) {
        const double y = 600.62 - 105 * i;
        p.drawLine(QPointF(kLeft - 5, y), QPointF(kLeft, y));
        const double value = 200.0 * i;
        p.drawText(QRectF(kLeft - 128, y - 20, 120, 40), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(value));
        out.truth.yTicks.push_back(turned(kLeft, y));
        out.truth.yValues.push_back(value);
    }
    p.end();
    if (style.jpegQuality > 0) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        out.picture.save(&buffer, "JPEG", style.jpegQuality);
        out.picture = QImage::fromData(bytes, "JPEG").convertToFormat(QImage::Format_RGB32);
    }
    return out;
}

PictureView viewOf(const QImage &image)
{
    return {image.constBits(), image.width(), image.height(), image.bytesPerLine(),
            PixelFormat::Bgra32};
}

const FontStyle kFontStyles[] = {
    {"DejaVu Sans 13 px", "DejaVu Sans", 13, 0, false, 0},
    {"Liberation Sans 12 px", "Liberation Sans", 12, 0, false, 0},
    {"DejaVu Serif 14 px", "DejaVu Serif", 14, 0, false, 0},
    {"DejaVu Sans 13 px, 1e0..1e6", "DejaVu Sans", 13, 0, true, 0},
    {"DejaVu Sans 13 px, turned 1°", "DejaVu Sans", 13, 1, false, 0},
    {"Liberation Sans 12 px, -2°, JPEG", "Liberation Sans", 12, -2, false, 80},
};

void tesseractTable(TesseractLabelReader &reader)
{
    // The engine started first, as the program's first press starts it: its start is timed
    // apart below.
    reader.ready();
    printHeader("Labels in real fonts, read by Tesseract (engine started)");
    for (const FontStyle &style : kFontStyles) {
        const Rendered plot = renderPlot(style);
        Tally tally;
        const auto start = std::chrono::steady_clock::now();
        const AxesReadout r = readAxes(viewOf(plot.picture), reader);
        tally.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        count(tally, r.x, plot.truth.xTicks, plot.truth.xValues);
        count(tally, r.y, plot.truth.yTicks, plot.truth.yValues);
        printRow(style.name, plot.picture.width(), plot.picture.height(), tally);
    }
}

TesseractLabelReader &sharedReader()
{
    static TesseractLabelReader reader;
    return reader;
}

// The whole reading of a 1000 × 700 plot, Tesseract's engine already started.
void BM_ReadAxes1000x700WithTesseract(benchmark::State &state)
{
    const Rendered plot = renderPlot(kFontStyles[0]);
    sharedReader().ready();
    for (auto _ : state) {
        const AxesReadout r = readAxes(viewOf(plot.picture), sharedReader());
        benchmark::DoNotOptimize(r.x.calibration);
    }
}
BENCHMARK(BM_ReadAxes1000x700WithTesseract)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole reading of the same plot drawn 9 times larger (9000 × 6300, 57 million pixels), as
// the program reads it when a large scan is open; its CPU over every thread the reading uses.
void BM_ReadAxes9000x6300WithTesseract(benchmark::State &state)
{
    const Rendered plot = renderPlot(kFontStyles[0], 9);
    sharedReader().ready();
    for (auto _ : state) {
        const AxesReadout r = readAxes(viewOf(plot.picture), sharedReader());
        benchmark::DoNotOptimize(r.x.calibration);
    }
}
BENCHMARK(BM_ReadAxes9000x6300WithTesseract)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The finding and deciding alone, the labels given back by a perfect reader, on the plot drawn
// at 1000 × 700 (0.7 million pixels) and as large scans 6000 × 4200 (25) and 9000 × 6300 (57),
// its lines as many times thicker.
void BM_ReadAxesFindingOnly(benchmark::State &state)
{
    const double factor = double(state.range(0));
    testing::PlotStyle style = blockStyles()[0].style;
    scalePlot(style, factor);
    testing::DrawnPlot plot = testing::drawPlot(style);
    for (auto _ : state) {
        const AxesReadout r = readAxes(plot.picture.view(), plot.labels);
        benchmark::DoNotOptimize(r.x.calibration);
    }
    state.SetLabel(std::to_string(style.width) + " x " + std::to_string(style.height));
}
BENCHMARK(BM_ReadAxesFindingOnly)
    ->Arg(1)
    ->Arg(6)
    ->Arg(9)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Starting Tesseract's engine, paid once a run of the program.
void BM_TesseractStart(benchmark::State &state)
{
    for (auto _ : state) {
        TesseractLabelReader reader;
        benchmark::DoNotOptimize(reader.ready());
    }
}
BENCHMARK(BM_TesseractStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    // --write-plot FILE SCALE writes the first Tesseract plot SCALE times larger (9: 9000 × 6300,
    // 57 million pixels) for timing "Eksenleri Tanı" in the program itself, and ends.
    if (argc == 4 && std::string(argv[1]) == "--write-plot")
        return renderPlot(kFontStyles[0], std::atoi(argv[3])).picture.save(argv[2]) ? 0 : 1;
    // --timings-only leaves the tables out: the timings alone, as a profiler wants them.
    const auto timingsOnly = std::find_if(
        argv + 1, argv + argc, [](const char *a) { return std::string(a) == "--timings-only"; });
    if (timingsOnly == argv + argc) {
        blockTable();
        tesseractTable(sharedReader());
    } else {
        std::rotate(timingsOnly, timingsOnly + 1, argv + argc);
        --argc;
    }
    std::printf("\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
