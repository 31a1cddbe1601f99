#include "ui/session/point_recorder.h"

#include "core/files/point_batch.h"
#include "core/files/points_file.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/marker_drawing.h"
#include "ui/session/record_changes.h"

#include <QThreadPool>
#include <algorithm>
#include <array>
#include <bit>
#include <map>
#include <memory>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace tarlen {

// A million points take 16 MB.
static_assert(sizeof(RecordedPoint) <= 16);

namespace {

void drawMarkerOf(GraphCanvas &canvas, const RecordedPoint &point)
{
    const WorkMarkerStyle style = point.style;
    std::int16_t size = style.size;
    drawMarker(canvas, style.colour, point.position.x, point.position.y, style.kind, size);
}

// The styles used so far, each once, the plain style first, and each style's place among them.
struct StyleTable {
    using Key = std::array<std::int16_t, 5>;
    static Key keyOf(const WorkMarkerStyle &style)
    {
        return {style.kind, style.size, style.colour.red, style.colour.green, style.colour.blue};
    }

    std::vector<WorkMarkerStyle> styles{WorkMarkerStyle{}};
    std::map<Key, std::uint32_t> places{{keyOf(WorkMarkerStyle{}), 0}};
    // Points come in runs of one style: the last one kept is tried first.
    std::uint32_t last = 0;
};

StyleTable &keptStyles()
{
    static StyleTable table;
    return table;
}

// Freed memory over 1 MiB at the top of a heap goes back to the system at once. glibc would
// raise that bound after each large block freed, and keep the tens of megabytes a large
// restore's files took on the thread that read them, where malloc_trim does not reach.
void returnFreedMemoryPromptly()
{
#ifdef __GLIBC__
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
#endif
}

// What a restore brought back from is freed on a worker thread, and the allocator's free pages
// given back to the system: at a million points it is over a hundred megabytes, whose freeing
// kept the window from answering for tens of milliseconds.
void freeAside(std::vector<RestoredLine> lines)
{
    auto gone = std::make_shared<std::vector<RestoredLine>>(std::move(lines));
    QThreadPool::globalInstance()->start([gone = std::move(gone)]() mutable {
        gone.reset();
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    });
}

} // namespace

KeptStyle::KeptStyle(const WorkMarkerStyle &style)
{
    StyleTable &table = keptStyles();
    if (!(table.styles[table.last] == style)) {
        const auto [at, added] = table.places.try_emplace(
            StyleTable::keyOf(style), static_cast<std::uint32_t>(table.styles.size()));
        if (added)
            table.styles.push_back(style);
        table.last = at->second;
    }
    index_ = table.last;
}

KeptStyle::operator WorkMarkerStyle() const
{
    return keptStyles().styles[index_];
}

std::vector<WorkMarkerStyle> keptStyleTable()
{
    return keptStyles().styles;
}

PointRecorder::PointRecorder(GraphCanvas &canvas, const DigitizerState &state, QObject *parent)
    : QObject(parent), canvas_(canvas), state_(state)
{
    returnFreedMemoryPromptly();
}

void PointRecorder::startPicture()
{
    stopRestore();
    points_.clear();
    rows_.clear();
    changes_.clear();
    fileLengths_.clear();
    emit rowsCleared();
    emit pointsRearranged();
}

std::string PointRecorder::pointsFileName(std::int16_t line) const
{
    return makePointsFileName(state_.graphBaseName, line);
}

// Each point's row is added with it, so that the n-th point's row is the n-th row.
void PointRecorder::addRow(const RecordedPoint &point, const std::string &xText,
                           const std::string &yText)
{
    rows_.add(xText, yText, point.line, point.inFile);
}

void PointRecorder::strikeOut(std::size_t row)
{
    if (!rows_.live(row))
        return;
    rows_.setLive(row, false);
    emit rowStruckOut(row);
}

