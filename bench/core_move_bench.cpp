// The core's share of one mouse move over the canvas: the transform and the two readout texts,
// on the sample graph (x linear, y logarithmic).
#include "core/calibration/calibration.h"
#include "core/calibration/calibration_model.h"
#include "core/calibration/number_format.h"
#include "core/calibration/point_readout.h"

#include <benchmark/benchmark.h>
#include <utility>

namespace {

tarlen::CalibrationSetting sampleGraph()
{
    tarlen::CalibrationSetting s;
    s.references = {1320, 6870, 4170, 450, {1320, 4170}, {6870, 4170}, {1320, 4170}, {1320, 450}};
    s.assigned = {true, true, true, true};
    s.texts = {"10", "60", "0.1", "1e5"};
    s.yAxisMode = 1;
    s.decimalSeparator = ',';
    return s;
}

// Positions wander over the sample graph so no two moves in a row are alike.
struct Wander {
    float step = 0;
    std::pair<float, float> next()
    {
        const std::pair<float, float> at{1320 + step, 4170 - step * 0.5f};
        step = step >= 5000 ? 0 : step + 7.5f;
        return at;
    }
};

// What a move does: the calibration made once, each position converted and written with the
// readout's patterns (one decimal).
void BM_MouseMove(benchmark::State &run)
{
    const tarlen::Calibration calibration(sampleGraph());
    Wander wander;
    for (auto _ : run) {
        const auto [x, y] = wander.next();
        tarlen::PointReadout readout = tarlen::readOutPoint(calibration, 1, 1, x, y);
        benchmark::DoNotOptimize(readout);
    }
}
BENCHMARK(BM_MouseMove);

// The transform alone: through the calibration, and reading the four boxes afresh as a move
// did before the calibration kept their numbers.
void BM_TransformOfTheCalibration(benchmark::State &run)
{
    const tarlen::Calibration calibration(sampleGraph());
    Wander wander;
    for (auto _ : run) {
        const auto [x, y] = wander.next();
        tarlen::RealPoint point = tarlen::toReal(calibration, x, y);
        benchmark::DoNotOptimize(point);
    }
}
BENCHMARK(BM_TransformOfTheCalibration);

void BM_TransformReadingTheBoxes(benchmark::State &run)
{
    const tarlen::Calibration calibration(sampleGraph());
    Wander wander;
    for (auto _ : run) {
        const auto [x, y] = wander.next();
        tarlen::RealPoint point =
            tarlen::canvasToReal(calibration.setting().references, calibration.inputs(), x, y).real;
        benchmark::DoNotOptimize(point);
    }
}
BENCHMARK(BM_TransformReadingTheBoxes);

} // namespace
