#pragma once

#include "core/calibration/digitizer_state.h"
#include "core/files/delete_last.h"
#include "core/files/io_status.h"
#include "core/work/work_file_format.h"
#include "ui/windows/values_rows.h"

#include <QObject>
#include <QUndoStack>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarlen {

class AddedPoints;
class GraphCanvas;

// A marker style kept as its place in the table of the styles the run used: a point costs a
// number. It is made from a style and read as one without a word, so that the points' readers
// see a style.
class KeptStyle {
public:
    KeptStyle() = default;
    KeptStyle(const WorkMarkerStyle &style);
    operator WorkMarkerStyle() const;
    // Its place in keptStyleTable(), for a reader on another thread.
    std::uint32_t place() const { return index_; }

private:
    std::uint32_t index_ = 0;
};

// A copy of the styles kept so far, each at its place: another thread reads a kept style from
// it while the table itself may grow on this one.
std::vector<WorkMarkerStyle> keptStyleTable();

// One point the run took on the confirmed picture, and what became of it. Its line in the
// values list is its place among the points: a point taken away stays, with neither a record
// nor a marker, as its line stays struck out.
struct RecordedPoint {
    std::int16_t line = 0;
    bool inFile = false;  // its record is in the line's points file
    bool marked = false;  // its marker is on the canvas
    CanvasPoint position; // twips, fractions kept
    KeptStyle style;
};

// How points came: by a press on the canvas, or added together by "Ekle".
enum class PointsTaken { Pressed, Added };

// What "Geri Al" made of the last change.
enum class TakeBackResult {
    TakenBack,
    NothingAdded, // no points were added by "Ekle" since the picture or the markers were cleared
    Covered,      // points were taken, deleted or a line started after the last ones added
    Failed,       // their file could not be cut back; the reason says why
};
struct TakeBackOutcome {
    TakeBackResult result = TakeBackResult::NothingAdded;
    std::string reason;
};

// A line's records as read back from its points file, for a restore.
struct RestoredLine {
    WorkLine line;
    std::vector<FieldPair> records;
    // The records' texts together, counted where they were read, so that room for them is
    // taken at once.
    std::size_t characters = 0;
};

// Every change to the records of the confirmed picture goes through here: a press, a batch added
// or taken back, delete-last, a new line, cleared markers and a restore. For each point it keeps
// its line, its points file (named from the picture and the line), its marker, its values-list
// line and whether its record is in the file. The values list and the work file follow its
// signals; it draws and takes away the markers on the canvas itself.
class PointRecorder : public QObject {
    Q_OBJECT

public:
    // Names are made from the state's picture name, which only a confirmed picture sets.
    PointRecorder(GraphCanvas &canvas, const DigitizerState &state, QObject *parent);

    // Another picture was confirmed: no points, no values-list lines, no batches.
    void startPicture();
    // The points file of a line of the confirmed picture.
    std::string pointsFileName(std::int16_t line) const;

    // Whether points of a line get a marker on the canvas: lines 1 to 6 only.
    static bool markedLine(std::int16_t line) { return line >= 1 && line <= 6; }

    // Points taken on a started line, each with its x and y texts, markers drawn on a marked
    // line. A press takes one and records it even when its file refuses it: the point is then
    // listed struck out. Points added by "Ekle" go in all or nothing: nothing changes when the
    // file cannot take them. The status says why a write failed.
    IoStatus record(std::int16_t line, const std::vector<CanvasPoint> &positions,
                    const std::vector<std::pair<std::string, std::string>> &texts,
                    const WorkMarkerStyle &style, PointsTaken taken);
    // "Geri Al": takes the last change back when it can be taken back (points added by "Ekle",
    // whole). Every change is a command on one undo stack, in the order they were made.
    TakeBackOutcome takeBackLast();
    // A new line: the changes before it can no longer be taken back.
    void startLine();
    // "Son Noktayı Sil" on the current points file: the last record this window holds in it
    // leaves the file; its marker and its values-list line stay, the line struck out. NoRecord
    // when this window holds none there.
    DeleteLastOutcome deleteLast(const std::string &pointsFile);
    // "Simgeleri Temizle" took every marker away (the canvas did it).
    void markersCleared();
    // Brings back the points of a work file, at most `count` points a call so that the window
    // can answer between the calls (restoreMore is true once all are back): each point paired
    // in order with a record of its points file, its marker drawn unless the markers were
    // cleared, and a values-list row for every record in the files. The files are the truth: a
    // point without a record (deleted, or its file shortened) comes back neither as a marker
    // nor as a row. The markers are painted once, when all are back.
    void startRestore(std::vector<RestoredLine> lines);
    bool restoreMore(std::size_t count);
    bool restoring() const { return restore_.has_value(); }
    // Stops bringing back; what came back stays.
    void stopRestore();

    // Names the file that takes the markers of a batch (the picture's work file) while this
    // window writes one, empty otherwise: a batch's note stays beside its points file until the
    // markers are written there too (pointsAppended has been handled), so a kill in between
    // never leaves records without their markers.
    void setMarkersFile(std::function<std::string()> markersFile)
    {
        markersFile_ = std::move(markersFile);
    }

    const std::vector<RecordedPoint> &points() const { return points_; }
    const ValuesRows &rows() const { return rows_; }

signals:
    // Values-list lines from `first` on were added.
    void rowsAdded(std::size_t first);
    void rowStruckOut(std::size_t row);
    void rowsCleared();
    // Points from `first` on were appended.
    void pointsAppended(std::size_t first);
    // Points changed otherwise (deleted, taken back, unmarked, restored, cleared).
    void pointsRearranged();
    // Writing a record found something to tell (what a kill had left and was cut), in Turkish.
    void fileNotice(const std::string &notice);

private:
    friend class AddedPoints;
    // Cuts added points out of their file and takes them away; nothing changes on a failure.
    IoStatus takeBack(const AddedPoints &added);
    void addRow(const RecordedPoint &point, const std::string &xText, const std::string &yText);
    void strikeOut(std::size_t row);

    GraphCanvas &canvas_;
    const DigitizerState &state_;
    std::vector<RecordedPoint> points_;
    ValuesRows rows_;
    QUndoStack changes_;
    // A restore under way: the lines and how far it has come.
    struct Restore {
        std::vector<RestoredLine> lines;
        std::size_t line = 0;
        std::size_t point = 0;
        std::size_t record = 0;
    };
    std::optional<Restore> restore_;
    // Each line's points file length after this window's last change to it, when known, so
    // that delete-last refuses when another writer changed the file since.
    std::map<std::int16_t, std::uint64_t> fileLengths_;
    std::function<std::string()> markersFile_;
};

} // namespace tarlen
