#include "core/axes/page_axes.h"

#include "core/vector/plot_frame.h"
#include "core/vector/quarter_turn.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarlen {

namespace {

// Ticks are short strokes across their axis: longer ones are grid lines or plotted lines.
constexpr double kLongestTick = 15;
constexpr double kShortestTick = 0.5;
constexpr double kDigitHeight = 0.72; // of the font size, from the baseline up
// A filled upright rectangle at most this thick, and at least twice as long, is a stroke drawn
// as a bar: a tick or an axis line.
constexpr double kThickestBar = 2;

double luminance(DrawnColour c)
{
    return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue;
}

// Axes and ticks are drawn black or grey, light grey too, never white and never in colour.
bool isGrey(DrawnColour c)
{
    const int high = std::max({c.red, c.green, c.blue});
    const int low = std::min({c.red, c.green, c.blue});
    return high - low <= 40 && luminance(c) < 245;
}

struct Segment {
    PagePoint a;
    PagePoint b;
    DrawnColour colour;
    double width = 0;
};

// The line a thin filled bar draws: its middle from end to end, as wide as the bar is thick.
std::optional<Segment> barLine(const DrawnPath &path, const DrawnSubpath &subpath)
{
    const std::optional<PageRect> bar = rectangleOf(subpath);
    if (!bar)
        return std::nullopt;
    const double thick = std::min(bar->width(), bar->height());
    const double length = std::max(bar->width(), bar->height());
    if (!(thick > 0 && thick <= kThickestBar && length >= 2 * thick))
        return std::nullopt;
    const double midX = (bar->left + bar->right) / 2, midY = (bar->top + bar->bottom) / 2;
    if (bar->width() > bar->height())
        return Segment{{bar->left, midY}, {bar->right, midY}, path.colour, thick};
    return Segment{{midX, bar->top}, {midX, bar->bottom}, path.colour, thick};
}

// The straight pieces of the page's solid grey strokes, and the lines its thin grey bars draw:
// Bézier segments are no ticks.
std::vector<Segment> straightSegments(const PageDrawing &page)
{
    std::vector<Segment> segments;
    for (const DrawnPath &path : page.paths) {
        if (!isGrey(path.colour))
            continue;
        if (!path.stroked) {
            for (const DrawnSubpath &subpath : path.subpaths)
                if (const std::optional<Segment> line = barLine(path, subpath))
                    segments.push_back(*line);
            continue;
        }
        if (!path.dash.empty())
            continue;
        for (const DrawnSubpath &subpath : path.subpaths)
            for (std::size_t i = 1; i < subpath.points.size(); ++i)
                if (!subpath.points[i].control && !subpath.points[i - 1].control)
                    segments.push_back({subpath.points[i - 1].at, subpath.points[i].at, path.colour,
                                        path.lineWidth});
    }
    return segments;
}

// Along a level axis the picture's x runs, across it y; along an upright one y, across it x.
double alongOf(bool level, PagePoint p)
{
    return level ? p.x : p.y;
}
double acrossOf(bool level, PagePoint p)
{
    return level ? p.y : p.x;
}

// Ticks of one length standing side by side across one axis: for a level axis upright strokes
// reaching from `from` to `to` (page y), for an upright one level strokes (page x).
struct TickRow {
    bool level = true;
    double from = 0;
    double to = 0;
    DrawnColour colour;
    std::vector<double> at; // the ticks' places along the axis, in order
};

std::vector<TickRow> tickRows(const std::vector<Segment> &segments)
{
    std::vector<TickRow> rows;
    for (const Segment &s : segments)
        for (const bool level : {true, false}) {
            // A tick of a level axis is upright: its along coordinate stays.
            if (std::abs(alongOf(level, s.a) - alongOf(level, s.b)) > kCoordinatePrecision)
                continue;
            const double from = std::min(acrossOf(level, s.a), acrossOf(level, s.b));
            const double to = std::max(acrossOf(level, s.a), acrossOf(level, s.b));
            if (to - from < kShortestTick || to - from > kLongestTick)
                continue;
            const double at = (alongOf(level, s.a) + alongOf(level, s.b)) / 2;
            auto row = std::find_if(rows.begin(), rows.end(), [&](const TickRow &r) {
                return r.level == level && r.colour == s.colour &&
                       std::abs(r.from - from) <= kCoordinatePrecision &&
                       std::abs(r.to - to) <= kCoordinatePrecision;
            });
            if (row == rows.end()) {
                rows.push_back({level, from, to, s.colour, {}});
                row = rows.end() - 1;
            }
            if (std::none_of(row->at.begin(), row->at.end(),
                             [&](double t) { return std::abs(t - at) <= kCoordinatePrecision; }))
                row->at.push_back(at);
        }
    std::erase_if(rows, [](const TickRow &r) { return r.at.size() < 3; });
    for (TickRow &r : rows)
        std::sort(r.at.begin(), r.at.end());
    return rows;
}

// A run of text: characters drawn one after another on one baseline, in any direction, and a
// raised exponent after them in a smaller size.
struct TextRun {
    std::string main;
    std::string raised;
    PagePoint origin;  // where the main part's baseline starts
    PagePoint mainEnd; // and ends
    PagePoint lastEnd; // where the last character ends, raised or not
    PagePoint direction{1, 0};
    double size = 0;
    double raisedSize = 0;
    PageRect box;

