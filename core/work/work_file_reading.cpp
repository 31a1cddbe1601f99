/*
 * Parses a work file's text into a WorkFile, all of it or nothing, and checks the points files a
 * parsed work file names. LineSource hands out the lines that end in a line feed, LineFields
 * splits one line into words, numbers and quoted texts separated by single blanks, and
 * WorkFileParser runs fixed steps in order, each taking lines from the one shared source and
 * filling the one shared WorkFile. The first step that fails ends the parse with a Corrupt or
 * NewerVersion reading that names the line. Some steps leave a line already taken in fields_ for
 * the step after them, so the steps only work in their listed order.
 */
#include "core/files/points_file.h"
#include "core/files/shown_name.h"
#include "core/work/work_file_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarlen {

namespace {

// One line of the file, taken apart word by word. Words are separated by one blank.
class LineFields {
public:
    explicit LineFields(std::string_view line) : rest_(line) {}

    // The next word, up to a blank or the end of the line.
    std::optional<std::string_view> word()
    {
        // A word may not begin with a quote, so a quoted field is never taken as a word; an empty
        // rest, as after a trailing blank, gives no word.
        if (!startField() || rest_.empty() || rest_.front() == '"') {
            return std::nullopt;
        }
        const auto end = rest_.find(' ');
        const std::string_view word = rest_.substr(0, end);
        // Without a further blank the word runs to the end of the line and the whole rest is used
        // up.
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
        return word;
    }

    // The word is consumed even when it differs, so a caller that must look at a line twice works
    // on a copy.
    bool keyword(std::string_view expected)
    {
        const auto found = word();
        return found && *found == expected;
    }

    std::optional<float> number()
    {
        const auto text = word();
        if (!text) {
            return std::nullopt;
        }
        float value = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
        // The whole word must be a finite number: "1.5x" stops early and is refused, and "inf",
        // "nan" and values out of float range fail too.
        if (error != std::errc() || end != text->data() + text->size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    }

    std::optional<long> integer(long lowest, long highest)
    {
        const auto text = word();
        if (!text) {
            return std::nullopt;
        }
        long value = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
        // A value beyond long fails through the range error and one beyond the bounds through the
        // comparison; integer(0, 2) refuses both "3" and "-1".
        if (error != std::errc() || end != text->data() + text->size() || value < lowest ||
            value > highest) {
            return std::nullopt;
        }
        return value;
    }

    std::optional<std::int16_t> int16()
    {
        const auto value = integer(std::numeric_limits<std::int16_t>::min(),
                                   std::numeric_limits<std::int16_t>::max());
        if (!value) {
            return std::nullopt;
        }
        return static_cast<std::int16_t>(*value);
    }

    // Reads a double-quoted text with backslash escapes; raw control characters and DEL are
    // refused inside the quotes, so those can come only as escapes.
    std::optional<std::string> quoted()
    {
        if (!startField() || rest_.empty() || rest_.front() != '"') {
            return std::nullopt;
        }
        std::string value;
        // Starts past the opening quote.
        std::size_t at = 1;
        while (at < rest_.size()) {
            const char c = rest_[at];
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"') {
                // Consumes through the closing quote; whatever follows must be a blank and the
                // next field, or the end that atEnd checks.
                rest_.remove_prefix(at + 1);
                return value;
            }
            if (byte < 0x20 || byte == 0x7f) {
                return std::nullopt;
            }
            if (c != '\\') {
                value += c;
                ++at;
                continue;
            }
            // A backslash as the last character of the line has no letter to escape.
            if (at + 1 >= rest_.size()) {
                return std::nullopt;
            }
            switch (rest_[at + 1]) {
            case '"':
                value += '"';
                break;
            case '\\':
                value += '\\';
                break;
            case 'n':
                value += '\n';
                break;
            case 'r':
                value += '\r';
                break;
            case 't':
                value += '\t';
                break;
            case 'x': {
                // "\x" needs two characters after it, at at+2 and at+3, inside the line; they must
                // both be hex digits, in either case, and give one byte of that value.
                if (at + 3 >= rest_.size()) {
                    return std::nullopt;
                }
                unsigned int code = 0;
                const char *first = rest_.data() + at + 2;
                const auto [end, error] = std::from_chars(first, first + 2, code, 16);
                if (error != std::errc() || end != first + 2) {
                    return std::nullopt;
                }
                value += static_cast<char>(code);
                // This and the step below skip all four characters of the hex escape.
                at += 2;
                break;
            }
            default:
                return std::nullopt;
            }
            // Skips the backslash and its letter.
            at += 2;
        }
        // The line ended inside the quotes.
        return std::nullopt; // no closing quote
    }

