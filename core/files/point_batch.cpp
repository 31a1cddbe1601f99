/*
 * Builds a batch of points records in memory, appends it in one call that notes the file's length
 * beside it first, and can later take it back off the file's end. A batch is made once, then
 * passed to append and, if needed, to withdraw.
 */
#include "core/files/point_batch.h"

#include "core/files/delete_last.h"
#include "core/files/points_file.h"
#include "core/files/text_file.h"

namespace tarlen {

PointBatch makePointBatch(std::string fileName,
                          const std::vector<std::pair<std::string, std::string>> &texts)
{
    PointBatch batch{std::move(fileName), {}, texts.size()};
    for (const auto &[x, y] : texts) {
        // Each pair becomes one record, so ("1", "2") adds the 6 bytes "1  2\r\n".
        batch.bytes += pointsRecordText(x, y);
    }
    return batch;
}

AppendOutcome appendPointBatch(const PointBatch &batch, const std::string &markersFile)
{
    return appendFileBytes(batch.fileName, batch.bytes, NoteLength::Yes, kMaxPointsFileBytes,
                           markersFile);
}

IoStatus withdrawPointBatch(const PointBatch &batch)
{
    return editFile(batch.fileName, [&](const std::string &text) {
        // The batch is taken back only when it is still the file's exact tail. An empty batch
        // always matches and removes nothing.
        if (text.size() < batch.bytes.size() ||
            text.compare(text.size() - batch.bytes.size(), batch.bytes.size(), batch.bytes) != 0) {
            return EditedText{
                IoStatus::failure("\"" + batch.fileName +
                                  "\" eklenen noktalarla bitmiyor: sonra başka noktalar "
                                  "eklenmiş ya da silinmiş"),
                {}};
        }
        return EditedText{IoStatus::success(), text.substr(0, text.size() - batch.bytes.size())};
    });
}

} // namespace tarlen
