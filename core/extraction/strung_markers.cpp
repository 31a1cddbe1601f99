#include "core/extraction/strung_markers.h"

#include <algorithm>
#include <cmath>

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

// A line's pixel: at the body's edge, with ink just beyond it, outward from the centre.
bool onTheLine(const CoverageField &field, const MarkerBody &body, PicturePoint centre, double x,
               double y)
{
    const double rx = x - centre.x, ry = y - centre.y;
    const double r = std::hypot(rx, ry);
    if (r < 1) {
        return false;
    }
    for (double step : {1.5, 2.5}) {
        const double qx = x + rx / r * step, qy = y + ry / r * step;
        if (insideAt(body, centre, qx, qy) <= 0 && field.sample(qx, qy) >= 0.25f) {
            return true;
        }
    }
    return false;
}

// The coverage between pixel centres, interpolated by cubic convolution: bilinear reading
// blurs a thin outline by the fraction of a pixel read at, which would pull a fit towards
// whole pixels.
double cubicAt(const CoverageField &field, double x, double y)
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    auto lanczos = [](double d) {
        if (std::abs(d) < 1e-9) {
            return 1.0;
        }
        if (std::abs(d) >= 3) {
            return 0.0;
        }
        const double p = M_PI * d;
        return 3 * std::sin(p) * std::sin(p / 3) / (p * p);
    };
    double wx[6], wy[6], sx = 0, sy = 0;
    for (int k = 0; k < 6; ++k) {
        wx[k] = lanczos(x - (ix - 2 + k));
        wy[k] = lanczos(y - (iy - 2 + k));
        sx += wx[k];
        sy += wy[k];
    }
    double total = 0;
    for (int j = 0; j < 6; ++j) {
        double row = 0;
        for (int i = 0; i < 6; ++i) {
            row += wx[i] * field.at(ix - 2 + i, iy - 2 + j);
        }
        total += wy[j] * row;
    }
    return total / (sx * sy);
}

// Differences of coverage up to this are the soft edge read at another fraction of a pixel;
// the line's ink differs by far more.
constexpr double kAgreement = 0.2;
// A marker differing from its mirror image through its centre by less than this share of its ink
// is symmetric through it.
constexpr double kMirrorDifference = 0.4;
// Markers differing by more than this at a cell: the line passes there at some of them.
constexpr double kLineSpread = 0.3;

} // namespace

MarkerBody markerBody(const CoverageField &field, const MarkerShape &shape)
{
    MarkerBody body;
    body.anchor = shape.centre;
    body.x0 = shape.footprintX0;
    body.y0 = shape.footprintY0;
    body.side = shape.footprintSide;
    const int n = shape.footprintSide;
    // The footprint: the marker's cells grown by two all round, so its soft edge lies inside
    // whatever fraction of a pixel the marker lies at.
    body.around = shape.footprint;
    body.inside = shape.footprint;
    body.coverage.assign(shape.footprint.size(), 0.0f);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            body.coverage[std::size_t(j * n + i)] = field.at(body.x0 + i, body.y0 + j);
        }
    }
    // The picked marker's own line, and a cell round it.
    std::vector<char> line(body.inside.size(), 0);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            line[std::size_t(j * n + i)] =
                body.inside[std::size_t(j * n + i)] > 0 &&
                onTheLine(field, body, body.anchor, body.x0 + i, body.y0 + j);
        }
    }
    body.line.assign(line.size(), 0);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            for (int dj = -1; dj <= 1; ++dj) {
                for (int di = -1; di <= 1; ++di) {
                    const int ni = i + di, nj = j + dj;
                    if (ni >= 0 && nj >= 0 && ni < n && nj < n && line[std::size_t(nj * n + ni)]) {
                        body.line[std::size_t(j * n + i)] = 1;
                    }
                }
            }
        }
    }
    return body;
}

