/*
 * Writes and reads a line-based text form of a digitizing session, and moves its fields to and
 * from DigitizerState and CalibrationSetting. The text has a header word with a version, the
 * picture name and digest, an optional PDF page line, the four axis references, the axis modes,
 * tilt, an optional perspective block, the panel lock, the format indexes, the line number and the
 * points file. After those come the lines with their style and point records, then "end", then any
 * "add" records appended later. WorkFileTextCache keeps each line's text between calls and only
 * appends the points added since. parseWorkFile reads through LineSource, which hands out one
 * LineFields per line, and requires the fixed fields in their fixed order; it returns a Corrupt
 * result naming the failing line, or a cut result when the text ends early.
 */
#include "core/work/work_file_format.h"

#include "core/files/points_file.h"
#include "core/files/shown_name.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tarlen {

namespace {

// The first word of the first line; the version number follows it on the same line.
constexpr std::string_view kHeader = "tarlen-work";

void appendNumber(std::string &text, float value)
{
    // The shortest digits that read back as the same float, in the C locale's form.
    char digits[32];
    // The shortest round-trip form of any float fits well within 32 characters, so ptr always ends
    // the written digits.
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    text.append(digits, end);
}

// Callers wrap int16 and int values in long{...}, because a bare int would be ambiguous between
// this overload and the float one.
void appendNumber(std::string &text, long value)
{
    text += std::to_string(value);
}

// A text in double quotes; quote, backslash and control characters escaped, everything else
// (UTF-8 included) as it is, so a person reads it as typed.
void appendQuoted(std::string &text, std::string_view value)
{
    // Lowercase hex digits for the \x escape; quoted() reads the two digits back with from_chars
    // in base 16.
    constexpr std::string_view kHex = "0123456789abcdef";
    text += '"';
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            text += "\\\"";
            break;
        case '\\':
            text += "\\\\";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        default:
            // Any other control byte, and DEL, becomes \x and two hex digits, so byte 0x1b is
            // written as \x1b. Bytes of 0x80 and above are not below 0x20 as unsigned, so UTF-8
            // sequences pass through unchanged.
            if (byte < 0x20 || byte == 0x7f) {
                text += "\\x";
                text += kHex[byte >> 4];
                text += kHex[byte & 0x0f];
            } else {
                text += c;
            }
        }
    }
    text += '"';
}

// The word written after a point's coordinates, with its leading blank. Marked writes nothing, and
// readPointState reads a line that ends after y back as Marked.
std::string_view stateWord(WorkPointState state)
{
    switch (state) {
    case WorkPointState::Marked:
        return "";
    case WorkPointState::Cleared:
        return " cleared";
    case WorkPointState::Deleted:
        return " deleted";
    }
    // Reached only for a value outside the three enumerators.
    return "";
}

// Five integers in this order; readStyle reads them back as int16 values in the same order.
void appendStyle(std::string &text, const WorkMarkerStyle &style)
{
    text += "style ";
    appendNumber(text, long{style.kind});
    text += ' ';
    appendNumber(text, long{style.size});
    text += ' ';
    appendNumber(text, long{style.colour.red});
    text += ' ';
    appendNumber(text, long{style.colour.green});
    text += ' ';
    appendNumber(text, long{style.colour.blue});
    text += '\n';
}

// The points from `from` on; a style line goes before each point whose style differs from
// the point before it.
void appendPoints(std::string &text, const WorkLine &line, std::size_t from)
{
    // Point 0 always gets a style line, because parseWorkFile forgets the style at each "line"
    // record and rejects a point that has no style before it. With styles A, A, B the output is:
    // style A, point, point, style B, point. When the cache appends from `from` > 0, point from-1
    // is already in the text, so the comparison still holds.
    for (std::size_t i = from; i < line.points.size(); ++i) {
        const WorkPoint &point = line.points[i];
        if (i == 0 || !(line.points[i - 1].style == point.style)) {
            appendStyle(text, point.style);
        }
        text += "point ";
        appendNumber(text, point.x);
        text += ' ';
        appendNumber(text, point.y);
        text += stateWord(point.state);
        text += '\n';
    }
}

