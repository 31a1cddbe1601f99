// Reading the paths of a PDF page that draws 100,000 path vertices (ten curves of 10,000), then
// joining them into curves and taking the vertices of the one under a press (goal: under 50 ms).
#include "adapters/pdf/pdf_page_drawing.h"
#include "core/vector/vector_curves.h"
#include "tests/support/hand_pdf.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Ten curves of 10,000 vertices make the 100,000 that the counter at the end of readPaths reports.
constexpr int kCurves = 10;
constexpr int kVerticesPerCurve = 10'000;

std::string pageOfManyVertices()
{
    std::string content;
    // 64 characters hold each formatted line: a vertex line such as "550.0000 660.0000 l" is about
    // 21.
    char text[64];
    for (int c = 0; c < kCurves; ++c) {
        // The PDF RG operator sets the stroke colour, black for even curves and red for odd ones,
        // and w sets a width of 0.5 for each curve.
        std::snprintf(text, sizeof text, "%d 0 0 RG 0.5 w\n", c % 2);
        content += text;
        for (int i = 0; i < kVerticesPerCurve; ++i) {
            // x runs from 50 at i = 0 to 550 at i = 9,999, so every curve spans 500 points of the
            // page.
            const double x = 50 + 500.0 * i / (kVerticesPerCurve - 1);
            // Curve c waves between 80 + 60c and 120 + 60c, so neighbouring curves stay at least
            // 20 apart and never cross.
            const double y = 100 + 60 * c + 20 * std::sin(i * 0.01 + c);
            std::snprintf(text, sizeof text, "%.4f %.4f %s\n", x, y, i == 0 ? "m" : "l");
            content += text;
        }
        content += "S\n";
    }
    // A single A4 page of 595.276 by 841.89 points.
    return tarlen::testing::handWrittenPdf(
        {tarlen::testing::handPdfPage(595.276, 841.89, content)});
}

void readPaths(benchmark::State &run)
{
    const std::string pdf = pageOfManyVertices();
    for (auto _ : run) {
        const tarlen::PageDrawingReading reading = tarlen::readPageDrawing(pdf, 1);
        benchmark::DoNotOptimize(reading.drawing.paths.data());
        if (reading.status != tarlen::PageDrawingStatus::Read)
            run.SkipWithError("not read");
    }
    run.counters["vertices"] = kCurves * kVerticesPerCurve;
}

void readJoinAndPick(benchmark::State &run)
{
    const std::string pdf = pageOfManyVertices();
    for (auto _ : run) {
        const tarlen::PageDrawingReading reading = tarlen::readPageDrawing(pdf, 1);
        // The press at x 300 lies on curve 5's centre line, PDF y 400, given as page height minus
        // y; the radius of 30 covers that curve's wave of ±20.
        const auto curve = tarlen::curveNear(tarlen::pageCurves(reading.drawing),
                                             {300, 841.89 - (100 + 60 * 5)}, 30);
        if (!curve)
            run.SkipWithError("no curve under the press");
        else
            benchmark::DoNotOptimize(tarlen::curveVertices(*curve).size());
    }
}

} // namespace

BENCHMARK(readPaths)->Name("page of 100000 vertices/read paths")->Unit(benchmark::kMillisecond);
BENCHMARK(readJoinAndPick)
    ->Name("page of 100000 vertices/read, join, pick a curve")
    ->Unit(benchmark::kMillisecond);
