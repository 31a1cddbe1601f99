#include "core/extraction/strung_markers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace tarlen {
namespace {

// A grid of the body's cells read between cells, 0 outside it.
double between(const MarkerBody &body, const std::vector<float> &cells, double gx, double gy)
{
    const int ix = int(std::floor(gx));
    const int iy = int(std::floor(gy));
    const double ax = gx - ix;
    const double ay = gy - iy;
    auto cell = [&](int i, int j) -> double {
        return i < 0 || j < 0 || i >= body.side || j >= body.side
                   ? 0.0
                   : cells[std::size_t(j * body.side + i)];
    };
    return (cell(ix, iy) * (1 - ax) + cell(ix + 1, iy) * ax) * (1 - ay) +
           (cell(ix, iy + 1) * (1 - ax) + cell(ix + 1, iy + 1) * ax) * ay;
}

// How far the body laid on a centre covers a picture pixel.
double insideAt(const MarkerBody &body, PicturePoint centre, double x, double y)
{
    return between(body, body.inside, x - centre.x + body.anchor.x - body.x0,
                   y - centre.y + body.anchor.y - body.y0);
}

// The coverage of a window of the picture, copied once: the fits read it many times over.
class Local {
public:
    Local(const CoverageField &field, int x0, int y0, int width, int height)
        : x0_(x0), y0_(y0), width_(width), height_(height),
          values_(std::size_t(width) * std::size_t(height))
    {
        for (int j = 0; j < height; ++j) {
            field.row(y0 + j, x0, x0 + width, &values_[std::size_t(j * width)]);
        }
    }
    // A window round a square of the picture, wide enough for any reading near it.
    static Local round(const CoverageField &field, double x, double y, int side)
    {
        constexpr int kMargin = 8;
        return Local(field, int(std::floor(x)) - kMargin, int(std::floor(y)) - kMargin,
                     side + 2 * kMargin, side + 2 * kMargin);
    }
    float at(int x, int y) const
    {
        const int i = x - x0_, j = y - y0_;
        return i < 0 || j < 0 || i >= width_ || j >= height_ ? 0.0f
                                                             : values_[std::size_t(j * width_ + i)];
    }
    double sample(double x, double y) const
    {
        const double fx = std::floor(x), fy = std::floor(y);
        const int ix = int(fx), iy = int(fy);
        const double ax = x - fx, ay = y - fy;
        return (at(ix, iy) * (1 - ax) + at(ix + 1, iy) * ax) * (1 - ay) +
               (at(ix, iy + 1) * (1 - ax) + at(ix + 1, iy + 1) * ax) * ay;
    }

private:
    int x0_, y0_, width_, height_;
    std::vector<float> values_;
};

// A line's pixel: at the body's edge, with ink just beyond it, outward from the centre.
bool onTheLine(const Local &local, const MarkerBody &body, PicturePoint centre, double x, double y)
{
    const double rx = x - centre.x, ry = y - centre.y;
    const double r = std::hypot(rx, ry);
    if (r < 1) {
        return false;
    }
    for (double step : {1.5, 2.5}) {
        const double qx = x + rx / r * step, qy = y + ry / r * step;
        if (insideAt(body, centre, qx, qy) <= 0 && local.sample(qx, qy) >= 0.25) {
            return true;
        }
    }
    return false;
}

// Whether ink at a pixel runs on outward from a centre a pixel more, as a line leaving a marker
// does (even a dash ending just beyond it) and a corner of another shape does not.
bool runsOn(const Local &local, PicturePoint centre, double x, double y)
{
    const double rx = x - centre.x, ry = y - centre.y;
    const double r = std::hypot(rx, ry);
    if (r < 1) {
        return false;
    }
    return local.sample(x + rx / r, y + ry / r) >= 0.25;
}

// Reading the coverage between pixel centres through a Lanczos window (three lobes): bilinear
// reading blurs a thin outline by the fraction of a pixel read at, which would pull a fit
// towards whole pixels. The weights depend on that fraction alone, so a reading of many cells
// at one fraction shares them.
struct Reading {
    double wx[6], wy[6];
    int dx = 0, dy = 0; // the whole pixels of the offset