IoStatus PointRecorder::record(std::int16_t line, const std::vector<CanvasPoint> &positions,
                               const std::vector<std::pair<std::string, std::string>> &texts,
                               const WorkMarkerStyle &style, PointsTaken taken)
{
    const std::size_t count = std::min(positions.size(), texts.size());
    if (count == 0)
        return IoStatus::success();
    PointBatch batch;
    // A pressed point is one record written in one call; added points are a batch, noted first.
    AppendOutcome appended = [&] {
        if (taken == PointsTaken::Pressed)
            return appendPointsRecord(pointsFileName(line), texts[0].first, texts[0].second);
        batch = makePointBatch(pointsFileName(line), texts);
        return appendPointBatch(batch, markersFile_ ? markersFile_() : std::string());
    }();
    const IoStatus &written = appended.status;
    if (!appended.notice.empty())
        emit fileNotice(appended.notice);
    if (written)
        fileLengths_[line] = appended.length;
    else
        fileLengths_.erase(line);
    // Added points go in whole or not at all; a pressed one is listed even when its file lacks it.
    if (!written && taken == PointsTaken::Added)
        return written;

    const std::size_t firstPoint = points_.size();
    const std::size_t marksBefore = canvas_.markCount();
    const std::size_t firstRow = rows_.size();
    const bool marked = markedLine(line);
    canvas_.holdMarkUpdates(count > 1);
    for (std::size_t i = 0; i < count; ++i) {
        RecordedPoint point{.line = line,
                            .inFile = bool(written),
                            .marked = marked,
                            .position = positions[i],
                            .style = style};
        if (marked)
            drawMarkerOf(canvas_, point);
        addRow(point, texts[i].first, texts[i].second);
        points_.push_back(point);
    }
    if (count > 1)
        canvas_.holdMarkUpdates(false);
    switch (taken) {
    case PointsTaken::Pressed:
        changes_.push(new RecordChange(RecordChangeKind::Pressed));
        break;
    case PointsTaken::Added: {
        const std::uint64_t lengthBefore = appended.length - batch.bytes.size();
        changes_.push(
            new AddedPoints(*this, std::move(batch), firstPoint, marksBefore, line, lengthBefore));
        break;
    }
    }
    emit rowsAdded(firstRow);
    emit pointsAppended(points_.size() - count);
    // The markers are in the work file now (or never will be): the note may go.
    if (appended.kept)
        appended.kept->release();
    return written;
}

TakeBackOutcome PointRecorder::takeBackLast()
{
    const int top = changes_.index();
    if (top == 0)
        return {TakeBackResult::NothingAdded, {}};
    const auto *last = static_cast<const RecordChange *>(changes_.command(top - 1));
    if (!last->canTakeBack()) {
        // Changes that cannot be taken back are kept as one: added points lie right under it.
        const bool covers =
            last->kind() != RecordChangeKind::MarkersCleared && top >= 2 &&
            static_cast<const RecordChange *>(changes_.command(top - 2))->canTakeBack();
        return {covers ? TakeBackResult::Covered : TakeBackResult::NothingAdded, {}};
    }
    changes_.undo();
    const IoStatus &taken = static_cast<const AddedPoints *>(last)->takenBack();
    if (taken)
        return {TakeBackResult::TakenBack, {}};
    // Nothing changed: the stack steps over the points again, so that they can be tried again.
    changes_.redo();
    return {TakeBackResult::Failed, taken.reason()};
}

IoStatus PointRecorder::takeBack(const AddedPoints &added)
{
    IoStatus taken = withdrawPointBatch(added.batch());
    if (!taken)
        return taken;
    fileLengths_[added.line()] = added.lengthBefore();
    canvas_.removeMarksFrom(added.marksBefore());
    for (std::size_t i = added.firstPoint(); i < points_.size(); ++i) {
        points_[i].inFile = false;
        points_[i].marked = false;
        strikeOut(i);
    }
    emit pointsRearranged();
    return taken;
}

void PointRecorder::startLine()
{
    changes_.push(new RecordChange(RecordChangeKind::LineStarted));
}