std::optional<PicturePoint> roughCentre(const CoverageField &field, const MarkerBody &body,
                                        PicturePoint start)
{
    PicturePoint c = start;
    for (int round = 0; round < 12; ++round) {
        const int x0 = int(std::floor(c.x - body.anchor.x + body.x0)) - 1;
        const int y0 = int(std::floor(c.y - body.anchor.y + body.y0)) - 1;
        double mass = 0, mx = 0, my = 0;
        for (int y = y0; y <= y0 + body.side + 2; ++y) {
            for (int x = x0; x <= x0 + body.side + 2; ++x) {
                const double w = insideAt(body, c, x, y);
                // The line's pixels and their mirror images through the centre.
                if (w <= 0 || onTheLine(field, body, c, x, y) ||
                    onTheLine(field, body, c, 2 * c.x - x, 2 * c.y - y)) {
                    continue;
                }
                const double v = w * field.at(x, y);
                mass += v;
                mx += v * x;
                my += v * y;
            }
        }
        if (mass <= 0) {
            return std::nullopt;
        }
        const PicturePoint next{mx / mass, my / mass};
        const bool settled = std::hypot(next.x - c.x, next.y - c.y) < 1e-3;
        c = next;
        if (settled) {
            break;
        }
    }
    return c;
}

BodyMatch matchBody(const CoverageField &field, const MarkerBody &body, PicturePoint rough)
{
    BodyMatch match;
    PicturePoint s{rough.x - body.anchor.x, rough.y - body.anchor.y};
    const int n = body.side;
    // Gauss-Newton on the body's cells, each weighed by how well it agrees (Cauchy).
    for (int round = 0; round < 12; ++round) {
        double a11 = 0, a12 = 0, a22 = 0, b1 = 0, b2 = 0;
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const std::size_t k = std::size_t(j * n + i);
                if (body.inside[k] <= 0 || body.line[k]) {
                    continue;
                }
                const double x = body.x0 + i + s.x, y = body.y0 + j + s.y;
                const double r = cubicAt(field, x, y) - body.coverage[k];
                const double gx = (cubicAt(field, x + 0.25, y) - cubicAt(field, x - 0.25, y)) * 2;
                const double gy = (cubicAt(field, x, y + 0.25) - cubicAt(field, x, y - 0.25)) * 2;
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
        if (std::hypot(dx, dy) < 1e-4) {
            break;
        }
    }
    match.shift = s;
    // Alike where they agree.
    double ma = 0, mb = 0;
    int cells = 0, agree = 0;
    std::vector<std::pair<double, double>> pairs;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::size_t k = std::size_t(j * n + i);
            if (body.inside[k] <= 0 || body.line[k]) {
                continue;
            }
            ++cells;
            const double v = cubicAt(field, body.x0 + i + s.x, body.y0 + j + s.y);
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
    match.agreeing = double(agree) / cells;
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
    std::vector<float> series(body.around.size(), 0.0f);
    double mass = 0, mx = 0, my = 0;
    std::vector<double> values;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const std::size_t k = std::size_t(j * n + i);
            if (body.around[k] <= 0) {
                continue;
            }
            values.clear();
            for (const PicturePoint &s : shifts) {
                values.push_back(cubicAt(field, body.x0 + i + s.x, body.y0 + j + s.y));
            }
            std::sort(values.begin(), values.end());
            // Where the markers agree, their middle value (the fraction of a pixel each lies at
            // reads a little differently); where some hold the line, the least.
            const double spread = values.back() - values.front();
            const double least =
                std::max(0.0, spread < kLineSpread ? values[values.size() / 2] : values.front());
            series[k] = float(least);
            mass += least;
            mx += least * double(body.x0 + i);
            my += least * double(body.y0 + j);
        }
    }
    const PicturePoint picked =
        mass > 0 && shifts.size() > 1 ? PicturePoint{mx / mass, my / mass} : body.anchor;
    for (const PicturePoint &s : shifts) {
        places.centres.push_back({picked.x + s.x, picked.y + s.y});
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
    }
    return places;
}

} // namespace tarlen