    Reading(double ox, double oy)
    {
        const double fx = std::floor(ox), fy = std::floor(oy);
        dx = int(fx);
        dy = int(fy);
        weights(ox - fx, wx);
        weights(oy - fy, wy);
    }
    // The coverage at cell (x, y) moved by the offset.
    double at(const Local &local, int x, int y) const
    {
        double total = 0;
        for (int j = 0; j < 6; ++j) {
            double row = 0;
            for (int i = 0; i < 6; ++i) {
                row += wx[i] * local.at(x + dx - 2 + i, y + dy - 2 + j);
            }
            total += wy[j] * row;
        }
        return total;
    }

private:
    static void weights(double t, double *w)
    {
        double sum = 0;
        for (int k = 0; k < 6; ++k) {
            const double d = t - (k - 2);
            const double p = M_PI * d;
            w[k] = std::abs(d) < 1e-9 ? 1.0
                   : std::abs(d) >= 3 ? 0.0
                                      : 3 * std::sin(p) * std::sin(p / 3) / (p * p);
            sum += w[k];
        }
        for (int k = 0; k < 6; ++k) {
            w[k] /= sum;
        }
    }
};

// Differences of coverage up to this are the soft edge read at another fraction of a pixel;
// the line's ink differs by far more.
constexpr double kAgreement = 0.2;
// How far, in whole pixels, the fit looks round the rough centre for where the body agrees best;
// round a hollow marker's with its line farther, as a line wider than its outline draws the
// rough centre more.
constexpr int kSearch = 1;
constexpr int kHollowSearch = 2;
// Coverage differing from the picked marker's by this much: ink one has and the other lacks.
constexpr double kMissing = 0.35;
// A marker differing from its mirror image through its centre by less than this share of its ink
// is symmetric through it.
constexpr double kMirrorDifference = 0.4;
// A line at least this wide, met by a hollow marker's outline, spreads its soft edge along it.
constexpr double kWideLine = 2.25;
// Markers differing by more than this at a cell: the line passes there at some of them.
constexpr double kLineSpread = 0.3;
// Markers reading within this of the least at such a cell are those without the line there.
constexpr double kWithoutLine = 0.12;
// Coverage above this in a marker's outer band is a line's or another mark's.
constexpr double kStrayInk = 0.05;
// The least share of a marker's ink its clear rows must hold to place it: fewer rows, each read
// at its own fraction of a pixel, place it less surely than the fit.
constexpr double kClearShare = 0.2;
// How far the middle of a marker's clear row may lie from the others': a pixel's soft edge at
// either end moves it by a few hundredths, a dash's end beside it by a tenth or more.
constexpr double kChordSpread = 0.1;

// A row (or column) of a marker: its ink, and the centroid of that ink along it.
struct Chord {
    double mass = 0;
    double middle = 0;
};

// Rows of a marker that is its own mirror image across the line through its centre each have
// their middle there; a row with a dash's end or another mark beside it lies off. The centroid
// of the rows whose middles lie near their median, where they hold more ink than `least`.
std::optional<double> agreeingMiddle(std::vector<Chord> chords, double least)
{
    if (chords.empty()) {
        return std::nullopt;
    }
    std::sort(chords.begin(), chords.end(),
              [](const Chord &a, const Chord &b) { return a.middle < b.middle; });
    double all = 0;
    for (const Chord &chord : chords) {
        all += chord.mass;
    }
    double below = 0, median = chords.back().middle;
    for (const Chord &chord : chords) {
        below += chord.mass;
        if (below >= all / 2) {
            median = chord.middle;
            break;
        }
    }
    double mass = 0, moment = 0;
    for (const Chord &chord : chords) {
        if (std::abs(chord.middle - median) <= kChordSpread) {
            mass += chord.mass;
            moment += chord.mass * chord.middle;
        }
    }
    return mass > least ? std::optional<double>(moment / mass) : std::nullopt;
}

// Differences of coverage up to this at a cell are what any reading does to a soft edge.
constexpr double kSoftEdge = 0.1;

// A fit may lie this far off, in pixels: a cell differs by up to this times its slope then.
constexpr double kFitSlack = 0.25;

// How steeply the picked marker's coverage changes at each of its cells, per pixel.
std::vector<double> slopeOf(const MarkerBody &body)
{
    const int n = body.side;
    auto cell = [&](int i, int j) -> double {
        return i < 0 || j < 0 || i >= n || j >= n ? 0.0 : body.coverage[std::size_t(j * n + i)];
    };
    std::vector<double> slope(body.coverage.size(), 0.0);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            slope[std::size_t(j * n + i)] =
                std::hypot(cell(i + 1, j) - cell(i - 1, j), cell(i, j + 1) - cell(i, j - 1)) / 2;
        }
    }
    return slope;
}

