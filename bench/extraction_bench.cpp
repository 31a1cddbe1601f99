// The automatic finder: the time it takes on large pictures, after its accuracy table. With
// --accuracy-table=FILE the table alone is written to that file.
#include "bench/extraction_accuracy.h"
#include "core/extraction/line_tracker.h"
#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "core/extraction/point_placement.h"
#include "tests/core/drawn_picture.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tarlen::CoverageField;
using tarlen::PicturePoint;
using tarlen::Rgb;
using tarlen::bench::drawMarker;
using tarlen::bench::kBlack;
using tarlen::bench::kBlue;
using tarlen::bench::kWhite;
using tarlen::bench::printAccuracy;
using tarlen::testing::DrawnPicture;
using tarlen::testing::turned;

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double longWave(double x)
{
    return 500 + 300 * std::sin(x / 400) + 40 * std::sin(x / 37);
}

// A line across a 10,000-pixel-wide picture, traced from a press in its middle.
void BM_TraceAcross10000Pixels(benchmark::State &run)
{
    DrawnPicture picture(10000, 1000, kWhite);
    picture.strokePolyline(tarlen::testing::sampledCurve(5, 9994, 0.5, longWave), 1.5, kBlack);
    const PicturePoint press{5000, longWave(5000)};
    std::size_t points = 0;
    for (auto _ : run) {
        // A new press builds its coverage afresh: the background is estimated as the line goes.
        const CoverageField field(picture.view(), kBlack);
        const tarlen::LineTrace trace = tarlen::traceLine(field, press);
        points = trace.centre.size();
        benchmark::DoNotOptimize(trace.centre.data());
    }
    run.counters["points"] = double(points);
}
BENCHMARK(BM_TraceAcross10000Pixels)->Unit(benchmark::kMillisecond);

double gridWave(double x)
{
    return 1500 + 1100 * std::sin(x / 700) + 60 * std::sin(x / 90);
}

// A black curve across a black grid on a 4000 × 3000 picture, inside a black frame: at each of
// its crossings the tracker asks whether the line it meets is a rule across the picture.
void BM_TraceAcrossABlackGrid(benchmark::State &run)
{
    DrawnPicture picture(4000, 3000, kWhite);
    for (int x = 100; x < 4000; x += 100) {
        picture.fillPixels(x, 100, x, 2900, kBlack);
    }
    for (int y = 100; y < 3000; y += 100) {
        picture.fillPixels(100, y, 3900, y, kBlack);
    }
    picture.strokePolyline(tarlen::testing::sampledCurve(101, 3899, 0.5, gridWave), 1.5, kBlack);
    const PicturePoint press{2050, gridWave(2050)};
    std::size_t points = 0;
    for (auto _ : run) {
        const CoverageField field(picture.view(), kBlack);
        const tarlen::LineTrace trace = tarlen::traceLine(field, press);
        points = trace.centre.size();
        benchmark::DoNotOptimize(trace.centre.data());
    }
    run.counters["points"] = double(points);
}
BENCHMARK(BM_TraceAcrossABlackGrid)->Unit(benchmark::kMillisecond);

// Times the search for the series of the marker at `press` in a blue picture on 2 threads and
// reports the markers found of `of` (none to compare with where 0) and the CPU time of all the
// process's threads: on a shared machine the wall clock says little, this says what 2 free cores
// would take.
void timeMarkerSearch(benchmark::State &run, const DrawnPicture &picture, PicturePoint press,
                      std::size_t of)
{
    std::size_t found = 0;
    double threadSeconds = 0;
    tarlen::MarkerOptions twoThreads;
    twoThreads.threads = 2;
    for (auto _ : run) {
        const double before = processSeconds();
        CoverageField field(picture.view(), kBlue);
        const tarlen::MarkerSearch search = tarlen::findMarkers(field, press, twoThreads);
        threadSeconds += processSeconds() - before;
        found = search.centres.size();
        benchmark::DoNotOptimize(search.centres.data());
    }
    run.counters["found"] = double(found);
    if (of > 0) {
        run.counters["of"] = double(of);
    }
    run.counters["cpu_all_threads_ms"] = 1000 * threadSeconds / double(run.iterations());
}

