#include "core/extraction/marker_kinks.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace tarlen {
namespace {

// The tuning of the shift read from the joining line, lengths in pixels.
struct KinkTuning {
    double clear = 1.5;         // past a marker's half size, where its stretch is read from
    double across = 1.0;        // past a marker's half size either side of the stretch, where its
                                // stroke is looked for
    double step = 0.25;         // across the stroke
    double inked = 0.6;         // coverage summed across a station holding the stroke
    int stations = 3;           // the fewest inked stations that read a stretch, a pixel apart
    double inkedShare = 0.4;    // the least share of a stretch's stations its line inks
    double longestReading = 24; // stations read along a stretch at most
    int stretchesRead = 48;     // stretches read along a series at most
    int stretches = 3;          // the fewest stretches that read the shift
    double agreeing = 0.25;     // how far a stretch may read off the shift found
    double least = 0.3;         // a shift under this is no more than a stroke's middle tells
    double told = 0.5;          // normals squared summed along a direction that tell it
};
constexpr KinkTuning kKinkTuning{};

// One stretch: its unit normal, and how far its stroke's middle lies along that normal from the
// straight way between the two markers' centres.
struct Stretch {
    double nx = 0, ny = 0;
    double offset = 0;
};

std::optional<Stretch> stretchBetween(const CoverageField &field, PicturePoint a, PicturePoint b,
                                      double halfSize)
{
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double clear = halfSize + kKinkTuning.clear;
    if (length - 2 * clear < kKinkTuning.stations) {
        return std::nullopt;
    }
    const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
    const Stretch normal{-uy, ux, 0};
    const double across = halfSize + kKinkTuning.across;
    std::vector<double> middles;
    int stations = 0;
    // A pixel apart, or a few dozen stations along a long stretch.
    const double step = std::max(1.0, (length - 2 * clear) / kKinkTuning.longestReading);
    for (double t = clear; t <= length - clear; t += step, ++stations) {
        double sum = 0, moment = 0;
        for (double s = -across; s <= across; s += kKinkTuning.step) {
            const double v =
                field.sample(a.x + ux * t + normal.nx * s, a.y + uy * t + normal.ny * s);
            sum += v;
            moment += v * s;
        }
        // Ink at the edge of the window: more than this stroke (another mark, a thick line).
        const double edge =
            field.sample(a.x + ux * t + normal.nx * across, a.y + uy * t + normal.ny * across) +
            field.sample(a.x + ux * t - normal.nx * across, a.y + uy * t - normal.ny * across);
        if (sum * kKinkTuning.step >= kKinkTuning.inked && edge < 0.05) {
            middles.push_back(moment / sum);
        }
    }
    // A line, even a dashed one, inks a good share of the way; a few inked stations are other
    // marks' edges (the corners of markers standing on no line).
    if (int(middles.size()) < kKinkTuning.stations ||
        double(middles.size()) < kKinkTuning.inkedShare * stations) {
        return std::nullopt;
    }
    const auto middle = middles.begin() + std::ptrdiff_t(middles.size() / 2);
    std::nth_element(middles.begin(), middle, middles.end());
    return Stretch{normal.nx, normal.ny, *middle};
}

} // namespace

std::optional<PicturePoint> dataPointShift(const CoverageField &field,
                                           const std::vector<PicturePoint> &centres,
                                           double halfSize)
{
    std::vector<Stretch> stretches;
    // A few dozen stretches spread over the series tell the shift as well as all of them.
    const std::size_t stride =
        std::max<std::size_t>(1, centres.size() / std::size_t(kKinkTuning.stretchesRead));
    for (std::size_t i = 1; i < centres.size(); i += stride) {
        if (const std::optional<Stretch> s =
                stretchBetween(field, centres[i - 1], centres[i], halfSize)) {
            stretches.push_back(*s);
        }
    }
    if (int(stretches.size()) < kKinkTuning.stretches) {
        return std::nullopt;
    }
    // Least squares of n · shift = offset over the stretches, along the directions the
    // stretches tell (an eigenvector of their normals' sum of squares holding at least
    // `told`); along level stretches, their height alone.
    double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0;
    for (const Stretch &s : stretches) {
        a11 += s.nx * s.nx;
        a12 += s.nx * s.ny;
        a22 += s.ny * s.ny;
        b1 += s.nx * s.offset;
        b2 += s.ny * s.offset;
    }
    const double mean = (a11 + a22) / 2;
    const double spread = std::hypot((a11 - a22) / 2, a12);
    // The eigenvector of the larger eigenvalue, then the one square to it.
    const double angle = std::atan2(2 * a12, a11 - a22) / 2;
    const double ex = std::cos(angle), ey = std::sin(angle);
    PicturePoint shift{0, 0};
    for (const auto &[lambda, vx, vy] :
         {std::tuple{mean + spread, ex, ey}, std::tuple{mean - spread, -ey, ex}}) {
        if (lambda >= kKinkTuning.told) {
            const double along = (vx * b1 + vy * b2) / lambda;
            shift = {shift.x + along * vx, shift.y + along * vy};
        }
    }
    std::vector<double> misses;
    for (const Stretch &s : stretches) {
        misses.push_back(std::abs(s.nx * shift.x + s.ny * shift.y - s.offset));
    }
    const auto middle = misses.begin() + std::ptrdiff_t(misses.size() / 2);
    std::nth_element(misses.begin(), middle, misses.end());
    const double size = std::hypot(shift.x, shift.y);
    if (*middle > kKinkTuning.agreeing || size < kKinkTuning.least || size > halfSize) {
        return std::nullopt;
    }
    return shift;
}

} // namespace tarlen