    PagePoint up() const { return {direction.y, -direction.x}; }
    // The middle of the main part: half way along it, half a digit's height up.
    PagePoint centre() const
    {
        const PagePoint u = up();
        const double rise = kDigitHeight / 2 * size;
        return {(origin.x + mainEnd.x) / 2 + u.x * rise, (origin.y + mainEnd.y) / 2 + u.y * rise};
    }
};

void widen(PageRect &box, const DrawnCharacter &c, PagePoint up)
{
    const double h = kDigitHeight * c.size;
    for (const PagePoint p :
         {c.origin, c.end, PagePoint{c.origin.x + up.x * h, c.origin.y + up.y * h},
          PagePoint{c.end.x + up.x * h, c.end.y + up.y * h}}) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y);
        box.bottom = std::max(box.bottom, p.y);
    }
}

std::vector<TextRun> textRuns(const std::vector<DrawnCharacter> &characters)
{
    std::vector<TextRun> runs;
    const double inf = std::numeric_limits<double>::infinity();
    for (const DrawnCharacter &c : characters) {
        if (!(c.size > 0))
            continue;
        const double dx = c.end.x - c.origin.x, dy = c.end.y - c.origin.y;
        const double advance = std::hypot(dx, dy);
        const PagePoint own =
            advance > 1e-9 ? PagePoint{dx / advance, dy / advance} : PagePoint{1, 0};
        if (!runs.empty()) {
            TextRun &run = runs.back();
            const PagePoint d = run.direction, u = run.up();
            const bool sameDirection = advance <= 1e-9 || own.x * d.x + own.y * d.y > 0.999;
            const double gap =
                (c.origin.x - run.lastEnd.x) * d.x + (c.origin.y - run.lastEnd.y) * d.y;
            const double rise =
                (c.origin.x - run.origin.x) * u.x + (c.origin.y - run.origin.y) * u.y;
            const bool next = sameDirection && gap >= -0.1 * run.size && gap <= 0.6 * run.size;
            if (next && run.raised.empty() && std::abs(c.size - run.size) <= 0.1 * run.size &&
                std::abs(rise) <= 0.1 * run.size) {
                run.main += c.text;
                run.mainEnd = run.lastEnd = c.end;
                widen(run.box, c, u);
                continue;
            }
            const bool raisedSize = run.raised.empty()
                                        ? c.size < 0.9 * run.size
                                        : std::abs(c.size - run.raisedSize) <= 0.1 * run.raisedSize;
            if (next && raisedSize && rise >= 0.2 * run.size && rise <= 0.9 * run.size) {
                run.raised += c.text;
                run.raisedSize = c.size;
                run.lastEnd = c.end;
                widen(run.box, c, u);
                continue;
            }
        }
        TextRun run;
        run.main = c.text;
        run.origin = c.origin;
        run.mainEnd = run.lastEnd = c.end;
        run.direction = own;
        run.size = c.size;
        run.box = {inf, inf, -inf, -inf};
        widen(run.box, c, run.up());
        runs.push_back(std::move(run));
    }
    // Blanks carry no ink: a run of them is no label, and those at a run's ends belong to none.
    for (TextRun &run : runs) {
        const std::size_t first = run.main.find_first_not_of(' ');
        run.main = first == std::string::npos
                       ? std::string()
                       : run.main.substr(first, run.main.find_last_not_of(' ') + 1 - first);
    }
    std::erase_if(runs, [](const TextRun &r) { return r.main.empty(); });
    return runs;
}

