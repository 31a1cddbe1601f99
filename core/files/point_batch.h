#pragma once

#include "core/files/io_status.h"
#include "core/files/text_file.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarlen {

// Points added to a line's file in one step (the automatic finder's "Ekle"): the records as they
// go into the file, one PointsRecord each, in order.
struct PointBatch {
    std::string fileName;
    std::string bytes;
    std::size_t records = 0;
};

PointBatch makePointBatch(std::string fileName,
                          const std::vector<std::pair<std::string, std::string>> &texts);

// Appends the whole batch under the file's lock, all or nothing: on a failure (a full disk, the
// file-size limit) the file is cut back to what it held before, and the reason names the file.
// The length before is noted beside the file first, so a kill part-way is cut back too by the
// next start, append or delete-last (see appendFileBytes, which also gives the notice). A batch
// that would take the file past kMaxPointsFileBytes is refused before anything is written.
// With a `markersFile` (the picture's work file, in the same folder), the note stays in the
// outcome's `kept` until the caller has written the batch's markers there and releases it: a
// kill in between leaves both files with the batch, or both without it (see NoteCompanion).
AppendOutcome appendPointBatch(const PointBatch &batch, const std::string &markersFile = {});

// Takes the batch out of its file again, all or nothing, when the file still ends with it;
// otherwise (points were added or deleted since) the file is left as it is and the reason says so.
IoStatus withdrawPointBatch(const PointBatch &batch);

} // namespace tarlen