// Ink by its direction from the marker's centre, in sixteen sectors.
using Directions = std::array<double, 16>;

int directionOf(double dx, double dy)
{
    const int n = int(Directions{}.size());
    return int(std::floor((std::atan2(dy, dx) + M_PI) / (2 * M_PI) * n)) % n;
}

// The ink that stands out by direction: less what a third of the directions hold (a reading at
// another fraction of a pixel changes a thin outline all round), and without the two directions
// holding the most (with a sector either side, as wide as a line leaving a marker).
double awayFromTwoDirections(Directions ink)
{
    const int n = int(ink.size());
    Directions sorted = ink;
    std::sort(sorted.begin(), sorted.end());
    const double shared = sorted[std::size_t(n / 3)];
    for (double &v : ink) {
        v = std::max(0.0, v - shared);
    }
    for (int round = 0; round < 2; ++round) {
        const int most = int(std::max_element(ink.begin(), ink.end()) - ink.begin());
        for (int side = -1; side <= 1; ++side) {
            ink[std::size_t((most + side + n) % n)] = 0;
        }
    }
    double rest = 0;
    for (double v : ink) {
        rest += v;
    }
    return rest;
}

// The picked marker's cells off its line, each differing from itself blurred by half a pixel
// (a quarter, a half and a quarter of it and its neighbours each way) beyond the soft edge.
double blurDifferenceOf(const MarkerBody &body)
{
    const int n = body.side;
    auto cell = [&](int i, int j) -> double {
        return i < 0 || j < 0 || i >= n || j >= n ? 0.0 : body.coverage[std::size_t(j * n + i)];
    };
    constexpr double kBlur[3] = {0.25, 0.5, 0.25};
    double total = 0;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::size_t k = std::size_t(j * n + i);
            if (body.inside[k] <= 0 || body.line[k]) {
                continue;
            }
            double blurred = 0;
            for (int dj = -1; dj <= 1; ++dj) {
                for (int di = -1; di <= 1; ++di) {
                    blurred += kBlur[di + 1] * kBlur[dj + 1] * cell(i + di, j + dj);
                }
            }
            total += std::max(0.0, std::abs(blurred - body.coverage[k]) - kSoftEdge);
        }
    }
    return total;
}

// The width of the line leaving the picked marker: its coverage summed across it a little beyond
// each cell where it leaves (the line runs on from the centre), the middle of those sums.
double widthOfLine(const Local &local, const MarkerBody &body, const std::vector<char> &exits)
{
    constexpr double kBeyond = 2.5; // past the marker's edge
    constexpr double kAcross = 4;   // either side of the line, wider than any line
    constexpr double kStep = 0.5;
    const int n = body.side;
    std::vector<double> widths;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            if (!exits[std::size_t(j * n + i)]) {
                continue;
            }
            const double rx = body.x0 + i - body.anchor.x, ry = body.y0 + j - body.anchor.y;
            const double r = std::hypot(rx, ry);
            const double ux = rx / r, uy = ry / r;
            const double px = body.x0 + i + ux * kBeyond, py = body.y0 + j + uy * kBeyond;
            double width = 0;
            for (double t = -kAcross; t <= kAcross; t += kStep) {
                width += kStep * local.sample(px - uy * t, py + ux * t);
            }
            widths.push_back(width);
        }
    }
    if (widths.empty()) {
        return 0;
    }
    const auto middle = widths.begin() + std::ptrdiff_t(widths.size() / 2);
    std::nth_element(widths.begin(), middle, widths.end());
    return *middle;
}

} // namespace

