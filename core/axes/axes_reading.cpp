#include "core/axes/axes_reading.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <utility>

namespace tarlen {

namespace {

// A search beside the caller's runs on a thread of its own, or, where none can be started, on the
// caller's when its result is asked for.
constexpr std::launch kBeside = std::launch::async | std::launch::deferred;
constexpr float kInk = 0.4f; // coverage from which a pixel belongs to a label
// How far from an axis of one pixel its labels are looked for; farther beside a thicker one, as
// on a scan of a higher resolution.
constexpr double kLabelDepth = 100;

struct Component {
    PixelBox box;
    std::vector<std::pair<int, int>> pixels;
};

// The connected pieces of ink wholly inside a zone: a piece that runs out of the zone (into the
// axis, a tick or the zone's far edge) belongs to something else and is left out.
std::vector<Component> componentsIn(const CoverageField &field, PixelBox rect,
                                    const std::function<bool(int, int)> &inZone)
{
    const PictureView &view = field.view();
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, view.width);
    rect.bottom = std::min(rect.bottom, view.height);
    std::vector<Component> components;
    if (rect.width() <= 0 || rect.height() <= 0)
        return components;
    const int w = rect.width();
    std::vector<signed char> state(std::size_t(w) * std::size_t(rect.height()), 0);
    auto index = [&](int x, int y) {
        return std::size_t(y - rect.top) * std::size_t(w) + std::size_t(x - rect.left);
    };
    // The field's row read passes over the paper without unmixing it: the zone is wide.
    std::vector<float> coverage(std::size_t(w), 0);
    for (int y = rect.top; y < rect.bottom; ++y) {
        field.row(y, rect.left, rect.right, coverage.data());
        for (int x = rect.left; x < rect.right; ++x)
            state[index(x, y)] = coverage[std::size_t(x - rect.left)] >= kInk ? 1 : 0;
    }
    std::vector<std::pair<int, int>> stack;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            if (state[index(x, y)] != 1 || !inZone(x, y))
                continue;
            Component c;
            c.box = {x, y, x + 1, y + 1};
            bool cut = false;
            stack.assign(1, {x, y});
            state[index(x, y)] = 2;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                c.pixels.push_back({px, py});
                c.box.left = std::min(c.box.left, px);
                c.box.right = std::max(c.box.right, px + 1);
                c.box.top = std::min(c.box.top, py);
                c.box.bottom = std::max(c.box.bottom, py + 1);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = px + dx, ny = py + dy;
                        const bool inRect = nx >= rect.left && ny >= rect.top && nx < rect.right &&
                                            ny < rect.bottom;
                        const bool inked =
                            inRect ? state[index(nx, ny)] != 0 : field.at(nx, ny) >= kInk;
                        if (!inked)
                            continue;
                        if (!inRect || !inZone(nx, ny)) {
                            cut = true;
                            continue;
                        }
                        signed char &s = state[index(nx, ny)];
                        if (s == 1) {
                            s = 2;
                            stack.push_back({nx, ny});
                        }
                    }
            }
            if (!cut)
                components.push_back(std::move(c));
        }
    return components;
}

// A label: pieces on one line of text close together, a raised exponent apart.
struct LabelGroup {
    PixelBox box;
    PixelBox mainBox;
    std::vector<std::size_t> main;
    std::vector<std::size_t> raised;
    PixelBox raisedBox;

    double centreX() const { return (box.left + box.right - 1) / 2.0; }
    double centreY() const { return (box.top + box.bottom - 1) / 2.0; }
    int mainHeight() const { return mainBox.height(); }
};

