#include "core/axes/axis_lines_found.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tarlen {

namespace {

constexpr double kMaxTurnDegrees = 5.0;
constexpr double kTurnStepDegrees = 0.05;

double luminance(Rgb c)
{
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

double chroma(Rgb c)
{
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

// The commonest colour of the picture, from every second pixel of every second row.
Rgb commonestColour(const PictureView &view)
{
    std::vector<std::uint32_t> counts(1 << 15, 0);
    for (int y = 0; y < view.height; y += 2)
        for (int x = 0; x < view.width; x += 2) {
            const Rgb c = view.at(x, y);
            ++counts[(int(c.r) >> 3) << 10 | (int(c.g) >> 3) << 5 | (int(c.b) >> 3)];
        }
    const auto best = int(std::max_element(counts.begin(), counts.end()) - counts.begin());
    return {float((best >> 10) * 8 + 4), float(((best >> 5) & 31) * 8 + 4),
            float((best & 31) * 8 + 4)};
}

struct DarkPixel {
    int x;
    int y;
};

// The strongest straight run among the dark pixels at one turn: for a level search the offset
// is y - slope · x, for an upright one x - slope · y.
struct Projection {
    double slope = 0;
    int shift = 0;
    std::vector<int> counts;
};

Projection project(const std::vector<DarkPixel> &dark, bool level, double slope, int across,
                   int along)
{
    Projection p;
    p.slope = slope;
    p.shift = int(std::ceil(std::abs(slope) * along)) + 2;
    p.counts.assign(std::size_t(across + 2 * p.shift + 2), 0);
    for (const DarkPixel &d : dark) {
        const double offset = level ? d.y - slope * d.x : d.x - slope * d.y;
        const long bin = std::lround(offset) + p.shift;
        if (bin >= 0 && bin < long(p.counts.size()))
            ++p.counts[std::size_t(bin)];
    }
    return p;
}

// The rough line: the best turn for lines of this direction, and among its runs at least half
// as long as the longest (and a fifth of the picture), the lowest or the leftmost.
std::optional<std::pair<double, double>> roughLine(const std::vector<DarkPixel> &dark, bool level,
                                                   int across, int along)
{
    Projection best;
    int bestCount = 0;
    const int steps = int(std::lround(kMaxTurnDegrees / kTurnStepDegrees));
    for (int k = -steps; k <= steps; ++k) {
        const double slope = std::tan(k * kTurnStepDegrees * std::numbers::pi / 180.0);
        Projection p = project(dark, level, slope, across, along);
        const int top = *std::max_element(p.counts.begin(), p.counts.end());
        if (top > bestCount) {
            bestCount = top;
            best = std::move(p);
        }
    }
    const int needed = std::max({bestCount / 2, along / 5, 30});
    if (bestCount < needed)
        return std::nullopt;
    // Level: the lowest such run is the bottom axis; upright: the leftmost is the left axis.
    long chosen = -1;
    for (long bin = 0; bin < long(best.counts.size()); ++bin) {
        if (best.counts[std::size_t(bin)] < needed)
            continue;
        if (!level && chosen < 0) {
            chosen = bin;
            break;
        }
        if (level)
            chosen = bin;
    }
    // Within a thick line, the bin of most ink nearby.
    long peak = chosen;
    for (long b = chosen - 3; b <= chosen + 3; ++b)
        if (b >= 0 && b < long(best.counts.size()) &&
            best.counts[std::size_t(b)] > best.counts[std::size_t(peak)])
            peak = b;
    return std::pair{double(peak - best.shift), best.slope};
}

// The centre line to a fraction of a pixel: the ink's centre across the line in every column
// (row) where nothing crosses it, fitted with least squares, and the run it covers.
std::optional<FoundLine> fitLine(const CoverageField &field, bool level, double roughOffset,
                                 double slope)
{
    const PictureView &view = field.view();
    const int alongSize = level ? view.width : view.height;
    constexpr int kHalfWindow = 4;
    struct Sample {
        double along;
        double centre;
        double ink;
    };
    std::vector<Sample> clean;
    std::vector<bool> present(std::size_t(alongSize), false);
    for (int s = 0; s < alongSize; ++s) {
        const double predicted = roughOffset + slope * s;
        const int first = int(std::floor(predicted)) - kHalfWindow;
        double ink = 0;
        double moment = 0;
        for (int c = first; c <= first + 2 * kHalfWindow + 1; ++c) {
            const float v = level ? field.at(s, c) : field.at(c, s);
            ink += v;
            moment += double(v) * c;
        }
        if (ink < 0.4)
            continue;
        present[std::size_t(s)] = true;
        const float edgeA = level ? field.at(s, first) : field.at(first, s);
        const int last = first + 2 * kHalfWindow + 1;
        const float edgeB = level ? field.at(s, last) : field.at(last, s);
        if (edgeA < 0.25f && edgeB < 0.25f)
            clean.push_back({double(s), moment / ink, ink});
    }
    if (clean.size() < 20)
        return std::nullopt;
    double a = roughOffset;
    double b = slope;
    std::vector<bool> keep(clean.size(), true);
    for (int round = 0; round < 3; ++round) {
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (std::size_t i = 0; i < clean.size(); ++i) {
            if (!keep[i])
                continue;
            n += 1;
            sx += clean[i].along;
            sy += clean[i].centre;
            sxx += clean[i].along * clean[i].along;
            sxy += clean[i].along * clean[i].centre;
        }
        const double det = n * sxx - sx * sx;
        if (n < 20 || det <= 0)
            return std::nullopt;
        b = (n * sxy - sx * sy) / det;
        a = (sy - b * sx) / n;
        const double limit = round == 0 ? 1.0 : 0.35;
        for (std::size_t i = 0; i < clean.size(); ++i)
            keep[i] = std::abs(clean[i].centre - (a + b * clean[i].along)) <= limit;
    }
    std::vector<double> inks;
    for (std::size_t i = 0; i < clean.size(); ++i)
        if (keep[i])
            inks.push_back(clean[i].ink);
    std::nth_element(inks.begin(), inks.begin() + long(inks.size() / 2), inks.end());
    // The longest run of columns with ink, across gaps of a few pixels.
    int bestStart = 0, bestEnd = -1, runStart = -1, lastInk = -100;
    for (int s = 0; s < alongSize; ++s) {
        if (!present[std::size_t(s)])
            continue;
        if (s - lastInk > 5)
            runStart = s;
        lastInk = s;
        if (s - runStart > bestEnd - bestStart) {
            bestStart = runStart;
            bestEnd = s;
        }
    }
    FoundLine line;
    line.level = level;
    line.offset = a;
    line.slope = b;
    line.start = bestStart;
    line.end = bestEnd;
    line.thickness = inks[inks.size() / 2];
    if (line.end - line.start < std::max(30.0, alongSize / 5.0))
        return std::nullopt;
    return line;
}

} // namespace

double FoundLine::turnDegrees() const
{
    const double degrees = std::atan(slope) * 180.0 / std::numbers::pi;
    return level ? degrees : -degrees;
}

double FoundLine::alongOf(double x, double y) const
{
    const double r2 = 1 + slope * slope;
    return level ? (x + slope * (y - offset)) / r2 : (y + slope * (x - offset)) / r2;
}

double FoundLine::outsideOf(double x, double y) const
{
    const double r = std::sqrt(1 + slope * slope);
    return level ? (y - offset - slope * x) / r : (offset + slope * y - x) / r;
}

FoundAxes findAxisLines(const PictureView &view)
{
    FoundAxes found;
    const Rgb background = commonestColour(view);
    const double backgroundLight = luminance(background);
    std::vector<DarkPixel> dark;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x) {
            const Rgb c = view.at(x, y);
            const double l = luminance(c);
            if (l <= 0.55 * backgroundLight && backgroundLight - l >= 60 && chroma(c) <= 80)
                dark.push_back({x, y});
        }
    if (dark.empty())
        return found;
    const auto level = roughLine(dark, true, view.height, view.width);
    const auto upright = roughLine(dark, false, view.width, view.height);
    // The ink colour: the darker half of the dark pixels on the rough lines.
    std::vector<std::pair<double, Rgb>> onLines;
    for (const DarkPixel &d : dark) {
        const bool onLevel = level && std::abs(d.y - level->second * d.x - level->first) <= 1.0;
        const bool onUpright =
            upright && std::abs(d.x - upright->second * d.y - upright->first) <= 1.0;
        if (onLevel || onUpright) {
            const Rgb c = view.at(d.x, d.y);
            onLines.push_back({luminance(c), c});
        }
    }
    if (onLines.empty())
        return found;
    std::sort(onLines.begin(), onLines.end(),
              [](const auto &p, const auto &q) { return p.first < q.first; });
    Rgb sum;
    const std::size_t half = std::max<std::size_t>(1, onLines.size() / 2);
    for (std::size_t i = 0; i < half; ++i) {
        sum.r += onLines[i].second.r;
        sum.g += onLines[i].second.g;
        sum.b += onLines[i].second.b;
    }
    found.ink = {sum.r / float(half), sum.g / float(half), sum.b / float(half)};
    const CoverageField field(view, found.ink);
    if (level)
        found.bottom = fitLine(field, true, level->first, level->second);
    if (upright)
        found.left = fitLine(field, false, upright->first, upright->second);
    return found;
}

std::vector<FoundTick> findTicks(const CoverageField &field, const FoundLine &line)
{
    constexpr double kStep = 0.25;
    const double r = std::sqrt(1 + line.slope * line.slope);
    // Across the line, towards its outside.
    const PicturePoint normal =
        line.level ? PicturePoint{-line.slope / r, 1 / r} : PicturePoint{-1 / r, line.slope / r};
    const double first = line.start - 4;
    const int count = int((line.end + 4 - first) / kStep) + 1;
    auto profile = [&](double side) {
        std::vector<double> p(std::size_t(count), 0);
        for (int i = 0; i < count; ++i) {
            const PicturePoint on = line.at(first + i * kStep);
            double sum = 0;
            for (double d : {1.5, 2.5, 3.5}) {
                const double off = side * (line.thickness / 2 + d);
                sum += field.sample(on.x + off * normal.x, on.y + off * normal.y);
            }
            p[std::size_t(i)] = sum;
        }
        // What every place along the line shows (the line's own edge) is no tick.
        std::vector<double> sorted = p;
        std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
        const double base = sorted[sorted.size() / 2];
        for (double &v : p)
            v = std::max(0.0, v - base);
        return p;
    };
    auto ticksOn = [&](const std::vector<double> &p) {
        std::vector<double> centres;
        int i = 0;
        while (i < count) {
            if (p[std::size_t(i)] < 1.2) {
                ++i;
                continue;
            }
            int j = i;
            while (j + 1 < count && p[std::size_t(j + 1)] >= 1.2)
                ++j;
            const int margin = int(1.5 / kStep);
            double mass = 0, moment = 0;
            for (int k = std::max(0, i - margin); k <= std::min(count - 1, j + margin); ++k) {
                mass += p[std::size_t(k)];
                moment += p[std::size_t(k)] * (first + k * kStep);
            }
            if ((j - i) * kStep <= 6 && mass > 0)
                centres.push_back(moment / mass);
            i = j + 1;
        }
        return centres;
    };
    const std::vector<double> outside = ticksOn(profile(1));
    const std::vector<double> inside = ticksOn(profile(-1));
    std::vector<FoundTick> ticks;
    for (double s : outside)
        ticks.push_back({s, true, false});
    for (double s : inside) {
        auto same = std::find_if(ticks.begin(), ticks.end(),
                                 [s](const FoundTick &t) { return std::abs(t.along - s) <= 1.0; });
        if (same != ticks.end() && !same->inside) {
            same->along = (same->along + s) / 2;
            same->inside = true;
        } else {
            ticks.push_back({s, false, true});
        }
    }
    std::sort(ticks.begin(), ticks.end(),
              [](const FoundTick &a, const FoundTick &b) { return a.along < b.along; });
    return ticks;
}

} // namespace tarlen