MarkerBody markerBody(const CoverageField &field, const MarkerShape &shape)
{
    MarkerBody body;
    body.anchor = shape.centre;
    body.x0 = shape.footprintX0;
    body.y0 = shape.footprintY0;
    body.side = shape.footprintSide;
    body.hollowOnItsLine = shape.hollow && shape.lineSeen;
    const int n = shape.footprintSide;
    body.inside = shape.footprint;
    body.coverage.assign(shape.footprint.size(), 0.0f);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            body.coverage[std::size_t(j * n + i)] = field.at(body.x0 + i, body.y0 + j);
        }
    }
    // The picked marker's own line, and a cell round it.
    const Local local = Local::round(field, body.x0, body.y0, n);
    std::vector<char> line(body.inside.size(), 0);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            line[std::size_t(j * n + i)] =
                body.inside[std::size_t(j * n + i)] > 0 &&
                onTheLine(local, body, body.anchor, body.x0 + i, body.y0 + j);
        }
    }
    body.line.assign(line.size(), 0);
    // A wide line is taken a cell farther round where it meets a hollow marker when markers are
    // compared: its soft edge reaches farther along the thin outline.
    body.lineWidth = body.hollowOnItsLine ? widthOfLine(local, body, line) : 0;
    const int grow = body.lineWidth >= kWideLine ? 2 : 1;
    body.lineBroad.assign(line.size(), 0);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            for (int dj = -grow; dj <= grow; ++dj) {
                for (int di = -grow; di <= grow; ++di) {
                    const int ni = i + di, nj = j + dj;
                    if (ni >= 0 && nj >= 0 && ni < n && nj < n && line[std::size_t(nj * n + ni)]) {
                        body.lineBroad[std::size_t(j * n + i)] = 1;
                        body.line[std::size_t(j * n + i)] |= std::abs(di) <= 1 && std::abs(dj) <= 1;
                    }
                }
            }
        }
    }
    body.blurDifference = blurDifferenceOf(body);
    return body;
}

std::optional<PicturePoint> roughCentre(const CoverageField &field, const MarkerBody &body,
                                        PicturePoint start)
{
    const Local local = Local::round(field, start.x - body.anchor.x + body.x0,
                                     start.y - body.anchor.y + body.y0, body.side);
    PicturePoint c = start;
    for (int round = 0; round < 8; ++round) {
        const int x0 = int(std::floor(c.x - body.anchor.x + body.x0)) - 1;
        const int y0 = int(std::floor(c.y - body.anchor.y + body.y0)) - 1;
        double mass = 0, mx = 0, my = 0;
        for (int y = y0; y <= y0 + body.side + 2; ++y) {
            for (int x = x0; x <= x0 + body.side + 2; ++x) {
                const double w = insideAt(body, c, x, y);
                // The line's pixels and their mirror images through the centre.
                if (w <= 0 || onTheLine(local, body, c, x, y) ||
                    onTheLine(local, body, c, 2 * c.x - x, 2 * c.y - y)) {
                    continue;
                }
                const double v = w * local.at(x, y);
                mass += v;
                mx += v * x;
                my += v * y;
            }
        }
        if (mass <= 0) {
            return std::nullopt;
        }
        const PicturePoint next{mx / mass, my / mass};
        const bool settled = std::hypot(next.x - c.x, next.y - c.y) < 0.01;
        c = next;
        if (settled) {
            break;
        }
    }
    return c;
}