// Name, position, x, y and the quoted typed text, all blank-separated; readReference requires
// exactly this sequence and nothing after it.
void appendReference(std::string &text, std::string_view name, const WorkReference &reference)
{
    text += name;
    text += ' ';
    appendNumber(text, reference.position);
    text += ' ';
    appendNumber(text, reference.point.x);
    text += ' ';
    appendNumber(text, reference.point.y);
    text += ' ';
    appendQuoted(text, reference.typedText);
    text += '\n';
}

// Everything up to and including the points-file line; line records and "end" are added by the
// callers.
std::string headText(const WorkFile &work)
{
    std::string text;
    text += kHeader;
    text += ' ';
    // Only a file with plane points needs a reader that knows them.
    const bool planeLines = work.perspective || !work.planePoints.empty();
    // Without a perspective or plane points the file is written as version 2. The perspective
    // block below is written under the same condition, so a version-2 file never contains it.
    appendNumber(text, long{planeLines ? kWorkFileVersion : 2});
    text += "\npicture ";
    appendQuoted(text, work.pictureName);
    text += "\nsha256 ";
    // Written as stored; parseWorkFile accepts only 64 lowercase hex characters here.
    text += work.pictureDigest;
    text += '\n';
    // A PDF page: which page, drawn at which resolution, so that it is drawn again the same.
    if (work.pdfPage > 0) {
        text += "page ";
        appendNumber(text, long{work.pdfPage});
        text += ' ';
        appendNumber(text, long{work.pdfDpi});
        text += '\n';
    }
    appendReference(text, "x0", work.x0);
    appendReference(text, "x1", work.x1);
    appendReference(text, "y0", work.y0);
    appendReference(text, "y1", work.y1);
    text += "log-x ";
    appendNumber(text, long{work.logX});
    text += "\nlog-y ";
    appendNumber(text, long{work.logY});
    // Only 0 or 1 is written here; the reader takes the value through readCheck, which allows up
    // to 2, and then rejects 2 for tilt.
    text += work.tiltedAxes ? "\ntilted 1" : "\ntilted 0";
    if (planeLines) {
        text += work.perspective ? "\nperspective 1" : "\nperspective 0";
        for (const PlanePoint &point : work.planePoints) {
            text += "\nplane-point ";
            appendNumber(text, point.at.x);
            text += ' ';
            appendNumber(text, point.at.y);
            text += ' ';
            appendQuoted(text, point.xText);
            text += ' ';
            appendQuoted(text, point.yText);
        }
    }
    // From here on each field starts with its own "\n", so the last field needs the closing line
    // end that is added before the return.
    text += work.panelLocked ? "\npanel locked" : "\npanel open";
    text += "\npatterns ";
    appendNumber(text, long{work.xFormatIndex});
    text += ' ';
    appendNumber(text, long{work.yFormatIndex});
    text += "\nline-number ";
    appendNumber(text, long{work.lineNumber});
    text += "\npoints-file ";
    appendQuoted(text, work.pointsFileName);
    text += '\n';
    return text;
}

// The terminator after the last line record; "add" records may follow it from version 2 on.
constexpr std::string_view kEnd = "end\n";

// ---- Reading ----

// One line of the file, taken apart word by word. Words are separated by one blank.
class LineFields {
public:
    // Fields are consumed strictly from the left. startField already eats the blank before a field
    // even when the field itself then fails, so after a failed read the object is not reused;
    // every caller then gives up on the line.
    explicit LineFields(std::string_view line) : rest_(line) {}

    // The next word, up to a blank or the end of the line.
    std::optional<std::string_view> word()
    {
        // A field that starts with a quote is never taken as a word, so a quoted text can't be
        // mistaken for a keyword or a number.
        if (!startField() || rest_.empty() || rest_.front() == '"') {
            return std::nullopt;
        }
        const auto end = rest_.find(' ');
        const std::string_view word = rest_.substr(0, end);
        // With no further blank, the word runs to the end of the line and the rest is emptied.
        rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
        return word;
    }