PixelBox united(PixelBox a, PixelBox b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

std::vector<LabelGroup> groupLabels(const std::vector<Component> &components)
{
    std::vector<std::size_t> order(components.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return components[a].box.left < components[b].box.left;
    });
    struct Open {
        PixelBox box;
        std::vector<std::size_t> parts;
    };
    std::vector<Open> open;
    for (std::size_t i : order) {
        const PixelBox &c = components[i].box;
        Open *joined = nullptr;
        for (Open &g : open) {
            const int gap = c.left - g.box.right;
            const int height = std::max(g.box.height(), c.height());
            const bool overlaps = c.top < g.box.bottom && c.bottom > g.box.top;
            if (overlaps && gap <= std::max(2.0, 0.6 * height)) {
                joined = &g;
                break;
            }
        }
        if (joined) {
            joined->box = united(joined->box, c);
            joined->parts.push_back(i);
        } else {
            open.push_back({c, {i}});
        }
    }
    std::vector<LabelGroup> groups;
    for (const Open &g : open) {
        // The tallest piece sets the line of text; a piece right of it whose foot stands above
        // the middle of that line is a raised exponent.
        std::size_t tallest = g.parts.front();
        for (std::size_t p : g.parts)
            if (components[p].box.height() > components[tallest].box.height())
                tallest = p;
        const PixelBox &t = components[tallest].box;
        LabelGroup label;
        label.box = g.box;
        // Only the pieces that end the label can be raised: a minus before digits is not.
        std::vector<std::size_t> parts = g.parts;
        std::sort(parts.begin(), parts.end(), [&](std::size_t a, std::size_t b) {
            return components[a].box.left < components[b].box.left;
        });
        std::size_t firstRaised = parts.size();
        while (firstRaised > 0) {
            const PixelBox &b = components[parts[firstRaised - 1]].box;
            const bool raised = b.left > t.left && b.bottom <= t.top + t.height() / 2 + 1 &&
                                b.height() < t.height();
            if (!raised)
                break;
            --firstRaised;
        }
        bool anyMain = false, anyRaised = false;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const std::size_t p = parts[k];
            const PixelBox &b = components[p].box;
            if (k >= firstRaised) {
                label.raised.push_back(p);
                label.raisedBox = anyRaised ? united(label.raisedBox, b) : b;
                anyRaised = true;
            } else {
                label.main.push_back(p);
                label.mainBox = anyMain ? united(label.mainBox, b) : b;
                anyMain = true;
            }
        }
        if (label.mainHeight() >= 4)
            groups.push_back(std::move(label));
    }
    return groups;
}

// The pieces' own ink on white paper, two pixels round.
LabelPatch patchOf(const CoverageField &field, const std::vector<Component> &components,
                   const std::vector<std::size_t> &parts)
{
    PixelBox box = components[parts.front()].box;
    for (std::size_t p : parts)
        box = united(box, components[p].box);
    box = {box.left - 2, box.top - 2, box.right + 2, box.bottom + 2};
    LabelPatch patch;
    patch.box = box;
    patch.width = box.width();
    patch.height = box.height();
    patch.grey.assign(std::size_t(patch.width) * std::size_t(patch.height), 255);
    for (std::size_t p : parts)
        for (const auto &[x, y] : components[p].pixels)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int px = x + dx, py = y + dy;
                    const std::size_t i = std::size_t(py - box.top) * std::size_t(patch.width) +
                                          std::size_t(px - box.left);
                    const float cover = std::clamp(field.at(px, py), 0.0f, 1.0f);
                    patch.grey[i] =
                        std::min(patch.grey[i], std::uint8_t(std::lround(255 * (1 - cover))));
                }
    return patch;
}

// The line of a label read through the reader. The small marks low between its digits (a
// decimal point or comma, a thousands separator) are too small for an OCR engine to be sure of:
// the digits between them are read apart and each mark put back by its shape, a comma reaching
// below the digits' foot. `whole` is the patch of the whole line.
std::optional<std::string> readMain(const CoverageField &field,
                                    const std::vector<Component> &components,
                                    const LabelGroup &group, const LabelPatch &whole,
                                    LabelReader &reader)
{
    const int height = group.mainHeight();
    int foot = group.mainBox.top;
    for (std::size_t p : group.main)
        if (components[p].box.height() >= 0.6 * height)
            foot = std::max(foot, components[p].box.bottom);
    std::vector<std::vector<std::size_t>> runs(1);
    std::string marks;
    for (std::size_t k = 0; k < group.main.size(); ++k) {
        const PixelBox &b = components[group.main[k]].box;
        const bool between = k > 0 && k + 1 < group.main.size();
        const bool small =
            b.height() <= std::max(2.0, 0.45 * height) && b.width() <= std::max(2.0, 0.35 * height);
        const bool low = b.top >= group.mainBox.top + 0.55 * height;
        if (between && small && low) {
            marks += b.bottom > foot ? ',' : '.';
            runs.emplace_back();
        } else {
            runs.back().push_back(group.main[k]);
        }
    }
    if (marks.empty())
        return reader.read(whole);
    std::string text;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        if (runs[r].empty())
            return std::nullopt;
        const std::optional<std::string> digits = reader.read(patchOf(field, components, runs[r]));
        if (!digits)
            return std::nullopt;
        text += *digits;
        if (r < marks.size())
            text += marks[r];
    }
    return text;
}

