#pragma once

#include "core/files/io_status.h"
#include "core/files/point_batch.h"

#include <QUndoCommand>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tarlen {

class PointRecorder;

// The kinds of change to the records of the confirmed picture.
enum class RecordChangeKind { Pressed, Added, DeletedLast, LineStarted, MarkersCleared };

// One change to the records, pushed on the recorder's stack once it is made, so that the stack
// holds what came after what. Only points added by "Ekle" can be taken back; every other change
// stays on the stack over what came before it, which can then no longer be taken back. Changes
// that cannot be taken back, one after the other, are kept as one.
class RecordChange : public QUndoCommand {
public:
    explicit RecordChange(RecordChangeKind kind) : kind_(kind) {}

    RecordChangeKind kind() const { return kind_; }
    bool canTakeBack() const { return kind_ == RecordChangeKind::Added; }

    // A change is made before it is pushed and never made again (there is no "redo"); the stack
    // only steps over it again after a take-back that failed.
    void redo() override {}
    // Changes that cannot be taken back are never undone.
    void undo() override {}
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    RecordChangeKind kind_;
};

// Points added by "Ekle": taking them back cuts them out of their file and takes their markers
// and values-list lines away.
class AddedPoints : public RecordChange {
public:
    AddedPoints(PointRecorder &recorder, PointBatch batch, std::size_t firstPoint,
                std::size_t marksBefore, std::int16_t line, std::uint64_t lengthBefore)
        : RecordChange(RecordChangeKind::Added), recorder_(recorder), batch_(std::move(batch)),
          firstPoint_(firstPoint), marksBefore_(marksBefore), line_(line),
          lengthBefore_(lengthBefore)
    {
    }

    void undo() override;
    // What the last take-back came to.
    const IoStatus &takenBack() const { return takenBack_; }

    const PointBatch &batch() const { return batch_; }
    std::size_t firstPoint() const { return firstPoint_; }
    std::size_t marksBefore() const { return marksBefore_; }
    std::int16_t line() const { return line_; }
    // The length of the points file before the points were added.
    std::uint64_t lengthBefore() const { return lengthBefore_; }

private:
    PointRecorder &recorder_;
    PointBatch batch_;
    std::size_t firstPoint_;
    std::size_t marksBefore_;
    std::int16_t line_;
    std::uint64_t lengthBefore_;
    IoStatus takenBack_ = IoStatus::success();
};

} // namespace tarlen