    bool keyword(std::string_view expected)
    {
        const auto found = word();
        return found && *found == expected;
    }

    // The whole word must parse. from_chars also accepts "inf" and "nan", so isfinite rejects
    // them; a leading '+' already fails inside from_chars.
    std::optional<float> number()
    {
        const auto text = word();
        if (!text) {
            return std::nullopt;
        }
        float value = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
        if (error != std::errc() || end != text->data() + text->size() || !std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    }

    // A value too large for long makes from_chars report result_out_of_range, so it fails here
    // just as a value outside [lowest, highest] does.
    std::optional<long> integer(long lowest, long highest)
    {
        const auto text = word();
        if (!text) {
            return std::nullopt;
        }
        long value = 0;
        const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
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

    // Undoes appendQuoted. A raw control byte inside the quotes is rejected, so the escaped form
    // is the only accepted one.
    std::optional<std::string> quoted()
    {
        if (!startField() || rest_.empty() || rest_.front() != '"') {
            return std::nullopt;
        }
        std::string value;
        std::size_t at = 1;
        while (at < rest_.size()) {
            const char c = rest_[at];
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"') {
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
            if (at + 1 >= rest_.size()) {
                return std::nullopt;
            }
            // Only the escapes that appendQuoted writes are accepted; any other character after a
            // backslash fails.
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
                // Needs two characters after the 'x'. For "\x1b" starting at `at`, the digits sit
                // at at+2 and at+3; the extra at += 2 here plus the common at += 2 steps over all
                // four characters.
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
                at += 2;
                break;
            }
            default:
                return std::nullopt;
            }
            at += 2;
        }
        return std::nullopt; // no closing quote
    }

    // True once nothing is left; callers check it after the last field, so any trailing text makes
    // the line corrupt.
    bool atEnd() const { return rest_.empty(); }

private:
    // Every field but the first is preceded by exactly one blank.
    bool startField()
    {
        // The first field takes no blank, so a line's first word starts at its first character.
        if (first_) {
            first_ = false;
            return true;
        }
        if (rest_.empty() || rest_.front() != ' ') {
            return false;
        }
        rest_.remove_prefix(1);
        return true;
    }

    std::string_view rest_;
    bool first_ = true;
};

// A SHA-256 digest in hex: exactly 64 characters, lowercase only; an uppercase digit fails.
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

    // Returns nothing while characters remain without a final '\n'; parseWorkFile judges that
    // remainder itself through rest().
    std::optional<LineFields> next()
    {
        const auto end = rest_.find('\n');
        if (end == std::string_view::npos) {
            return std::nullopt; // a line without its end: the file was cut
        }
        std::string_view line = rest_.substr(0, end);
        rest_.remove_prefix(end + 1);
        // Strips one trailing carriage return, so a file with CRLF line ends reads the same.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Counts from 1 and is used only for error messages.
        ++number_;
        current_ = line;
        return LineFields(line);
    }

    std::string_view current() const { return current_; }
    int number() const { return number_; }
    bool exhausted() const { return rest_.empty(); }
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
    std::string_view current_;
    int number_ = 0;
};

// Names the line most recently handed out, which is the one that failed.
WorkFileReading corrupt(const LineSource &lines)
{
    return {WorkFileReadResult::Corrupt, std::nullopt,
            "bozuk: " + std::to_string(lines.number()) + ". satır okunamadı"};
}

// For text that ends where another complete line is required.
WorkFileReading cut()
{
    return {WorkFileReadResult::Corrupt, std::nullopt, "yarım kalmış: dosyanın sonu eksik"};
}

// Takes the fields by value, so the caller's LineFields stays unconsumed.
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

// Values from 0 to 2 only, with nothing after them; parseWorkFile narrows tilt further to 0 or 1.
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

// Takes the fields by reference, because the caller has already consumed the leading keyword or
// coordinates.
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

