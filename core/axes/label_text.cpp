#include "core/axes/label_text.h"

#include <algorithm>
#include <cctype>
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

// Text that may name a unit after a number: letters, signs beyond ASCII (°, µ, Ω), % and /, and
// none of the lone letters an exponent starts with.
bool isUnit(std::string_view text)
{
    if (text.empty() || text == "e" || text == "E" || text == "x")
        return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalpha(u) != 0 || u >= 0x80 || c == '%' || c == '/';
    });
}

// The power of ten of an SI prefix written alone after a number.
std::optional<int> prefixPower(std::string_view text)
{
    struct Prefix {
        std::string_view sign;
        int power;
    };
    constexpr Prefix kPrefixes[] = {{"T", 12}, {"G", 9},  {"M", 6},         {"k", 3},
                                    {"m", -3}, {"u", -6}, {"\xC2\xB5", -6}, {"\xCE\xBC", -6},
                                    {"n", -9}, {"p", -12}};
    for (const Prefix &p : kPrefixes)
        if (text == p.sign)
            return p.power;
    return std::nullopt;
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

std::optional<LabelNumber> labelNumber(const LabelText &label, DecimalMark mark)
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
        if (const std::optional<double> v = withExponent(sign + "1", *power))
            return LabelNumber{*v, {}, {}};
        return std::nullopt;
    }
    const std::optional<Mantissa> m = mantissa(s, decimalOf(mark), groupOf(mark));
    if (!m)
        return std::nullopt;
    if (const std::optional<int> exponent = exponentOf(m->rest, text.raised)) {
        if (const std::optional<double> v = withExponent(sign + m->ascii, *exponent))
            return LabelNumber{*v, {}, {}};
        return std::nullopt;
    }
    // Text after the number: an SI prefix alone scales it, exactly, by its power of ten; any
    // other is the unit the number is written in.
    const std::string suffix = trimmed(m->rest);
    if (!isUnit(suffix))
        return std::nullopt;
    if (text.raised.empty())
        if (const std::optional<int> power = prefixPower(suffix)) {
            if (const std::optional<double> v = withExponent(sign + m->ascii, *power))
                return LabelNumber{*v, {}, suffix};
            return std::nullopt;
        }
    const std::optional<double> v = withExponent(sign + m->ascii, 0);
    if (!v)
        return std::nullopt;
    return LabelNumber{*v, text.raised.empty() ? suffix : suffix + "^" + text.raised, {}};
}

std::optional<double> labelValue(const LabelText &label, DecimalMark mark)
{
    if (const std::optional<LabelNumber> n = labelNumber(label, mark))
        return n->value;
    return std::nullopt;
}

NumberAndRest splitNumber(std::string_view text)
{
    const LabelText t = normalisedLabel({std::string(text), {}});
    const std::string &s = t.main;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    while (i < s.size() && s[i] == ' ')
        ++i;
    const std::size_t digitsFrom = i;
    while (i < s.size()) {
        const char c = s[i];
        const bool between = (c == '.' || c == ',' || c == ' ') && i > digitsFrom &&
                             isDigit(s[i - 1]) && i + 1 < s.size() && isDigit(s[i + 1]);
        if (!isDigit(c) && !between)
            break;
        ++i;
    }
    if (i == digitsFrom)
        return {{}, s};
    // An exponent as 1e-4 belongs to the number.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '-' || s[j] == '+'))
            ++j;
        if (j < s.size() && isDigit(s[j])) {
            while (j < s.size() && isDigit(s[j]))
                ++j;
            i = j;
        }
    }
    return {s.substr(0, i), trimmed(std::string_view(s).substr(i))};
}