// Every marker of a series on a 10000 × 10000 picture (100 million pixels) on 2 threads, with a
// second series of another shape beside it.
void BM_MarkersOn100MillionPixels(benchmark::State &run)
{
    DrawnPicture picture(10000, 10000, kWhite);
    std::vector<PicturePoint> truth;
    for (int row = 0; row < 40; ++row) {
        for (int k = 0; k < 50; ++k) {
            const double x = 100.3 + 196.9 * k;
            truth.push_back({x, 100 + 245.3 * row + 40 * std::sin(x / 900) + 0.37 * (k % 7)});
        }
    }
    for (const PicturePoint &c : truth) {
        drawMarker(picture, 0, c, kBlue);
        drawMarker(picture, 1, {c.x + 60, c.y + 60}, kBlue);
    }
    timeMarkerSearch(run, picture, truth[1000], 0);
}
BENCHMARK(BM_MarkersOn100MillionPixels)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// A dense scatter plot: 40,000 circles 14 px apart on a 3000 × 3000 picture. The search is
// bounded by the markers found, not by their pairs.
void BM_DenseScatterOf40000Markers(benchmark::State &run)
{
    DrawnPicture picture(3000, 3000, kWhite);
    std::vector<PicturePoint> truth;
    for (int row = 0; row < 200; ++row) {
        for (int k = 0; k < 200; ++k) {
            truth.push_back(
                {40.3 + 14.1 * k + 0.37 * (row % 5), 40.6 + 14.3 * row + 0.21 * (k % 3)});
        }
    }
    for (const PicturePoint &c : truth) {
        drawMarker(picture, 0, c, kBlue);
    }
    timeMarkerSearch(run, picture, truth[20100], truth.size());
}
BENCHMARK(BM_DenseScatterOf40000Markers)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Triangles strung on dashed lines of their colour, 2,000 of them on a 4000 × 3000 picture, from
// a press on the first marker of a line (no stub of the line beside it) and on a middle one.
void BM_StrungMarkersOn12MillionPixels(benchmark::State &run)
{
    DrawnPicture picture(4000, 3000, kWhite);
    std::vector<PicturePoint> truth;
    for (int row = 0; row < 20; ++row) {
        std::vector<PicturePoint> line;
        for (int k = 0; k < 100; ++k) {
            const double x = 30.3 + 39.1 * k;
            line.push_back({x, 80 + 145.3 * row + 30 * std::sin(x / 90) + 0.37 * (k % 7)});
        }
        picture.strokeDashed(line, 1.5, 5.5, 3.5, kBlue);
        for (const PicturePoint &c : line) {
            drawMarker(picture, 2, c, kBlue);
            truth.push_back(c);
        }
    }
    const PicturePoint press = truth[std::size_t(run.range(0))];
    timeMarkerSearch(run, picture, press, 0);
}
BENCHMARK(BM_StrungMarkersOn12MillionPixels)
    ->Arg(1000)
    ->Arg(1050)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// A crowded scatter plot: 2,000 × 2,000 pixels, 400 clumps of three touching filled circles and
// one lone circle, pressed.
void BM_TouchingMarkersOn4MillionPixels(benchmark::State &run)
{
    DrawnPicture picture(2000, 2000, kWhite);
    std::vector<PicturePoint> truth{{20.3, 20.7}};
    for (int row = 0; row < 20; ++row) {
        for (int k = 0; k < 20; ++k) {
            const double a = M_PI / 7 * ((row * 20 + k) % 7);
            const PicturePoint first{60.37 + 96.1 * k, 60.21 + 96.3 * row};
            for (int m = 0; m < 3; ++m) {
                truth.push_back({first.x + 7.9 * m * std::cos(a), first.y + 7.9 * m * std::sin(a)});
            }
        }
    }
    for (const PicturePoint &c : truth) {
        drawMarker(picture, 0, c, kBlue);
    }
    timeMarkerSearch(run, picture, truth[0], truth.size());
}
BENCHMARK(BM_TouchingMarkersOn4MillionPixels)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// Writes the accuracy table alone to a Markdown file, for the docs.
bool writeAccuracyTable(const char *path)
{
    std::FILE *out = std::fopen(path, "w");
    if (!out) {
        std::perror(path);
        return false;
    }
    std::fprintf(out, "# Extraction accuracy\n\n"
                      "How far the automatic finder's points lie from the truth on pictures drawn "
                      "with known curves and markers, beside the yes/no mask other digitizers use "
                      "(a colour picker with a tolerance), in pixels. Written by "
                      "`tarlen_extraction_bench --accuracy-table=docs/extraction-accuracy.md`.\n\n"
                      "```\n");
    printAccuracy(out);
    std::fprintf(out, "```\n");
    return std::fclose(out) == 0;
}

} // namespace

// With --accuracy-table=FILE only the accuracy table is written, to that file; otherwise it is
// printed, then the timings run.
int main(int argc, char **argv)
{
    constexpr std::string_view kTableOption = "--accuracy-table=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(kTableOption)) {
            const std::string path(argument.substr(kTableOption.size()));
            return writeAccuracyTable(path.c_str()) ? 0 : 1;
        }
    }
    printAccuracy(stdout);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