LabelText readGroup(const CoverageField &field, const std::vector<Component> &components,
                    const LabelGroup &group, const LabelPatch &whole, LabelReader &reader)
{
    LabelText text;
    if (std::optional<std::string> main = readMain(field, components, group, whole, reader))
        text.main = *main;
    if (!group.raised.empty())
        if (std::optional<std::string> raised =
                reader.read(patchOf(field, components, group.raised)))
            text.raised = *raised;
    return text;
}

std::string withoutBlanks(std::string_view text)
{
    std::string out;
    for (const char c : text)
        if (c != ' ')
            out += c;
    return out;
}

// A label from its two readings: the digits reading (marks put back by shape) gives the number,
// the reading with letters and all tells what stands beside it (a prefix, a unit) or that it is
// no number. Where that reading shows letters in place of digits, the digits reading alone
// gives the number, and only where it parses.
LabelOnTick combinedLabel(double along, const LabelText &digits,
                          const std::optional<std::string> &words)
{
    LabelOnTick label{along, digits, words ? *words : normalisedLabel(digits).main, {}};
    if (!words) {
        // Nothing read with letters: the digits alone, a leading zero refused all the same.
        if (labelRefusal(digits.main) == LabelRefusal::LeadingZero)
            label.refusal = LabelRefusal::LeadingZero;
        return label;
    }
    if ((label.refusal = labelRefusal(*words)))
        return label;
    if (labelRefusal(digits.main) == LabelRefusal::LeadingZero) {
        label.refusal = LabelRefusal::LeadingZero;
        return label;
    }
    const std::string asDigits = withDigitLookalikes(*words);
    const bool lookalikes = asDigits != normalisedLabel({*words, {}}).main;
    const NumberAndRest seen = splitNumber(asDigits);
    const bool suffixed = !seen.rest.empty() && seen.rest.front() != 'x' &&
                          seen.rest.front() != 'e' && seen.rest.front() != 'E';
    if (!suffixed)
        return label;
    // 200 k read as 200x under digits: the number from the readings, the rest from the words.
    const NumberAndRest read = splitNumber(digits.main);
    const std::string number = withoutBlanks(read.number);
    if (lookalikes ? number.empty() : !number.starts_with(withoutBlanks(seen.number))) {
        label.text = {}; // the two readings disagree on the number: unread
        return label;
    }
    label.text.main = (lookalikes ? read.number : seen.number) + " " + seen.rest;
    return label;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// A label group on the tick it is centred on.
struct LabelMatch {
    std::size_t group;
    std::size_t tick;
    double distance;
    double standoff; // the label's near edge from the axis
};

// The pieces of text beside the axis, out to the depth its labels may take.
std::vector<Component> componentsBesideAxis(const CoverageField &field, const FoundLine &line)
{
    const double near = line.thickness / 2 + 1;
    const double depth = kLabelDepth * std::max(1.0, line.thickness);
    const double margin = 40;
    const PicturePoint a = line.at(line.start - margin);
    const PicturePoint b = line.at(line.end + margin);
    PixelBox rect;
    if (line.level)
        rect = {int(a.x), int(std::min(a.y, b.y)), int(b.x) + 1,
                int(std::max(a.y, b.y) + depth) + 2};
    else
        rect = {int(std::min(a.x, b.x) - depth) - 2, int(a.y), int(std::max(a.x, b.x)) + 2,
                int(b.y) + 1};
    return componentsIn(field, rect, [&](int x, int y) {
        const double o = line.outsideOf(x, y);
        const double s = line.alongOf(x, y);
        return o > near && o <= near + depth && s >= line.start - margin && s <= line.end + margin;
    });
}

// Each group on the major tick it is centred on, if one is near enough and no other tick
// rivals it; one label a tick, the nearer one.
std::vector<LabelMatch> labelsOnTicks(const FoundLine &line, const std::vector<LabelGroup> &groups,
                                      const std::vector<FoundTick> &ticks)
{
    std::vector<LabelMatch> matches;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const LabelGroup &label = groups[g];
        // A label is centred on its tick across the axis: for the y axis the line of text
        // without its raised exponent is.
        const double along =
            line.level ? line.alongOf(label.centreX(), label.centreY())
                       : line.alongOf(label.box.right - 1.0,
                                      (label.mainBox.top + label.mainBox.bottom - 1) / 2.0);
        const double size = line.level ? label.box.width() : label.box.height();
        const double tolerance = std::max(2.5, (line.level ? 0.2 : 0.3) * size);
        double best = std::numeric_limits<double>::infinity(), second = best;
        std::size_t bestTick = 0;
        for (std::size_t t = 0; t < ticks.size(); ++t) {
            if (!ticks[t].major)
                continue;
            const double d = std::abs(ticks[t].along - along);
            if (d < best) {
                second = best;
                best = d;
                bestTick = t;
            } else if (d < second) {
                second = d;
            }
        }
        if (best > tolerance || second < best + 2)
            continue;
        const double standoff = line.level ? line.outsideOf(label.centreX(), label.box.top)
                                           : line.outsideOf(label.box.right - 1, label.centreY());
        matches.push_back({g, bestTick, best, standoff});
    }
    std::sort(matches.begin(), matches.end(),
              [](const LabelMatch &p, const LabelMatch &q) { return p.distance < q.distance; });
    std::vector<LabelMatch> unique;
    for (const LabelMatch &m : matches)
        if (std::none_of(unique.begin(), unique.end(),
                         [&](const LabelMatch &u) { return u.tick == m.tick; }))
            unique.push_back(m);
    return unique;
}

