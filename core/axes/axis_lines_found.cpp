#include "core/axes/axis_lines_found.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>

namespace tarlen {

namespace {

constexpr double kMaxTurnDegrees = 5.0;
constexpr double kTurnStepDegrees = 0.05;
// Pictures up to this many pixels are searched whole; larger ones by a coarse pass first.
constexpr double kWholePictureArea = 4'000'000;
// Columns (rows) a coarse pass reads along a picture.
constexpr int kCoarseSamples = 300;
// How many turn steps a coarse pass may miss the line's turn by: its band is wide enough for
// that error, and the band's own search looks no further.
constexpr int kCoarseTurnError = 3;

double luminance(Rgb c)
{
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

double chroma(Rgb c)
{
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

// The commonest colour of the picture, from every second pixel of every second row; on a large
// scan from a sparser grid of about a million pixels, as many as a small picture gives.
Rgb commonestColour(const PictureView &view)
{
    std::vector<std::uint32_t> counts(1 << 15, 0);
    const int step = std::max(2, int(std::sqrt(double(view.width) * view.height / 1e6)));
    for (int y = 0; y < view.height; y += step)
        for (int x = 0; x < view.width; x += step) {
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

// std::lround without the library call, which the projections make millions of times: the
// fraction left after truncation is exact, so every value rounds as std::lround rounds it.
long roundedHalfAway(double v)
{
    const long whole = long(v);
    const double fraction = v - double(whole);
    return whole + (fraction >= 0.5 ? 1 : fraction <= -0.5 ? -1 : 0);
}

Projection project(const std::vector<DarkPixel> &dark, bool level, double slope, int across,
                   int along, int weight)
{
    Projection p;
    p.slope = slope;
    p.shift = int(std::ceil(std::abs(slope) * along)) + 2;
    p.counts.assign(std::size_t(across + 2 * p.shift + 2), 0);
    for (const DarkPixel &d : dark) {
        const double offset = level ? d.y - slope * d.x : d.x - slope * d.y;
        const long bin = roundedHalfAway(offset) + p.shift;
        if (bin >= 0 && bin < long(p.counts.size()))
            p.counts[std::size_t(bin)] += weight;
    }
    return p;
}

// The rough line: the best turn for lines of this direction, and among its runs at least half
// as long as the longest (and a fifth of the picture), the lowest or the leftmost.
struct RoughLine {
    double offset = 0;
    double slope = 0;
    double thickness = 1; // bins across the run
    int turn = 0;         // the slope's turn, in steps of kTurnStepDegrees
};

// `weight` is how many pixels each dark pixel stands for: the sampling step of a coarse pass.
// With `near`, the run nearest below (level) or left of (upright) that point is taken instead.
// With `around`, only the turns within kCoarseTurnError steps of that one are tried.
std::optional<RoughLine> roughLine(const std::vector<DarkPixel> &dark, bool level, int across,
                                   int along, int weight = 1,
                                   std::optional<PicturePoint> near = std::nullopt,
                                   std::optional<int> around = std::nullopt)
{
    Projection best;
    int bestCount = 0;
    int bestTurn = 0;
    const int steps = int(std::lround(kMaxTurnDegrees / kTurnStepDegrees));
    const int firstTurn = around ? std::max(-steps, *around - kCoarseTurnError) : -steps;
    const int lastTurn = around ? std::min(steps, *around + kCoarseTurnError) : steps;
    for (int k = firstTurn; k <= lastTurn; ++k) {
        const double slope = std::tan(k * kTurnStepDegrees * std::numbers::pi / 180.0);
        Projection p = project(dark, level, slope, across, along, weight);
        const int top = *std::max_element(p.counts.begin(), p.counts.end());
        if (top > bestCount) {
            bestCount = top;
            bestTurn = k;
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
    if (near) {
        // The point's own bin, two bins of slack for a point pressed on the line itself.
        const double offset =
            level ? near->y - best.slope * near->x : near->x - best.slope * near->y;
        const long pointBin = std::lround(offset) + best.shift;
        long nearest = -1;
        for (long bin = 0; bin < long(best.counts.size()); ++bin) {
            if (best.counts[std::size_t(bin)] < needed)
                continue;
            if (level && bin >= pointBin - 2) {
                nearest = bin;
                break;
            }
            if (!level && bin <= pointBin + 2)
                nearest = bin;
        }
        if (nearest >= 0)
            chosen = nearest;
    }
    // A thick line fills several bins side by side: its middle, and how many.
    auto strong = [&](long b) {
        return b >= 0 && b < long(best.counts.size()) &&
               best.counts[std::size_t(b)] >= best.counts[std::size_t(chosen)] / 2;
    };
    long first = chosen, last = chosen;
    while (strong(first - 1))
        --first;
    while (strong(last + 1))
        ++last;
    return RoughLine{double(first + last) / 2.0 - best.shift, best.slope, double(last - first + 1),
                     bestTurn};
}

// The centre line to a fraction of a pixel: the ink's centre across the line in every column
// (row) where nothing crosses it, fitted with least squares, and the run it covers.
// The run taken is the one that passes `at` (a place along the line), or the nearest to it;
// without it the longest.
std::optional<FoundLine> fitLine(const CoverageField &field, bool level, const RoughLine &rough,
                                 std::optional<double> at = std::nullopt)
{
    const PictureView &view = field.view();
    const int alongSize = level ? view.width : view.height;
    const double roughOffset = rough.offset;
    const double slope = rough.slope;
    // Room round the line for its anti-aliased edges, however thick it is.
    const int kHalfWindow = std::max(4, int(std::ceil(rough.thickness / 2)) + 3);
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
    // The runs of columns with ink, across gaps of a few pixels: the longest, or the one at `at`.
    int bestStart = 0, bestEnd = -1, runStart = -1, lastInk = -100;
    double bestDistance = std::numeric_limits<double>::infinity();
    auto consider = [&](int from, int to) {
        if (at) {
            const double distance = *at < from ? from - *at : *at > to ? *at - to : 0;
            if (distance < bestDistance ||
                (distance == bestDistance && to - from > bestEnd - bestStart)) {
                bestDistance = distance;
                bestStart = from;
                bestEnd = to;
            }
        } else if (to - from > bestEnd - bestStart) {
            bestStart = from;
            bestEnd = to;
        }
    };
    for (int s = 0; s < alongSize; ++s) {
        if (!present[std::size_t(s)])
            continue;
        if (s - lastInk > 5) {
            if (runStart >= 0)
                consider(runStart, lastInk);
            runStart = s;
        }
        lastInk = s;
    }
    if (runStart >= 0)
        consider(runStart, lastInk);
    // Only the run's own columns place the line: another plot's axis in line with it may not.
    std::erase_if(clean, [&](const Sample &sample) {
        return sample.along < bestStart || sample.along > bestEnd;
    });
    if (clean.size() < 20)
        return std::nullopt;
    double a = roughOffset;
    double b = slope;
    // Rows with more or less ink than the line alone carry something beside it (the foot of a
    // short tick, a crossing curve): they would pull the centre off.
    std::vector<double> allInks;
    for (const Sample &sample : clean)
        allInks.push_back(sample.ink);
    std::nth_element(allInks.begin(), allInks.begin() + long(allInks.size() / 2), allInks.end());
    const double typicalInk = allInks[allInks.size() / 2];
    std::vector<bool> keep(clean.size(), true);
    for (std::size_t i = 0; i < clean.size(); ++i)
        keep[i] = clean[i].ink >= 0.7 * typicalInk && clean[i].ink <= 1.3 * typicalInk;
    for (int round = 0; round < 4; ++round) {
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
        // Far outliers first, then anything beyond three deviations of the rest.
        double limit = round == 0 ? 1.0 : 0.35;
        if (round >= 2) {
            std::vector<double> residuals;
            for (std::size_t i = 0; i < clean.size(); ++i)
                if (keep[i])
                    residuals.push_back(std::abs(clean[i].centre - (a + b * clean[i].along)));
            std::nth_element(residuals.begin(), residuals.begin() + long(residuals.size() / 2),
                             residuals.end());
            limit = std::max(0.05, 3 * 1.4826 * residuals[residuals.size() / 2]);
        }
        for (std::size_t i = 0; i < clean.size(); ++i)
            keep[i] = clean[i].ink >= 0.7 * typicalInk && clean[i].ink <= 1.3 * typicalInk &&
                      std::abs(clean[i].centre - (a + b * clean[i].along)) <= limit;
    }
    std::vector<double> inks;
    for (std::size_t i = 0; i < clean.size(); ++i)
        if (keep[i])
            inks.push_back(clean[i].ink);
    std::nth_element(inks.begin(), inks.begin() + long(inks.size() / 2), inks.end());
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

// The coverage of the pixels round a line, each unmixed once however often the tick search
// reads it: `reach` pixels to either side across the line, over its run; elsewhere the field's.
class CoverageAlong {
public:
    CoverageAlong(const CoverageField &field, const FoundLine &line, int reach)
        : field_(field), level_(line.level), reach_(reach)
    {
        const int size = line.level ? field.view().width : field.view().height;
        first_ = std::clamp(int(std::floor(line.start)) - reach, 0, size);
        const int last = std::clamp(int(std::ceil(line.end)) + reach, first_, size);
        centres_.resize(std::size_t(last - first_));
        for (int s = first_; s < last; ++s)
            centres_[std::size_t(s - first_)] = int(std::floor(line.offset + line.slope * s));
        values_.assign(centres_.size() * std::size_t(2 * reach + 1), kUnread);
    }

    float at(int x, int y) const
    {
        const int s = (level_ ? x : y) - first_;
        if (s < 0 || s >= int(centres_.size()))
            return field_.at(x, y);
        const int k = (level_ ? y : x) - centres_[std::size_t(s)] + reach_;
        if (k < 0 || k > 2 * reach_)
            return field_.at(x, y);
        float &value = values_[std::size_t(s) * std::size_t(2 * reach_ + 1) + std::size_t(k)];
        if (value == kUnread)
            value = field_.at(x, y);
        return value;
    }

    float sample(double x, double y) const
    {
        return bilinearCoverage(x, y, [this](int px, int py) { return at(px, py); });
    }

private:
    static constexpr float kUnread = -1; // no coverage is below 0
    const CoverageField &field_;
    bool level_;
    int reach_;
    int first_ = 0;
    std::vector<int> centres_; // the line's pixel across it at each place along it
    mutable std::vector<float> values_;
};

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

bool linesMeet(const FoundLine &bottom, const FoundLine &left)
{
    constexpr double kSlack = 10;
    // Where the two centre lines cross: y = b0 + b1·x and x = l0 + l1·y.
    const double y = (bottom.offset + bottom.slope * left.offset) / (1 - bottom.slope * left.slope);
    const double x = left.offset + left.slope * y;
    return x >= bottom.start - kSlack && x <= bottom.end + kSlack && y >= left.start - kSlack &&
           y <= left.end + kSlack;
}

FoundAxes findAxisLines(const PictureView &view, std::optional<PicturePoint> pointedAt)
{
    FoundAxes found;
    const Rgb background = commonestColour(view);
    const double backgroundLight = luminance(background);
    auto isDark = [&](int x, int y) {
        const Rgb c = view.at(x, y);
        const double l = luminance(c);
        return l <= 0.55 * backgroundLight && backgroundLight - l >= 60 && chroma(c) <= 80;
    };
    std::optional<RoughLine> level;
    std::optional<RoughLine> upright;
    std::vector<DarkPixel> dark;
    if (double(view.width) * view.height <= kWholePictureArea) {
        for (int y = 0; y < view.height; ++y)
            for (int x = 0; x < view.width; ++x)
                if (isDark(x, y))
                    dark.push_back({x, y});
        if (dark.empty())
            return found;
        level = roughLine(dark, true, view.height, view.width, 1, pointedAt);
        upright = roughLine(dark, false, view.width, view.height, 1, pointedAt);
    } else {
        // A large scan: a level line crosses every column and an upright one every row, so a
        // sparse set of whole columns (rows) finds them; then only the band round each is read
        // in full to place it as the whole picture would.
        auto coarse = [&](bool isLevel) -> std::optional<RoughLine> {
            const int along = isLevel ? view.width : view.height;
            const int across = isLevel ? view.height : view.width;
            const int step = std::max(1, along / kCoarseSamples);
            // Row after row, as the pixels lie in memory: a column read down a wide picture
            // would touch a new cache line at every pixel.
            std::vector<DarkPixel> sparse;
            const int rowStep = isLevel ? 1 : step;
            const int columnStep = isLevel ? step : 1;
            for (int y = 0; y < view.height; y += rowStep)
                for (int x = 0; x < view.width; x += columnStep)
                    if (isDark(x, y))
                        sparse.push_back({x, y});
            const auto rough = roughLine(sparse, isLevel, across, along, step, pointedAt);
            if (!rough)
                return std::nullopt;
            // Room for the coarse turn's error over the whole length, and the line's thickness.
            const double reach =
                rough->thickness / 2 + 3 +
                along * std::tan(kCoarseTurnError * kTurnStepDegrees * std::numbers::pi / 180.0);
            std::vector<DarkPixel> band;
            for (int s = 0; s < along; ++s) {
                const double centre = rough->offset + rough->slope * s;
                const int from = std::max(0, int(std::floor(centre - reach)));
                const int to = std::min(across - 1, int(std::ceil(centre + reach)));
                for (int c = from; c <= to; ++c) {
                    const int x = isLevel ? s : c, y = isLevel ? c : s;
                    if (isDark(x, y))
                        band.push_back({x, y});
                }
            }
            const auto fine = roughLine(band, isLevel, across, along, 1, pointedAt, rough->turn);
            dark.insert(dark.end(), band.begin(), band.end());
            return fine;
        };
        level = coarse(true);
        upright = coarse(false);
        // Where the bands cross, a pixel once, in the whole picture's order.
        auto rowMajor = [](const DarkPixel &a, const DarkPixel &b) {
            return a.y != b.y ? a.y < b.y : a.x < b.x;
        };
        std::sort(dark.begin(), dark.end(), rowMajor);
        dark.erase(std::unique(dark.begin(), dark.end(),
                               [](const DarkPixel &a, const DarkPixel &b) {
                                   return a.x == b.x && a.y == b.y;
                               }),
                   dark.end());
        if (dark.empty())
            return found;
    }
    // The ink colour: the darker half of the dark pixels on the rough lines.
    std::vector<std::pair<double, Rgb>> onLines;
    for (const DarkPixel &d : dark) {
        const bool onLevel = level && std::abs(d.y - level->slope * d.x - level->offset) <=
                                          level->thickness / 2 + 0.5;
        const bool onUpright = upright && std::abs(d.x - upright->slope * d.y - upright->offset) <=
                                              upright->thickness / 2 + 0.5;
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
    if (pointedAt) {
        if (level)
            found.bottom = fitLine(field, true, *level, pointedAt->x);
        if (upright)
            found.left = fitLine(field, false, *upright, pointedAt->y);
        return found;
    }
    // The left axis first; then the bottom axis's run where it meets it, and the left axis's
    // run where that one runs: the two axes of one plot, where a page holds several.
    if (upright)
        found.left = fitLine(field, false, *upright);
    if (level)
        found.bottom =
            fitLine(field, true, *level,
                    found.left ? std::optional(found.left->at(found.left->end).x) : std::nullopt);
    if (upright && found.bottom)
        found.left = fitLine(field, false, *upright,
                             found.bottom->at(found.left ? found.left->offset : 0).y);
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
    // How far a tick reaches from the line's edge.
    const double kLongest = 20 * std::max(1.0, line.thickness);
    const CoverageAlong coverage(field, line, int(std::ceil(line.thickness / 2 + kLongest)) + 3);
    auto across = [&](double along, double side, double beyond) {
        const PicturePoint on = line.at(along);
        const double off = side * (line.thickness / 2 + beyond);
        return coverage.sample(on.x + off * normal.x, on.y + off * normal.y);
    };
    // The ink a little beyond the line's edge at every place along it.
    auto profile = [&](double side, const std::array<double, 3> &beyond) {
        std::vector<double> p(std::size_t(count), 0);
        for (int i = 0; i < count; ++i) {
            double sum = 0;
            for (double d : beyond)
                sum += across(first + i * kStep, side, d);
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
            if ((j - i) * kStep <= std::max(6.0, 3 * line.thickness) && mass > 0)
                centres.push_back(moment / mass);
            i = j + 1;
        }
        return centres;
    };
    auto lengthAt = [&](double along, double side) {
        double reach = 0;
        for (double d = 0.5; d <= kLongest; d += 0.5) {
            const double ink = std::max({across(along - 0.5, side, d), across(along, side, d),
                                         across(along + 0.5, side, d)});
            if (ink < 0.35)
                break;
            reach = d;
        }
        return reach;
    };
    // The ticks on one side: every tick near the line, then the longest ones again farther out,
    // past the short ticks that crowd round them on a logarithmic axis.
    auto ticksOnSide = [&](double side, bool outward) {
        std::vector<FoundTick> found;
        const std::vector<double> near = ticksOn(profile(side, {1.5, 2.5, 3.5}));
        if (near.empty())
            return found;
        // The long ticks' length: the greatest that at least three ticks nearly reach, so that
        // the two ends of a frame do not count as ticks.
        std::vector<double> lengths;
        for (double s : near)
            lengths.push_back(lengthAt(s, side));
        std::sort(lengths.begin(), lengths.end(), std::greater<>());
        double longest = lengths.back();
        for (double candidate : lengths) {
            const auto reaching = std::count_if(lengths.begin(), lengths.end(),
                                                [&](double l) { return l >= 0.75 * candidate; });
            if (reaching >= 3) {
                longest = candidate;
                break;
            }
        }
        const double from = std::max(1.5, 0.7 * longest);
        const double to = std::max(3.5, 0.95 * longest);
        for (double s : ticksOn(profile(side, {from, (from + to) / 2, to})))
            found.push_back({s, outward, !outward, true});
        for (double s : near)
            if (std::none_of(found.begin(), found.end(), [s](const FoundTick &t) {
                    return t.major && std::abs(t.along - s) <= 1.5;
                }))
                found.push_back({s, outward, !outward, false});
        return found;
    };
    std::vector<FoundTick> ticks = ticksOnSide(1, true);
    for (const FoundTick &in : ticksOnSide(-1, false)) {
        auto same = std::find_if(ticks.begin(), ticks.end(), [&](const FoundTick &t) {
            return t.outside && std::abs(t.along - in.along) <= 1.0;
        });
        if (same != ticks.end()) {
            // The outside place is kept: inside, the plot's own lines may cross the tick.
            same->inside = true;
            same->major = same->major || in.major;
        } else {
            ticks.push_back(in);
        }
    }
    std::sort(ticks.begin(), ticks.end(),
              [](const FoundTick &a, const FoundTick &b) { return a.along < b.along; });
    return ticks;
}

} // namespace tarlen
