#include "ui/session/record_changes.h"

#include "ui/session/point_recorder.h"

namespace tarlen {

namespace {

// The id that merges the changes that cannot be taken back; added points never merge.
constexpr int kClosingChange = 1;

} // namespace

int RecordChange::id() const
{
    return canTakeBack() ? -1 : kClosingChange;
}

bool RecordChange::mergeWith(const QUndoCommand *other)
{
    const auto *later = static_cast<const RecordChange *>(other);
    if (canTakeBack() || later->canTakeBack())
        return false;
    // Cleared markers end what "Geri Al" may still name, whichever came first.
    if (kind_ != RecordChangeKind::MarkersCleared)
        kind_ = later->kind_;
    return true;
}

void AddedPoints::undo()
{
    takenBack_ = recorder_.takeBack(*this);
}

} // namespace tarlen