// The labels kept, in their order along the axis, with the row they stand in.
struct LabelRow {
    std::vector<LabelMatch> kept;
    double standoff = 0;   // the row's median distance from the axis
    double textHeight = 0; // the labels' median height
};

// The labels stand in one row below the x axis, one column left of the y axis: an axis
// title further out is no label even where it is centred on a tick.
LabelRow labelRow(const std::vector<LabelMatch> &unique, const std::vector<LabelGroup> &groups,
                  const std::vector<FoundTick> &ticks)
{
    std::vector<double> standoffs, heights;
    for (const LabelMatch &m : unique) {
        standoffs.push_back(m.standoff);
        heights.push_back(groups[m.group].mainHeight());
    }
    LabelRow row;
    row.standoff = median(standoffs);
    row.textHeight = median(heights);
    for (const LabelMatch &m : unique)
        if (std::abs(m.standoff - row.standoff) <= std::max(3.0, 0.6 * row.textHeight))
            row.kept.push_back(m);
    std::sort(row.kept.begin(), row.kept.end(), [&](const LabelMatch &p, const LabelMatch &q) {
        return ticks[p.tick].along < ticks[q.tick].along;
    });
    return row;
}

// A text by the axis's far end that is no label on a tick: a factor or an offset, with the
// pieces it is made of.
struct ModifierText {
    std::vector<Component> components;
    std::optional<LabelGroup> group;
};

// Beside or below the x axis's row of labels, towards its far end.
std::optional<LabelGroup> xModifierGroup(const FoundLine &line,
                                         const std::vector<LabelGroup> &groups, const LabelRow &row)
{
    double rowFar = row.standoff;
    double lastRight = -std::numeric_limits<double>::infinity();
    for (const LabelMatch &m : row.kept) {
        const LabelGroup &g = groups[m.group];
        rowFar = std::max(rowFar, line.outsideOf(g.centreX(), g.box.bottom - 1));
        lastRight = std::max(lastRight, line.alongOf(g.box.right - 1, g.centreY()));
    }
    for (std::size_t g = 0; g < groups.size(); ++g) {
        if (std::any_of(row.kept.begin(), row.kept.end(),
                        [g](const LabelMatch &m) { return m.group == g; }))
            continue;
        const LabelGroup &label = groups[g];
        const double along = line.alongOf(label.centreX(), label.centreY());
        const double top = line.outsideOf(label.centreX(), label.box.top);
        const bool farEnd = along >= line.start + 0.7 * (line.end - line.start);
        const bool besideRow = label.box.left > lastRight && top < rowFar;
        const bool belowRow = top >= rowFar && top <= rowFar + 2.5 * row.textHeight;
        if (farEnd && (besideRow || belowRow))
            return label;
    }
    return std::nullopt;
}