BodyMatch matchBody(const CoverageField &field, const MarkerBody &body, PicturePoint rough,
                    FitCells fitCells)
{
    BodyMatch match;
    PicturePoint s{rough.x - body.anchor.x, rough.y - body.anchor.y};
    const int n = body.side;
    const Local local = Local::round(field, body.x0 + s.x, body.y0 + s.y, n);
    // The whole-pixel shift near the rough one where the body agrees best, whatever a dash
    // beside the marker did to the rough centre; then Gauss-Newton on the body's cells, each
    // weighed by how well it agrees (Cauchy).
    {
        const PicturePoint start = s;
        double best = 1e300;
        const int search = body.hollowOnItsLine ? kHollowSearch : kSearch;
        for (int dj = -search; dj <= search; ++dj) {
            for (int di = -search; di <= search; ++di) {
                const PicturePoint t{std::round(start.x) + di, std::round(start.y) + dj};
                double loss = 0;
                for (int j = 0; j < n; ++j) {
                    for (int i = 0; i < n; ++i) {
                        const std::size_t k = std::size_t(j * n + i);
                        if (body.inside[k] <= 0 || body.line[k]) {
                            continue;
                        }
                        const double u = (local.at(body.x0 + i + int(t.x), body.y0 + j + int(t.y)) -
                                          body.coverage[k]) /
                                         kAgreement;
                        loss += std::log1p(u * u);
                    }
                }
                if (loss < best) {
                    best = loss;
                    s = t;
                }
            }
        }
    }
    // Left out of the fit: the picked marker's line, and if asked this marker's own too.
    std::vector<char> leftOut = body.line;
    switch (fitCells) {
    case FitCells::WithoutPickedLine:
        break;
    case FitCells::WithoutEitherLine: {
        const PicturePoint centre{body.anchor.x + s.x, body.anchor.y + s.y};
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                if (body.inside[std::size_t(j * n + i)] <= 0 ||
                    !onTheLine(local, body, centre, body.x0 + i + s.x, body.y0 + j + s.y)) {
                    continue;
                }
                for (int dj = -1; dj <= 1; ++dj) {
                    for (int di = -1; di <= 1; ++di) {
                        const int ni = i + di, nj = j + dj;
                        if (ni >= 0 && nj >= 0 && ni < n && nj < n) {
                            leftOut[std::size_t(nj * n + ni)] = 1;
                        }
                    }
                }
            }
        }
        break;
    }
    }
    for (int round = 0; round < 12; ++round) {
        const Reading here(s.x, s.y);
        const Reading right(s.x + 0.25, s.y), left(s.x - 0.25, s.y);
        const Reading down(s.x, s.y + 0.25), up(s.x, s.y - 0.25);
        double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const std::size_t k = std::size_t(j * n + i);
                if (body.inside[k] <= 0 || leftOut[k]) {
                    continue;
                }
                const int x = body.x0 + i, y = body.y0 + j;
                const double r = here.at(local, x, y) - body.coverage[k];
                const double gx = (right.at(local, x, y) - left.at(local, x, y)) * 2;
                const double gy = (down.at(local, x, y) - up.at(local, x, y)) * 2;
                const double w = 1.0 / (1.0 + (r / kAgreement) * (r / kAgreement));
                a11 += w * gx * gx;
                a12 += w * gx * gy;
                a22 += w * gy * gy;
                b1 += w * gx * r;
                b2 += w * gy * r;
            }
        }
        const double det = a11 * a22 - a12 * a12;
        if (det <= 1e-9) {
            break;
        }
        const double dx = -(a22 * b1 - a12 * b2) / det;
        const double dy = -(a11 * b2 - a12 * b1) / det;
        s.x += std::clamp(dx, -0.5, 0.5);
        s.y += std::clamp(dy, -0.5, 0.5);
        if (std::hypot(dx, dy) < 1e-3) {
            break;
        }
    }
    match.shift = s;
    // Alike where they agree.
    const Reading here(s.x, s.y);
    double ma = 0, mb = 0;
    int cells = 0, agree = 0, unlike = 0;
    // Ink more and ink less than the picked marker, beyond the soft edge and a fit a little off,
    // by direction: a line leaving either marker makes at most two directions differ, another
    // shape's corners or sides more.
    Directions more{}, less{};
    const std::vector<double> slope = slopeOf(body);
    std::vector<std::pair<double, double>> pairs;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::size_t k = std::size_t(j * n + i);
            if (body.inside[k] <= 0 || body.lineBroad[k]) {
                continue;
            }
            ++cells;
            const double v = here.at(local, body.x0 + i, body.y0 + j);
            if (const double d = v - body.coverage[k];
                std::abs(d) > kSoftEdge + kFitSlack * slope[k]) {
                const int direction =
                    directionOf(body.x0 + i - body.anchor.x, body.y0 + j - body.anchor.y);
                (d > 0 ? more : less)[std::size_t(direction)] +=
                    std::abs(d) - kSoftEdge - kFitSlack * slope[k];
            }
            // A line only adds ink, and runs on beyond the body: ink missing where the picked
            // marker has it, or ink added that does not run on, is another shape.
            const double centreX = body.anchor.x + s.x, centreY = body.anchor.y + s.y;
            if (v - body.coverage[k] < -kMissing ||
                (v - body.coverage[k] > kMissing &&
                 !runsOn(local, {centreX, centreY}, body.x0 + i + s.x, body.y0 + j + s.y))) {
                ++unlike;
            }
            if (std::abs(v - body.coverage[k]) <= 2 * kAgreement) {
                ++agree;
                pairs.push_back({body.coverage[k], v});
                ma += body.coverage[k];
                mb += v;
            }
        }
    }
    if (pairs.empty() || ma <= 0) {
        return match;
    }
    match.stray = awayFromTwoDirections(more) + awayFromTwoDirections(less);
    match.agreeing = double(agree) / cells;
    match.unlike = double(unlike) / cells;
    match.massRatio = mb / ma;
    ma /= double(pairs.size());
    mb /= double(pairs.size());
    double ab = 0, aa = 0, bb = 0;
    for (const auto &[a, b] : pairs) {
        ab += (a - ma) * (b - mb);
        aa += (a - ma) * (a - ma);
        bb += (b - mb) * (b - mb);
    }
    match.likeness = aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
    return match;
}

