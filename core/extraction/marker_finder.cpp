#include "core/extraction/marker_finder.h"

#include "core/extraction/clump_tuning.h"
#include "core/extraction/legend_samples.h"
#include "core/extraction/line_width.h"
#include "core/extraction/marker_centring.h"
#include "core/extraction/marker_extent.h"
#include "core/extraction/marker_kinks.h"
#include "core/extraction/marker_matching.h"
#include "core/extraction/marker_patch.h"
#include "core/extraction/marker_scale.h"
#include "core/extraction/marker_scan.h"
#include "core/extraction/marker_separation.h"
#include "core/extraction/nearby_points.h"
#include "core/extraction/snapped_markers.h"
#include "core/extraction/strung_markers.h"
#include "core/extraction/text_beside.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <set>

namespace tarlen {
namespace markers {
namespace {

// A line of the mark's colour crossing a circle round a centre, as one a marker is strung on
// leaves it: a run of ink along the circle no wider than a line (a marker touching this one
// covers a far longer run), that goes on a little farther out about as narrow (the corner of a
// neighbouring marker pointing at this one widens there, or parts into its two sides).
bool inkRound(const CoverageField &field, PicturePoint centre, double radius)
{
    auto inkAt = [&](double r, int step) {
        const double a = 2 * M_PI * step / kMarkerTuning.inkRoundSteps;
        return field.sample(centre.x + r * std::cos(a), centre.y + r * std::sin(a)) >= 0.5f;
    };
    std::array<bool, kMarkerTuning.inkRoundSteps> ink{};
    for (int step = 0; step < kMarkerTuning.inkRoundSteps; ++step) {
        ink[std::size_t(step)] = inkAt(radius, step);
    }
    // The length along the circle of radius r of the ink run through a step; 0 where none.
    auto runThrough = [&](double r, int step) {
        const auto wrapped = [](int k) {
            return (k % kMarkerTuning.inkRoundSteps + kMarkerTuning.inkRoundSteps) %
                   kMarkerTuning.inkRoundSteps;
        };
        if (!inkAt(r, wrapped(step))) {
            return 0.0;
        }
        int length = 1;
        for (int k = 1; k < kMarkerTuning.inkRoundSteps && inkAt(r, wrapped(step + k)); ++k) {
            ++length;
        }
        for (int k = 1; k < kMarkerTuning.inkRoundSteps && length < kMarkerTuning.inkRoundSteps &&
                        inkAt(r, wrapped(step - k));
             ++k) {
            ++length;
        }
        return length * 2 * M_PI * r / kMarkerTuning.inkRoundSteps;
    };
    const double stepLength = 2 * M_PI * radius / kMarkerTuning.inkRoundSteps;
    for (int start = 0; start < kMarkerTuning.inkRoundSteps; ++start) {
        // Each run once, from the sample after its start.
        if (!ink[std::size_t(start)] || ink[std::size_t((start + kMarkerTuning.inkRoundSteps - 1) %
                                                        kMarkerTuning.inkRoundSteps)]) {
            continue;
        }
        int length = 0;
        while (length < kMarkerTuning.inkRoundSteps &&
               ink[std::size_t((start + length) % kMarkerTuning.inkRoundSteps)]) {
            ++length;
        }
        if (length * stepLength > kMarkerTuning.widestLine) {
            continue;
        }
        const double farther = runThrough(radius + kMarkerTuning.fartherOut, start + length / 2);
        if (farther > 0 && farther <= kMarkerTuning.widestLine + kMarkerTuning.fartherOut) {
            return true;
        }
    }
    return false;
}

// Whether the markers found stand on a line of their colour: ink of it just round most of them,
// or along most of the straight ways between neighbours (a thin dashed line's dashes may all miss
// the circle round a marker).
bool onALine(const CoverageField &field, const MarkerSearch &search)
{
    const double radius = search.picked.halfSize + 3.5;
    std::size_t strung = 0;
    for (const PicturePoint &c : search.centres) {
        strung += inkRound(field, c, radius) ? 1 : 0;
    }
    if (search.centres.size() >= 2 && 2 * strung >= search.centres.size()) {
        return true;
    }
    // Each way between neighbours, beyond the markers' edges: inked along a third of it or more
    // when a line, even a dashed one, joins them.
    const double clear = search.picked.halfSize + 1.5;
    // Neighbours left to right in a scatter's grid lie a few rows apart, their way over the
    // markers between: ink of another marker found is no line joining the two.
    NearbyPoints found(clear);
    for (const PicturePoint &c : search.centres) {
        found.add(c);
    }
    const auto onAnother = [&](PicturePoint p, PicturePoint a, PicturePoint b) {
        const std::vector<PicturePoint> near = found.around(p);
        return std::any_of(near.begin(), near.end(), [&](PicturePoint q) {
            return q != a && q != b && std::hypot(q.x - p.x, q.y - p.y) < clear;
        });
    };
    const std::size_t stride =
        std::max<std::size_t>(1, search.centres.size() / kMarkerTuning.waysRead);
    std::size_t ways = 0, joined = 0;
    for (std::size_t i = 1; i < search.centres.size(); i += stride) {
        const PicturePoint a = search.centres[i - 1], b = search.centres[i];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length - 2 * clear < kMarkerTuning.shortestWay) {
            continue;
        }
        const double ux = (b.x - a.x) / length, uy = (b.y - a.y) / length;
        // Every half pixel, or a few dozen points along a long way (markers far apart on a
        // large picture), enough to tell dashes from blank.
        const double step = std::max(0.5, (length - 2 * clear) / kMarkerTuning.longestReading);
        int steps = 0, inked = 0;
        for (double t = clear; t <= length - clear; t += step) {
            const double x = a.x + ux * t, y = a.y + uy * t;
            bool ink = false, another = false;
            for (double side : {-0.5, 0.0, 0.5}) {
                const PicturePoint p{x - uy * side, y + ux * side};
                if (!ink && field.sample(p.x, p.y) >= kMarkerTuning.ink) {
                    ink = true;
                    another = onAnother(p, a, b);
                }
            }
            steps += another ? 0 : 1;
            inked += ink && !another ? 1 : 0;
        }
        if (steps == 0) {
            continue;
        }
        ++ways;
        joined += inked >= kMarkerTuning.inkedShare * steps ? 1 : 0;
    }
    return ways > 0 && 2 * joined >= ways;
}

// The candidates not strung on a line, each taken apart where it lies in a clump of touching
// markers, else centred on its coverage and compared with the picked marker; what is taken apart
// goes to `takenApart` too. False when stopped.
bool plainMatches(const CoverageField &field, const MarkerShape &picked,
                  const std::vector<Candidate> &candidates, const MarkerOptions &options,
                  const WorkHooks &hooks, std::vector<Match> &matches,
                  std::set<std::pair<double, double>> &takenApart)
{
    const int reach = int(std::ceil(picked.halfSize)) + 1;
    const std::vector<float> model = sampleAround(field, picked.centre, reach, 0.0);
    double modelMass = 0;
    for (float v : model) {
        modelMass += v;
    }
    // Touching or overlapping markers are taken apart by the picked marker's shape.
    ClumpSeparation clumps(field, picked);
    // A hollow outline drawn without anti-aliasing or faxed, its own mirror image through its
    // centre: its centroid moves with every pixel its ragged edges gain or lose, its symmetry
    // centre weighs both edges of the outline all round.
    const std::vector<float> mirrored(model.rbegin(), model.rend());
    const bool bySymmetry = clumps.drawnHard() &&
                            field.sample(picked.centre.x, picked.centre.y) < 0.5f &&
                            correlation(model, mirrored) >= 0.7;
    // Taking clumps apart takes a while on a crowded plot: progress is shown, and a stop heard.
    for (std::size_t n = 0; n < candidates.size(); ++n) {
        const Candidate &c = candidates[n];
        if (n % kMarkerTuning.candidatesBetweenChecks ==
            kMarkerTuning.candidatesBetweenChecks - 1) {
            hooks.report(0.9 + 0.1 * double(n) / double(candidates.size()));
            if (hooks.stopRequested()) {
                return false;
            }
        }
        if (const std::optional<std::vector<PicturePoint>> apart = clumps.separate(c.x, c.y)) {
            for (const PicturePoint &centre : *apart) {
                matches.push_back({centre, 1.0});
                takenApart.insert({centre.x, centre.y});
            }
            continue;
        }
        // Under a photo's perspective, a marker shown larger or smaller is matched at its size.
        const double scale = options.sizeAt ? options.sizeAt({double(c.x), double(c.y)}) : 1.0;
        if (std::abs(scale - 1) > kLargestUnscaled) {
            if (const std::optional<Match> m = matchAtScale(field, picked, c, scale)) {
                matches.push_back(*m);
            }
            continue;
        }
        const std::optional<PicturePoint> centre =
            centroid(field, picked, PicturePoint{double(c.x), double(c.y)}, Centring::Plain);
        if (!centre) {
            continue;
        }
        const std::vector<float> seen = sampleAround(field, *centre, reach, 0.0);
        double mass = 0;
        for (float v : seen) {
            mass += v;
        }
        const double score = correlation(model, seen);
        // Drawn without anti-aliasing, markers of the shape differ by whole rows of pixels, and
        // their likeness is told by the shape alone.
        if ((score >= 0.8 || clumps.drawnHard()) && mass >= 0.7 * modelMass &&
            mass <= 1.45 * modelMass) {
            PicturePoint at = centroid(field, picked, *centre).value_or(*centre);
            if (bySymmetry) {
                const PicturePoint symmetric = symmetryCentre(field, at, picked.halfSize + 1);
                if (std::hypot(symmetric.x - at.x, symmetric.y - at.y) <= 0.5) {
                    at = symmetric;
                }
            }
            // Of the picked marker's shape, not merely of its size (a triangle among circles).
            if (clumps.ofTheShape(at)) {
                matches.push_back({at, score});
            }
        }
    }
    return true;
}

// One match per marker, the best of those that settled on the same centre, left to right; matches
// standing in a line of text (a legend's sample, a glyph) left out, save those taken apart.
std::vector<PicturePoint> oneMatchPerMarker(const CoverageField &field, const MarkerShape &picked,
                                            std::vector<Match> matches,
                                            const std::set<std::pair<double, double>> &takenApart)
{
    std::sort(matches.begin(), matches.end(),
              [](const Match &a, const Match &b) { return a.score > b.score; });
    // Near ones are found by their cells: a dense scatter plot holds tens of thousands. The
    // series' markers as far right as a label is looked for are no label.
    const double nearby = 6 * picked.halfSize + 12;
    NearbyPoints filed(std::max(nearby, labelReach(picked.halfSize)));
    std::vector<PicturePoint> kept;
    for (const Match &m : matches) {
        // Markers taken apart from one clump may overlap by most of their width: each stands.
        const double apart = takenApart.count({m.centre.x, m.centre.y})
                                 ? clumps::kClumpTuning.samePlace
                                 : picked.halfSize;
        if (!filed.anyCloserThan(m.centre, apart)) {
            filed.add(m.centre);
            kept.push_back(m.centre);
        }
    }
    std::sort(kept.begin(), kept.end(), [](const PicturePoint &a, const PicturePoint &b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    // Text and legend samples last: other matches nearby are known by then.
    const auto besideOrRightOf = [&](PicturePoint p, double near) {
        std::vector<PicturePoint> others = filed.around(p);
        std::erase_if(others, [&](PicturePoint o) {
            return std::abs(o.y - p.y) > near || o.x - p.x < -near;
        });
        return others;
    };
    const SeriesSpread spread(kept);
    std::vector<char> text(kept.size(), 0);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        text[i] = !takenApart.count({kept[i].x, kept[i].y}) &&
                  besideText(field, kept[i], picked.halfSize, besideOrRightOf(kept[i], nearby),
                             spread, picked.strung);
    }
    std::vector<PicturePoint> markers;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (!text[i]) {
            markers.push_back(kept[i]);
        }
    }
    return markers;
}

// Whether a marker stands clear of its line and of anything else: no ink on two circles just
// beyond its edge, as where the line stops short of each marker (R's type "b").
bool standsClear(const CoverageField &field, PicturePoint centre, double halfSize)
{
    constexpr int kSteps = 64;
    for (const double r : {halfSize + 1.5, halfSize + 2.5}) {
        for (int step = 0; step < kSteps; ++step) {
            const double a = 2 * M_PI * step / kSteps;
            if (field.sample(centre.x + r * std::cos(a), centre.y + r * std::sin(a)) >=
                kMarkerTuning.ink) {
                return false;
            }
        }
    }
    return true;
}

// A strung series placed from its markers' shifts, then each marker refined by its symmetry.
std::vector<PicturePoint> placeStrungSeries(const CoverageField &field, const MarkerShape &picked,
                                            const MarkerBody &body,
                                            const std::vector<PicturePoint> &found)
{
    std::vector<PicturePoint> shifts;
    for (const PicturePoint &k : found) {
        shifts.push_back({k.x - body.anchor.x, k.y - body.anchor.y});
    }
    const SeriesPlaces places = seriesCentres(field, body, shifts);
    std::vector<PicturePoint> kept = places.centres;
    // A filled marker that is its own mirror image across an upright or a level line through
    // its centre is placed along that axis by its rows or columns clear of its line, each
    // its own mirror image at any fraction of a pixel (the symmetry of the whole marker, read
    // between pixels, leans towards whole pixels by up to a seventh of one); along an axis
    // with too few clear rows, or drawn off by more than a fifth of a pixel by a dash's end
    // beside the marker, the fit's place stands.
    if (places.filled && (places.mirroredAcross || places.mirroredUpDown)) {
        auto unlessFar = [](std::optional<double> mirrored, double fit) {
            return mirrored && std::abs(*mirrored - fit) <= kMarkerTuning.farthestFromFit
                       ? *mirrored
                       : fit;
        };
        for (PicturePoint &k : kept) {
            const MirroredCentre mirrored =
                mirroredCentre(field, body, k, places.mirroredAcross, places.mirroredUpDown);
            k = {unlessFar(mirrored.x, k.x), unlessFar(mirrored.y, k.y)};
        }
    } else if (places.symmetric) {
        // Another marker that is its own mirror image through its centre is placed by that
        // symmetry, which no line through the centre disturbs. Where a dash beside it draws
        // that centre off the fit's by more than a fifth of a pixel, the fit's stands.
        for (PicturePoint &k : kept) {
            const PicturePoint refined = centroid(field, picked, k).value_or(k);
            if (std::hypot(refined.x - k.x, refined.y - k.y) <= 0.2) {
                k = refined;
            }
        }
    }
    // Drawn without anti-aliasing, a marker is centred on its own ink, every pixel of it: its rows
    // are uneven, and its mirror image or the body's fit leans. Where a line or an axis comes
    // near, only while that centre stays within half a pixel of the fit's.
    if (!body.hard) {
        return kept;
    }
    MarkerShape alone = picked;
    alone.strung = false;
    for (PicturePoint &k : kept) {
        const std::optional<PicturePoint> own = centroid(field, alone, k);
        const double reach = standsClear(field, k, picked.halfSize) ? 1.0 : 0.5;
        if (own && std::hypot(own->x - k.x, own->y - k.y) <= reach) {
            k = *own;
        }
    }
    return kept;
}

MarkerSearch findMarkersLike(CoverageField &field, const std::optional<MarkerShape> &picked,
                             const MarkerOptions &options, const WorkHooks &hooks)
{
    MarkerSearch search;
    if (!picked) {
        return search;
    }
    search.picked = *picked;
    const unsigned threads = std::max(1u, options.threads);
    field.prepareAll(threads);
    if (hooks.stopRequested()) {
        search.outcome = MarkerOutcome::Cancelled;
        return search;
    }
    const std::optional<std::vector<Candidate>> candidates =
        scanForCandidates(field, *picked, threads, hooks);
    if (!candidates) {
        search.outcome = MarkerOutcome::Cancelled;
        return search;
    }
    // Each candidate centred on its coverage, then compared with the picked marker: markers on a
    // line of their colour by their body, others by their coverage round the centre.
    std::vector<Match> matches;
    // Markers taken apart by their shape are no text, though a mark joined to them may be near.
    std::set<std::pair<double, double>> takenApart;
    const MarkerBody body = picked->strung ? markerBody(field, *picked) : MarkerBody{};
    if (picked->strung) {
        matches = strungMatches(field, body, *candidates);
    } else if (!plainMatches(field, *picked, *candidates, options, hooks, matches, takenApart)) {
        search.outcome = MarkerOutcome::Cancelled;
        return search;
    }
    search.centres = oneMatchPerMarker(field, *picked, std::move(matches), takenApart);
    if (picked->strung) {
        search.centres = placeStrungSeries(field, *picked, body, search.centres);
        // The line joining the markers runs through their data points: where it runs through
        // another point of their shape than its centre (a triangle's box centre), that point.
        if (const std::optional<PicturePoint> shift =
                dataPointShift(field, search.centres, picked->halfSize)) {
            for (PicturePoint &c : search.centres) {
                c = {c.x + shift->x, c.y + shift->y};
            }
        }
        // Markers the picture laid on its pixel grid are placed by the line through their data
        // points.
        search.centres = placedByTheirLine(field, search.centres, picked->halfSize);
    }
    search.outcome = MarkerOutcome::Found;
    hooks.report(1.0);
    return search;
}

MarkerSearch findMarkersOfColour(CoverageField &field, PicturePoint press,
                                 const MarkerOptions &options, const WorkHooks &hooks)
{
    std::optional<MarkerShape> picked = pickMarkerAs(field, press, false);
    // Pressed where markers touch (a row of them may look like one strung on its line): a lone
    // marker of their shape is taken as the picked one.
    PicturePoint at = press;
    if (picked) {
        if (const std::optional<PicturePoint> lone = loneMarkerLike(field, press)) {
            at = *lone;
            picked = pickMarkerAs(field, at, false);
        }
    }
    // A pressed marker that shows no line of its own with its line's ink round it (the first
    // marker of a dashed line, or one between two gaps): strung.
    if (picked && !picked->strung && inkRound(field, picked->centre, picked->halfSize + 3.5)) {
        const std::optional<MarkerShape> strung = pickMarkerAs(field, at, true);
        if (strung) {
            return findMarkersLike(field, strung, options, hooks);
        }
    }
    MarkerSearch search = findMarkersLike(field, picked, options, hooks);
    // A series that stands on a line, though the pressed marker showed none, or a pressed mark
    // like nothing else (a small marker with its dashes' stubs, taken whole): again, as strung.
    if (search.outcome == MarkerOutcome::Found && !search.picked.strung &&
        (search.centres.size() < 2 || onALine(field, search))) {
        MarkerSearch strung = findMarkersLike(field, pickMarkerAs(field, at, true), options, hooks);
        if (strung.outcome == MarkerOutcome::Cancelled ||
            (strung.outcome == MarkerOutcome::Found && strung.picked.strung &&
             strung.centres.size() >= search.centres.size())) {
            return strung;
        }
    }
    return search;
}

// The series of the marker under the press, read in its own ink where the first read was pale,
// or where the press took the darker colour of see-through markers overlapping.
MarkerSearch findSeries(CoverageField &field, PicturePoint press, const MarkerOptions &options,
                        const WorkHooks &hooks)
{
    const MarkerSearch search = findMarkersOfColour(field, press, options, hooks);
    // The series is read again in its markers' own ink, from the marker picked (a lone one,
    // where the press fell on touching markers). Should that read lose markers, the first stands.
    if (search.outcome == MarkerOutcome::Found) {
        std::optional<Rgb> ink = fullerInk(field, search.picked, search.centres);
        if (!ink) {
            ink = palerInk(field, search.picked);
        }
        if (ink) {
            CoverageField truer(field.view(), *ink, field.tolerance(),
                                field.light().value_or(UnevenLight{}));
            MarkerSearch again = findMarkersOfColour(truer, search.picked.centre, options, hooks);
            if (again.outcome == MarkerOutcome::Cancelled ||
                (again.outcome == MarkerOutcome::Found &&
                 again.centres.size() >= search.centres.size())) {
                return again;
            }
        }
    }
    return search;
}

} // namespace
} // namespace markers

std::optional<MarkerShape> pickMarker(const CoverageField &field, PicturePoint press)
{
    return markers::pickMarkerAs(field, press, false);
}

bool markBesideText(const CoverageField &field, PicturePoint centre, double halfSize,
                    const std::vector<PicturePoint> &others, const SeriesSpread &spread)
{
    return markers::besideText(field, centre, halfSize, others, spread, false);
}

MarkerSearch findMarkers(CoverageField &field, PicturePoint press, const MarkerOptions &options,
                         const WorkHooks &hooks)
{
    MarkerSearch search = markers::findSeries(field, press, options, hooks);
    // A search that kept no marker found none: it is never offered as a find of no points.
    if (search.outcome == MarkerOutcome::Found && search.centres.empty()) {
        search.outcome = MarkerOutcome::NoMarkerAtPress;
    }
    // Nor is a stretch of a plain line, which matches itself all along the line.
    if (search.outcome == MarkerOutcome::Found && onlyPartOfALine(field, search.picked)) {
        search.outcome = MarkerOutcome::NoMarkerAtPress;
        search.centres.clear();
    }
    return search;
}

} // namespace tarlen