// Above the frame's top-left corner, where the left axis ends: a plotting program writes its
// factor from there rightwards, so the text nearest the corner.
ModifierText yModifierText(const CoverageField &field, const FoundLine &line, const LabelRow &row)
{
    ModifierText text;
    const PicturePoint top = line.at(line.start);
    const int h = int(std::max(8.0, row.textHeight));
    const PixelBox above{int(top.x) - 6 * h, int(top.y) - 4 * h, int(top.x) + 14 * h,
                         int(top.y - line.thickness) - 2};
    text.components = componentsIn(field, above, [&](int x, int y) {
        return x >= above.left && x < above.right && y >= above.top && y < above.bottom;
    });
    double nearest = std::numeric_limits<double>::infinity();
    for (const LabelGroup &g : groupLabels(text.components)) {
        const double dx = std::max({0.0, g.box.left - top.x, top.x - g.box.right});
        const double dy = std::max(0.0, top.y - g.box.bottom);
        if (std::hypot(dx, dy) < nearest) {
            nearest = std::hypot(dx, dy);
            text.group = g;
        }
    }
    return text;
}

// The factor or offset text of the axis, when it has labels at all.
ModifierText modifierText(const CoverageField &field, const FoundLine &line,
                          const std::vector<LabelGroup> &groups,
                          const std::vector<Component> &components, const LabelRow &row)
{
    if (row.kept.empty())
        return {};
    if (!line.level)
        return yModifierText(field, line, row);
    return {components, xModifierGroup(line, groups, row)};
}

// Reads the factor or offset found; false where it is one but cannot be read exactly, which
// declines the axis. An axis title there is no factor.
bool readModifier(const CoverageField &field, const ModifierText &text, AxisReadout &out,
                  LabelReader &reader, std::optional<AxisModifier> &modifier)
{
    if (!text.group)
        return true;
    std::vector<std::size_t> all = text.group->main;
    all.insert(all.end(), text.group->raised.begin(), text.group->raised.end());
    const std::optional<std::string> words = reader.readWords(patchOf(field, text.components, all));
    if (words && isAxisTitle(*words))
        return true;
    out.modifier = readGroup(field, text.components, *text.group,
                             patchOf(field, text.components, text.group->main), reader);
    modifier = axisModifier(*out.modifier);
    if (modifier)
        return true;
    out.decline = AxisDecline::ModifierUnreadable;
    out.named = words ? *words : normalisedLabel(*out.modifier).main;
    return false;
}

// What lies beside one axis before any label is read: its ticks, the pieces of text there, the
// labels' row and the text by its end.
struct AxisSurroundings {
    std::vector<FoundTick> ticks;
    std::vector<Component> components;
    std::vector<LabelGroup> groups;
    LabelRow row;
    ModifierText modifier;
};

// The labels found beside the axis, matched to the ticks they are centred on, kept to the one
// line (or column) the labels stand in. The ticks are asked for once the labels are found: they
// may be searched meanwhile elsewhere.
AxisSurroundings surroundingsOf(const CoverageField &field, const FoundLine &line,
                                const std::function<std::vector<FoundTick>()> &ticksFound)
{
    AxisSurroundings found;
    found.components = componentsBesideAxis(field, line);
    found.groups = groupLabels(found.components);
    found.ticks = ticksFound();
    found.row = labelRow(labelsOnTicks(line, found.groups, found.ticks), found.groups, found.ticks);
    found.modifier = modifierText(field, line, found.groups, found.components, found.row);
    return found;
}