// A row of ticks as one axis: where its line runs across (the axis line's place, or the ticks'
// inner end where there is no line) and how far along.
struct AxisCandidate {
    TickRow row;
    double place = 0;
    double start = 0;
    double end = 0;
    double lineWidth = 1;
    double outer = 0; // the ticks' or the line's outer edge, past which labels stand
    struct Label {
        std::size_t run;
        std::size_t tick;
        double standoff;
    };
    std::vector<Label> labels;

    // How far beyond its ticks the axis may still meet another: a step and a tenth of its span.
    double reach() const
    {
        double step = 0;
        for (std::size_t i = 1; i < row.at.size(); ++i)
            step = std::max(step, row.at[i] - row.at[i - 1]);
        return step + 0.1 * (row.at.back() - row.at.front());
    }
    bool runsPast(double along) const { return along >= start - reach() && along <= end + reach(); }
};

// The labels outside a row: the bottom axis's below it, the left axis's left of it.
double standoffOf(const AxisCandidate &axis, const PageRect &box)
{
    return axis.row.level ? box.top - axis.outer : axis.outer - box.right;
}

// The axes a row of ticks stands on: each line along it over three ticks or more, the longest
// first, with the ticks it runs over (two plots side by side give one row, two lines); the
// ticks no line runs over, three or more, as an axis with no line.
std::vector<AxisCandidate> axesOf(const TickRow &row, const std::vector<Segment> &segments)
{
    const bool level = row.level;
    std::vector<Segment> lines;
    for (const Segment &s : segments) {
        const double across = (acrossOf(level, s.a) + acrossOf(level, s.b)) / 2;
        if (std::abs(acrossOf(level, s.a) - acrossOf(level, s.b)) <= kCoordinatePrecision &&
            across >= row.from - kCoordinatePrecision && across <= row.to + kCoordinatePrecision)
            lines.push_back(s);
    }
    std::vector<AxisCandidate> axes;
    std::vector<bool> taken(row.at.size(), false);
    const auto over = [&](const Segment &s) {
        const double from = std::min(alongOf(level, s.a), alongOf(level, s.b));
        const double to = std::max(alongOf(level, s.a), alongOf(level, s.b));
        std::vector<std::size_t> ticks;
        for (std::size_t t = 0; t < row.at.size(); ++t)
            if (!taken[t] && row.at[t] >= from - kCoordinatePrecision &&
                row.at[t] <= to + kCoordinatePrecision)
                ticks.push_back(t);
        return ticks;
    };
    const auto length = [&](const Segment &s) {
        return std::abs(alongOf(level, s.a) - alongOf(level, s.b));
    };
    // The line over the most ticks not yet taken (the longer of two over as many) and again.
    for (;;) {
        const Segment *best = nullptr;
        std::vector<std::size_t> bestTicks;
        for (const Segment &s : lines) {
            std::vector<std::size_t> ticks = over(s);
            if (ticks.size() > bestTicks.size() ||
                (best && ticks.size() == bestTicks.size() && length(s) > length(*best))) {
                best = &s;
                bestTicks = std::move(ticks);
            }
        }
        if (!best || bestTicks.size() < 3)
            break;
        AxisCandidate axis;
        axis.row = row;
        axis.row.at.clear();
        axis.place = (acrossOf(level, best->a) + acrossOf(level, best->b)) / 2;
        axis.start = std::min(alongOf(level, best->a), alongOf(level, best->b));
        axis.end = std::max(alongOf(level, best->a), alongOf(level, best->b));
        axis.lineWidth = best->width;
        for (const std::size_t t : bestTicks) {
            taken[t] = true;
            axis.row.at.push_back(row.at[t]);
        }
        axes.push_back(std::move(axis));
    }
    AxisCandidate bare;
    bare.row = row;
    bare.row.at.clear();
    for (std::size_t t = 0; t < row.at.size(); ++t)
        if (!taken[t])
            bare.row.at.push_back(row.at[t]);
    if (bare.row.at.size() >= 3) {
        // No line: the axis is where the ticks end away from their labels.
        bare.place = level ? row.from : row.to;
        bare.start = bare.row.at.front();
        bare.end = bare.row.at.back();
        axes.push_back(std::move(bare));
    }
    return axes;
}

