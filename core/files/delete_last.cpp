/*
 * Reads and rewrites points files, which are text of blank-separated fields paired into x and y
 * records. parsePointsRecords and printPointsRecords convert between that text and a list of
 * records. deleteLast runs both inside an editFile callback that returns either a failure status
 * or the new text. When the window's shown last record is given, the callback refuses unless the
 * file still ends with that record and has the known length. The outcome tells a deletion, a
 * missing file, a mismatch and other failures apart.
 */
#include "core/files/delete_last.h"

#include "core/files/text_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tarlen {

namespace {

constexpr std::size_t kPrintZoneWidth = 14;

bool isSeparator(char c)
{
    // A comma is not a separator, so "1,5" stays one field.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Calls `use` with each blank-separated field in turn; nothing is held between the calls.
template <typename Use> void forEachField(std::string_view contents, Use use)
{
    std::size_t at = 0;
    while (at < contents.size()) {
        while (at < contents.size() && isSeparator(contents[at])) {
            ++at;
        }
        const std::size_t start = at;
        while (at < contents.size() && !isSeparator(contents[at])) {
            ++at;
        }
        if (at > start) {
            use(contents.substr(start, at - start));
        }
    }
}

// Whether the folder a file name lies in is there: the working folder for a bare name (which
// may have been removed while the program runs), else the named folder.
bool folderExists(const std::string &path)
{
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare or relative name depends on the working folder, and current_path reports an error
    // once that folder has been removed.
    if (parent.empty() || parent.is_relative()) {
        (void)std::filesystem::current_path(error);
        if (error) {
            return false;
        }
    }
    // An empty parent stands for the working folder and is checked as "."; any filesystem error
    // counts as no folder.
    return std::filesystem::is_directory(parent.empty() ? "." : parent, error);
}

} // namespace

std::optional<std::vector<FieldPair>> parsePointsRecords(std::string_view contents)
{
    // Counted first, so the records are made in place once, with no list of the fields held.
    std::size_t fields = 0;
    forEachField(contents, [&](std::string_view) { ++fields; });
    // An odd field count means the last record lacks its y; empty text gives zero fields and an
    // empty list.
    if (fields % 2 != 0) {
        return std::nullopt;
    }
    std::vector<FieldPair> records;
    records.reserve(fields / 2);
    bool second = false;
    // Fields alternate: the first of each pair opens a record and the second fills its y text.
    forEachField(contents, [&](std::string_view field) {
        if (second) {
            records.back().yText = field;
        } else {
            records.push_back({std::string(field), {}});
        }
        second = !second;
    });
    return records;
}

std::string pointsFileTooLargeMessage(const std::string &shown, std::uint64_t size)
{
    constexpr std::uint64_t kMegabyte = 1 << 20;
    // The size is rounded up to whole megabytes, so 32 MB plus one byte reads as 33 MB against the
    // 32 MB limit.
    return "\"" + shown + "\" " + std::to_string((size + kMegabyte - 1) / kMegabyte) + " MB; " +
           std::to_string(kMaxPointsFileBytes / kMegabyte) +
           " MB sınırından büyük olduğundan okunmadı";
}

std::string printPointsRecords(const std::vector<FieldPair> &records)
{
    std::string text;
    for (const FieldPair &record : records) {
        text += record.xText;
        // The y text starts at the first print zone (columns 1, 15, 29, ...) that leaves a blank.
        const std::size_t zone = record.xText.size() / kPrintZoneWidth + 1;
        // An x text of 3 characters gets 11 blanks, so y starts in column 15; one of exactly 14
        // characters falls into zone 2 and gets 14 blanks, so y starts in column 29. At least one
        // blank always separates the two fields.
        text.append(zone * kPrintZoneWidth - record.xText.size(), ' ');
        text += record.yText;
        text += "\r\n";
    }
    return text;
}

namespace {

DeleteLastOutcome deleteLast(const std::string &path, const ShownLastRecord *shown)
{
    // Set inside the callback so that, after editFile returns, a mismatch can be told apart from
    // other failures.
    bool notShownLast = false;
    std::uint64_t length = 0;
    IoStatus written = editFile(path, [&](const std::string &old) {
        // Oversized files are refused before parsing, so no record list is built for them.
        if (old.size() > kMaxPointsFileBytes) {
            return EditedText{IoStatus::failure(pointsFileTooLargeMessage(path, old.size())), {}};
        }
        auto records = parsePointsRecords(old);
        if (!records) {
            return EditedText{
                IoStatus::failure("\"" + path + "\" okunamadı: son kaydın yalnızca bir alanı var"),
                {}};
        }
        // A known length that differs, an empty file or a different last record all mean the file
        // changed after the window showed it.
        if (shown != nullptr && ((shown->fileLength && old.size() != *shown->fileLength) ||
                                 records->empty() || !(records->back() == shown->record))) {
            notShownLast = true;
            return EditedText{
                IoStatus::failure("\"" + path +
                                  "\" bu pencerenin son gösterdiği kayıtla bitmiyor: başka bir "
                                  "pencere ya da program kayıt eklemiş ya da silmiş. Hiçbir kayıt "
                                  "silinmedi."),
                {}};
        }
        // Without a shown record an empty file passes here and is written back empty, giving
        // Deleted.
        if (!records->empty()) {
            records->pop_back();
        }
        std::string text = printPointsRecords(*records);
        length = text.size();
        return EditedText{IoStatus::success(), std::move(text)};
    });
    if (!written) {
        if (notShownLast) {
            return {DeleteLastResult::NotShownLast, std::move(written), 0};
        }
        // A missing file in an existing folder means nothing was entered yet; a missing folder
        // stays a failure.
        const bool noFile = written.error() == ENOENT && folderExists(path);
        return {noFile ? DeleteLastResult::NoRecord : DeleteLastResult::Failed, std::move(written),
                0};
    }
    return {DeleteLastResult::Deleted, IoStatus::success(), length};
}

} // namespace

DeleteLastOutcome deleteLastRecord(const std::string &path)
{
    return deleteLast(path, nullptr);
}

DeleteLastOutcome deleteLastRecord(const std::string &path, const ShownLastRecord &shown)
{
    return deleteLast(path, &shown);
}

} // namespace tarlen
