// The work file at 10^3, 10^5 and 10^6 points: what one press costs it, and parsing it whole at
// a restart. Run: ./build/bench/tarlen_work_file_bench
#include "core/work/work_file_storage.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarlen {
namespace {

constexpr WorkMarkerStyle kStyle{4, 2, MarkerColor{0, 0, 255}};

// A calibrated picture with one line of `points` points.
WorkFile workOf(std::size_t points)
{
    WorkFile work;
    work.pictureName = "grafik.png";
    work.pictureDigest = std::string(64, 'a');
    work.x0 = {1320, {1320, 4170}, "10"};
    work.x1 = {6870, {6870, 4185}, "60"};
    work.y0 = {4170, {1320, 4170}, "0.1"};
    work.y1 = {450, {1335, 450}, "1e5"};
    work.panelLocked = true;
    work.lineNumber = 1;
    work.pointsFileName = "grafik_1.txt";
    work.lines.push_back(WorkLine{1, "grafik_1.txt", {}});
    for (std::size_t i = 0; i < points; ++i)
        work.lines[0].points.push_back(WorkPoint{1320.0f + static_cast<float>(i % 5550) + 0.125f,
                                                 450.0f + static_cast<float>(i % 3720) + 0.5f,
                                                 kStyle, WorkPointState::Marked});
    return work;
}

// A folder of its own under the system's temporary folder, removed at the end.
class BenchFolder {
public:
    BenchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarlen-bench-XXXXXX");
        path_ = ::mkdtemp(pattern.data());
    }
    ~BenchFolder() { std::filesystem::remove_all(path_); }
    std::string file(const char *name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// One press as the window wrote it before: the whole file, each line's text kept between writes.
void BM_PressRewritesWholeFile(benchmark::State &state)
{
    BenchFolder folder;
    const std::string path = folder.file("grafik.tarlen");
    WorkFile work = workOf(static_cast<std::size_t>(state.range(0)));
    WorkFileTextCache cache;
    if (!saveWorkFile(path, cache.text(work)))
        state.SkipWithError("first save failed");
    float x = 2000;
    for (auto _ : state) {
        work.lines[0].points.push_back(WorkPoint{x, 2000.5f, kStyle, WorkPointState::Marked});
        x += 0.25f;
        if (!saveWorkFile(path, cache.text(work)))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_PressRewritesWholeFile)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);

// One press as the work file store saves it: a line appended, the whole file written again only
// once the appended lines outgrow the rest.
void BM_PressAppendsALine(benchmark::State &state)
{
    BenchFolder folder;
    WorkFileStore store(folder.file("grafik.tarlen"));
    WorkFile work = workOf(static_cast<std::size_t>(state.range(0)));
    if (!store.saveWhole(work))
        state.SkipWithError("first save failed");
    float x = 2000;
    for (auto _ : state) {
        WorkLine &line = work.lines[0];
        line.points.push_back(WorkPoint{x, 2000.5f, kStyle, WorkPointState::Marked});
        x += 0.25f;
        if (!store.savePointsAdded(work, 0, line.points.size() - 1))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_PressAppendsALine)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)
    ->Unit(benchmark::kMicrosecond);

// A restart: the text of a work file parsed whole.
void BM_ParseWorkFile(benchmark::State &state)
{
    const std::string text = workFileText(workOf(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        const WorkFileReading reading = parseWorkFile(text);
        if (reading.result != WorkFileReadResult::Read)
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(reading);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseWorkFile)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tarlen

BENCHMARK_MAIN();
