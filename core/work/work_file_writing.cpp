/*
 * Turns a WorkFile into the text of its work file, and builds the smaller texts that are appended
 * to one already written. headText writes the header, each line then follows as a "line" head and
 * its points, and kEnd closes the file. PointsText writes a style line only where a point's style
 * differs from the point before, so a run of like points costs one style line. workPointsAddedText
 * instead writes one self-contained "add" line per point, carrying the line number and the full
 * style. WorkFileTextCache keeps each line's text between calls and only extends it with new
 * points, so a press does not rebuild every line.
 */
#include "core/files/points_file.h"
#include "core/files/shown_name.h"
#include "core/work/work_file_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <span>

namespace tarlen {

namespace {

void appendNumber(std::string &text, float value)
{
    // The shortest digits that read back as the same float, in the C locale's form.
    char digits[32];
    // A float's shortest form stays far below 32 characters, so to_chars cannot run out of room
    // and ptr always marks the end of the digits.
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    text.append(digits, end);
}

// Callers pass their fields as long{...}, whose braces refuse any narrowing conversion at compile
// time.
void appendNumber(std::string &text, long value)
{
    text += std::to_string(value);
}

// A text in double quotes; quote, backslash and control characters escaped, everything else
// (UTF-8 included) as it is, so a person reads it as typed.
void appendQuoted(std::string &text, std::string_view value)
{
    constexpr std::string_view kHex = "0123456789abcdef";
    text += '"';
    for (const char c : value) {
        // Compared unsigned, so UTF-8 bytes of 0x80 and above, negative as a signed char, do not
        // count as control bytes.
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
            // Any other control byte becomes \x and two lowercase hex digits: 0x1b gives "\x1b",
            // from its high nibble 1 and low nibble b.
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

// A marked point adds no word, so its line ends after y; each word starts with its own space.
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
    // Reached only for a value outside the three named states, which is then written as a marked
    // point.
    return "";
}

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

// Writes a line's points one after another: a style line goes before each point whose style
// differs from the point before it.
class PointsText {
public:
    // A seeded lastStyle lets a line's text be continued without repeating the style already in
    // force.
    explicit PointsText(std::string &text, std::optional<WorkMarkerStyle> lastStyle = std::nullopt)
        : text_(text), lastStyle_(lastStyle)
    {
    }

    void operator()(const WorkPoint &point)
    {
        // With no style known yet, the first point always gets a style line.
        if (!lastStyle_ || !(*lastStyle_ == point.style)) {
            appendStyle(text_, point.style);
            lastStyle_ = point.style;
        }
        text_ += "point ";
        appendNumber(text_, point.x);
        text_ += ' ';
        appendNumber(text_, point.y);
        text_ += stateWord(point.state);
        text_ += '\n';
    }

private:
    std::string &text_;
    std::optional<WorkMarkerStyle> lastStyle_;
};

// The points from `from` on.
void appendPoints(std::string &text, const WorkLine &line, std::size_t from)
{
    // With from = 3 on a line of 5 points, the seed is points[2].style, so points[3] gets a style
    // line only if its style differs; the result matches what writing the whole line would give. A
    // from of 0 or past the end gives no seed, and past the end the loop writes nothing.
    PointsText points(text, from > 0 && from <= line.points.size()
                                ? std::optional(line.points[from - 1].style)
                                : std::nullopt);
    for (std::size_t i = from; i < line.points.size(); ++i) {
        points(line.points[i]);
    }
}

void appendLineHead(std::string &text, const WorkLine &line)
{
    text += "line ";
    appendNumber(text, long{line.number});
    text += ' ';
    appendQuoted(text, line.pointsFileName);
    text += '\n';
}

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

std::string headText(const WorkFile &work)
{
    std::string text;
    text += kWorkFileHeaderWord;
    text += ' ';
    // Only a file with plane points needs a reader that knows them.
    const bool planeLines = work.perspective || !work.planePoints.empty();
    // Without perspective or plane points the file is marked 2, and the test at 474 uses the same
    // flag, so the perspective and plane-point lines appear only in files marked kWorkFileVersion.
    appendNumber(text, long{planeLines ? kWorkFileVersion : 2});
    text += "\npicture ";
    appendQuoted(text, work.pictureName);
    text += "\nsha256 ";
    // The digest is written unquoted, as it is held.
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
    // From here each entry starts with its own newline, closed by the single newline written at
    // 496.
    text += "log-x ";
    appendNumber(text, long{work.logX});
    text += "\nlog-y ";
    appendNumber(text, long{work.logY});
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

// Counted in WorkFileTextCache's reserved size as well as written at the end.
constexpr std::string_view kEnd = "end\n";

} // namespace

std::string makeWorkFileName(std::string_view graphBaseName)
{
    std::string name(graphBaseName);
    name += kWorkFileExtension;
    return name;
}

void copyStateToWork(const DigitizerState &state, WorkFile &work)
{
    work.xFormatIndex = state.xFormatIndex;
    work.yFormatIndex = state.yFormatIndex;
    work.lineNumber = state.lineNumber;
    work.pointsFileName = state.pointsFileName;
    work.pdfPage = state.graphPage;
    work.pdfDpi = state.graphDpi;
}

// Only these four fields come back; the PDF page and resolution copied out by copyStateToWork are
// not copied back.
void copyWorkToState(const WorkFile &work, DigitizerState &state)
{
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

CalibrationSetting calibrationOfWork(const WorkFile &work, char decimalSeparator)
{
    CalibrationSetting calibration;
    calibration.references = {work.x0.position, work.x1.position, work.y0.position,
                              work.y1.position, work.x0.point,    work.x1.point,
                              work.y0.point,    work.y1.point};
    // A reference at position 0 reads back as unassigned.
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

std::string workLineText(const WorkLine &line)
{
    std::string text;
    appendLineHead(text, line);
    appendPoints(text, line, 0);
    return text;
}

WorkLinePoints pointsOfLines(const WorkFile &work)
{
    // The lambda holds work by reference, so it must not be called after that WorkFile is gone.
    return [&work](std::size_t lineIndex, const EachWorkPoint &each) {
        for (const WorkPoint &point : work.lines[lineIndex].points) {
            each(point);
        }
    };
}

std::string workFileText(const WorkFile &work)
{
    return workFileText(work, pointsOfLines(work));
}

std::string workFileText(const WorkFile &work, const WorkLinePoints &pointsOf)
{
    std::string text = headText(work);
    for (std::size_t i = 0; i < work.lines.size(); ++i) {
        appendLineHead(text, work.lines[i]);
        // A new PointsText for each line, so each line's first point is preceded by a style line.
        pointsOf(i, PointsText(text));
    }
    text += kEnd;
    return text;
}

std::string workPointsAddedText(const WorkLine &line, std::size_t first)
{
    // first is clamped to the line's size, so a first past the end gives an empty text.
    return workPointsAddedText(line.number,
                               std::span(line.points).subspan(std::min(first, line.points.size())));
}

std::string workPointsAddedText(std::int16_t lineNumber, std::span<const WorkPoint> points)
{
    std::string text;
    for (const WorkPoint &point : points) {
        text += "add ";
        appendNumber(text, long{lineNumber});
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
        text.back() = '\n';
    }
    return text;
}

std::string WorkFileTextCache::text(const WorkFile &work)
{
    // Entries are matched to lines by index, so inserting or removing a line needs allChanged, or
    // texts shift onto the wrong lines.
    entries_.resize(work.lines.size());
    std::string text = headText(work);
    // Head, end and every line's text together, so the joining below allocates once; the head is
    // rebuilt on every call.
    std::size_t size = text.size() + kEnd.size();
    for (std::size_t i = 0; i < work.lines.size(); ++i) {
        Entry &entry = entries_[i];
        const WorkLine &line = work.lines[i];
        // A line holding fewer points than its cached text (one taken back) is rebuilt; more
        // points are only appended. A change that keeps the count, such as a point's state, is
        // seen only through lineChanged.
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

void WorkFileTextCache::lineChanged(std::size_t index)
{
    // An index past the cached lines is ignored: such a line has no entry yet, and the next text
    // call builds it whole.
    if (index < entries_.size()) {
        entries_[index].valid = false;
    }
}

void WorkFileTextCache::allChanged()
{
    entries_.clear();
}

} // namespace tarlen
