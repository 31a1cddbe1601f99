#pragma once

#include "core/calibration/calibration_model.h"
#include "core/calibration/digitizer_state.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarlen {

// The work file keeps the calibration, the lines and the marked points of one picture, so
// that work on it can go on after the program was closed. It is plain text, one field a line,
// described in the README. Version 2 adds the points appended after "end", one a line, so that
// a press adds a line instead of writing the whole file; version 1 files are read as before.
// Version 3 adds "Perspektif" and its plane points; a file without them is still written as
// version 2, so that an older program reads it.
inline constexpr int kWorkFileVersion = 3;
inline constexpr std::string_view kWorkFileExtension = ".tarlen";
// The first word of a work file.
inline constexpr std::string_view kWorkFileHeaderWord = "tarlen-work";
// The largest page number and resolution a work file may name.
inline constexpr int kMaxWorkPdfPage = 1'000'000;
inline constexpr int kMaxWorkPdfDpi = 100'000;

// graphBaseName + ".tarlen", in the working folder beside the points files.
std::string makeWorkFileName(std::string_view graphBaseName);

struct WorkReference {
    float position = 0;    // canvas twips along its axis
    CanvasPoint point;     // the whole canvas position of the press, for tilted axes
    std::string typedText; // the value box's text as typed

    bool operator==(const WorkReference &) const = default;
};

struct WorkMarkerStyle {
    std::int16_t kind = 0;
    std::int16_t size = 0;
    MarkerColor colour;

    bool operator==(const WorkMarkerStyle &) const = default;
};

// What became of a point after it was taken.
enum class WorkPointState {
    Marked,  // its record is in the points file and its marker on the canvas
    Cleared, // its record is in the points file; "Simgeleri Temizle" took its marker away
    Deleted, // "Son Noktayı Sil" took its record; its marker stays on the canvas
};

struct WorkPoint {
    float x = 0; // canvas twips, fractions kept
    float y = 0;
    WorkMarkerStyle style;
    WorkPointState state = WorkPointState::Marked;

    bool operator==(const WorkPoint &) const = default;
};

struct WorkLine {
    std::int16_t number = 0;
    std::string pointsFileName;
    std::vector<WorkPoint> points;

    bool operator==(const WorkLine &) const = default;
};

struct WorkFile {
    std::string pictureName;   // the picture's file name, without its folder
    std::string pictureDigest; // SHA-256 of the picture's bytes, 64 lower-case hex digits
    int pdfPage = 0;           // for a page of a PDF: its number (1 the first), else 0
    int pdfDpi = 0;            // and the resolution it is drawn at, in dots per inch
    WorkReference x0, x1, y0, y1;
    int logX = 0; // the check boxes: 0 unticked, 1 ticked, 2 the third state
    int logY = 0;
    bool tiltedAxes = false;             // "Eğik eksenler"
    bool perspective = false;            // "Perspektif"
    std::vector<PlanePoint> planePoints; // its points: canvas twips and the two texts typed
    bool panelLocked = false; // false while "Farklı Eksen" (or no line yet) leaves it open
    std::int16_t xFormatIndex = 0;
    std::int16_t yFormatIndex = 0;
    std::int16_t lineNumber = 0;
    std::string pointsFileName;
    std::vector<WorkLine> lines; // every started line, in ascending number

    bool operator==(const WorkFile &) const = default;
};

// The fields of the state that the work file keeps: the number patterns, the line number, the
// current points file name and the page of a PDF with its resolution. The page is not copied
// back, since the page shown is drawn for it.
void copyStateToWork(const DigitizerState &state, WorkFile &work);
void copyWorkToState(const WorkFile &work, DigitizerState &state);

// The calibration the work file keeps: the reference positions (along the axis and whole) with
// their typed texts, the log boxes, "Eğik eksenler", "Perspektif" with its plane points and
// the panel's lock. Taken back, a reference that was never assigned (at 0) counts as unassigned.
void copyCalibrationToWork(const CalibrationSetting &calibration, WorkFile &work);
CalibrationSetting calibrationOfWork(const WorkFile &work, char decimalSeparator);

// The file's text, and the part of it that one line takes.
std::string workFileText(const WorkFile &work);
std::string workLineText(const WorkLine &line);

// The points of each line when they are kept apart from the lines (the program keeps a point
// once, beside its record): gives `each` every point of the line at `lineIndex`, in order.
using EachWorkPoint = std::function<void(const WorkPoint &)>;
using WorkLinePoints = std::function<void(std::size_t lineIndex, const EachWorkPoint &each)>;
// The points the lines themselves hold.
WorkLinePoints pointsOfLines(const WorkFile &work);
// The file's text with each line's points from `pointsOf`; the lines' own points are not read.
std::string workFileText(const WorkFile &work, const WorkLinePoints &pointsOf);

// The lines that append the line's points from `first` on to a file that holds the line:
// "add <line> <x> <y> <kind> <size> <red> <green> <blue>" each. Appended points are marked
// (a point cleared or deleted changes the file whole).
std::string workPointsAddedText(const WorkLine &line, std::size_t first);
// The same for the points appended to the line numbered `lineNumber`.
std::string workPointsAddedText(std::int16_t lineNumber, std::span<const WorkPoint> points);

// Keeps the text of each line between writes, so that a press formats only its own point.
// Tell it of every change other than points appended to a line.
class WorkFileTextCache {
public:
    std::string text(const WorkFile &work);
    void lineChanged(std::size_t index);
    void allChanged();

private:
    struct Entry {
        std::string text;
        std::size_t points = 0;
        bool valid = false;
    };
    std::vector<Entry> entries_;
};

enum class WorkFileReadResult {
    Read,
    Missing,      // no file of that name
    NotAFile,     // a folder, FIFO, device...
    Unreadable,   // the system refused to open or read it
    TooLarge,     // longer than the reader takes (see kWorkFileReadLimit)
    NewerVersion, // written by a later version of the program
    Corrupt,      // cut off or changed: not what this program writes
};

struct WorkFileReading {
    WorkFileReadResult result = WorkFileReadResult::Missing;
    std::optional<WorkFile> work; // only when Read
    std::string reason;           // otherwise, in Turkish, naming the file or the bad line
};

// Parses the text of a work file: the whole of it, or nothing; only a last appended line
// without its line end (cut by a kill) is left out.
WorkFileReading parseWorkFile(std::string_view text);

// Why the points files a work file names are not the ones the program makes for the picture of
// base name `graphBaseName` (see makePointsFileName: each line's, and the current one for the
// current line number, all in the working folder), in Turkish; absent when they all are. A
// work file naming any other file is not taken up, so that no file elsewhere is ever written.
std::optional<std::string> foreignPointsFile(const WorkFile &work, std::string_view graphBaseName);

// The number of lines and of points a work file holds, for the question asked before it is
// restored (deleted points are not counted).
struct WorkSummary {
    std::size_t lines = 0;
    std::size_t points = 0;
};
WorkSummary summarizeWork(const WorkFile &work);

} // namespace tarlen