// The labels of an axis: the text runs beyond its outer edge centred on its ticks.
void matchLabels(AxisCandidate &axis, const std::vector<TextRun> &runs)
{
    const TickRow &row = axis.row;
    const bool level = row.level;
    axis.outer = level ? std::max(row.to, axis.place + axis.lineWidth / 2)
                       : std::min(row.from, axis.place - axis.lineWidth / 2);

    // Each run beyond the outer edge on the tick it is centred on, when no other tick rivals it.
    std::vector<AxisCandidate::Label> matches;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const TextRun &run = runs[r];
        const double standoff = standoffOf(axis, run.box);
        if (standoff < -1 || standoff > 3 * run.size + 5)
            continue;
        const double along = alongOf(level, run.centre());
        const double extent = level ? run.box.width() : run.box.height();
        const double tolerance = std::max(2.0, 0.3 * extent);
        double best = std::numeric_limits<double>::infinity(), second = best;
        std::size_t bestTick = 0;
        for (std::size_t t = 0; t < row.at.size(); ++t) {
            const double d = std::abs(row.at[t] - along);
            if (d < best) {
                second = best;
                best = d;
                bestTick = t;
            } else if (d < second) {
                second = d;
            }
        }
        if (best <= tolerance && second >= best + 1)
            matches.push_back({r, bestTick, standoff});
    }
    // One label a tick, the nearest; all in the one row (column) labels stand in, so a title
    // centred on a tick farther out is none.
    std::sort(matches.begin(), matches.end(), [&](const auto &p, const auto &q) {
        return std::abs(alongOf(level, runs[p.run].centre()) - row.at[p.tick]) <
               std::abs(alongOf(level, runs[q.run].centre()) - row.at[q.tick]);
    });
    std::vector<AxisCandidate::Label> unique;
    for (const AxisCandidate::Label &m : matches)
        if (std::none_of(unique.begin(), unique.end(),
                         [&](const AxisCandidate::Label &u) { return u.tick == m.tick; }))
            unique.push_back(m);
    if (unique.empty())
        return;
    std::vector<double> standoffs, sizes;
    for (const AxisCandidate::Label &m : unique) {
        standoffs.push_back(m.standoff);
        sizes.push_back(runs[m.run].size);
    }
    std::nth_element(standoffs.begin(), standoffs.begin() + long(standoffs.size() / 2),
                     standoffs.end());
    std::nth_element(sizes.begin(), sizes.begin() + long(sizes.size() / 2), sizes.end());
    const double rowStandoff = standoffs[standoffs.size() / 2];
    const double size = sizes[sizes.size() / 2];
    for (const AxisCandidate::Label &m : unique)
        if (std::abs(m.standoff - rowStandoff) <= std::max(3.0, 0.6 * size))
            axis.labels.push_back(m);
    std::sort(axis.labels.begin(), axis.labels.end(),
              [](const auto &p, const auto &q) { return p.tick < q.tick; });
}

// Whether a bottom and a left axis are one plot's: each reaches the other's place.
bool meet(const AxisCandidate &bottom, const AxisCandidate &left)
{
    return bottom.runsPast(left.place) && left.runsPast(bottom.place) &&
           left.place <= bottom.row.at.front() + kCoordinatePrecision;
}