// Nothing left after y means Marked; otherwise exactly one of the two state words must follow.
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
    // Each field is read only if the one before it succeeded, so the first failure ends the
    // reading of the line.
    if (!fields.keyword("add")) {
        return false;
    }
    const auto number = fields.int16();
    const auto x = number ? fields.number() : std::nullopt;
    const auto y = x ? fields.number() : std::nullopt;
    const auto style = y ? readStyle(fields) : std::nullopt;
    if (!style) {
        return false;
    }
    // Lines are in strictly ascending number order (parseWorkFile enforces this), so a binary
    // search finds the line; a number with no line is corrupt.
    const auto line = std::lower_bound(
        work.lines.begin(), work.lines.end(), *number,
        [](const WorkLine &candidate, std::int16_t wanted) { return candidate.number < wanted; });
    if (line == work.lines.end() || line->number != *number) {
        return false;
    }
    // Appended points always come back as Marked, since an "add" record carries no state word.
    line->points.push_back(WorkPoint{*x, *y, *style, WorkPointState::Marked});
    return true;
}

} // namespace

std::string makeWorkFileName(std::string_view graphBaseName)
{
    std::string name(graphBaseName);
    name += kWorkFileExtension;
    return name;
}

// Copies the session settings, not the calibration; the page and resolution are copied here only
// into the work file.
void copyStateToWork(const DigitizerState &state, WorkFile &work)
{
    work.xFormatIndex = state.xFormatIndex;
    work.yFormatIndex = state.yFormatIndex;
    work.lineNumber = state.lineNumber;
    work.pointsFileName = state.pointsFileName;
    work.pdfPage = state.graphPage;
    work.pdfDpi = state.graphDpi;
}

void copyWorkToState(const WorkFile &work, DigitizerState &state)
{
    // Copies back the format indexes, the line number and the points file name.
    state.xFormatIndex = work.xFormatIndex;
    state.yFormatIndex = work.yFormatIndex;
    state.lineNumber = work.lineNumber;
    state.pointsFileName = work.pointsFileName;
}

void copyCalibrationToWork(const CalibrationSetting &calibration, WorkFile &work)
{
    const AxisReferences &r = calibration.references;
    work.x0 = {r.x0Pos, r.x0Point, calibration.texts.x0};
    work.x1 = {r.x1Pos, r.x1Point, calibration.texts.x1};
    work.y0 = {r.y0Pos, r.y0Point, calibration.texts.y0};
    work.y1 = {r.y1Pos, r.y1Point, calibration.texts.y1};
    work.logX = calibration.xAxisMode;
    work.logY = calibration.yAxisMode;
    work.tiltedAxes = calibration.tiltedAxes;
    work.perspective = calibration.perspective;
    work.planePoints = calibration.planePoints;
    work.panelLocked = calibration.locked;
}

// A reference counts as assigned when its position is nonzero, so an x0 saved with position 0
// comes back unassigned.
CalibrationSetting calibrationOfWork(const WorkFile &work, char decimalSeparator)
{
    CalibrationSetting calibration;
    calibration.references = {work.x0.position, work.x1.position, work.y0.position,
                              work.y1.position, work.x0.point,    work.x1.point,
                              work.y0.point,    work.y1.point};
    calibration.assigned = {work.x0.position != 0, work.x1.position != 0, work.y0.position != 0,
                            work.y1.position != 0};
    calibration.texts = {work.x0.typedText, work.x1.typedText, work.y0.typedText,
                         work.y1.typedText};
    calibration.xAxisMode = work.logX;
    calibration.yAxisMode = work.logY;
    calibration.tiltedAxes = work.tiltedAxes;
    calibration.perspective = work.perspective;
    calibration.planePoints = work.planePoints;
    calibration.locked = work.panelLocked;
    calibration.decimalSeparator = decimalSeparator;
    return calibration;
}

// The "line" record followed by all of its points from index 0.
std::string workLineText(const WorkLine &line)
{
    std::string text = "line ";
    appendNumber(text, long{line.number});
    text += ' ';
    appendQuoted(text, line.pointsFileName);
    text += '\n';
    appendPoints(text, line, 0);
    return text;
}

