#include "core/axes/label_text.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>

namespace tarlen {

namespace {

// Multi-byte signs of the label forms and what each becomes.
struct Replacement {
    std::string_view from;
    char to;
    bool raised;
};

constexpr Replacement kReplacements[] = {
    {"\xE2\x88\x92", '-', false}, // − minus sign
    {"\xE2\x80\x93", '-', false}, // – en dash
    {"\xC3\x97", 'x', false},     // × multiplication sign
    {"\xC2\xB7", 'x', false},     // · middle dot
    {"\xE2\x8B\x85", 'x', false}, // ⋅ dot operator
    {"\xC2\xA0", ' ', false},     // no-break space
    {"\xE2\x80\x89", ' ', false}, // thin space
    {"\xE2\x80\xAF", ' ', false}, // narrow no-break space
    {"\xE2\x81\xB0", '0', true},  {"\xC2\xB9", '1', true},     {"\xC2\xB2", '2', true},
    {"\xC2\xB3", '3', true},      {"\xE2\x81\xB4", '4', true}, {"\xE2\x81\xB5", '5', true},
    {"\xE2\x81\xB6", '6', true},  {"\xE2\x81\xB7", '7', true}, {"\xE2\x81\xB8", '8', true},
    {"\xE2\x81\xB9", '9', true},  {"\xE2\x81\xBB", '-', true}, {"\xE2\x81\xBA", '+', true},
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string trimmed(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && text[last - 1] == ' ')
        --last;
    return std::string(text.substr(first, last - first));
}

std::optional<double> parsed(const std::string &ascii)
{
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// A signed whole number, as an exponent is written.
std::optional<int> wholeNumber(std::string_view text)
{
    std::string clean;
    for (char c : text)
        if (c != ' ')
            clean += c;
    if (!clean.empty() && clean.front() == '+')
        clean.erase(0, 1);
    if (clean.empty() || clean.size() > 4)
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (error != std::errc() || end != clean.data() + clean.size())
        return std::nullopt;
    return value;
}

// Digits with thousands grouped by `group` (blank or the other mark) and an optional decimal
// part after `decimal`, into plain ASCII digits and a full stop; what follows is left in `rest`.
struct Mantissa {
    std::string ascii;
    std::string fraction;
    std::string_view rest;
};

std::optional<Mantissa> mantissa(std::string_view text, char decimal, char group)
{
    Mantissa m;
    std::size_t i = 0;
    std::size_t groupDigits = 0;
    bool grouped = false;
    std::string firstGroup;
    while (i < text.size()) {
        const char c = text[i];
        if (isDigit(c)) {
            m.ascii += c;
            ++groupDigits;
            if (!grouped)
                firstGroup += c;
            ++i;
        } else if ((c == group || c == ' ') && i + 1 < text.size() && isDigit(text[i + 1]) &&
                   !m.ascii.empty()) {
            // A group mark: the groups before it are whole, each of three digits after the first.
            if (grouped ? groupDigits != 3 : (groupDigits > 3 || firstGroup == "0"))
                return std::nullopt;
            grouped = true;
            groupDigits = 0;
            ++i;
        } else {
            break;
        }
    }
    if (m.ascii.empty() || (grouped && groupDigits != 3))
        return std::nullopt;
    if (i < text.size() && text[i] == decimal) {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            m.fraction += text[i++];
        if (m.fraction.empty())
            return std::nullopt;
        m.ascii += '.';
        m.ascii += m.fraction;
    }
    m.rest = text.substr(i);
    return m;
}

char decimalOf(DecimalMark mark)
{
    switch (mark) {
    case DecimalMark::Point:
        return '.';
    case DecimalMark::Comma:
        return ',';
    }
    return '.';
}

char groupOf(DecimalMark mark)
{
    switch (mark) {
    case DecimalMark::Point:
        return ',';
    case DecimalMark::Comma:
        return '.';
    }
    return ',';
}

// The power of ten after a mantissa: "", "e5", "E-3", "x10^3", or "x10" with the raised part.
std::optional<int> exponentOf(std::string_view rest, std::string_view raised)
{
    const std::string r = trimmed(rest);
    if (r.empty())
        return raised.empty() ? std::optional<int>(0) : std::nullopt;
    if (r[0] == 'e' || r[0] == 'E')
        return raised.empty() ? wholeNumber(std::string_view(r).substr(1)) : std::nullopt;
    if (r[0] == 'x') {
        const std::string power = trimmed(std::string_view(r).substr(1));
        if (power == "10")
            return raised.empty() ? std::nullopt : wholeNumber(raised);
        if (power.rfind("10^", 0) == 0 && raised.empty())
            return wholeNumber(std::string_view(power).substr(3));
    }
    return std::nullopt;
}

std::optional<double> withExponent(const std::string &ascii, int exponent)
{
    return parsed(ascii + "e" + std::to_string(exponent));
}

} // namespace

LabelText normalisedLabel(const LabelText &label)
{
    LabelText out;
    auto append = [&out](std::string_view text, bool alreadyRaised) {
        std::size_t i = 0;
        while (i < text.size()) {
            bool replaced = false;
            for (const Replacement &r : kReplacements) {
                if (text.substr(i, r.from.size()) == r.from) {
                    (r.raised || alreadyRaised ? out.raised : out.main) += r.to;
                    i += r.from.size();
                    replaced = true;
                    break;
                }
            }
            if (replaced)
                continue;
            const char c = text[i++];
            const char plain = (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
            (alreadyRaised ? out.raised : out.main) += plain;
        }
    };
    append(label.main, false);
    append(label.raised, true);
    out.main = trimmed(out.main);
    out.raised = trimmed(out.raised);
    return out;
}

std::optional<double> labelValue(const LabelText &label, DecimalMark mark)
{
    const LabelText text = normalisedLabel(label);
    std::string_view s = text.main;
    std::string sign;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        if (s[0] == '-')
            sign = "-";
        s.remove_prefix(1);
        while (!s.empty() && s[0] == ' ')
            s.remove_prefix(1);
    }
    // 10³: a bare ten with a raised exponent is the power itself.
    if (s == "10" && !text.raised.empty()) {
        const std::optional<int> power = wholeNumber(text.raised);
        if (!power)
            return std::nullopt;
        return withExponent(sign + "1", *power);
    }
    const std::optional<Mantissa> m = mantissa(s, decimalOf(mark), groupOf(mark));
    if (!m)
        return std::nullopt;
    const std::optional<int> exponent = exponentOf(m->rest, text.raised);
    if (!exponent)
        return std::nullopt;
    return withExponent(sign + m->ascii, *exponent);
}

bool hasTrailingZeroDecimals(const LabelText &label, DecimalMark mark)
{
    const LabelText text = normalisedLabel(label);
    std::string_view s = text.main;
    if (!s.empty() && (s[0] == '-' || s[0] == '+'))
        s.remove_prefix(1);
    const std::optional<Mantissa> m = mantissa(s, decimalOf(mark), groupOf(mark));
    return m && !m->fraction.empty() && m->fraction.back() == '0';
}

std::optional<AxisModifier> axisModifier(const LabelText &label)
{
    const LabelText text = normalisedLabel(label);
    const std::string s = text.main;
    if (s.empty())
        return std::nullopt;
    if (s[0] == '+' || s[0] == '-') {
        // An offset: a signed number (with a point or comma, never grouped).
        for (DecimalMark mark : {DecimalMark::Point, DecimalMark::Comma}) {
            if (const std::optional<double> v = labelValue(text, mark))
                return AxisModifier{1, *v};
        }
        return std::nullopt;
    }
    if (s[0] == 'x') {
        // ×10³ or x10^3: the factor alone.
        const std::optional<int> power = exponentOf(s, text.raised);
        if (!power)
            return std::nullopt;
        return AxisModifier{std::pow(10.0, *power), 0};
    }
    // 1e6 or 1×10³: a factor written as a number with an exponent.
    if (s.find_first_of("eEx") == std::string::npos)
        return std::nullopt;
    const std::optional<double> v = labelValue(text, DecimalMark::Point);
    if (!v || *v <= 0)
        return std::nullopt;
    return AxisModifier{*v, 0};
}

} // namespace tarlen
