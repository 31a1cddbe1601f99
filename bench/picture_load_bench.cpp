// The resident memory after opening a 144-million-pixel grey PNG (a 1200-dpi A4 scan) and a
// 100-million-pixel colour PNG, loading the colour picture as JPEG and PNG through the
// program's reader beside Qt's reader alone, and crosshair moves over a scrolled 10000 x 10000
// picture.
#include "bench/window_bench.h"
#include "tests/support/fake_platform.h"
#include "tests/support/picture_reading_wait.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/graphfile/graph_picture.h"
#include "ui/handlers/graph_opening.h"
#include "ui/main/digitizer_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

constexpr QSize kPictureSize(10000, 10000);
// 144 million one-byte pixels, about 137.3 MB decoded.
constexpr QSize kGreyScanSize(12000, 12000);
// Also the iteration count of the scrolled benchmark, so each iteration replays one move of the
// path.
constexpr int kScrolledMoves = 10000;

// A plotted graph's look: white paper, a grey grid and a dark curve.
QImage graphLikePicture()
{
    QImage picture(kPictureSize, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    for (int y = 0; y < picture.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(picture.scanLine(y));
        // Every 100th row is a full grid line, and every 100th column is set in each row, giving a
        // 100 px grid.
        if (y % 100 == 0)
            std::fill_n(row, picture.width(), qRgb(190, 190, 190));
        for (int x = 0; x < picture.width(); x += 100)
            row[x] = qRgb(190, 190, 190);
        // The curve's left edge swings between x 1000 and 9000, so its 6 px stay inside the 10000
        // px row.
        const int curve = static_cast<int>(5000 + 4000 * std::sin(y * 0.0007));
        for (int x = curve; x < curve + 6; ++x)
            row[x] = qRgb(20, 20, 120);
    }
    return picture;
}

// A grey scan of a plotted graph, eight bits a pixel.
QImage greyScan()
{
    QImage picture(kGreyScanSize, QImage::Format_Grayscale8);
    picture.fill(255);
    for (int y = 0; y < picture.height(); ++y) {
        uchar *row = picture.scanLine(y);
        if (y % 120 == 0)
            std::fill_n(row, picture.width(), uchar(190));
        for (int x = 0; x < picture.width(); x += 120)
            row[x] = 190;
        // The left edge swings between 1000 and 11000, so the 8 bytes from it stay inside the
        // 12000-byte row.
        const int curve = static_cast<int>(6000 + 5000 * std::sin(y * 0.0006));
        std::fill_n(row + curve, 8, uchar(30));
    }
    return picture;
}

void programReader(benchmark::State &run, const QString &path)
{
    for (auto _ : run) {
        const tarlen::GraphPicture picture = tarlen::readGraphPicture(path);
        benchmark::DoNotOptimize(picture.image.constBits());
        if (picture.status != tarlen::GraphPictureStatus::Loaded)
            run.SkipWithError("not loaded");
    }
}

void qtReaderAlone(benchmark::State &run, const QString &path)
{
    for (auto _ : run) {
        QImageReader reader(path);
        // Zero lifts QImageReader's allocation limit, whose default is below the 381 MB colour
        // picture, so Qt alone reads the same files.
        reader.setAllocationLimit(0);
        const QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
        if (image.isNull())
            run.SkipWithError("not loaded");
    }
}

// Opened as the user opens it; the figures are the resident memory with the picture shown,
// what opening added to it and that against the decoded picture's size.
void residentAfterOpening(benchmark::State &run, const QString &path, double decodedMegabytes)
{
    for (auto _ : run) {
        tarlen::testing::FakePlatform platform;
        platform.screen = QSize(1024, 768);
        tarlen::DigitizerWindow mainWindow(platform);
        mainWindow.startUp();
        const double before = tarlen::bench::residentMegabytes();
        tarlen::testing::openGraphPictureNow(mainWindow, path);
        // The whole process's resident memory with the picture shown; it is read again for
        // added_MB.
        run.counters["resident_MB"] = tarlen::bench::residentMegabytes();
        const double added = tarlen::bench::residentMegabytes() - before;
        run.counters["added_MB"] = added;
        run.counters["decoded_MB"] = decodedMegabytes;
        // Allows 15 % over the decoded picture plus 60 MB: for the colour PNG, 1.15 x 381.5 + 60
        // is about 498.7 MB.
        run.counters["goal_MB"] = 1.15 * decodedMegabytes + 60;
        if (mainWindow.controls().canvas->picture().isNull())
            run.SkipWithError("not opened");
    }
}

// Full-length crosshair moves over a 10000 x 10000 picture scrolled to its middle.
void scrolledMoves(benchmark::State &run, const QString &path)
{
    // A 1024 x 768 window, so only a small part of the picture is on screen at once.
    tarlen::bench::BenchWindow window(QSize(1024, 768));
    tarlen::testing::openGraphPictureNow(window.mainWindow(), path);
    window.show();
    tarlen::GraphCanvas &canvas = window.canvas();
    canvas.scrollTo(QPoint(4500, 4500));
    // Lets the pending scroll and paint events run, so the contents rectangle is settled before
    // the path is laid over it.
    QCoreApplication::processEvents();
    // The path spans the canvas's contents rectangle, the scrolled viewport, rather than the whole
    // picture.
    const std::vector<QPointF> moves =
        tarlen::bench::handPath(QRectF(canvas.contentsRect()), kScrolledMoves);
    tarlen::bench::replayMoves(run, canvas, moves, [] { QCoreApplication::processEvents(); });
}

} // namespace

