#pragma once

#include "core/files/io_status.h"
#include "core/files/text_file.h"
#include "core/work/work_file_format.h"
#include "core/work/work_file_storage.h"

#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace tarlen {

class PointRecorder;

// Writes one picture's work file in the order its changes come, as WorkFileStore keeps it,
// without holding the event loop for a large session: a whole file of many points is formatted
// and written on a pool thread from a copy of the recorder's points, one write at a time. What
// comes meanwhile waits its turn: points added are appended after it, and any number of whole
// writes asked for become one of the latest state. A file is still only replaced whole or
// appended to, so a kill at any moment leaves the old file or the new one.
class WorkFileWriter : public QObject {
    Q_OBJECT

public:
    explicit WorkFileWriter(const PointRecorder &recorder);
    // Waits for the write under way, whose copy it owns; what waits behind it is for the owner
    // to finish() while the recorder is still there.
    ~WorkFileWriter() override;
    WorkFileWriter(const WorkFileWriter &) = delete;
    WorkFileWriter &operator=(const WorkFileWriter &) = delete;

    // The work file of another picture: whatever was asked for the previous one is written first.
    void open(const std::string &path);
    bool isOpen() const { return store_.has_value(); }

    // The whole file: `work`'s fields and lines with the recorder's points.
    void saveWhole(const WorkFile &work);
    // `added`, the last points of work.lines[lineIndex], the only change since the last save.
    // They are written where they stand unless a write is under way, so a caller that needs them
    // in the file at once (a batch's note waits for them) only has to finish() before it starts.
    void savePointsAdded(const WorkFile &work, std::size_t lineIndex, std::vector<WorkPoint> added);

    // WorkFileStore::adopt, once every write asked for is done.
    bool adopt(const WorkFile &work, const FileState &read);

    // Writes everything asked for before it returns: at exit, before another picture, before a
    // batch's note names the file as it stands.
    void finish();

signals:
    // A write failed; the reason names the file.
    void failed(const QString &reason);

private:
    // Points added while a write was under way, appended after it.
    struct WaitingPoints {
        std::int16_t line = 0;
        std::vector<WorkPoint> points;
    };
    void writeWholeHere(const WorkFile &work);
    void startWholeAside(const WorkFile &work);
    void ended(std::uint64_t run);
    // The write aside has ended with `status`: what waited for it follows.
    void settle(const IoStatus &status);
    void report(const IoStatus &status);

    const PointRecorder &recorder_;
    std::optional<WorkFileStore> store_;
    std::optional<WorkFile> latest_; // the fields and lines of the last save asked for
    std::future<IoStatus> aside_;    // the whole write under way on a pool thread, when valid
    std::uint64_t runs_ = 0;         // counts writes aside, to tell one already settled
    bool wholeOwed_ = false;         // a whole write was asked for while one was under way
    bool finishing_ = false;
    std::vector<WaitingPoints> waiting_;
};

} // namespace tarlen