// The text by an axis's far end that is no label: a factor or an offset, or a title.
std::optional<std::size_t> modifierRun(const AxisCandidate &axis, const std::vector<TextRun> &runs)
{
    const auto used = [&](std::size_t r) {
        return std::any_of(axis.labels.begin(), axis.labels.end(),
                           [r](const AxisCandidate::Label &l) { return l.run == r; });
    };
    double size = 0, rowFar = 0, lastRight = -std::numeric_limits<double>::infinity();
    for (const AxisCandidate::Label &l : axis.labels) {
        const TextRun &run = runs[l.run];
        size = std::max(size, run.size);
        rowFar = std::max(rowFar,
                          axis.row.level ? run.box.bottom - axis.outer : axis.outer - run.box.left);
        lastRight = std::max(lastRight, run.box.right);
    }
    std::optional<std::size_t> nearest;
    double nearestDistance = std::numeric_limits<double>::infinity();
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (used(r))
            continue;
        const PageRect &box = runs[r].box;
        double distance = 0;
        if (axis.row.level) {
            // Right of the label row's end, or below the row near the axis's end.
            const double along = runs[r].centre().x;
            const double top = box.top - axis.outer;
            const bool farEnd = along >= axis.start + 0.7 * (axis.end - axis.start);
            const bool besideRow = box.left > lastRight && top >= -1 && top < rowFar;
            const bool belowRow = top >= rowFar && top <= rowFar + 2.5 * size;
            // Within a few characters of the axis's end: farther is another plot's text.
            const bool nearEnd = box.left <= axis.end + 3 * size;
            if (!farEnd || !nearEnd || !(besideRow || belowRow))
                continue;
            distance = std::hypot(std::max(0.0, box.left - axis.end), std::max(0.0, top));
        } else {
            // Above the axis's top end, where a plotting program writes its factor rightwards.
            const double h = std::max(8.0, size);
            const bool above = box.bottom <= axis.start + 1 && box.bottom >= axis.start - 4 * h;
            const bool beside = box.right >= axis.place - 6 * h && box.left <= axis.place + 14 * h;
            if (!above || !beside)
                continue;
            distance = std::hypot(std::max({0.0, box.left - axis.place, axis.place - box.right}),
                                  axis.start - box.bottom);
        }
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = r;
        }
    }
    return nearest;
}

// The axis in picture pixels.
FoundLine lineOf(const AxisCandidate &axis, double pixelsPerPoint)
{
    const auto pixel = [&](double points) { return points * pixelsPerPoint - 0.5; };
    FoundLine line;
    line.level = axis.row.level;
    line.offset = pixel(axis.place);
    line.start = pixel(axis.start);
    line.end = pixel(axis.end);
    line.thickness = std::max(1.0, axis.lineWidth * pixelsPerPoint);
    return line;
}

AxisReadout readoutOf(const AxisCandidate &axis, const std::vector<TextRun> &runs,
                      double pixelsPerPoint)
{
    const auto pixel = [&](double points) { return points * pixelsPerPoint - 0.5; };
    AxisReadout out;
    const FoundLine line = lineOf(axis, pixelsPerPoint);
    out.line = line;
    const bool outside = axis.row.level ? axis.row.to > axis.place + kCoordinatePrecision
                                        : axis.row.from < axis.place - kCoordinatePrecision;
    const bool inside = axis.row.level ? axis.row.from < axis.place - kCoordinatePrecision
                                       : axis.row.to > axis.place + kCoordinatePrecision;
    for (const double at : axis.row.at)
        out.ticks.push_back({pixel(at), outside, inside, true});
    for (const AxisCandidate::Label &l : axis.labels) {
        const TextRun &run = runs[l.run];
        LabelOnTick label{pixel(axis.row.at[l.tick]), {run.main, run.raised}, run.main, {}};
        label.refusal = labelRefusal(run.main);
        out.labels.push_back(std::move(label));
    }
    std::optional<AxisModifier> modifier;
    if (!out.labels.empty())
        if (const std::optional<std::size_t> r = modifierRun(axis, runs)) {
            const TextRun &run = runs[*r];
            // An axis title there is no factor; anything else is one, read exactly or refused.
            if (!isAxisTitle(run.main + run.raised)) {
                out.modifier = LabelText{run.main, run.raised};
                modifier = axisModifier(*out.modifier);
                if (!modifier) {
                    out.decline = AxisDecline::ModifierUnreadable;
                    out.named = run.main + run.raised;
                    return out;
                }
            }
        }
    return withScaleDecided(std::move(out), line, modifier);
}

// Where a run's text goes, as one of the four ways a page runs text.
enum class Heading { Rightwards, Upwards, Leftwards, Downwards };

Heading headingOf(const TextRun &run)
{
    const PagePoint d = run.direction;
    if (std::abs(d.x) >= std::abs(d.y))
        return d.x >= 0 ? Heading::Rightwards : Heading::Leftwards;
    return d.y < 0 ? Heading::Upwards : Heading::Downwards;
}