int main(int argc, char **argv)
{
    tarlen::bench::WindowBenchStart start(argc, argv);
    if (!start.ready())
        return 1;
    const QString jpeg = start.filePath(QStringLiteral("graf.jpg"));
    const QString png = start.filePath(QStringLiteral("graf.png"));
    const QString grey = start.filePath(QStringLiteral("tarama.png"));
    {
        const QImage picture = graphLikePicture();
        QImageWriter(jpeg, "jpeg").write(picture);
        QImageWriter(png, "png").write(picture);
        QImageWriter(grey, "png").write(greyScan());
    }

    // First, while the process holds nothing else of size.
    const double megabyte = 1024.0 * 1024.0;
    // These expected sizes are computed from the dimensions, not read from the opened picture; the
    // colour one counts four bytes a pixel for RGB32.
    const double greyDecoded = kGreyScanSize.width() * double(kGreyScanSize.height()) / megabyte;
    const double colourDecoded =
        4 * kPictureSize.width() * double(kPictureSize.height()) / megabyte;
    benchmark::RegisterBenchmark("open 144 Mpx grey png/resident memory",
                                 [grey, greyDecoded](benchmark::State &run) {
                                     residentAfterOpening(run, grey, greyDecoded);
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("open 100 Mpx png/resident memory",
                                 [png, colourDecoded](benchmark::State &run) {
                                     residentAfterOpening(run, png, colourDecoded);
                                 })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);

    for (const auto &[name, path] :
         {std::pair{"jpeg", jpeg}, std::pair{"png", png}, std::pair{"grey png", grey}}) {
        // A copy of path that each lambda captures, so every registered benchmark holds its own
        // QString.
        const QString file = path;
        benchmark::RegisterBenchmark((std::string("load ") + name + "/program's reader").c_str(),
                                     [file](benchmark::State &run) { programReader(run, file); })
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("load ") + name + "/QImageReader alone").c_str(),
                                     [file](benchmark::State &run) { qtReaderAlone(run, file); })
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("move/10000 x 10000 scrolled/handler and paint",
                                 [png](benchmark::State &run) { scrolledMoves(run, png); })
        ->Iterations(kScrolledMoves)
        ->Unit(benchmark::kMicrosecond);

    return start.runBenchmarks();
}
