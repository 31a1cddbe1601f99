#include "core/extraction/line_width.h"

#include "core/extraction/line_tracker.h"

#include <algorithm>
#include <cmath>

namespace tarlen {

namespace {

// The coverage summed across a line running in direction (ux, uy) through a point.
double widthAt(const CoverageField &field, PicturePoint p, double ux, double uy, double reach)
{
    constexpr double kStep = 0.25;
    double sum = 0;
    for (double t = -reach; t <= reach; t += kStep) {
        sum += field.sample(p.x - uy * t, p.y + ux * t);
    }
    return sum * kStep;
}

} // namespace

std::optional<double> widthAcross(const CoverageField &field,
                                  const std::vector<PicturePoint> &centre, std::size_t at,
                                  double reach)
{
    if (centre.size() < 3 || at >= centre.size()) {
        return std::nullopt;
    }
    // The direction over a few points either side, steadier than from the next point alone.
    constexpr std::size_t kSpan = 3;
    const PicturePoint a = centre[at >= kSpan ? at - kSpan : 0];
    const PicturePoint b = centre[std::min(centre.size() - 1, at + kSpan)];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length <= 0) {
        return std::nullopt;
    }
    return widthAt(field, centre[at], (b.x - a.x) / length, (b.y - a.y) / length, reach);
}

std::optional<double> usualWidth(const CoverageField &field,
                                 const std::vector<PicturePoint> &centre, std::size_t first,
                                 std::size_t last)
{
    constexpr double kReach = 8;
    constexpr std::size_t kEvery = 2;
    if (centre.empty()) {
        return std::nullopt;
    }
    const std::size_t from = std::min({first, last, centre.size() - 1});
    const std::size_t to = std::min(std::max(first, last), centre.size() - 1);
    std::vector<double> widths;
    for (std::size_t i = from; i <= to; i += kEvery) {
        if (const std::optional<double> w = widthAcross(field, centre, i, kReach)) {
            widths.push_back(*w);
        }
    }
    if (widths.empty()) {
        return std::nullopt;
    }
    const std::size_t k = widths.size() / 2;
    std::nth_element(widths.begin(), widths.begin() + std::ptrdiff_t(k), widths.end());
    return widths[k];
}

bool onlyPartOfALine(const CoverageField &field, const MarkerShape &picked)
{
    if (!picked.strung || picked.hollow) {
        return false;
    }
    const LineTrace trace = traceLine(field, picked.centre, {.fromInkBeside = false});
    if (trace.outcome != TraceOutcome::Traced || trace.centre.size() < 3) {
        return false;
    }
    // The trace's point nearest the picked centre, and the line's width well clear of it.
    std::size_t nearest = 0;
    double nearestDistance = 1e300;
    for (std::size_t i = 0; i < trace.centre.size(); ++i) {
        const double d =
            std::hypot(trace.centre[i].x - picked.centre.x, trace.centre[i].y - picked.centre.y);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = i;
        }
    }
    if (nearestDistance > picked.halfSize) {
        return false;
    }
    const std::optional<double> here =
        widthAcross(field, trace.centre, nearest, picked.halfSize + 2);
    // The line clear of the picked mark, between markers however close they stand on it: the
    // width that the narrowest sixth of its stretches stay under, read every two pixels along
    // the trace (which may bridge the thin line between large markers in one step). A trace that
    // hardly leaves the mark (a marker the tracer takes for a blob) tells nothing.
    constexpr double kEvery = 2;
    constexpr std::size_t kFewestClear = 8;
    constexpr double kBetweenMarkers = 0.15;
    constexpr double kAcross = 8;
    std::vector<double> clear;
    for (std::size_t i = 1; i < trace.centre.size(); ++i) {
        const PicturePoint a = trace.centre[i - 1], b = trace.centre[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length <= 0) {
            continue;
        }
        const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
        for (double t = 0; t < length; t += kEvery) {
            const PicturePoint p{a.x + ux * t, a.y + uy * t};
            if (std::hypot(p.x - picked.centre.x, p.y - picked.centre.y) > picked.halfSize + 3) {
                clear.push_back(widthAt(field, p, ux, uy, kAcross));
            }
        }
    }
    if (clear.size() < kFewestClear) {
        return false;
    }
    const auto k = std::size_t(kBetweenMarkers * double(clear.size()));
    std::nth_element(clear.begin(), clear.begin() + std::ptrdiff_t(k), clear.end());
    const double usual = clear[k];
    // A marker on its line is clearly wider than the line: a circle of twice the line's width
    // sums to twice the line across its middle.
    constexpr double kWiderAtMost = 1.3;
    return here && usual > 0 && *here <= kWiderAtMost * usual;
}

} // namespace tarlen