// Whether most of an axis's labels run one of the given ways.
bool labelsMostlyRun(const AxisCandidate *axis, const std::vector<TextRun> &runs,
                     std::initializer_list<Heading> ways)
{
    if (!axis || axis->labels.empty())
        return false;
    const auto going = std::count_if(axis->labels.begin(), axis->labels.end(), [&](const auto &l) {
        return std::find(ways.begin(), ways.end(), headingOf(runs[l.run])) != ways.end();
    });
    return 2 * std::size_t(going) > axis->labels.size();
}

// The turn of the plot whose axes were found, from where they stand and the way their labels
// run. Turned a quarter to the left, the plot's y axis lies at the bottom with no left axis
// meeting it (its x axis stands at the right), its labels running upwards (leftwards, R's);
// turned to the right, its x axis stands at the left with no bottom axis (its y axis lies at the
// top), its labels running downwards. An upright plot's labels turned to fit (matplotlib's
// rotation, R's las) come with both axes.
std::optional<QuarterTurn> turnOf(const AxisCandidate *bottom, const AxisCandidate *left,
                                  const std::vector<TextRun> &runs)
{
    if (!left && labelsMostlyRun(bottom, runs, {Heading::Upwards, Heading::Leftwards}))
        return QuarterTurn::Left;
    if (!bottom && labelsMostlyRun(left, runs, {Heading::Downwards}))
        return QuarterTurn::Right;
    return std::nullopt;
}

// An axis read on the page turned upright, placed back on the page as drawn: its line, ticks,
// labels and references. A level line turns upright and an upright one level.
void placeBack(AxisReadout &axis, QuarterTurn turn, const PageDrawing &page, double pixelsPerPoint)
{
    if (!axis.line)
        return;
    // Picture pixels of the upright page to those of the page as drawn.
    const auto back = [&](PicturePoint p) {
        const PagePoint at =
            turnedBack({(p.x + 0.5) / pixelsPerPoint, (p.y + 0.5) / pixelsPerPoint}, turn, page);
        return PicturePoint{at.x * pixelsPerPoint - 0.5, at.y * pixelsPerPoint - 0.5};
    };
    const FoundLine upright = *axis.line;
    const PicturePoint a = back(upright.at(upright.start)), b = back(upright.at(upright.end));
    FoundLine line = upright;
    line.level = !upright.level;
    const auto alongOf = [&](PicturePoint p) { return line.level ? p.x : p.y; };
    const auto acrossOf = [&](PicturePoint p) { return line.level ? p.y : p.x; };
    const double length = alongOf(b) - alongOf(a);
    line.slope = length != 0 ? (acrossOf(b) - acrossOf(a)) / length : 0;
    line.offset = acrossOf(a) - line.slope * alongOf(a);
    line.start = std::min(alongOf(a), alongOf(b));
    line.end = std::max(alongOf(a), alongOf(b));
    axis.line = line;
    for (FoundTick &tick : axis.ticks)
        tick.along = alongOf(back(upright.at(tick.along)));
    for (LabelOnTick &label : axis.labels)
        label.along = alongOf(back(upright.at(label.along)));
    if (axis.calibration) {
        axis.calibration->first = back(axis.calibration->first);
        axis.calibration->second = back(axis.calibration->second);
    }
}

// The axes chosen among those found: the bottom and the left one of one plot.
struct ChosenAxes {
    const AxisCandidate *bottom = nullptr;
    const AxisCandidate *left = nullptr;
    bool apart = false; // the axes nearest the point given are two plots'
};