    bool atEnd() const { return rest_.empty(); }

private:
    // Every field but the first is preceded by exactly one blank.
    bool startField()
    {
        if (first_) {
            first_ = false;
            return true;
        }
        // Two blanks in a row, or a field glued to the one before, fail here; a trailing blank
        // passes but leaves an empty rest that every reader refuses.
        if (rest_.empty() || rest_.front() != ' ') {
            return false;
        }
        rest_.remove_prefix(1);
        return true;
    }

    std::string_view rest_;
    bool first_ = true;
};

// Only lower-case hex is taken, so a digest written in upper case makes the file corrupt.
bool isDigest(std::string_view text)
{
    if (text.size() != 64) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Hands out the file's lines one at a time, each without its line end.
class LineSource {
public:
    explicit LineSource(std::string_view text) : rest_(text) {}

    std::optional<LineFields> next()
    {
        const auto end = rest_.find('\n');
        if (end == std::string_view::npos) {
            // Text after the last line feed is never handed out as a line; addedPoints judges it
            // through rest().
            return std::nullopt; // a line without its end: the file was cut
        }
        std::string_view line = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        // A carriage return before the line feed is dropped, so a file with CRLF line ends reads
        // the same.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Counts the lines handed out, 1 for the first, for the line named in a corrupt reading.
        ++number_;
        current_ = line;
        return LineFields(line);
    }

    std::string_view current() const { return current_; }
    int number() const { return number_; }
    // True only when nothing at all follows the last line feed.
    bool exhausted() const { return rest_.empty(); }
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
    std::string_view current_;
    int number_ = 0;
};

// Names the line last handed out, the one that failed.
WorkFileReading corrupt(const LineSource &lines)
{
    return {WorkFileReadResult::Corrupt, std::nullopt,
            "bozuk: " + std::to_string(lines.number()) + ". satır okunamadı"};
}

// Used whenever the text ends before a line the format requires.
WorkFileReading cut()
{
    return {WorkFileReadResult::Corrupt, std::nullopt, "yarım kalmış: dosyanın sonu eksik"};
}

// "<name> <position> <x> <y> "<typed text>"", with nothing after the text; the fields are a copy,
// so the caller's line is left as it was.
std::optional<WorkReference> readReference(LineFields fields, std::string_view name)
{
    if (!fields.keyword(name)) {
        return std::nullopt;
    }
    const auto position = fields.number();
    const auto x = fields.number();
    const auto y = fields.number();
    auto text = fields.quoted();
    if (!position || !x || !y || !text || !fields.atEnd()) {
        return std::nullopt;
    }
    return WorkReference{*position, CanvasPoint{*x, *y}, std::move(*text)};
}

// "<name> <value>" with the value 0, 1 or 2.
std::optional<int> readCheck(LineFields fields, std::string_view name)
{
    if (!fields.keyword(name)) {
        return std::nullopt;
    }
    const auto value = fields.integer(0, 2);
    if (!value || !fields.atEnd()) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// The five style numbers must be the last fields of the line; the colour parts are read as any
// int16, not bounded further.
std::optional<WorkMarkerStyle> readStyle(LineFields &fields)
{
    const auto kind = fields.int16();
    const auto size = fields.int16();
    const auto red = fields.int16();
    const auto green = fields.int16();
    const auto blue = fields.int16();
    if (!kind || !size || !red || !green || !blue || !fields.atEnd()) {
        return std::nullopt;
    }
    return WorkMarkerStyle{*kind, *size, MarkerColor{*red, *green, *blue}};
}

// No word after the coordinates means Marked; any word other than "cleared" or "deleted", or
// anything after one, is refused.
std::optional<WorkPointState> readPointState(LineFields &fields)
{
    if (fields.atEnd()) {
        return WorkPointState::Marked;
    }
    const auto word = fields.word();
    if (!word || !fields.atEnd()) {
        return std::nullopt;
    }
    if (*word == "cleared") {
        return WorkPointState::Cleared;
    }
    if (*word == "deleted") {
        return WorkPointState::Deleted;
    }
    return std::nullopt;
}

// "add <line> <x> <y> <kind> <size> <red> <green> <blue>": a point appended to a line the file
// holds, with its marker's style.
bool readAddedPoint(LineFields &fields, WorkFile &work)
{
    if (!fields.keyword("add")) {
        return false;
    }
    const auto number = fields.int16();
    // Each read is tried only if the one before it gave a value, so once style holds a value,
    // number, x and y all do too.
    const auto x = number ? fields.number() : std::nullopt;
    const auto y = x ? fields.number() : std::nullopt;
    const auto style = y ? readStyle(fields) : std::nullopt;
    if (!style) {
        return false;
    }
    // The binary search relies on the lines ascending by number, which lineBlocks keeps; an add
    // naming a line the file does not hold fails the parse.
    const auto line = std::lower_bound(
        work.lines.begin(), work.lines.end(), *number,
        [](const WorkLine &candidate, std::int16_t wanted) { return candidate.number < wanted; });
    if (line == work.lines.end() || line->number != *number) {
        return false;
    }
    // An appended point is always Marked.
    line->points.push_back(WorkPoint{*x, *y, *style, WorkPointState::Marked});
    return true;
}

// Reads a work file's lines in their fixed order. Each step goes on to the next with nothing to
// say, or gives the reading the whole parse ends with: cut short, corrupt or of a newer version.
class WorkFileParser {
public:
    explicit WorkFileParser(std::string_view text) : lines_(text) {}

    WorkFileReading parse()
    {
        // The first step that returns a reading ends the parse with it; only when all of them
        // return nothing is the work read.
        for (const auto step :
             {&WorkFileParser::header, &WorkFileParser::picture, &WorkFileParser::references,
              &WorkFileParser::axisChecks, &WorkFileParser::perspectiveAndPanel,
              &WorkFileParser::settings, &WorkFileParser::lineBlocks, &WorkFileParser::addedPoints})
            if (Stop stop = (this->*step)())
                return std::move(*stop);
        return {WorkFileReadResult::Read, std::move(work_), {}};
    }

private:
    using Stop = std::optional<WorkFileReading>;

    // Takes the next line; false when the file ends before it.
    bool advance() { return bool(fields_ = lines_.next()); }

    Stop header()
    {
        if (!advance()) {
            return cut();
        }
        const auto header = fields_->word();
        // A version must be at least 1; 0, a negative or a word that is no number makes the text
        // no work file at all.
        const auto version = fields_->integer(1, std::numeric_limits<int>::max());
        if (!header || *header != kWorkFileHeaderWord || !version || !fields_->atEnd()) {
            return WorkFileReading{WorkFileReadResult::Corrupt, std::nullopt,
                                   "Tarlen çalışma dosyası değil"};
        }
        // A newer version is told apart from corruption so the message names both versions;
        // version 4 read here gives NewerVersion.
        if (*version > kWorkFileVersion) {
            return WorkFileReading{WorkFileReadResult::NewerVersion, std::nullopt,
                                   "Tarlen'in daha yeni bir sürümüyle yazılmış (sürüm " +
                                       std::to_string(*version) + "; bu sürüm " +
                                       std::to_string(kWorkFileVersion) + ". sürüme kadar okur)"};
        }
        // Kept for lineBlocks, where a version 1 file must end at "end".
        version_ = *version;
        return std::nullopt;
    }

    // The picture's name and digest, and the page line, which comes only for a page of a PDF.
    Stop picture()
    {
        if (!advance()) {
            return cut();
        }
        auto picture = fields_->keyword("picture") ? fields_->quoted() : std::nullopt;
        // An empty picture name is refused.
        if (!picture || picture->empty() || !fields_->atEnd()) {
            return corrupt(lines_);
        }
        work_.pictureName = std::move(*picture);

        if (!advance()) {
            return cut();
        }
        const auto digest = fields_->keyword("sha256") ? fields_->word() : std::nullopt;
        if (!digest || !isDigest(*digest) || !fields_->atEnd()) {
            return corrupt(lines_);
        }
        work_.pictureDigest = std::string(*digest);

        if (!advance()) {
            return cut();
        }
        // The line is looked at on a copy, so that when it is not a page line fields_ still starts
        // at its first word for references, which takes it as x0.
        if (LineFields probe = *fields_; probe.keyword("page")) {
            const auto page = probe.integer(1, kMaxWorkPdfPage);
            const auto dpi = probe.integer(1, kMaxWorkPdfDpi);
            if (!page || !dpi || !probe.atEnd()) {
                return corrupt(lines_);
            }
            work_.pdfPage = static_cast<int>(*page);
            work_.pdfDpi = static_cast<int>(*dpi);
            // After a page line the next one is taken, so that references again finds its first
            // line already in fields_.
            if (!advance()) {
                return cut();
            }
        }
        return std::nullopt;
    }

    // The four references; the first is on the line already taken.
    Stop references()
    {
        WorkReference *const references[] = {&work_.x0, &work_.x1, &work_.y0, &work_.y1};
        constexpr std::string_view kReferenceNames[] = {"x0", "x1", "y0", "y1"};
        for (std::size_t i = 0; i < 4; ++i) {
            // The first reference is on the line picture left in fields_; each later one takes a
            // line of its own.
            if (i > 0 && !advance()) {
                return cut();
            }
            auto reference = readReference(*fields_, kReferenceNames[i]);
            if (!reference) {
                return corrupt(lines_);
            }
            *references[i] = std::move(*reference);
        }
        return std::nullopt;
    }

    // "x Logaritmik", "y Logaritmik" and "Eğik eksenler".
    Stop axisChecks()
    {
        int *const checks[] = {&work_.logX, &work_.logY};
        constexpr std::string_view kCheckNames[] = {"log-x", "log-y"};
        for (std::size_t i = 0; i < 2; ++i) {
            if (!advance()) {
                return cut();
            }
            const auto check = readCheck(*fields_, kCheckNames[i]);
            if (!check) {
                return corrupt(lines_);
            }
            *checks[i] = *check;
        }

        if (!advance()) {
            return cut();
        }
        const auto tilted = readCheck(*fields_, "tilted");
        // The tilted box, unlike the log boxes, takes only 0 or 1.
        if (!tilted || *tilted > 1) {
            return corrupt(lines_);
        }
        work_.tiltedAxes = *tilted == 1;
        return std::nullopt;
    }

    // "Perspektif" and its points, which come only in a file that has them, then the panel.
    Stop perspectiveAndPanel()
    {
        if (!advance()) {
            return cut();
        }
        // The perspective line is optional; without it, the line just taken is checked as the
        // panel line.
        if (LineFields probe = *fields_; probe.keyword("perspective")) {
            const auto perspective = probe.integer(0, 1);
            if (!perspective || !probe.atEnd()) {
                return corrupt(lines_);
            }
            work_.perspective = *perspective == 1;
            // planePoints returns on the first line that is no plane point, leaving it in fields_
            // for the panel check below.
            if (Stop stop = planePoints()) {
                return stop;
            }
        }
        const auto panel = fields_->keyword("panel") ? fields_->word() : std::nullopt;
        if (!panel || (*panel != "locked" && *panel != "open") || !fields_->atEnd()) {
            return corrupt(lines_);
        }
        work_.panelLocked = *panel == "locked";
        return std::nullopt;
    }

    // The plane points, up to the first line that is none.
    Stop planePoints()
    {
        // Plane points are read after any perspective line, whether its value is 0 or 1.
        for (;;) {
            if (!advance()) {
                return cut();
            }
            LineFields point = *fields_;
            if (!point.keyword("plane-point")) {
                return std::nullopt;
            }
            const auto x = point.number();
            const auto y = point.number();
            auto xText = point.quoted();
            auto yText = point.quoted();
            if (!x || !y || !xText || !yText || !point.atEnd()) {
                return corrupt(lines_);
            }
            // Each plane point keeps its canvas position and the two texts typed for it.
            work_.planePoints.push_back({{*x, *y}, std::move(*xText), std::move(*yText)});
        }
    }

    // The number patterns, the line number and the points file's name.
    Stop settings()
    {
        if (!advance()) {
            return cut();
        }
        if (!fields_->keyword("patterns")) {
            return corrupt(lines_);
        }
        const auto xPattern = fields_->int16();
        const auto yPattern = fields_->int16();
        if (!xPattern || !yPattern || !fields_->atEnd()) {
            return corrupt(lines_);
        }
        work_.xFormatIndex = *xPattern;
        work_.yFormatIndex = *yPattern;

        if (!advance()) {
            return cut();
        }
        // The line number may not be negative; it is also the highest number a line block below
        // may carry.
        const auto lineNumber = fields_->keyword("line-number")
                                    ? fields_->integer(0, std::numeric_limits<std::int16_t>::max())
                                    : std::nullopt;
        if (!lineNumber || !fields_->atEnd()) {
            return corrupt(lines_);
        }
        work_.lineNumber = static_cast<std::int16_t>(*lineNumber);

        if (!advance()) {
            return cut();
        }
        auto pointsFile = fields_->keyword("points-file") ? fields_->quoted() : std::nullopt;
        if (!pointsFile || !fields_->atEnd()) {
            return corrupt(lines_);
        }
        work_.pointsFileName = std::move(*pointsFile);
        return std::nullopt;
    }

    // The lines, each with its points, up to "end".
    Stop lineBlocks()
    {
        // Reset at each line, so a point is taken only after a style line inside its own line
        // block.
        std::optional<WorkMarkerStyle> style;
        for (;;) {
            if (!advance()) {
                return cut();
            }
            const auto key = fields_->word();
            if (!key) {
                return corrupt(lines_);
            }
            if (*key == "end") {
                // In version 1 nothing may follow "end"; later versions go on with appended
                // points.
                if (!fields_->atEnd() || (version_ == 1 && !lines_.exhausted())) {
                    return corrupt(lines_);
                }
                return std::nullopt;
            }
            if (*key == "line") {
                const auto number = fields_->integer(1, work_.lineNumber);
                auto name = fields_->quoted();
                if (!number || !name || !fields_->atEnd() ||
                    (!work_.lines.empty() && *number <= work_.lines.back().number)) {
                    return corrupt(lines_);
                }
                work_.lines.push_back(
                    WorkLine{static_cast<std::int16_t>(*number), std::move(*name), {}});
                style.reset();
            } else if (*key == "style" && !work_.lines.empty()) {
                style = readStyle(*fields_);
                if (!style) {
                    return corrupt(lines_);
                }
            } else if (*key == "point" && style) {
                const auto x = fields_->number();
                const auto y = fields_->number();
                const auto state = x && y ? readPointState(*fields_) : std::nullopt;
                if (!state) {
                    return corrupt(lines_);
                }
                work_.lines.back().points.push_back(WorkPoint{*x, *y, *style, *state});
            } else {
                return corrupt(lines_);
            }
        }
    }

    // The points appended since, one a line; a last line without its line end was cut by a
    // kill while it was appended, and is left out.
    Stop addedPoints()
    {
        // Every line that ends in a line feed after "end" must be an add of a line the file holds.
        while (advance()) {
            if (!readAddedPoint(*fields_, work_)) {
                return corrupt(lines_);
            }
        }
        constexpr std::string_view kAdd = "add ";
        const std::string_view rest = lines_.rest();
        // The unended tail is forgiven only when it could be a cut-off add: it starts with "add ",
        // whatever follows, or is a start of it such as "ad"; anything else is corrupt, named as
        // the line after the last whole one.
        if (!rest.empty() && !rest.starts_with(kAdd) && !kAdd.starts_with(rest)) {
            return WorkFileReading{WorkFileReadResult::Corrupt, std::nullopt,
                                   "bozuk: " + std::to_string(lines_.number() + 1) +
                                       ". satır okunamadı"};
        }
        return std::nullopt;
    }

    LineSource lines_;
    std::optional<LineFields> fields_;
    WorkFile work_;
    long version_ = 0;
};

} // namespace

WorkFileReading parseWorkFile(std::string_view text)
{
    return WorkFileParser(text).parse();
}

std::optional<std::string> foreignPointsFile(const WorkFile &work, std::string_view graphBaseName)
{
    // Compares a named file with the name makePointsFileName gives for that line number, and words
    // the difference with the expected name and the shown form of the named one.
    const auto differs = [&](std::int16_t line,
                             const std::string &named) -> std::optional<std::string> {
        const std::string made = makePointsFileName(graphBaseName, line);
        if (named == made)
            return std::nullopt;
        return "başka bir nokta dosyasını gösteriyor: " + std::to_string(line) +
               ". çizginin dosyası \"" + made + "\" olmalıyken \"" + shownName(named) + "\"";
    };
    // The current line number's file is checked first, then each line's in order; only the first
    // difference is reported.
    if (auto reason = differs(work.lineNumber, work.pointsFileName))
        return reason;
    for (const WorkLine &line : work.lines)
        if (auto reason = differs(line.number, line.pointsFileName))
            return reason;
    return std::nullopt;
}

// Every line counts, even one whose points are all deleted, while deleted points are left out of
// the point count.
WorkSummary summarizeWork(const WorkFile &work)
{
    WorkSummary summary;
    summary.lines = work.lines.size();
    for (const WorkLine &line : work.lines) {
        for (const WorkPoint &point : line.points) {
            if (point.state != WorkPointState::Deleted) {
                ++summary.points;
            }
        }
    }
    return summary;
}

} // namespace tarlen
