/*
 * Decides an axis's scale from the labels read on its ticks. decideScale first lets declinedByText
 * refuse texts that cannot surely be read as numbers: a refused label, day.month labels, mixed
 * units, or a lone m. It then reads every label once with a decimal point and once with a comma
 * through readWith. readWith fits a linear and a logarithmic rule with fitRule, which tries every
 * pair of usable labels as the scale and counts the labels that land within tolerance of it. From
 * the mark and rule that survive, the two agreeing labels farthest apart become the ScaleChoice.
 */
#include "core/axes/scale_fit.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tarlen {

namespace {

// One candidate scale, drawn through two labels, with the labels that agree with it marked in
// inliers and counted in count.
struct Fit {
    AxisRule rule = AxisRule::Linear;
    std::size_t first = 0;
    std::size_t second = 0;
    std::vector<bool> inliers;
    std::size_t count = 0;
    double squaredMisfit = 0; // of the agreeing labels, in pixels squared
};

// Where a label of weight w would lie on the scale through labels i and j.
double predicted(const std::vector<double> &along, const std::vector<double> &w, std::size_t i,
                 std::size_t j, double wk)
{
    // Straight interpolation in weight, where the weight is the value itself on a linear rule and
    // its log10 on a logarithmic one. For example, positions 100 and 300 at weights 0 and 2 put
    // weight 1 at 200. Callers skip pairs of equal weight, so the division never meets zero.
    return along[i] + (wk - w[i]) / (w[j] - w[i]) * (along[j] - along[i]);
}

std::optional<Fit> fitRule(AxisRule rule, const std::vector<double> &along,
                           const std::vector<std::optional<double>> &values)
{
    const std::size_t n = along.size();
    std::vector<double> w(n, 0);
    // A label is usable only when it was read and, on a logarithmic rule, its value is positive.
    std::vector<bool> usable(n, false);
    for (std::size_t k = 0; k < n; ++k) {
        if (!values[k])
            continue;
        switch (rule) {
        case AxisRule::Linear:
            w[k] = *values[k];
            usable[k] = true;
            break;
        case AxisRule::Logarithmic:
            if (*values[k] > 0) {
                w[k] = std::log10(*values[k]);
                usable[k] = true;
            }
            break;
        }
    }
    // Labels closer than this to each other are too close to tell a misplaced one.
    double minGap = INFINITY;
    // With fewer than two labels minGap stays infinite, and the tolerance then rests on the span
    // alone. Positions 10, 50 and 90 give a minGap of 40.
    std::vector<double> sorted = along;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t k = 1; k < sorted.size(); ++k)
        minGap = std::min(minGap, sorted[k] - sorted[k - 1]);

    std::optional<Fit> best;
    double bestSpan = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (!usable[i] || !usable[j] || w[i] == w[j] || along[i] == along[j])
                continue;
            const double span = std::abs(along[j] - along[i]);
            // One pixel plus a fifth of a percent of the pair's span, capped at 0.3 of the closest
            // gap so that no label can agree at a neighbouring tick's place. A span of 400 gives
            // 1.8 pixels, unless some labels stand closer than 6 pixels apart.
            const double tolerance = std::min(1.0 + 0.002 * span, 0.3 * minGap);
            Fit fit{rule, i, j, std::vector<bool>(n, false), 0, 0};
            for (std::size_t k = 0; k < n; ++k) {
                const double misfit = usable[k] ? predicted(along, w, i, j, w[k]) - along[k] : 0;
                if (usable[k] && std::abs(misfit) <= tolerance) {
                    fit.inliers[k] = true;
                    ++fit.count;
                    fit.squaredMisfit += misfit * misfit;
                }
            }
            // The pair that takes the most labels wins. On a tie the wider pair wins, and on a tie
            // in both the earlier pair is kept.
            if (!best || fit.count > best->count || (fit.count == best->count && span > bestSpan)) {
                best = fit;
                bestSpan = span;
            }
        }
    }
    // Nothing when no two usable labels differ in both weight and position.
    return best;
}

// The labels' values under one decimal mark, with the fit chosen for them; readCount counts the
// labels that read as numbers.
struct Reading {
    std::vector<std::optional<double>> values;
    std::optional<Fit> fit;
    int readCount = 0;
};

