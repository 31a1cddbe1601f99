#include "core/extraction/strung_markers.h"
#include "core/extraction/strung_reading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarlen {
namespace strung {
namespace {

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
        if (std::abs(chord.middle - median) <= kStrungTuning.chordSpread) {
            mass += chord.mass;
            moment += chord.mass * chord.middle;
        }
    }
    return mass > least ? std::optional<double>(moment / mass) : std::nullopt;
}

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
            holds[k * markers + m] = read[k * markers + m] - least >= kStrungTuning.lineSpread;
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
        if (spread >= kStrungTuning.lineSpread) {
            std::size_t without = 1;
            while (filledBody && without < values.size() &&
                   values[without] <= values.front() + kStrungTuning.withoutLine) {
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
} // namespace strung

using namespace strung;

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
        places.symmetric = differ < kStrungTuning.mirrorDifference * mass;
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
        places.mirroredAcross = across < kStrungTuning.mirrorDifference * mass;
        places.mirroredUpDown = upDown < kStrungTuning.mirrorDifference * mass;
        places.filled = between(body, series, picked.x - body.x0, picked.y - body.y0) >= 0.5;
        // An outline that is not its own mirror image through its centre is placed by the
        // centroid alone, with nothing after to mend it: on a wide line the line's faint edge,
        // a cell across from its core, is left out too.
        if (!filledBody && !places.symmetric && body.lineWidth >= kStrungTuning.faintEdgedLine) {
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
            const bool stray = (v > kStrungTuning.strayInk &&
                                between(body, outer, x - c.x + body.anchor.x - body.x0,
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
    found.x = across ? agreeingMiddle(rows, kStrungTuning.clearShare * total) : std::nullopt;
    found.y = upDown ? agreeingMiddle(columns, kStrungTuning.clearShare * total) : std::nullopt;
    return found;
}

} // namespace tarlen