namespace {

// A line at least this wide lays a faint edge (up to half a pixel's coverage) on the cells
// beside its core, too faint to tell from an outline read at another fraction of a pixel.
constexpr double kFaintEdgedLine = 1.75;

// Of each marker, whether the line lies at each cell or at a cell beside it: it reads well above
// the least of the markers there.
std::vector<char> besideTheLine(const MarkerBody &body, const std::vector<float> &read,
                                std::size_t markers)
{
    const int n = body.side;
    const std::size_t cells = body.inside.size();
    std::vector<char> holds(cells * markers, 0);
    for (std::size_t k = 0; k < cells; ++k) {
        const auto first = read.begin() + std::ptrdiff_t(k * markers);
        const float least = *std::min_element(first, first + std::ptrdiff_t(markers));
        for (std::size_t m = 0; m < markers; ++m) {
            holds[k * markers + m] = read[k * markers + m] - least >= kLineSpread;
        }
    }
    std::vector<char> beside(cells * markers, 0);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::size_t k = std::size_t(j * n + i);
            for (int dj = -1; dj <= 1; ++dj) {
                for (int di = -1; di <= 1; ++di) {
                    const int ni = i + di, nj = j + dj;
                    if (ni < 0 || nj < 0 || ni >= n || nj >= n) {
                        continue;
                    }
                    const std::size_t b = std::size_t(nj * n + ni);
                    for (std::size_t m = 0; m < markers; ++m) {
                        beside[k * markers + m] |= holds[b * markers + m];
                    }
                }
            }
        }
    }
    return beside;
}

// Whether the markers with the line at a cell beside are left out of it, where any is clear.
enum class LineEdge { Kept, LeftOut };

// What the markers of a series cover, laid one on another: at each cell the middle value of
// the markers, or of those without the line where some hold it.
std::vector<float> stackedSeries(const MarkerBody &body, const std::vector<float> &read,
                                 std::size_t markers, bool filledBody, LineEdge lineEdge)
{
    const std::size_t cells = body.inside.size();
    const bool clearOfLineEdge = lineEdge == LineEdge::LeftOut;
    const std::vector<char> beside =
        clearOfLineEdge ? besideTheLine(body, read, markers) : std::vector<char>();
    std::vector<float> series(cells, 0.0f);
    std::vector<float> values;
    for (std::size_t k = 0; k < cells; ++k) {
        if (body.inside[k] <= 0) {
            continue;
        }
        values.clear();
        for (std::size_t m = 0; m < markers && clearOfLineEdge; ++m) {
            if (!beside[k * markers + m]) {
                values.push_back(read[k * markers + m]);
            }
        }
        if (!values.empty()) {
            std::sort(values.begin(), values.end());
            series[k] = std::max(0.0f, values[values.size() / 2]);
            continue;
        }
        values.assign(read.begin() + std::ptrdiff_t(k * markers),
                      read.begin() + std::ptrdiff_t((k + 1) * markers));
        std::sort(values.begin(), values.end());
        // Where the markers agree, their middle value (the fraction of a pixel each lies at
        // reads a little differently); where some hold the line, the least, or on a filled
        // marker the middle of those reading near the least (the least alone is low at its
        // soft edge, read at many fractions; a thin outline's cells are read alike).
        const double spread = values.back() - values.front();
        std::size_t middle = values.size() / 2;
        if (spread >= kLineSpread) {
            std::size_t without = 1;
            while (filledBody && without < values.size() &&
                   values[without] <= values.front() + kWithoutLine) {
                ++without;
            }
            middle = without / 2;
        }
        series[k] = std::max(0.0f, values[middle]);
    }
    return series;
}