std::string withDigitLookalikes(std::string_view text)
{
    const LabelText t = normalisedLabel({std::string(text), {}});
    // An em dash or a horizontal bar before digits is a minus sign.
    std::string s;
    for (std::size_t i = 0; i < t.main.size();) {
        const std::string_view rest = std::string_view(t.main).substr(i);
        if (rest.starts_with("\xE2\x80\x94") || rest.starts_with("\xE2\x80\x95")) {
            s += '-';
            i += 3;
        } else {
            s += t.main[i++];
        }
    }
    auto lookalike = [](char c) {
        return c == 'l' || c == 'I' || c == '|' || c == 'O' || c == 'o';
    };
    auto numeric = [](char c) {
        return isDigit(c) || c == '.' || c == ',' || c == '-' || c == '+';
    };
    // A run of letters made only of look-alikes (and the e of an exponent) that touches a digit
    // or sign, or is the whole text, stands for digits.
    std::size_t i = 0;
    while (i < s.size()) {
        if (!lookalike(s[i]) && s[i] != 'e' && s[i] != 'E') {
            ++i;
            continue;
        }
        std::size_t j = i;
        bool any = false, other = false;
        while (j < s.size() && (lookalike(s[j]) || s[j] == 'e' || s[j] == 'E' ||
                                (std::isalpha(static_cast<unsigned char>(s[j])) != 0))) {
            if (lookalike(s[j]))
                any = true;
            else if (s[j] != 'e' && s[j] != 'E')
                other = true;
            ++j;
        }
        const bool touches = (i > 0 && numeric(s[i - 1])) || (j < s.size() && numeric(s[j])) ||
                             (i == 0 && j == s.size());
        if (any && !other && touches)
            for (std::size_t k = i; k < j; ++k)
                if (lookalike(s[k]))
                    s[k] = (s[k] == 'O' || s[k] == 'o') ? '0' : '1';
        i = j;
    }
    return s;
}

std::optional<LabelRefusal> labelRefusal(std::string_view text)
{
    const std::string s = withDigitLookalikes(text);
    if (s.empty())
        return std::nullopt;
    const bool anyDigit = std::any_of(s.begin(), s.end(), isDigit);
    auto letter = [](char c) {
        return std::isalpha(static_cast<unsigned char>(c)) != 0 ||
               static_cast<unsigned char>(c) >= 0x80;
    };
    // A time or a date: digits on both sides of a colon or a slash, or of a hyphen that is no
    // sign and no exponent's.
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        const bool digitBefore = isDigit(s[i - 1]);
        const bool digitAfter = isDigit(s[i + 1]);
        if ((s[i] == ':' || s[i] == '/' || s[i] == '-') && digitBefore && digitAfter)
            return LabelRefusal::DateOrTime;
    }
    // Month names, as charts write dates.
    std::string lower;
    for (char c : s)
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view month :
         {"jan", "feb",        "mar", "apr", "may", "jun",        "jul", "aug",
          "sep", "oct",        "nov", "dec", "oca", "\xC5\x9Fub", "nis", "haz",
          "tem", "a\xC4\x9Fu", "eyl", "eki", "kas", "ara"}) {
        const std::size_t at = lower.find(month);
        if (at != std::string::npos && (at == 0 || !letter(lower[at - 1])) && anyDigit)
            return LabelRefusal::DateOrTime;
    }
    const NumberAndRest split = splitNumber(s);
    if (split.number.empty())
        return anyDigit || std::any_of(s.begin(), s.end(), letter)
                   ? std::optional(LabelRefusal::Words)
                   : std::nullopt;
    // Three groups of digits apart by points, not all of three after the first: a date.
    std::size_t groups = 1;
    bool thousands = true;
    std::size_t run = 0;
    for (char c : split.number) {
        if (isDigit(c)) {
            ++run;
        } else if (c == '.') {
            if (groups > 1 && run != 3)
                thousands = false;
            ++groups;
            run = 0;
        }
    }
    if (groups > 1 && run != 3)
        thousands = false;
    if (groups >= 3 && !thousands)
        return LabelRefusal::DateOrTime;
    std::string_view digits = split.number;
    while (!digits.empty() && (digits[0] == '-' || digits[0] == '+' || digits[0] == ' '))
        digits.remove_prefix(1);
    if (digits.size() >= 2 && digits[0] == '0' && isDigit(digits[1]))
        return LabelRefusal::LeadingZero;
    if (!split.rest.empty() && !isUnit(split.rest) && split.rest.front() != 'x' &&
        split.rest.front() != 'e' && split.rest.front() != 'E')
        return LabelRefusal::Words;
    return std::nullopt;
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

bool isAxisTitle(std::string_view words)
{
    const std::string text = withDigitLookalikes(words);
    bool digit = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            if (c != 'e' && c != 'E' && c != 'x')
                return true;
    }
    return !digit;
}

} // namespace tarlen