// The same text WorkFileTextCache::text builds, with every line written afresh.
std::string workFileText(const WorkFile &work)
{
    std::string text = headText(work);
    for (const WorkLine &line : work.lines) {
        text += workLineText(line);
    }
    text += kEnd;
    return text;
}

// One "add" record for each point from `first` on; parseWorkFile reads these after "end", so this
// text can be appended to an existing file.
std::string workPointsAddedText(const WorkLine &line, std::size_t first)
{
    std::string text;
    for (std::size_t i = first; i < line.points.size(); ++i) {
        const WorkPoint &point = line.points[i];
        text += "add ";
        appendNumber(text, long{line.number});
        text += ' ';
        appendNumber(text, point.x);
        text += ' ';
        appendNumber(text, point.y);
        text += ' ';
        const WorkMarkerStyle &style = point.style;
        for (const std::int16_t value :
             {style.kind, style.size, style.colour.red, style.colour.green, style.colour.blue}) {
            appendNumber(text, long{value});
            text += ' ';
        }
        // Every record ends with the blank after its fifth style value; that blank becomes the
        // line end.
        text.back() = '\n';
    }
    return text;
}

// Entries are matched to lines by index only. An entry is rebuilt when it is marked invalid or
// when its line now has fewer points than were cached; otherwise only the new points are appended.
// For example, with 5 points cached and 7 now, appendPoints starts at 5 and compares point 5's
// style with point 4's. Any edit to existing points must first go through lineChanged or
// allChanged.
std::string WorkFileTextCache::text(const WorkFile &work)
{
    entries_.resize(work.lines.size());
    std::string text = headText(work);
    // The full size is summed first so that the joined text is allocated only once.
    std::size_t size = text.size() + kEnd.size();
    for (std::size_t i = 0; i < work.lines.size(); ++i) {
        Entry &entry = entries_[i];
        const WorkLine &line = work.lines[i];
        if (!entry.valid || entry.points > line.points.size()) {
            entry.text = workLineText(line);
        } else {
            appendPoints(entry.text, line, entry.points);
        }
        entry.points = line.points.size();
        entry.valid = true;
        size += entry.text.size();
    }
    text.reserve(size);
    for (const Entry &entry : entries_) {
        text += entry.text;
    }
    text += kEnd;
    return text;
}

// An index past the cached entries is ignored; the next text() call creates that entry invalid
// anyway.
void WorkFileTextCache::lineChanged(std::size_t index)
{
    if (index < entries_.size()) {
        entries_[index].valid = false;
    }
}

// Drops every cached line, so the next text() call rebuilds them all.
void WorkFileTextCache::allChanged()
{
    entries_.clear();
}

