#include "core/extraction/snapped_markers.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarlen {
namespace {

// The tuning of placing snapped markers by their line, lengths in pixels.
struct SnappedTuning {
    double onGrid = 0.1;        // a marker this near the series' common place on the grid
    double gridShare = 0.75;    // the least share of markers so laid for the series to be snapped
    int fewestMarkers = 6;      // fewer markers tell nothing of a grid
    double across = 1;          // past the half size either side of the stretch
    double step = 0.25;         // across the stroke
    double inked = 0.6;         // coverage summed across a station holding the stroke
    double edgeInk = 0.05;      // ink at the window's edge: another mark, or a thick line
    int fewestStations = 8;     // inked stations that read a stretch, a pixel apart
    double inkedShare = 0.4;    // the least share of a stretch's stations its line inks
    double moreInk = 1.1;       // a station holding this much more ink than most meets a marker
    double outlier = 0.25;      // a station this far off the first fit is left out
    double margin = 2;          // past the stroke's half width either side, read for its middle
    double straight = 0.15;     // the RMS of the stations about the fit of a straight stretch
    double ownSpread = 0.29;    // a snapped marker off its place each way, RMS (a pixel / √12)
    double lineSpread = 0.05;   // how far a stretch's fit lies off the line, at its ends
    double farthestMove = 0.75; // the farthest a snap moves a marker (half a pixel each way)
};
constexpr SnappedTuning kSnapped{};

// The distance between two places along an axis, round the grid's half pixel: a marker whose
// edges are laid on whole pixels has its centre on a whole or a half pixel by its width.
double offGrid(double a, double b)
{
    const double d = 2 * (a - b);
    return std::abs(d - std::round(d)) / 2;
}

// The place on the half-pixel grid most centres share along one axis: their circular mean.
double commonFraction(const std::vector<double> &values)
{
    double c = 0, s = 0;
    for (double v : values) {
        c += std::cos(4 * M_PI * v);
        s += std::sin(4 * M_PI * v);
    }
    return std::atan2(s, c) / (4 * M_PI);
}

// Whether most markers of the series lie at one fraction of a half pixel both ways: a renderer
// laid them on its grid. A marker placed freely lies that near the grid both ways by chance about
// one time in six, so three in four of a series of six or more so laid by chance is rare (one in
// two thousand at six).
// The grid's place (its fraction of a half pixel each way) where they are.
std::optional<PicturePoint> snappedToGrid(const std::vector<PicturePoint> &centres)
{
    if (int(centres.size()) < kSnapped.fewestMarkers) {
        return std::nullopt;
    }
    std::vector<double> xs, ys;
    for (const PicturePoint &c : centres) {
        xs.push_back(c.x);
        ys.push_back(c.y);
    }
    const double fx = commonFraction(xs), fy = commonFraction(ys);
    std::size_t laid = 0;
    for (const PicturePoint &c : centres) {
        laid += offGrid(c.x, fx) <= kSnapped.onGrid && offGrid(c.y, fy) <= kSnapped.onGrid ? 1 : 0;
    }
    return double(laid) >= kSnapped.gridShare * double(centres.size())
               ? std::optional<PicturePoint>(PicturePoint{fx, fy})
               : std::nullopt;
}

// A place along one axis laid on the grid where it lies near it: the fit reading each marker
// adds a little noise to where the renderer put it.
double ontoGrid(double v, double grid)
{
    return offGrid(v, grid) <= kSnapped.onGrid ? grid + std::round(2 * (v - grid)) / 2 : v;
}

// A stretch of line read between two markers: the point where it passes each marker, and its
// unit normal.
struct StretchLine {
    PicturePoint atFirst;
    PicturePoint atSecond;
    double nx = 0, ny = 0;
};

// The least-squares line offset = a + b t through stations (t, offset).
struct OffsetFit {
    double a = 0, b = 0;
};

std::optional<OffsetFit> fitOffsets(const std::vector<std::pair<double, double>> &stations)
{
    double n = 0, st = 0, so = 0, stt = 0, sto = 0;
    for (const auto &[t, o] : stations) {
        n += 1;
        st += t;
        so += o;
        stt += t * t;
        sto += t * o;
    }
    const double det = n * stt - st * st;
    if (n < 2 || det <= 0) {
        return std::nullopt;
    }
    return OffsetFit{(stt * so - st * sto) / det, (n * sto - st * so) / det};
}

// One station of a stretch: how far along it lies, the stroke's middle across it, and the ink
// the stroke holds there.
struct Station {
    double t = 0;
    double middle = 0;
    double ink = 0;
};

// The straight way from a marker towards its neighbour, read across.
struct Way {
    PicturePoint from;
    double ux = 0, uy = 0; // along it
    double nx = 0, ny = 0; // across it
    double across = 0;     // how far either side the stroke is looked for
};

// The stroke's middle across the way at a place along it, where the window across holds a
// stroke and nothing at its edges (another mark, a marker's edge); read again over the stroke
// and a little either side alone, as faint noise far out across the window moves the middle by
// its distance.
std::optional<Station> stationAt(const CoverageField &field, const Way &way, double t)
{
    const auto inkAt = [&](double s) {
        return field.sample(way.from.x + way.ux * t + way.nx * s,
                            way.from.y + way.uy * t + way.ny * s);
    };
    if (inkAt(way.across) + inkAt(-way.across) >= kSnapped.edgeInk) {
        return std::nullopt;
    }
    double sum = 0, moment = 0;
    for (double s = -way.across; s <= way.across; s += kSnapped.step) {
        const double v = inkAt(s);
        sum += v;
        moment += v * s;
    }
    if (sum * kSnapped.step < kSnapped.inked) {
        return std::nullopt;
    }
    Station station{t, moment / sum, sum};
    const double reach = sum * kSnapped.step / 2 + kSnapped.margin;
    for (int round = 0; round < 2; ++round) {
        double narrowSum = 0, narrowMoment = 0;
        for (double s = station.middle - reach; s <= station.middle + reach; s += kSnapped.step) {
            const double v = inkAt(s);
            narrowSum += v;
            narrowMoment += v * s;
        }
        if (narrowSum > 0) {
            station.middle = narrowMoment / narrowSum;
            station.ink = narrowSum;
        }
    }
    return station;
}

// The stations whose stroke holds no more ink than most: one holding more reads a marker's edge.
std::vector<std::pair<double, double>> strokeStations(std::vector<Station> stations)
{
    std::vector<double> inks;
    for (const Station &s : stations) {
        inks.push_back(s.ink);
    }
    const auto middle = inks.begin() + std::ptrdiff_t(inks.size() / 2);
    std::nth_element(inks.begin(), middle, inks.end());
    std::vector<std::pair<double, double>> kept;
    for (const Station &s : stations) {
        if (s.ink <= kSnapped.moreInk * *middle) {
            kept.push_back({s.t, s.middle});
        }
    }
    return kept;
}

// The stroke's middle across the straight way between two markers, read a pixel apart from
// their edges on, fitted as a straight line; none where too little of the way is inked or the
// stroke bends (a curve drawn smooth through the markers).
std::optional<StretchLine> stretchLine(const CoverageField &field, PicturePoint a, PicturePoint b,
                                       double halfSize)
{
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length - 2 * halfSize < kSnapped.fewestStations) {
        return std::nullopt;
    }
    const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
    const Way way{a, ux, uy, -uy, ux, halfSize + kSnapped.across};
    std::vector<Station> read;
    int places = 0;
    for (double t = halfSize; t <= length - halfSize; t += 1, ++places) {
        if (const std::optional<Station> station = stationAt(field, way, t)) {
            read.push_back(*station);
        }
    }
    if (int(read.size()) < kSnapped.fewestStations ||
        double(read.size()) < kSnapped.inkedShare * places) {
        return std::nullopt;
    }
    std::vector<std::pair<double, double>> stations = strokeStations(std::move(read));
    std::optional<OffsetFit> fit = fitOffsets(stations);
    if (!fit) {
        return std::nullopt;
    }
    // Once again without the stations far off the first fit (noise, a mark crossing).
    std::erase_if(stations, [&](const std::pair<double, double> &s) {
        return std::abs(s.second - fit->a - fit->b * s.first) > kSnapped.outlier;
    });
    if (int(stations.size()) < kSnapped.fewestStations || !(fit = fitOffsets(stations))) {
        return std::nullopt;
    }
    double squares = 0;
    for (const auto &[t, o] : stations) {
        squares += (o - fit->a - fit->b * t) * (o - fit->a - fit->b * t);
    }
    if (std::sqrt(squares / double(stations.size())) > kSnapped.straight) {
        return std::nullopt;
    }
    // A line through the data points passes each snapped marker within the snap; one passing
    // farther off (a fit drawn over the markers in their colour) tells nothing of them.
    const double atEnd = fit->a + fit->b * length;
    if (std::abs(fit->a) > kSnapped.farthestMove || std::abs(atEnd) > kSnapped.farthestMove) {
        return std::nullopt;
    }
    const double dx = ux + way.nx * fit->b, dy = uy + way.ny * fit->b;
    const double d = std::hypot(dx, dy);
    return StretchLine{{a.x + way.nx * fit->a, a.y + way.ny * fit->a},
                       {b.x + way.nx * atEnd, b.y + way.ny * atEnd},
                       -dy / d,
                       dx / d};
}

} // namespace