Reading readWith(DecimalMark mark, const std::vector<LabelOnTick> &labels,
                 const std::optional<AxisModifier> &modifier)
{
    Reading r;
    std::vector<double> along;
    for (const LabelOnTick &label : labels) {
        std::optional<double> v = labelValue(label.text, mark);
        // The modifier is applied before fitting, so the scale is fitted to the final values.
        if (v && modifier)
            v = *v * modifier->factor + modifier->offset;
        if (v)
            ++r.readCount;
        r.values.push_back(v);
        along.push_back(label.along);
    }
    const std::size_t n = labels.size();
    // Integer division: 4 labels allow no miss, 5 to 8 allow one, and 9 allow two.
    const std::size_t allowedMisses = n == 0 ? 0 : (n - 1) / 4;
    std::optional<Fit> linear = fitRule(AxisRule::Linear, along, r.values);
    std::optional<Fit> logarithmic = fitRule(AxisRule::Logarithmic, along, r.values);
    auto good = [&](const std::optional<Fit> &f) {
        // At least three labels must agree, and the rest, whether disagreeing or unreadable, must
        // stay within the allowance; count never exceeds n, so the subtraction cannot wrap.
        return f && f->count >= 3 && n - f->count <= allowedMisses;
    };
    if (!good(linear))
        linear.reset();
    if (!good(logarithmic))
        logarithmic.reset();
    if (linear && logarithmic) {
        // Both fit (labels spanning a small ratio): the one that takes more labels, then the one
        // they fit more closely; over such a span the two differ by less than the tolerance.
        if (linear->count != logarithmic->count) {
            r.fit = linear->count > logarithmic->count ? linear : logarithmic;
        } else if (linear->squaredMisfit != logarithmic->squaredMisfit) {
            r.fit = linear->squaredMisfit < logarithmic->squaredMisfit ? linear : logarithmic;
        } else {
            r.fit = Fit{AxisRule::Linear, 0, 0, {}, 0, 0}; // unclear: an empty inlier list
        }
        return r;
    }
    // When only one rule fits it is taken, and when neither fits the reading has no fit.
    r.fit = linear ? linear : logarithmic;
    return r;
}

// Day and month written as 10.03, 17.03, 24.03: every label with a fraction has the same two
// digits after the mark, a month, and a day before it. A plotted axis steps its fractions.
bool dayMonthLabels(const std::vector<LabelOnTick> &labels)
{
    std::string common;
    int count = 0;
    for (const LabelOnTick &label : labels) {
        const std::string &s = normalisedLabel(label.text).main;
        const std::size_t mark = s.find_first_of(".,");
        // A single label without a mark, such as a whole number, rules out dates for the whole
        // axis.
        if (mark == std::string::npos)
            return false;
        const std::string day = s.substr(0, mark), month = s.substr(mark + 1);
        if (day.empty() || day.size() > 2 || month.size() != 2 ||
            !std::all_of(s.begin(), s.end(),
                         [](char c) { return c == '.' || c == ',' || (c >= '0' && c <= '9'); }))
            return false;
        const int d = std::stoi(day), m = std::stoi(month);
        // Every label must share the first label's month: 10.03, 17.03, 24.03 passes, but 10.03,
        // 17.04 does not.
        if (d < 1 || d > 31 || m < 1 || m > 12 || (!common.empty() && month != common))
            return false;
        common = month;
        ++count;
    }
    // Fewer than three labels are not taken as dates.
    return count >= 3;
}

// Declines an axis whose label texts cannot be read as numbers with certainty, naming the text.
bool declinedByText(const std::vector<LabelOnTick> &labels, ScaleDecision &decision)
{
    auto shown = [](const LabelOnTick &label) {
        // The whole text as read is named where it was kept; otherwise the normalised main part is
        // named.
        return label.seen.empty() ? normalisedLabel(label.text).main : label.seen;
    };
    // The first label carrying a refusal declines the axis, and that label is the one named.
    for (const LabelOnTick &label : labels)
        if (label.refusal) {
            decision.decline = AxisDecline::NotANumber;
            decision.refusal = label.refusal;
            decision.named = shown(label);
            return true;
        }
    if (dayMonthLabels(labels)) {
        decision.decline = AxisDecline::NotANumber;
        decision.refusal = LabelRefusal::DateOrTime;
        decision.named = shown(labels.front());
        return true;
    }
    std::vector<std::string> units;
    bool plain = false;
    std::vector<std::string> prefixes;
    bool allMilli = true;
    int numbers = 0;
    for (const LabelOnTick &label : labels) {
        // Each label is tried with a point and then with a comma, so its unit and prefix are taken
        // whatever its mark; a label that reads as neither is skipped.
        std::optional<LabelNumber> n = labelNumber(label.text, DecimalMark::Point);
        if (!n)
            n = labelNumber(label.text, DecimalMark::Comma);
        if (!n)
            continue;
        ++numbers;
        if (!n->unit.empty() && std::find(units.begin(), units.end(), n->unit) == units.end())
            units.push_back(n->unit);
        if (n->unit.empty() && n->prefix.empty())
            plain = true;
        if (n->prefix != "m")
            allMilli = false;
        if (!n->prefix.empty())
            prefixes.push_back(n->prefix);
    }
    // A unit on some labels and a bare prefix on others: what the prefix scales is not known.
    if (!units.empty() && !prefixes.empty())
        units.push_back(prefixes.front());
    // Two or more distinct units, or one unit together with a prefix, decline the axis, and the
    // names are joined with commas in the order they were first met.
    if (units.size() > 1) {
        decision.decline = AxisDecline::UnitsDiffer;
        for (const std::string &unit : units) {
            if (!decision.named.empty())
                decision.named += ", ";
            decision.named += unit;
        }
        return true;
    }
    // Every readable label carries the prefix m and none is bare, as in 5 m, 10 m, 15 m.
    if (numbers > 0 && allMilli && !plain) {
        decision.decline = AxisDecline::UnitUnclear;
        decision.named = std::string(1, 'm');
        return true;
    }
    return false;
}

