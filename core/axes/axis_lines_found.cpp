#include "core/axes/axis_lines_found.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <limits>
#include <numbers>

namespace tarlen {

namespace {

// A search beside the caller's runs on a thread of its own, or, where none can be started, on the
// caller's when its result is asked for.
constexpr std::launch kBeside = std::launch::async | std::launch::deferred;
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

// Asks the memory for a pixel to be read soon: a pass reading pixels far apart waits on each
// otherwise.
void prefetchPixel(const PictureView &view, int x, int y)
{
    std::ptrdiff_t bytes = 1;
    switch (view.format) {
    case PixelFormat::Bgra32:
        bytes = 4;
        break;
    case PixelFormat::Rgb24:
        bytes = 3;
        break;
    case PixelFormat::Gray8:
    case PixelFormat::Indexed8:
        break;
    }
    __builtin_prefetch(view.pixels + view.rowStride * y + bytes * x);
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

// The ink's centre across the line in one column (row) along it.
struct CentreSample {
    double along;
    double centre;
    double ink;
};

// What a walk along the rough line found: the places where nothing crosses it, and in which
// columns (rows) there is ink at all.
struct LineSamples {
    std::vector<CentreSample> clean;
    std::vector<bool> present;
};

LineSamples samplesAlong(const CoverageField &field, bool level, const RoughLine &rough)
{
    const PictureView &view = field.view();
    const int alongSize = level ? view.width : view.height;
    // Room round the line for its anti-aliased edges, however thick it is.
    const int kHalfWindow = std::max(4, int(std::ceil(rough.thickness / 2)) + 3);
    LineSamples samples;
    samples.present.assign(std::size_t(alongSize), false);
    for (int s = 0; s < alongSize; ++s) {
        const double predicted = rough.offset + rough.slope * s;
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
        samples.present[std::size_t(s)] = true;
        const float edgeA = level ? field.at(s, first) : field.at(first, s);
        const int last = first + 2 * kHalfWindow + 1;
        const float edgeB = level ? field.at(s, last) : field.at(last, s);
        if (edgeA < 0.25f && edgeB < 0.25f)
            samples.clean.push_back({double(s), moment / ink, ink});
    }
    return samples;
}

struct InkRun {
    int start = 0;
    int end = -1;
};

// The runs of columns with ink, across gaps of a few pixels: the longest, or the one at `at`
// (or the nearest to it).
InkRun chosenInkRun(const std::vector<bool> &present, std::optional<double> at)
{
    InkRun best;
    int runStart = -1, lastInk = -100;
    double bestDistance = std::numeric_limits<double>::infinity();
    auto consider = [&](int from, int to) {
        if (at) {
            const double distance = *at < from ? from - *at : *at > to ? *at - to : 0;
            if (distance < bestDistance ||
                (distance == bestDistance && to - from > best.end - best.start)) {
                bestDistance = distance;
                best = {from, to};
            }
        } else if (to - from > best.end - best.start) {
            best = {from, to};
        }
    };
    for (int s = 0; s < int(present.size()); ++s) {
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
    return best;
}

// The middle one of the values, by nth_element.
double middleOf(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The least-squares centre line through the clean samples, refitted four times without the
// outliers, and the thickness of the line from the samples kept; none with too few of them.
struct CentreFit {
    double offset;
    double slope;
    double thickness;
};

std::optional<CentreFit> fitCentres(const std::vector<CentreSample> &clean)
{
    double a = 0;
    double b = 0;
    // Rows with more or less ink than the line alone carry something beside it (the foot of a
    // short tick, a crossing curve): they would pull the centre off.
    std::vector<double> allInks;
    for (const CentreSample &sample : clean)
        allInks.push_back(sample.ink);
    const double typicalInk = middleOf(std::move(allInks));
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
            limit = std::max(0.05, 3 * 1.4826 * middleOf(std::move(residuals)));
        }
        for (std::size_t i = 0; i < clean.size(); ++i)
            keep[i] = clean[i].ink >= 0.7 * typicalInk && clean[i].ink <= 1.3 * typicalInk &&
                      std::abs(clean[i].centre - (a + b * clean[i].along)) <= limit;
    }
    std::vector<double> inks;
    for (std::size_t i = 0; i < clean.size(); ++i)
        if (keep[i])
            inks.push_back(clean[i].ink);
    return CentreFit{a, b, middleOf(std::move(inks))};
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
    LineSamples samples = samplesAlong(field, level, rough);
    const InkRun run = chosenInkRun(samples.present, at);
    // Only the run's own columns place the line: another plot's axis in line with it may not.
    std::erase_if(samples.clean, [&](const CentreSample &sample) {
        return sample.along < run.start || sample.along > run.end;
    });
    if (samples.clean.size() < 20)
        return std::nullopt;
    const std::optional<CentreFit> fit = fitCentres(samples.clean);
    if (!fit)
        return std::nullopt;
    FoundLine line;
    line.level = level;
    line.offset = fit->offset;
    line.slope = fit->slope;
    line.start = run.start;
    line.end = run.end;
    line.thickness = fit->thickness;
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

namespace {

// Whether a pixel is dark ink against the picture's background: well darker, and nearly grey.
class DarkInk {
public:
    explicit DarkInk(const PictureView &view)
        : view_(view), backgroundLight_(luminance(commonestColour(view)))
    {
    }

    bool operator()(int x, int y) const
    {
        const Rgb c = view_.at(x, y);
        const double l = luminance(c);
        return l <= 0.55 * backgroundLight_ && backgroundLight_ - l >= 60 && chroma(c) <= 80;
    }

private:
    const PictureView &view_;
    double backgroundLight_;
};

// The two rough axes and the dark pixels they were found among.
struct RoughAxes {
    std::optional<RoughLine> level;
    std::optional<RoughLine> upright;
    std::vector<DarkPixel> dark;
};

// A picture searched whole: every dark pixel.
RoughAxes roughAxesOfWhole(const PictureView &view, const DarkInk &isDark,
                           std::optional<PicturePoint> pointedAt)
{
    RoughAxes rough;
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x)
            if (isDark(x, y))
                rough.dark.push_back({x, y});
    if (rough.dark.empty())
        return rough;
    rough.level = roughLine(rough.dark, true, view.height, view.width, 1, pointedAt);
    rough.upright = roughLine(rough.dark, false, view.width, view.height, 1, pointedAt);
    return rough;
}

// A large scan: a level line crosses every column and an upright one every row, so a sparse
// set of whole columns (rows) finds it; then only the band round it is read in full to place it
// as the whole picture would. The band's dark pixels join `dark`.
std::optional<RoughLine> coarseRoughLine(const PictureView &view, const DarkInk &isDark,
                                         bool isLevel, std::optional<PicturePoint> pointedAt,
                                         std::vector<DarkPixel> &dark)
{
    const int along = isLevel ? view.width : view.height;
    const int across = isLevel ? view.height : view.width;
    const int step = std::max(1, along / kCoarseSamples);
    // Row after row, as the pixels lie in memory: a column read down a wide picture would
    // touch a new cache line at every pixel.
    std::vector<DarkPixel> sparse;
    const int rowStep = isLevel ? 1 : step;
    const int columnStep = isLevel ? step : 1;
    for (int y = 0; y < view.height; y += rowStep) {
        // The same columns a few rows on are asked for meanwhile.
        const int ahead = std::min(view.height - 1, y + 4 * rowStep);
        for (int x = 0; x < view.width; x += columnStep) {
            prefetchPixel(view, x, ahead);
            if (isDark(x, y))
                sparse.push_back({x, y});
        }
    }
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
}

RoughAxes roughAxesOfLarge(const PictureView &view, const DarkInk &isDark,
                           std::optional<PicturePoint> pointedAt)
{
    RoughAxes rough;
    // The two directions read the picture apart, each into its own pixels: at once.
    std::vector<DarkPixel> uprightDark;
    std::future<std::optional<RoughLine>> upright = std::async(
        kBeside, [&] { return coarseRoughLine(view, isDark, false, pointedAt, uprightDark); });
    rough.level = coarseRoughLine(view, isDark, true, pointedAt, rough.dark);
    rough.upright = upright.get();
    rough.dark.insert(rough.dark.end(), uprightDark.begin(), uprightDark.end());
    // Where the bands cross, a pixel once, in the whole picture's order.
    auto rowMajor = [](const DarkPixel &a, const DarkPixel &b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    };
    std::sort(rough.dark.begin(), rough.dark.end(), rowMajor);
    rough.dark.erase(std::unique(rough.dark.begin(), rough.dark.end(),
                                 [](const DarkPixel &a, const DarkPixel &b) {
                                     return a.x == b.x && a.y == b.y;
                                 }),
                     rough.dark.end());
    return rough;
}

// The ink colour: the darker half of the dark pixels on the rough lines; none without any.
std::optional<Rgb> axesInk(const PictureView &view, const RoughAxes &rough)
{
    const std::optional<RoughLine> &level = rough.level;
    const std::optional<RoughLine> &upright = rough.upright;
    std::vector<std::pair<double, Rgb>> onLines;
    for (const DarkPixel &d : rough.dark) {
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
        return std::nullopt;
    std::sort(onLines.begin(), onLines.end(),
              [](const auto &p, const auto &q) { return p.first < q.first; });
    Rgb sum;
    const std::size_t half = std::max<std::size_t>(1, onLines.size() / 2);
    for (std::size_t i = 0; i < half; ++i) {
        sum.r += onLines[i].second.r;
        sum.g += onLines[i].second.g;
        sum.b += onLines[i].second.b;
    }
    return Rgb{sum.r / float(half), sum.g / float(half), sum.b / float(half)};
}

} // namespace

FoundAxes findAxisLines(const PictureView &view, std::optional<PicturePoint> pointedAt)
{
    FoundAxes found;
    const DarkInk isDark(view);
    const RoughAxes rough = double(view.width) * view.height <= kWholePictureArea
                                ? roughAxesOfWhole(view, isDark, pointedAt)
                                : roughAxesOfLarge(view, isDark, pointedAt);
    if (rough.dark.empty())
        return found;
    const std::optional<Rgb> ink = axesInk(view, rough);
    if (!ink)
        return found;
    found.ink = *ink;
    const std::optional<RoughLine> &level = rough.level;
    const std::optional<RoughLine> &upright = rough.upright;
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

namespace {

// The search for the ticks along one axis, every quarter pixel of its run and a little beyond.
class TickSearch {
public:
    static constexpr double kStep = 0.25;

    TickSearch(const CoverageField &field, const FoundLine &line)
        : line_(line), normal_(normalOf(line)), first_(line.start - 4),
          count_(int((line.end + 4 - first_) / kStep) + 1),
          longest_(20 * std::max(1.0, line.thickness)),
          coverage_(field, line, int(std::ceil(line.thickness / 2 + longest_)) + 3)
    {
    }

    // The ticks on one side: every tick near the line, then the longest ones again farther
    // out, past the short ticks that crowd round them on a logarithmic axis.
    std::vector<FoundTick> onSide(double side, bool outward) const
    {
        std::vector<FoundTick> found;
        const std::vector<double> near = ticksOn(profile(side, {1.5, 2.5, 3.5}));
        if (near.empty())
            return found;
        const double longest = longTickLength(near, side);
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
    }

private:
    // Across the line, towards its outside.
    static PicturePoint normalOf(const FoundLine &line)
    {
        const double r = std::sqrt(1 + line.slope * line.slope);
        return line.level ? PicturePoint{-line.slope / r, 1 / r}
                          : PicturePoint{-1 / r, line.slope / r};
    }

    double across(double along, double side, double beyond) const
    {
        const PicturePoint on = line_.at(along);
        const double off = side * (line_.thickness / 2 + beyond);
        return coverage_.sample(on.x + off * normal_.x, on.y + off * normal_.y);
    }

    // The ink a little beyond the line's edge at every place along it.
    std::vector<double> profile(double side, const std::array<double, 3> &beyond) const
    {
        std::vector<double> p(std::size_t(count_), 0);
        for (int i = 0; i < count_; ++i) {
            double sum = 0;
            for (double d : beyond)
                sum += across(first_ + i * kStep, side, d);
            p[std::size_t(i)] = sum;
        }
        // What every place along the line shows (the line's own edge) is no tick.
        std::vector<double> sorted = p;
        std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
        const double base = sorted[sorted.size() / 2];
        for (double &v : p)
            v = std::max(0.0, v - base);
        return p;
    }

    // The centres of the short runs of ink in a profile.
    std::vector<double> ticksOn(const std::vector<double> &p) const
    {
        std::vector<double> centres;
        int i = 0;
        while (i < count_) {
            if (p[std::size_t(i)] < 1.2) {
                ++i;
                continue;
            }
            int j = i;
            while (j + 1 < count_ && p[std::size_t(j + 1)] >= 1.2)
                ++j;
            const int margin = int(1.5 / kStep);
            double mass = 0, moment = 0;
            for (int k = std::max(0, i - margin); k <= std::min(count_ - 1, j + margin); ++k) {
                mass += p[std::size_t(k)];
                moment += p[std::size_t(k)] * (first_ + k * kStep);
            }
            if ((j - i) * kStep <= std::max(6.0, 3 * line_.thickness) && mass > 0)
                centres.push_back(moment / mass);
            i = j + 1;
        }
        return centres;
    }

    // How far the tick at `along` reaches from the line's edge.
    double lengthAt(double along, double side) const
    {
        double reach = 0;
        for (double d = 0.5; d <= longest_; d += 0.5) {
            const double ink = std::max({across(along - 0.5, side, d), across(along, side, d),
                                         across(along + 0.5, side, d)});
            if (ink < 0.35)
                break;
            reach = d;
        }
        return reach;
    }

    // The long ticks' length: the greatest that at least three ticks nearly reach, so that the
    // two ends of a frame do not count as ticks.
    double longTickLength(const std::vector<double> &near, double side) const
    {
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
        return longest;
    }

    const FoundLine &line_;
    PicturePoint normal_;
    double first_;
    int count_;
    double longest_; // how far a tick reaches from the line's edge, at most
    CoverageAlong coverage_;
};

} // namespace

std::vector<FoundTick> findTicks(const CoverageField &field, const FoundLine &line)
{
    const TickSearch search(field, line);
    std::vector<FoundTick> ticks = search.onSide(1, true);
    for (const FoundTick &in : search.onSide(-1, false)) {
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