std::vector<PicturePoint> placedByTheirLine(const CoverageField &field,
                                            const std::vector<PicturePoint> &centres,
                                            double halfSize)
{
    const std::optional<PicturePoint> grid = snappedToGrid(centres);
    if (!grid) {
        return centres;
    }
    std::vector<std::optional<StretchLine>> stretches;
    for (std::size_t i = 1; i < centres.size(); ++i) {
        stretches.push_back(stretchLine(field, centres[i - 1], centres[i], halfSize));
    }
    // Least squares of the marker's own centre (weighed by a snapped marker's spread) and each
    // stretch beside it (across the stretch, weighed by its fit's).
    const double own = 1 / (kSnapped.ownSpread * kSnapped.ownSpread);
    const double along = 1 / (kSnapped.lineSpread * kSnapped.lineSpread);
    std::vector<PicturePoint> placed = centres;
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const PicturePoint c{ontoGrid(centres[i].x, grid->x), ontoGrid(centres[i].y, grid->y)};
        double a11 = own, a12 = 0, a22 = own, b1 = own * c.x, b2 = own * c.y;
        bool told = false;
        auto add = [&](const StretchLine &line, PicturePoint through) {
            const double offset = line.nx * through.x + line.ny * through.y;
            a11 += along * line.nx * line.nx;
            a12 += along * line.nx * line.ny;
            a22 += along * line.ny * line.ny;
            b1 += along * line.nx * offset;
            b2 += along * line.ny * offset;
            told = true;
        };
        if (i > 0 && stretches[i - 1]) {
            add(*stretches[i - 1], stretches[i - 1]->atSecond);
        }
        if (i + 1 < centres.size() && stretches[i]) {
            add(*stretches[i], stretches[i]->atFirst);
        }
        const double det = a11 * a22 - a12 * a12;
        if (!told || det <= 0) {
            continue;
        }
        const PicturePoint p{(a22 * b1 - a12 * b2) / det, (a11 * b2 - a12 * b1) / det};
        if (std::hypot(p.x - centres[i].x, p.y - centres[i].y) <= kSnapped.farthestMove) {
            placed[i] = p;
        }
    }
    return placed;
}

} // namespace tarlen
