// Drawing an A4 datasheet page at 300 dpi through the program's reader beside Poppler's own
// pdftoppm on the same page, and the resident memory that opening the page adds.
#include "bench/window_bench.h"
#include "tests/support/fake_platform.h"
#include "tests/support/hand_pdf.h"
#include "tests/support/picture_reading_wait.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/graphfile/graph_picture.h"
#include "ui/handlers/graph_opening.h"
#include "ui/main/digitizer_window.h"

#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>

namespace {

// Both the program's reader and pdftoppm draw at this resolution, so they make the same number of
// pixels: the A4 page of 595.276 x 841.89 points comes to about 2480 x 3508 pixels.
constexpr int kDpi = 300;

// An A4 page as plotting programs write one: a framed plot with a grid, tick labels, three
// curves of 2,000 points each, 200 circle markers and a legend.
std::string datasheetPage()
{
    // In PDF content, G sets the stroking grey and w the line width, so the grid is drawn 0.5 pt
    // wide in light grey.
    std::string content = "0.8 G 0.5 w\n";
    for (int i = 0; i <= 10; ++i) {
        const double x = 80 + 43.5 * i;
        const double y = 300 + 40 * i;
        content += std::to_string(x) + " 300 m " + std::to_string(x) + " 700 l S\n";
        content += "80 " + std::to_string(y) + " m 515 " + std::to_string(y) + " l S\n";
    }
    // re takes the lower left corner (80, 300), a width of 435 and a height of 400, matching the
    // grid's extent.
    content += "0 G 1 w 80 300 435 400 re S\n";
    const char *colours[] = {"1 0 0 RG", "0 0 1 RG", "0 0.5 0 RG"};
    for (int curve = 0; curve < 3; ++curve) {
        content += std::string(colours[curve]) + " 1.2 w\n";
        for (int i = 0; i < 2000; ++i) {
            const double x = 80 + 435.0 * i / 1999;
            // A damped sine about y 500 whose swing never exceeds 150, so each curve stays between
            // 350 and 650, inside the frame; curve + 1 raises the frequency of each later curve.
            const double y = 500 + 150 * std::sin(i * 0.005 * (curve + 1)) * std::exp(-i / 3000.0);
            content += std::to_string(x) + " " + std::to_string(y) + (i == 0 ? " m\n" : " l\n");
        }
        content += "S\n";
    }
    content += "0 0 1 RG 0.8 w\n";
    for (int i = 0; i < 200; ++i) {
        const double x = 80 + 435.0 * i / 199;
        const double y = 500 + 150 * std::sin(i * 0.05);
        // q saves the graphics state, cm moves the origin to the marker's point and Do paints form
        // M there, so the one circle drawn about the origin appears 200 times.
        content += "q 1 0 0 1 " + std::to_string(x) + " " + std::to_string(y) + " cm /M Do Q\n";
    }
    content += "BT /F1 9 Tf\n";
    // Tick labels 0 to 100 sit 6 pt left of each vertical grid line, at y 286 below the frame's
    // bottom edge at 300.
    for (int i = 0; i <= 10; ++i)
        content += "1 0 0 1 " + std::to_string(74 + 43.5 * i) + " 286 Tm (" +
                   std::to_string(i * 10) + ") Tj\n";
    content += "1 0 0 1 90 760 Tm /F1 14 Tf (Sekil 3: Cikis gerilimi) Tj ET\n";
    content += "0 G 0.5 w 400 640 100 50 re S BT /F1 8 Tf 1 0 0 1 430 675 Tm (olcum) Tj ET\n";
    tarlen::testing::HandPdfPage page = tarlen::testing::handPdfPage(595.276, 841.89, content);
    // Form M is a circle of radius 3 pt made of four Bézier arcs and stroked with the blue and
    // width set before the markers.
    page.forms.push_back({"M",
                          "-3 0 m -3 1.66 -1.66 3 0 3 c 1.66 3 3 1.66 3 0 c 3 -1.66 1.66 -3 "
                          "0 -3 c -1.66 -3 -3 -1.66 -3 0 c S",
                          10});
    return tarlen::testing::handWrittenPdf({page});
}

void programReader(benchmark::State &run, const QString &path)
{
    for (auto _ : run) {
        const tarlen::GraphPicture picture = tarlen::readGraphPicture(path, {1, kDpi});
        // Touching the image's bits keeps the read from being dropped as unused.
        benchmark::DoNotOptimize(picture.image.constBits());
        if (picture.status != tarlen::GraphPictureStatus::Loaded)
            run.SkipWithError("not drawn");
    }
}

// pdftoppm writes its picture as a PPM file; the file goes to a folder of the benchmark's.
void pdftoppm(benchmark::State &run, const QString &path, const QString &output)
{
    for (auto _ : run) {
        // execute waits for pdftoppm to exit, so starting the process and writing the PPM fall
        // inside the timing; -f 1 -l 1 limits it to the first page and -singlefile leaves the page
        // number out of the output's name.
        const int status =
            QProcess::execute(QStringLiteral("pdftoppm"),
                              {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-f"),
                               QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                               QStringLiteral("-singlefile"), path, output});
        // execute returns the exit code, or a negative value when the process could not start or
        // crashed, so every one of these skips the run.
        if (status != 0)
            run.SkipWithError("pdftoppm failed");
    }
}

void residentAfterOpening(benchmark::State &run, const QString &path)
{
    for (auto _ : run) {
        // Each iteration builds a new main window on a fake 1024 x 768 screen; the baseline is
        // read after startUp, so only opening the page counts as added.
        tarlen::testing::FakePlatform platform;
        platform.screen = QSize(1024, 768);
        tarlen::DigitizerWindow mainWindow(platform);
        mainWindow.startUp();
        const double before = tarlen::bench::residentMegabytes();
        tarlen::testing::openGraphPictureNow(mainWindow, path, {1, kDpi});
        const QImage &picture = mainWindow.controls().canvas->picture();
        const double decoded = double(picture.sizeInBytes()) / (1024.0 * 1024.0);
        run.counters["added_MB"] = tarlen::bench::residentMegabytes() - before;
        run.counters["decoded_MB"] = decoded;
        // The goal allows 60 MB on top of the decoded page for everything else opening adds.
        run.counters["goal_MB"] = decoded + 60;
        if (picture.isNull())
            run.SkipWithError("not opened");
    }
}

} // namespace

int main(int argc, char **argv)
{
    tarlen::bench::WindowBenchStart start(argc, argv);
    if (!start.ready())
        return 1;
    const QString pdf = start.filePath(QStringLiteral("veri.pdf"));
    {
        QFile file(pdf);
        const std::string bytes = datasheetPage();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) < 0)
            return 1;
    }

    // First, while the process holds nothing else of size.
    benchmark::RegisterBenchmark("open A4 page at 300 dpi/resident memory",
                                 [pdf](benchmark::State &run) { residentAfterOpening(run, pdf); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("draw A4 page at 300 dpi/program's reader",
                                 [pdf](benchmark::State &run) { programReader(run, pdf); })
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    const QString output = start.filePath(QStringLiteral("pdftoppm-sayfa"));
    benchmark::RegisterBenchmark(
        "draw A4 page at 300 dpi/pdftoppm",
        [pdf, output](benchmark::State &run) { pdftoppm(run, pdf, output); })
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    return start.runBenchmarks();
}
