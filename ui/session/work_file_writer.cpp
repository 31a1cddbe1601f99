#include "ui/session/work_file_writer.h"

#include "ui/session/point_recorder.h"
#include "ui/session/recorded_work_points.h"

#include <QThreadPool>
#include <memory>
#include <utility>

namespace tarlen {

namespace {

// Fewer points than this are written where they stand, in a few milliseconds: a whole file of a
// million points takes some hundreds.
constexpr std::size_t kWriteAsidePoints = 20000;

// What a write aside reads: nothing of it changes meanwhile.
struct WorkCopy {
    WorkFile work;
    std::vector<RecordedPoint> points;
    std::vector<WorkMarkerStyle> styles;
};

} // namespace

WorkFileWriter::WorkFileWriter(const PointRecorder &recorder) : recorder_(recorder) {}

WorkFileWriter::~WorkFileWriter()
{
    if (aside_.valid())
        aside_.wait();
}

void WorkFileWriter::open(const std::string &path)
{
    finish();
    store_.emplace(path);
    latest_.reset();
}

void WorkFileWriter::saveWhole(const WorkFile &work)
{
    latest_ = work;
    if (aside_.valid()) {
        // The whole file written next holds what the appends waiting would add.
        wholeOwed_ = true;
        waiting_.clear();
        return;
    }
    if (finishing_ || recorder_.points().size() < kWriteAsidePoints)
        writeWholeHere(work);
    else
        startWholeAside(work);
}

void WorkFileWriter::savePointsAdded(const WorkFile &work, std::size_t lineIndex,
                                     std::vector<WorkPoint> added)
{
    latest_ = work;
    if (lineIndex >= work.lines.size()) {
        saveWhole(work);
        return;
    }
    const std::int16_t line = work.lines[lineIndex].number;
    if (aside_.valid()) {
        if (!wholeOwed_)
            waiting_.push_back({line, std::move(added)});
        return;
    }
    if (const std::optional<IoStatus> appended = store_->appendPoints(line, added))
        report(*appended);
    else
        writeWholeHere(work);
}

bool WorkFileWriter::adopt(const WorkFile &work, const FileState &read)
{
    finish();
    return store_->adopt(work, read);
}

void WorkFileWriter::finish()
{
    finishing_ = true;
    while (aside_.valid())
        settle(aside_.get());
    finishing_ = false;
}

void WorkFileWriter::writeWholeHere(const WorkFile &work)
{
    report(store_->saveWhole(work, recordedPointsOfLines(recorder_.points(), work.lines)));
}

void WorkFileWriter::startWholeAside(const WorkFile &work)
{
    auto copy = std::make_shared<WorkCopy>(WorkCopy{work, recorder_.points(), keptStyleTable()});
    auto done = std::make_shared<std::promise<IoStatus>>();
    aside_ = done->get_future();
    const std::uint64_t run = ++runs_;
    // Nothing here touches the store until the write has ended (finish() or ended()).
    WorkFileStore *store = &*store_;
    WorkFileWriter *self = this;
    QThreadPool::globalInstance()->start(
        [store, copy = std::move(copy), done, self, run]() mutable {
            IoStatus status = store->saveWhole(
                copy->work, recordedPointsOfLines(copy->points, copy->work.lines, copy->styles));
            copy.reset(); // the copy is freed here, not on the event loop
            // Told before the result is set: until then a writer going away waits for it. A writer
            // gone by the time the event loop comes to it takes the call with it.
            QMetaObject::invokeMethod(
                self, [self, run] { self->ended(run); }, Qt::QueuedConnection);
            done->set_value(std::move(status));
        });
}

void WorkFileWriter::ended(std::uint64_t run)
{
    // finish() may have settled it already, or a later write be under way.
    if (run == runs_ && aside_.valid())
        settle(aside_.get());
}

void WorkFileWriter::settle(const IoStatus &status)
{
    aside_ = {};
    report(status);
    if (std::exchange(wholeOwed_, false)) {
        waiting_.clear();
        const WorkFile work = *latest_;
        saveWhole(work);
        return;
    }
    std::vector<WaitingPoints> waiting = std::exchange(waiting_, {});
    for (const WaitingPoints &points : waiting) {
        std::optional<IoStatus> appended = store_->appendPoints(points.line, points.points);
        if (!appended) {
            // The whole file holds every point, these among them.
            const WorkFile work = *latest_;
            saveWhole(work);
            return;
        }
        report(*appended);
    }
}

void WorkFileWriter::report(const IoStatus &status)
{
    if (!status)
        emit failed(QString::fromStdString(status.reason()));
}

} // namespace tarlen