WorkFileReading parseWorkFile(std::string_view text)
{
    LineSource lines(text);

    auto fields = lines.next();
    if (!fields) {
        return cut();
    }
    const auto header = fields->word();
    // The version must be 1 or more.
    const auto version = fields->integer(1, std::numeric_limits<int>::max());
    if (!header || *header != kHeader || !version || !fields->atEnd()) {
        return {WorkFileReadResult::Corrupt, std::nullopt, "Tarlen çalışma dosyası değil"};
    }
    // A newer version is refused before any other field is read.
    if (*version > kWorkFileVersion) {
        return {WorkFileReadResult::NewerVersion, std::nullopt,
                "Tarlen'in daha yeni bir sürümüyle yazılmış (sürüm " + std::to_string(*version) +
                    "; bu sürüm " + std::to_string(kWorkFileVersion) + ". sürüme kadar okur)"};
    }

    WorkFile work;
    // The fixed fields, in their fixed order.
    if (!(fields = lines.next())) {
        return cut();
    }
    // The picture name must be present and must not be empty.
    auto picture = fields->keyword("picture") ? fields->quoted() : std::nullopt;
    if (!picture || picture->empty() || !fields->atEnd()) {
        return corrupt(lines);
    }
    work.pictureName = std::move(*picture);

    if (!(fields = lines.next())) {
        return cut();
    }
    const auto digest = fields->keyword("sha256") ? fields->word() : std::nullopt;
    if (!digest || !isDigest(*digest) || !fields->atEnd()) {
        return corrupt(lines);
    }
    work.pictureDigest = std::string(*digest);

    if (!(fields = lines.next())) {
        return cut();
    }
    // The page line comes only for a page of a PDF.
    if (LineFields probe = *fields; probe.keyword("page")) {
        const auto page = probe.integer(1, kMaxWorkPdfPage);
        const auto dpi = probe.integer(1, kMaxWorkPdfDpi);
        if (!page || !dpi || !probe.atEnd()) {
            return corrupt(lines);
        }
        work.pdfPage = static_cast<int>(*page);
        work.pdfDpi = static_cast<int>(*dpi);
        if (!(fields = lines.next())) {
            return cut();
        }
    }

    WorkReference *const references[] = {&work.x0, &work.x1, &work.y0, &work.y1};
    constexpr std::string_view kReferenceNames[] = {"x0", "x1", "y0", "y1"};
    // The first reference uses the line already in `fields`, which is either the one after the
    // page line or the one after the digest.
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0 && !(fields = lines.next())) {
            return cut();
        }
        auto reference = readReference(*fields, kReferenceNames[i]);
        if (!reference) {
            return corrupt(lines);
        }
        *references[i] = std::move(*reference);
    }

    int *const checks[] = {&work.logX, &work.logY};
    constexpr std::string_view kCheckNames[] = {"log-x", "log-y"};
    for (std::size_t i = 0; i < 2; ++i) {
        if (!(fields = lines.next())) {
            return cut();
        }
        const auto check = readCheck(*fields, kCheckNames[i]);
        if (!check) {
            return corrupt(lines);
        }
        *checks[i] = *check;
    }

    if (!(fields = lines.next())) {
        return cut();
    }
    const auto tilted = readCheck(*fields, "tilted");
    // A value of 2 passes readCheck but is not allowed for tilt.
    if (!tilted || *tilted > 1) {
        return corrupt(lines);
    }
    work.tiltedAxes = *tilted == 1;

    if (!(fields = lines.next())) {
        return cut();
    }
    // "Perspektif" and its points come only in a file that has them.
    if (LineFields probe = *fields; probe.keyword("perspective")) {
        const auto perspective = probe.integer(0, 1);
        if (!perspective || !probe.atEnd()) {
            return corrupt(lines);
        }
        work.perspective = *perspective == 1;
        for (;;) {
            if (!(fields = lines.next())) {
                return cut();
            }
            LineFields point = *fields;
            if (!point.keyword("plane-point")) {
                break;
            }
            const auto x = point.number();
            const auto y = point.number();
            auto xText = point.quoted();
            auto yText = point.quoted();
            if (!x || !y || !xText || !yText || !point.atEnd()) {
                return corrupt(lines);
            }
            work.planePoints.push_back({{*x, *y}, std::move(*xText), std::move(*yText)});
        }
    }
    // The panel state must be exactly "locked" or "open".
    const auto panel = fields->keyword("panel") ? fields->word() : std::nullopt;
    if (!panel || (*panel != "locked" && *panel != "open") || !fields->atEnd()) {
        return corrupt(lines);
    }
    work.panelLocked = *panel == "locked";

    if (!(fields = lines.next())) {
        return cut();
    }
    if (!fields->keyword("patterns")) {
        return corrupt(lines);
    }
    const auto xPattern = fields->int16();
    const auto yPattern = fields->int16();
    if (!xPattern || !yPattern || !fields->atEnd()) {
        return corrupt(lines);
    }
    work.xFormatIndex = *xPattern;
    work.yFormatIndex = *yPattern;

    if (!(fields = lines.next())) {
        return cut();
    }
    // The range starts at 0; each later "line" record's number must lie from 1 up to this value.
    const auto lineNumber = fields->keyword("line-number")
                                ? fields->integer(0, std::numeric_limits<std::int16_t>::max())
                                : std::nullopt;
    if (!lineNumber || !fields->atEnd()) {
        return corrupt(lines);
    }
    work.lineNumber = static_cast<std::int16_t>(*lineNumber);

    if (!(fields = lines.next())) {
        return cut();
    }
    auto pointsFile = fields->keyword("points-file") ? fields->quoted() : std::nullopt;
    if (!pointsFile || !fields->atEnd()) {
        return corrupt(lines);
    }
    work.pointsFileName = std::move(*pointsFile);

    // The lines, each with its points, up to "end".
    std::optional<WorkMarkerStyle> style;
    // `style` holds the last style line. It is reset at each "line" record, so a point before that
    // line's first style is corrupt.
    for (;;) {
        if (!(fields = lines.next())) {
            return cut();
        }
        const auto key = fields->word();
        if (!key) {
            return corrupt(lines);
        }
        if (*key == "end") {
            // Version 1 allows nothing after "end"; later versions allow "add" records there.
            if (!fields->atEnd() || (*version == 1 && !lines.exhausted())) {
                return corrupt(lines);
            }
            break;
        }
        if (*key == "line") {
            const auto number = fields->integer(1, work.lineNumber);
            auto name = fields->quoted();
            if (!number || !name || !fields->atEnd() ||
                (!work.lines.empty() && *number <= work.lines.back().number)) {
                return corrupt(lines);
            }
            work.lines.push_back(
                WorkLine{static_cast<std::int16_t>(*number), std::move(*name), {}});
            style.reset();
        } else if (*key == "style" && !work.lines.empty()) {
            style = readStyle(*fields);
            if (!style) {
                return corrupt(lines);
            }
        } else if (*key == "point" && style) {
            const auto x = fields->number();
            const auto y = fields->number();
            const auto state = x && y ? readPointState(*fields) : std::nullopt;
            if (!state) {
                return corrupt(lines);
            }
            work.lines.back().points.push_back(WorkPoint{*x, *y, *style, *state});
        } else {
            return corrupt(lines);
        }
    }
    // The points appended since, one a line; a last line without its line end was cut by a
    // kill while it was appended, and is left out.
    while ((fields = lines.next())) {
        if (!readAddedPoint(*fields, work)) {
            return corrupt(lines);
        }
    }
    // A remainder without a line end is accepted only if it could be the start of an "add" record:
    // "ad", "add" and "add 2 1.5" pass, while "point" is reported at the next line number because
    // that line was never counted.
    constexpr std::string_view kAdd = "add ";
    const std::string_view rest = lines.rest();
    if (!rest.empty() && !rest.starts_with(kAdd) && !kAdd.starts_with(rest)) {
        return {WorkFileReadResult::Corrupt, std::nullopt,
                "bozuk: " + std::to_string(lines.number() + 1) + ". satır okunamadı"};
    }
    return {WorkFileReadResult::Read, std::move(work), {}};
}

// The first line whose stored points file name differs from the name makePointsFileName gives,
// checking the current line number first and then each saved line; nothing when all match.
std::optional<std::string> foreignPointsFile(const WorkFile &work, std::string_view graphBaseName)
{
    const auto differs = [&](std::int16_t line,
                             const std::string &named) -> std::optional<std::string> {
        const std::string made = makePointsFileName(graphBaseName, line);
        if (named == made)
            return std::nullopt;
        return "başka bir nokta dosyasını gösteriyor: " + std::to_string(line) +
               ". çizginin dosyası \"" + made + "\" olmalıyken \"" + shownName(named) + "\"";
    };
    if (auto reason = differs(work.lineNumber, work.pointsFileName))
        return reason;
    for (const WorkLine &line : work.lines)
        if (auto reason = differs(line.number, line.pointsFileName))
            return reason;
    return std::nullopt;
}

// Counts every line, and every point except deleted ones; cleared points are counted.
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
