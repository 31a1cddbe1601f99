#include "core/work/work_file_storage.h"

#include "core/files/text_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarlen {

IoStatus saveWorkFile(const std::string &path, std::string_view text)
{
    // Rewritten at every press: a flush would make each press wait for the disk, and a kill
    // leaves the old or the new file whole without one.
    return replaceFileBytes(path, text, FlushToDisk::No);
}

namespace {

// A work file the next start would refuse as too large is not written.
IoStatus tooLargeToRead(const std::string &path, std::uint64_t bytes)
{
    return IoStatus::failure("\"" + path + "\" " + std::to_string(bytes) +
                                 " bayt olacaktı; Tarlen en çok " +
                                 std::to_string(kWorkFileReadLimit / (1024 * 1024)) +
                                 " MB'lık bir çalışma dosyasını okuyabildiği için yazılmadı.",
                             EFBIG);
}

} // namespace

IoStatus WorkFileStore::saveWhole(const WorkFile &work)
{
    return saveWhole(work, pointsOfLines(work));
}

IoStatus WorkFileStore::saveWhole(const WorkFile &work, const WorkLinePoints &pointsOf)
{
    const std::string text = workFileText(work, pointsOf);
    outgrown_ = text.size() > kWorkFileReadLimit ? text.size() : 0;
    if (outgrown_ != 0) {
        return tooLargeToRead(path_, outgrown_);
    }
    IoStatus saved = saveWorkFile(path_, text);
    written_.reset();
    linesOnDisk_.clear();
    if (!saved) {
        return saved;
    }
    written_ = fileStateOf(path_);
    wholeLength_ = text.size();
    for (const WorkLine &line : work.lines) {
        linesOnDisk_.push_back(line.number);
    }
    return saved;
}

IoStatus WorkFileStore::savePointsAdded(const WorkFile &work, std::size_t lineIndex,
                                        std::size_t first)
{
    if (lineIndex >= work.lines.size()) {
        return saveWhole(work);
    }
    const std::vector<WorkPoint> &points = work.lines[lineIndex].points;
    return savePointsAdded(work, lineIndex,
                           std::span(points).subspan(std::min(first, points.size())),
                           pointsOfLines(work));
}

IoStatus WorkFileStore::savePointsAdded(const WorkFile &work, std::size_t lineIndex,
                                        std::span<const WorkPoint> added,
                                        const WorkLinePoints &pointsOf)
{
    if (lineIndex >= work.lines.size()) {
        return saveWhole(work, pointsOf);
    }
    if (std::optional<IoStatus> appended = appendPoints(work.lines[lineIndex].number, added)) {
        return *appended;
    }
    return saveWhole(work, pointsOf);
}

std::optional<IoStatus> WorkFileStore::appendPoints(std::int16_t lineNumber,
                                                    std::span<const WorkPoint> added)
{
    // Points added only make the whole file larger still: it is not made again to be refused.
    if (outgrown_ != 0) {
        outgrown_ += workPointsAddedText(lineNumber, added).size();
        return tooLargeToRead(path_, outgrown_);
    }
    const bool lineOnDisk =
        std::find(linesOnDisk_.begin(), linesOnDisk_.end(), lineNumber) != linesOnDisk_.end();
    if (!written_ || !lineOnDisk || written_->length - wholeLength_ > wholeLength_) {
        return std::nullopt;
    }
    const std::string text = workPointsAddedText(lineNumber, added);
    // Past what a start reads, the file is written whole, without appended lines, or refused.
    if (written_->length + text.size() > kWorkFileReadLimit) {
        return std::nullopt;
    }
    const AppendOutcome appended = appendToUnchangedFile(path_, text, *written_);
    if (!appended.status) {
        // Another writer, a move aside or a failed write: the whole file says it all again.
        return std::nullopt;
    }
    written_->length = appended.length;
    return IoStatus::success();
}

bool WorkFileStore::adopt(const WorkFile &work, const FileState &read)
{
    written_.reset();
    linesOnDisk_.clear();
    if (read.length == 0 || fileStateOf(path_) != read) {
        return false;
    }
    // A last line cut by a kill is left out when read: an append would glue onto it.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char last = 0;
    const bool whole =
        ::pread(fd, &last, 1, static_cast<off_t>(read.length - 1)) == 1 && last == '\n';
    ::close(fd);
    if (!whole) {
        return false;
    }
    written_ = read;
    wholeLength_ = read.length;
    for (const WorkLine &line : work.lines) {
        linesOnDisk_.push_back(line.number);
    }
    return true;
}

WorkFileReading readWorkFile(const std::string &path, std::string_view graphBaseName)
{
    const std::string shown = "\"" + path + "\" ";
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return {WorkFileReadResult::Missing, std::nullopt, {}};
        }
        return {WorkFileReadResult::Unreadable, std::nullopt,
                fileFailure(path, "okunamadı", errno).reason()};
    }
    if (!S_ISREG(info.st_mode)) {
        return {WorkFileReadResult::NotAFile, std::nullopt, shown + "normal bir dosya değil"};
    }
    const std::string tooLarge = shown + "çok büyük (" +
                                 std::to_string(kWorkFileReadLimit / (1024 * 1024)) +
                                 " MB'tan büyük)";
    if (static_cast<std::uintmax_t>(info.st_size) > kWorkFileReadLimit) {
        return {WorkFileReadResult::TooLarge, std::nullopt, tooLarge};
    }
    // One byte past the limit tells a file that grew since the look above.
    FileText file = readRegularFile(path, kWorkFileReadLimit + 1);
    if (!file.status) {
        const bool notAFile = file.status.error() == 0 || file.status.error() == EISDIR;
        return {notAFile ? WorkFileReadResult::NotAFile : WorkFileReadResult::Unreadable,
                std::nullopt, file.status.reason()};
    }
    if (file.text.size() > kWorkFileReadLimit) {
        return {WorkFileReadResult::TooLarge, std::nullopt, tooLarge};
    }
    WorkFileReading reading = parseWorkFile(file.text);
    if (reading.result == WorkFileReadResult::Read) {
        if (std::optional<std::string> foreign = foreignPointsFile(*reading.work, graphBaseName)) {
            reading = {WorkFileReadResult::Corrupt, std::nullopt, std::move(*foreign)};
        }
    }
    if (reading.result != WorkFileReadResult::Read) {
        reading.reason = shown + reading.reason;
    }
    return reading;
}

std::optional<std::string> moveWorkFileAside(const std::string &path)
{
    constexpr int kNames = 1000;
    for (int n = 1; n <= kNames; ++n) {
        const std::string aside = path + "." + std::to_string(n);
        // A second name first: a name already taken is never replaced.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        if (errno == EEXIST) {
            continue;
        }
        // A folder or file system without hard links: rename, once no file has the name.
        struct stat info {};
        if (errno != ENOENT && ::lstat(aside.c_str(), &info) != 0 && errno == ENOENT &&
            ::rename(path.c_str(), aside.c_str()) == 0) {
            return aside;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace tarlen