// The centroid of a grid of the body's cells, none where it holds nothing.
std::optional<PicturePoint> centroidOfCells(const MarkerBody &body, const std::vector<float> &cells)
{
    const int n = body.side;
    double mass = 0, mx = 0, my = 0;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const double v = cells[std::size_t(j * n + i)];
            mass += v;
            mx += v * double(body.x0 + i);
            my += v * double(body.y0 + j);
        }
    }
    return mass > 0 ? std::optional<PicturePoint>(PicturePoint{mx / mass, my / mass})
                    : std::nullopt;
}

} // namespace

SeriesPlaces seriesCentres(const CoverageField &field, const MarkerBody &body,
                           const std::vector<PicturePoint> &shifts)
{
    SeriesPlaces places;
    if (shifts.empty()) {
        return places;
    }
    // What every marker covers, laid on the picked one: the line meets each marker at another
    // place (or leaves it on one side, at the ends of the series, or in a dash's gap). Its
    // centroid is the picked marker's centre.
    const int n = body.side;
    const std::size_t cells = body.inside.size();
    const std::size_t markers = shifts.size();
    // Each marker's coverage on the body's cells, marker by marker.
    std::vector<float> read(cells * markers, 0.0f);
    for (std::size_t m = 0; m < markers; ++m) {
        const PicturePoint &s = shifts[m];
        const Local local = Local::round(field, body.x0 + s.x, body.y0 + s.y, n);
        const Reading reading(s.x, s.y);
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const std::size_t k = std::size_t(j * n + i);
                if (body.inside[k] > 0) {
                    read[k * markers + m] = float(reading.at(local, body.x0 + i, body.y0 + j));
                }
            }
        }
    }
    // Filled: the picked marker covers its own centre.
    const bool filledBody =
        between(body, body.coverage, body.anchor.x - body.x0, body.anchor.y - body.y0) >= 0.5;
    std::vector<float> series = stackedSeries(body, read, markers, filledBody, LineEdge::Kept);
    const std::optional<PicturePoint> centre = centroidOfCells(body, series);
    const PicturePoint picked = centre && markers > 1 ? *centre : body.anchor;
    for (const PicturePoint &s : shifts) {
        places.centres.push_back({picked.x + s.x, picked.y + s.y});
    }
    double mass = 0;
    for (float v : series) {
        mass += v;
    }
    // Its own mirror image through its centre, or not (a triangle differs by a third of its
    // ink).
    if (mass > 0 && shifts.size() > 1) {
        double differ = 0;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const std::size_t k = std::size_t(j * n + i);
                differ += std::abs(series[k] - between(body, series, 2 * (picked.x - body.x0) - i,
                                                       2 * (picked.y - body.y0) - j));
            }
        }
        places.symmetric = differ < kMirrorDifference * mass;
        double across = 0, upDown = 0;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const std::size_t k = std::size_t(j * n + i);
                across +=
                    std::abs(series[k] - between(body, series, 2 * (picked.x - body.x0) - i, j));
                upDown +=
                    std::abs(series[k] - between(body, series, i, 2 * (picked.y - body.y0) - j));
            }
        }
        places.mirroredAcross = across < kMirrorDifference * mass;
        places.mirroredUpDown = upDown < kMirrorDifference * mass;
        places.filled = between(body, series, picked.x - body.x0, picked.y - body.y0) >= 0.5;
        // An outline that is not its own mirror image through its centre is placed by the
        // centroid alone, with nothing after to mend it: on a wide line the line's faint edge,
        // a cell across from its core, is left out too.
        if (!filledBody && !places.symmetric && body.lineWidth >= kFaintEdgedLine) {
            if (const std::optional<PicturePoint> clear = centroidOfCells(
                    body, stackedSeries(body, read, markers, filledBody, LineEdge::LeftOut))) {
                for (std::size_t m = 0; m < markers; ++m) {
                    places.centres[m] = {clear->x + shifts[m].x, clear->y + shifts[m].y};
                }
            }
        }
    }
    return places;
}