// Only the tie in readWith yields an empty inlier list, since fitRule always sizes the list to the
// label count.
bool unclear(const Fit &fit)
{
    return fit.inliers.empty();
}

} // namespace

ScaleDecision decideScale(const std::vector<LabelOnTick> &labels,
                          const std::optional<AxisModifier> &modifier)
{
    ScaleDecision decision;
    if (declinedByText(labels, decision))
        return decision;
    // Both marks are always tried, and labelsRead takes the larger count, so a label readable
    // under either mark counts.
    const Reading point = readWith(DecimalMark::Point, labels, modifier);
    const Reading comma = readWith(DecimalMark::Comma, labels, modifier);
    decision.labelsRead = std::max(point.readCount, comma.readCount);

    const Reading *chosen = nullptr;
    // Both marks fit yet read different values, so each of the two marks could be either a decimal
    // separator or a thousands separator.
    if (point.fit && comma.fit && point.values != comma.values) {
        // A mark whose decimals end in 0 on every label that has some groups thousands instead.
        auto superfluous = [&](DecimalMark mark) {
            bool any = false;
            for (const LabelOnTick &label : labels) {
                const LabelText text = normalisedLabel(label.text);
                if (text.main.find(mark == DecimalMark::Point ? '.' : ',') == std::string::npos)
                    continue;
                any = true;
                if (!hasTrailingZeroDecimals(label.text, mark))
                    return false;
            }
            return any;
        };
        const bool pointSuperfluous = superfluous(DecimalMark::Point);
        const bool commaSuperfluous = superfluous(DecimalMark::Comma);
        // For 1,000, 2,000, 3,000 only the comma is superfluous, so the point reading is taken.
        // When both or neither mark is superfluous, nothing tells the two apart.
        if (pointSuperfluous == commaSuperfluous) {
            decision.decline = AxisDecline::SeparatorUnclear;
            return decision;
        }
        chosen = pointSuperfluous ? &comma : &point;
    } else if (point.fit) {
        chosen = &point;
    } else if (comma.fit) {
        chosen = &comma;
    }
    if (!chosen) {
        // With no fit under either mark, fewer than three numbers means too few labels; otherwise
        // the numbers fail to line up.
        decision.decline =
            decision.labelsRead < 3 ? AxisDecline::TooFewLabels : AxisDecline::LabelsDisagree;
        return decision;
    }
    const Fit &fit = *chosen->fit;
    if (unclear(fit)) {
        decision.decline = AxisDecline::RuleUnclear;
        return decision;
    }
    // The two agreeing labels farthest apart.
    std::size_t first = fit.first;
    std::size_t second = fit.second;
    double span = -1;
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            if (fit.inliers[i] && fit.inliers[j] && chosen->values[i] != chosen->values[j] &&
                std::abs(labels[j].along - labels[i].along) > span) {
                span = std::abs(labels[j].along - labels[i].along);
                first = i;
                second = j;
            }
    // first is ordered to lie before second along the axis.
    if (labels[second].along < labels[first].along)
        std::swap(first, second);
    ScaleChoice choice;
    choice.rule = fit.rule;
    choice.first = first;
    choice.second = second;
    choice.firstValue = *chosen->values[first];
    choice.secondValue = *chosen->values[second];
    for (std::size_t k = 0; k < labels.size(); ++k)
        choice.agreeing.push_back(fit.inliers[k] ? chosen->values[k] : std::nullopt);
    decision.choice = choice;
    return decision;
}

} // namespace tarlen