// With a point (page points), the nearest axes below and left of it that run past it, else the
// lowest bottom axis; each with the other axis of its plot.
ChosenAxes chooseAxes(const std::vector<AxisCandidate> &bottoms,
                      const std::vector<AxisCandidate> &lefts, std::optional<PagePoint> pointed)
{
    ChosenAxes chosen;
    const AxisCandidate *&bottom = chosen.bottom;
    const AxisCandidate *&left = chosen.left;
    // The left axis meeting a bottom one nearest its first tick, and the other way round.
    const auto leftOf = [&](const AxisCandidate &b) {
        const AxisCandidate *found = nullptr;
        for (const AxisCandidate &l : lefts)
            if (meet(b, l) && (!found || l.place > found->place))
                found = &l;
        return found;
    };
    const auto bottomOf = [&](const AxisCandidate &l) {
        const AxisCandidate *found = nullptr;
        for (const AxisCandidate &b : bottoms)
            if (meet(b, l) && (!found || b.place < found->place))
                found = &b;
        return found;
    };
    if (pointed) {
        const PagePoint p = *pointed;
        for (const AxisCandidate &b : bottoms)
            if (b.place >= p.y - 1 && b.runsPast(p.x) && (!bottom || b.place < bottom->place))
                bottom = &b;
        for (const AxisCandidate &l : lefts)
            if (l.place <= p.x + 1 && l.runsPast(p.y) && (!left || l.place > left->place))
                left = &l;
        if (bottom && left && !meet(*bottom, *left)) {
            chosen.apart = true;
            return chosen;
        }
        if (bottom && !left)
            left = leftOf(*bottom);
        if (left && !bottom)
            bottom = bottomOf(*left);
    }
    if (!bottom && !left) {
        for (const AxisCandidate &b : bottoms)
            if (!bottom || b.place > bottom->place)
                bottom = &b;
        if (bottom)
            left = leftOf(*bottom);
        else
            for (const AxisCandidate &l : lefts)
                if (!left || l.place < left->place)
                    left = &l;
    }
    return chosen;
}

std::optional<AxesReadout> readAxes(const PageDrawing &page, double pixelsPerPoint,
                                    std::optional<PicturePoint> pointedAt, bool mayTurn)
{
    const std::vector<Segment> segments = straightSegments(page);
    const std::vector<TextRun> runs = textRuns(page.characters);
    std::vector<AxisCandidate> bottoms, lefts;
    for (const TickRow &row : tickRows(segments))
        for (AxisCandidate &axis : axesOf(row, segments)) {
            matchLabels(axis, runs);
            if (!axis.labels.empty())
                (row.level ? bottoms : lefts).push_back(std::move(axis));
        }
    if (bottoms.empty() && lefts.empty())
        return std::nullopt;

    std::optional<PagePoint> pointed;
    if (pointedAt)
        pointed =
            PagePoint{(pointedAt->x + 0.5) / pixelsPerPoint, (pointedAt->y + 0.5) / pixelsPerPoint};
    const ChosenAxes chosen = chooseAxes(bottoms, lefts, pointed);
    if (chosen.apart) {
        // Axes of two plots: neither is read, lest one plot's x go with another's y.
        AxesReadout apart;
        apart.x.line = lineOf(*chosen.bottom, pixelsPerPoint);
        apart.y.line = lineOf(*chosen.left, pixelsPerPoint);
        apart.x.decline = apart.y.decline = AxisDecline::AxesApart;
        return apart;
    }
    // A plot turned a quarter is read on the page turned back, where it stands upright, so
    // that its x axis is read as x, then placed back on the page as drawn. Where the turned
    // page shows no axes, the labels were turned on an upright plot: it is read as it stands.
    if (const std::optional<QuarterTurn> turn = turnOf(chosen.bottom, chosen.left, runs);
        turn && mayTurn) {
        std::optional<PicturePoint> uprightPointed;
        if (pointed) {
            const PagePoint p = turnedUpright(*pointed, *turn, page);
            uprightPointed = PicturePoint{p.x * pixelsPerPoint - 0.5, p.y * pixelsPerPoint - 0.5};
        }
        if (std::optional<AxesReadout> readout =
                readAxes(uprightDrawing(page, *turn), pixelsPerPoint, uprightPointed, false)) {
            placeBack(readout->x, *turn, page, pixelsPerPoint);
            placeBack(readout->y, *turn, page, pixelsPerPoint);
            return readout;
        }
    }
    AxesReadout readout;
    if (chosen.bottom)
        readout.x = readoutOf(*chosen.bottom, runs, pixelsPerPoint);
    if (chosen.left)
        readout.y = readoutOf(*chosen.left, runs, pixelsPerPoint);
    return readout;
}

} // namespace

std::optional<AxesReadout> readPageAxes(const PageDrawing &page, double pixelsPerPoint,
                                        std::optional<PicturePoint> pointedAt)
{
    return readAxes(page, pixelsPerPoint, pointedAt, true);
}

} // namespace tarlen