MirroredCentre mirroredCentre(const CoverageField &field, const MarkerBody &body,
                              PicturePoint estimate, bool across, bool upDown)
{
    const int n = body.side;
    // The body's outer band: its cells beside a cell off it, where the marker lays no ink at
    // whatever fraction of a pixel, only its line or another mark does.
    std::vector<float> outer(body.inside.size(), 0.0f);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            if (body.inside[std::size_t(j * n + i)] <= 0) {
                continue;
            }
            for (int dj = -1; dj <= 1; ++dj) {
                for (int di = -1; di <= 1; ++di) {
                    const int ni = i + di, nj = j + dj;
                    if (ni < 0 || nj < 0 || ni >= n || nj >= n ||
                        body.inside[std::size_t(nj * n + ni)] <= 0) {
                        outer[std::size_t(j * n + i)] = 1.0f;
                    }
                }
            }
        }
    }
    const Local local = Local::round(field, estimate.x - body.anchor.x + body.x0,
                                     estimate.y - body.anchor.y + body.y0, n);
    // The estimate is within a fifth of a pixel: the body laid there covers the marker and its
    // soft edge whole, so one reading places it.
    const PicturePoint c = estimate;
    const int cells = n + 3;
    const int x0 = int(std::floor(c.x - body.anchor.x + body.x0)) - 1;
    const int y0 = int(std::floor(c.y - body.anchor.y + body.y0)) - 1;
    std::vector<double> mass(std::size_t(cells * cells), 0.0);
    std::vector<char> rowClear(static_cast<std::size_t>(cells), 1);
    std::vector<char> columnClear(static_cast<std::size_t>(cells), 1);
    double total = 0;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const int x = x0 + i, y = y0 + j;
            const double w = insideAt(body, c, x, y);
            if (w <= 0) {
                continue;
            }
            const double v = local.at(x, y);
            // Ink in the outer band, or on the line leaving the marker.
            const bool stray =
                (v > kStrayInk && between(body, outer, x - c.x + body.anchor.x - body.x0,
                                          y - c.y + body.anchor.y - body.y0) > 0) ||
                (v > 0 && onTheLine(local, body, c, x, y));
            if (stray) {
                rowClear[std::size_t(j)] = 0;
                columnClear[std::size_t(i)] = 0;
            }
            mass[std::size_t(j * cells + i)] = w * v;
            total += w * v;
        }
    }
    // The clear chords one way: rows (`byRow`, their middles across) or columns (their middles
    // up and down).
    const auto clearChords = [&](bool byRow) {
        const std::vector<char> &clear = byRow ? rowClear : columnClear;
        std::vector<Chord> chords;
        for (int a = 0; a < cells; ++a) {
            Chord chord;
            for (int b = 0; b < cells; ++b) {
                const double m = mass[std::size_t(byRow ? a * cells + b : b * cells + a)];
                chord.mass += m;
                chord.middle += m * ((byRow ? x0 : y0) + b);
            }
            if (clear[std::size_t(a)] && chord.mass > 0) {
                chords.push_back({chord.mass, chord.middle / chord.mass});
            }
        }
        return chords;
    };
    const std::vector<Chord> rows = clearChords(true);
    const std::vector<Chord> columns = clearChords(false);
    // An axis is settled by its clear rows only where they hold enough of the marker.
    MirroredCentre found;
    found.x = across ? agreeingMiddle(rows, kClearShare * total) : std::nullopt;
    found.y = upDown ? agreeingMiddle(columns, kClearShare * total) : std::nullopt;
    return found;
}

} // namespace tarlen