// The labels of one axis read and its scale decided.
void readAxis(const CoverageField &field, const FoundLine &line, AxisSurroundings found,
              AxisReadout &out, LabelReader &reader, const WorkHooks &hooks, double progressFrom,
              double progressTo)
{
    out.ticks = std::move(found.ticks);
    const std::vector<Component> &components = found.components;
    hooks.report(progressFrom + 0.1 * (progressTo - progressFrom));
    const std::size_t reads = found.row.kept.size() + (found.modifier.group ? 1 : 0);
    std::size_t done = 0;
    for (const LabelMatch &m : found.row.kept) {
        if (hooks.stopRequested())
            return;
        const LabelGroup &group = found.groups[m.group];
        // The line's patch once, for its reading as digits and with letters.
        const LabelPatch whole = patchOf(field, components, group.main);
        const LabelText digits = readGroup(field, components, group, whole, reader);
        const std::optional<std::string> words = reader.readWords(whole);
        out.labels.push_back(combinedLabel(out.ticks[m.tick].along, digits, words));
        ++done;
        hooks.report(progressFrom +
                     (0.1 + 0.9 * double(done) / double(reads)) * (progressTo - progressFrom));
    }
    std::optional<AxisModifier> modifier;
    if (!readModifier(field, found.modifier, out, reader, modifier))
        return;
    out = withScaleDecided(std::move(out), line, modifier);
}

} // namespace

AxisReadout withScaleDecided(AxisReadout out, const FoundLine &line,
                             const std::optional<AxisModifier> &modifier)
{
    const ScaleDecision decision = decideScale(out.labels, modifier);
    out.labelsRead = decision.labelsRead;
    out.decline = decision.decline;
    out.named = decision.named;
    out.refusal = decision.refusal;
    if (!decision.choice)
        return out;
    const ScaleChoice &choice = *decision.choice;
    out.values = choice.agreeing;
    out.calibration =
        AxisCalibration{line.at(out.labels[choice.first].along), choice.firstValue,
                        line.at(out.labels[choice.second].along), choice.secondValue, choice.rule};
    return out;
}

AxesReadout readAxes(const PictureView &view, LabelReader &reader, const WorkHooks &hooks,
                     std::optional<PicturePoint> pointedAt)
{
    AxesReadout readout;
    const FoundAxes axes = findAxisLines(view, pointedAt);
    hooks.report(0.2);
    if (hooks.stopRequested()) {
        readout.cancelled = true;
        return readout;
    }
    if (axes.bottom && axes.left && !linesMeet(*axes.bottom, *axes.left)) {
        // Lines of two plots: neither is read, lest one plot's x go with another's y.
        readout.x.line = axes.bottom;
        readout.y.line = axes.left;
        readout.x.decline = readout.y.decline = AxisDecline::AxesApart;
        return readout;
    }
    readout.x.line = axes.bottom;
    readout.y.line = axes.left;
    // The bottom axis's ticks and the left axis's surroundings are searched on threads of
    // their own while the bottom axis's labels are found and read here. A field estimates its
    // paper as it is read: each thread reads one of its own. The labels are all read here, one
    // reader on one thread.
    const CoverageField xField(view, axes.ink);
    const CoverageField xTicksField(view, axes.ink);
    const CoverageField yField(view, axes.ink);
    std::future<std::vector<FoundTick>> bottomTicks;
    if (axes.bottom)
        bottomTicks = std::async(kBeside, [&] { return findTicks(xTicksField, *axes.bottom); });
    std::future<AxisSurroundings> leftFound;
    if (axes.left)
        leftFound = std::async(kBeside, [&] {
            return surroundingsOf(yField, *axes.left,
                                  [&] { return findTicks(yField, *axes.left); });
        });
    if (axes.bottom)
        readAxis(xField, *axes.bottom,
                 surroundingsOf(xField, *axes.bottom, [&] { return bottomTicks.get(); }), readout.x,
                 reader, hooks, 0.2, 0.6);
    if (axes.left && !hooks.stopRequested())
        readAxis(yField, *axes.left, leftFound.get(), readout.y, reader, hooks, 0.6, 1.0);
    if (hooks.stopRequested()) {
        readout.cancelled = true;
        readout.x.calibration.reset();
        readout.y.calibration.reset();
        readout.x.decline = readout.y.decline = AxisDecline::Cancelled;
    }
    return readout;
}

} // namespace tarlen