DeleteLastOutcome PointRecorder::deleteLast(const std::string &pointsFile)
{
    const auto last = std::find_if(points_.rbegin(), points_.rend(), [&](const auto &point) {
        return point.inFile && pointsFileName(point.line) == pointsFile;
    });
    if (last == points_.rend())
        return {DeleteLastResult::NoRecord, IoStatus::success()};
    // The name made again from the picture and the line, never the one passed in; only the
    // record this window shows as the file's last goes.
    ShownLastRecord shown;
    const auto row = static_cast<std::size_t>(points_.rend() - last) - 1;
    shown.record = FieldPair{std::string(rows_.xText(row)), std::string(rows_.yText(row))};
    if (const auto known = fileLengths_.find(last->line); known != fileLengths_.end())
        shown.fileLength = known->second;
    const DeleteLastOutcome outcome = deleteLastRecord(pointsFileName(last->line), shown);
    switch (outcome.result) {
    case DeleteLastResult::Deleted:
        fileLengths_[last->line] = outcome.length;
        last->inFile = false;
        strikeOut(row);
        changes_.push(new RecordChange(RecordChangeKind::DeletedLast));
        emit pointsRearranged();
        break;
    case DeleteLastResult::NoRecord:
    case DeleteLastResult::NotShownLast:
    case DeleteLastResult::Failed:
        break;
    }
    return outcome;
}

void PointRecorder::markersCleared()
{
    // A point whose record had gone was kept only for its marker: it now has neither.
    for (RecordedPoint &point : points_)
        point.marked = false;
    changes_.push(new RecordChange(RecordChangeKind::MarkersCleared));
    emit pointsRearranged();
}

void PointRecorder::startRestore(std::vector<RestoredLine> lines)
{
    stopRestore();
    // Room for all at once, a vector that doubles while a million points come moves them all;
    // to the next power of two, as doubling leaves it, so that the presses after do not move
    // them either.
    std::size_t most = 0;
    std::size_t characters = 0;
    for (const RestoredLine &line : lines) {
        most += std::max(line.line.points.size(), line.records.size());
        characters += line.characters;
    }
    points_.reserve(std::bit_ceil(points_.size() + most));
    rows_.reserveMore(most, characters);
    canvas_.reserveMarks(std::bit_ceil(canvas_.markCount() + most));
    restore_ = Restore{std::move(lines), 0, 0, 0};
    canvas_.holdMarkUpdates(true);
}

bool PointRecorder::restoreMore(std::size_t count)
{
    if (!restore_)
        return true;
    Restore &at = *restore_;
    const std::size_t firstRow = rows_.size();
    for (std::size_t done = 0; at.line < at.lines.size() && done < count;) {
        const RestoredLine &restored = at.lines[at.line];
        const std::int16_t line = restored.line.number;
        const std::vector<FieldPair> &records = restored.records;
        if (at.point < restored.line.points.size()) {
            const WorkPoint &kept = restored.line.points[at.point++];
            ++done;
            if (kept.state == WorkPointState::Deleted || at.record >= records.size())
                continue;
            const bool drawn = markedLine(line) && kept.state == WorkPointState::Marked;
            RecordedPoint point{.line = line,
                                .inFile = true,
                                .marked = drawn,
                                .position = CanvasPoint{kept.x, kept.y},
                                .style = kept.style};
            addRow(point, records[at.record].xText, records[at.record].yText);
            ++at.record;
            if (drawn)
                drawMarkerOf(canvas_, point);
            points_.push_back(point);
        } else if (at.record < records.size()) {
            // Records the work file does not know of (the file was changed by hand) are listed;
            // they have no marker, and later work keeps them where they are.
            RecordedPoint point{.line = line,
                                .inFile = true,
                                .marked = false,
                                .position = CanvasPoint{},
                                .style = WorkMarkerStyle{}};
            addRow(point, records[at.record].xText, records[at.record].yText);
            ++at.record;
            ++done;
            points_.push_back(point);
        } else {
            ++at.line;
            at.point = 0;
            at.record = 0;
        }
    }
    if (rows_.size() > firstRow)
        emit rowsAdded(firstRow);
    if (at.line < at.lines.size())
        return false;
    freeAside(std::move(at.lines));
    restore_.reset();
    canvas_.holdMarkUpdates(false);
    emit pointsRearranged();
    return true;
}

void PointRecorder::stopRestore()
{
    if (!restore_)
        return;
    freeAside(std::move(restore_->lines));
    restore_.reset();
    canvas_.holdMarkUpdates(false);
}

} // namespace tarlen
