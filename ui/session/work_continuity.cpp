#include "ui/session/work_continuity.h"

#include "core/files/delete_last.h"
#include "core/files/file_digest.h"
#include "core/files/text_file.h"
#include "core/work/work_file_format.h"
#include "core/work/work_file_storage.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/graphfile/graph_picture.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"
#include "ui/session/calibration_session.h"
#include "ui/session/off_event_loop.h"
#include "ui/session/point_recorder.h"
#include "ui/session/recorded_work_points.h"
#include "ui/session/values_list.h"
#include "ui/windows/values_window.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarlen {

namespace {

// Files this large are read on a worker thread, the window answering meanwhile.
constexpr std::uint64_t kReadAsideBytes = 1 << 20;
// A picture this large has its digest taken there too (about 30 ms of hashing).
constexpr std::uintmax_t kDigestAsideBytes = 8 << 20;
// Points brought back a step; the window answers between the steps.
constexpr std::size_t kRestoreStep = 10000;

} // namespace

WorkContinuity::WorkContinuity(DigitizerState &state, CalibrationSession &calibration,
                               Platform &platform, QWidget &mainWindow, PointRecorder &recorder,
                               ValuesList &values)
    : QObject(&mainWindow), state_(state), calibration_(calibration), platform_(platform),
      window_(mainWindow), recorder_(recorder), values_(values), aside_(new AsideRun(this)),
      writer_(recorder)
{
    connect(&recorder, &PointRecorder::pointsAppended, this, &WorkContinuity::pointsAppended);
    connect(&recorder, &PointRecorder::pointsRearranged, this, &WorkContinuity::pointsRearranged);
    connect(&writer_, &WorkFileWriter::failed, this, &WorkContinuity::writeFailed);
    // A batch's markers are written at once only while nothing holds the writes back. Its note
    // names the work file as it stands, so every write asked for before it is done first.
    recorder.setMarkersFile([this] {
        if (!work_ || !writer_.isOpen() || paused_ || restoring_)
            return std::string();
        writer_.finish();
        return path_;
    });
}

void WorkContinuity::warn(const QString &text, MessageIcon icon)
{
    platform_.showMessage(&window_, QStringLiteral("Dikkat!"), text, icon);
}

void WorkContinuity::begin()
{
    if (!work_)
        return;
    begun_ = true;
    write();
}

void WorkContinuity::changed()
{
    if (work_ && begun_)
        write();
}

void WorkContinuity::lineStarted()
{
    if (!work_)
        return;
    lineNumbered(state_.lineNumber);
    begin();
}

void WorkContinuity::pause()
{
    paused_ = true;
}

void WorkContinuity::resume()
{
    paused_ = false;
    if (std::exchange(heldWhilePaused_, false))
        changed();
}

// The work file's line of that number, made in its place (lines are kept in ascending number,
// whatever order they come in).
WorkLine &WorkContinuity::lineNumbered(std::int16_t number)
{
    std::vector<WorkLine> &lines = work_->lines;
    if (lines.empty() || lines.back().number < number) {
        lines.push_back(WorkLine{number, recorder_.pointsFileName(number), {}});
        return lines.back();
    }
    const auto at = std::lower_bound(
        lines.begin(), lines.end(), number,
        [](const WorkLine &line, std::int16_t wanted) { return line.number < wanted; });
    if (at != lines.end() && at->number == number) {
        return *at;
    }
    const auto made = lines.insert(at, WorkLine{number, recorder_.pointsFileName(number), {}});
    return *made;
}

// The work file's lines hold no points: they are the recorder's, read when the file is written.
WorkLinePoints WorkContinuity::recordedPoints() const
{
    return recordedPointsOfLines(recorder_.points(), work_->lines);
}

void WorkContinuity::pointsAppended(std::size_t first)
{
    if (!work_)
        return;
    const auto &points = recorder_.points();
    if (first >= points.size())
        return;
    // Points of one line already in the file are appended to it; anything else is written
    // whole.
    const std::int16_t line = points[first].line;
    const bool oneLine =
        std::all_of(points.begin() + static_cast<std::ptrdiff_t>(first), points.end(),
                    [line](const RecordedPoint &p) { return p.line == line; });
    const std::size_t linesBefore = work_->lines.size();
    lineNumbered(line);
    std::vector<WorkPoint> added;
    for (std::size_t i = first; i < points.size(); ++i) {
        if (const std::optional<WorkPoint> point = workPointOf(points[i])) {
            lineNumbered(points[i].line);
            added.push_back(*point);
        }
    }
    if (!begun_ || !oneLine || work_->lines.size() != linesBefore) {
        begin();
        return;
    }
    const auto index = static_cast<std::size_t>(&lineNumbered(line) - work_->lines.data());
    write(AddedPoints{index, std::move(added)});
}

// Deleted, taken back, unmarked or restored: the file is written again from the recorder's
// points, every one of which has its line.
void WorkContinuity::pointsRearranged()
{
    if (!work_)
        return;
    std::int16_t lastLine = 0;
    for (const RecordedPoint &point : recorder_.points()) {
        if (point.line != lastLine && keptInWorkFile(point)) {
            lineNumbered(point.line);
            lastLine = point.line;
        }
    }
    changed();
}

void WorkContinuity::write(std::optional<AddedPoints> added)
{
    heldWhilePaused_ = heldWhilePaused_ || paused_;
    if (paused_ || restoring_)
        return;
    copyStateToWork(state_, *work_);
    copyCalibrationToWork(calibration_.calibrationIn(platform_.decimalSeparator()).setting(),
                          *work_);
    // The file names the highest line it holds, even where the panel's number is below it.
    if (!work_->lines.empty())
        work_->lineNumber = std::max(work_->lineNumber, work_->lines.back().number);
    // The digest of a new work file is taken at its first write: opening a picture that has
    // none costs no reading of the whole picture again.
    if (work_->pictureDigest.empty()) {
        const auto digest = fileDigest(picturePath_, static_cast<std::size_t>(kMaxGraphFileBytes));
        if (!digest) {
            work_.reset();
            warn(QStringLiteral("Resim dosyası \"%1\" yeniden okunamadığı için bu grafik için "
                                "çalışma dosyası yazılmayacak.")
                     .arg(QString::fromStdString(picturePath_)));
            return;
        }
        work_->pictureDigest = *digest;
    }

    saveWork(added);
}

// The work file's text without its lines.
std::string WorkContinuity::headerText()
{
    std::vector<WorkLine> lines;
    std::swap(lines, work_->lines);
    std::string header = workFileText(*work_);
    std::swap(lines, work_->lines);
    return header;
}

// The one place the work file is written: only the points added when nothing else changed
// since the last save, else the whole file.
void WorkContinuity::saveWork(std::optional<AddedPoints> added)
{
    std::string header = headerText();
    const bool onlyPoints = added && header == savedHeader_;
    savedHeader_ = std::move(header);
    if (onlyPoints)
        writer_.savePointsAdded(*work_, added->line, std::move(added->points));
    else
        writer_.saveWhole(*work_);
}

// Digitizing goes on without the work file; the user learns it once for the picture.
void WorkContinuity::writeFailed(const QString &reason)
{
    if (failureShown_)
        return;
    failureShown_ = true;
    warn(QStringLiteral("Çalışma dosyası yazılamadı; noktalar nokta dosyalarına yazılmaya devam "
                        "ediyor, ama program kapanırsa kaldığınız yer geri getirilemez.\n%1")
             .arg(reason));
}

// A new work file for the picture; an empty digest is taken at the first write.
void WorkContinuity::startFresh(const std::string &pictureName, const std::string &digest)
{
    work_ = WorkFile{};
    work_->pictureName = pictureName;
    work_->pictureDigest = digest;
    begun_ = false;
    failureShown_ = false;
}

void WorkContinuity::takeUp()
{
    const DigitizerState &state = state_;
    // The previous picture's file is written whole before its points go.
    writer_.finish();
    work_.reset();
    paused_ = false;
    heldWhilePaused_ = false;
    recorder_.startPicture();
    path_ = makeWorkFileName(state.graphBaseName);
    writer_.open(path_);
    savedHeader_.clear();
    picturePath_ = state.graphPath;
    const QString shownPath = QString::fromStdString(path_);

    // The previous picture's lock goes first: the same picture opened again is taken again.
    lock_ = WorkFileLock{};
    lock_ = lockWorkFile(path_);
    switch (lock_.ownership) {
    case WorkFileOwnership::Owned:
        break;
    case WorkFileOwnership::Unlockable:
        break;
    case WorkFileOwnership::OwnedElsewhere:
        // Its points files and work file belong to that window's session: nothing is offered
        // back, moved aside or written here.
        warn(QStringLiteral("Bu grafik başka bir Tarlen penceresinde açık. Noktalar nokta "
                            "dosyalarına yazılmaya devam ediyor, ama çalışma dosyası \"%1\" o "
                            "pencereye bırakıldı: bu penceredeki çalışma kaldığınız yer olarak "
                            "kaydedilmeyecek.")
                 .arg(shownPath),
             MessageIcon::Information);
        return;
    }

    // The file as it is read, so that a resume can go on appending to it. While a large one is
    // read the window may close: then nothing more is done here.
    const std::uint64_t opening = ++openings_;
    const std::optional<FileState> read = fileStateOf(path_);
    aside_->start(
        read && read->length >= kReadAsideBytes,
        [path = path_, baseName = state.graphBaseName] {
            return std::make_shared<WorkFileReading>(readWorkFile(path, baseName));
        },
        [this, opening, read](const std::shared_ptr<WorkFileReading> &reading) {
            if (opening == openings_)
                workFileRead(*reading, read, opening);
        });
}

void WorkContinuity::workFileRead(WorkFileReading &reading, std::optional<FileState> read,
                                  std::uint64_t opening)
{
    const DigitizerState &state = state_;
    const QString shownPath = QString::fromStdString(path_);
    // Without the lock another window on the picture cannot be known of: once there is work of
    // the picture, files it may be writing are never moved aside from here.
    const bool locked = lock_.ownership == WorkFileOwnership::Owned;
    if (!locked && reading.result != WorkFileReadResult::Missing)
        warn(QStringLiteral("Çalışma dosyasının kilidi \"%1\" alınamadı. Bu grafik başka bir "
                            "Tarlen penceresinde de açıksa noktalar, o pencerenin de yazdığı aynı "
                            "nokta dosyalarına eklenir; bu yüzden hiçbir dosya başka bir ada "
                            "taşınmayacak.")
                 .arg(shownText(workLockFileName(path_))),
             MessageIcon::Information);
    switch (reading.result) {
    case WorkFileReadResult::Missing:
        // Another window writes its work file before its first point: these are older.
        movePointsFilesAside();
        startFresh(state.graphFileName, {});
        return;
    case WorkFileReadResult::NotAFile:
        // Nothing can be written in its place either.
        warn(QStringLiteral("Çalışma dosyası kullanılamıyor: %1\nBu grafik için çalışma "
                            "kaydedilmeyecek.")
                 .arg(QString::fromStdString(reading.reason)));
        return;
    case WorkFileReadResult::Unreadable:
    case WorkFileReadResult::TooLarge:
    case WorkFileReadResult::NewerVersion:
    case WorkFileReadResult::Corrupt: {
        const auto aside = locked ? moveWorkFileAside(path_) : std::nullopt;
        if (!aside) {
            warn(QStringLiteral("Çalışma dosyası kullanılamıyor: %1\nBaşka bir ada da "
                                "taşınamadığı için bu grafik için çalışma kaydedilmeyecek.")
                     .arg(QString::fromStdString(reading.reason)));
            return;
        }
        warn(QStringLiteral("Çalışma dosyası kullanılamıyor: %1\nEski dosya \"%2\" adıyla "
                            "saklandı; yeni bir çalışma başlıyor.")
                 .arg(QString::fromStdString(reading.reason), QString::fromStdString(*aside)));
        movePointsFilesAside();
        startFresh(state.graphFileName, {});
        return;
    }
    case WorkFileReadResult::Read:
        break;
    }

    std::error_code sizeError;
    const std::uintmax_t pictureBytes = std::filesystem::file_size(picturePath_, sizeError);
    auto work = std::make_shared<WorkFile>(std::move(*reading.work));
    aside_->start(
        !sizeError && pictureBytes >= kDigestAsideBytes,
        [picture = picturePath_] {
            return fileDigest(picture, static_cast<std::size_t>(kMaxGraphFileBytes));
        },
        [this, opening, read, work, locked](const std::optional<std::string> &digest) {
            if (opening == openings_)
                digestTaken(std::move(*work), read, digest, locked);
        });
}

void WorkContinuity::digestTaken(WorkFile work, std::optional<FileState> read,
                                 const std::optional<std::string> &digest, bool locked)
{
    const DigitizerState &state = state_;
    const QString shownPath = QString::fromStdString(path_);
    if (!digest)
        return; // a picture whose bytes cannot be read again has no work to keep
    // Another page of the same PDF, or the PDF's page where a picture was worked on, is
    // another picture.
    if (work.pictureDigest != *digest || work.pdfPage != state.graphPage) {
        const auto aside = locked ? moveWorkFileAside(path_) : std::nullopt;
        warn(aside ? QStringLiteral("\"%1\" aynı adlı başka bir resmin çalışma dosyası (resmin "
                                    "içeriği farklı). Eski dosya \"%2\" adıyla saklandı; yeni bir "
                                    "çalışma başlıyor.")
                         .arg(shownPath, QString::fromStdString(*aside))
                   : QStringLiteral("\"%1\" aynı adlı başka bir resmin çalışma dosyası (resmin "
                                    "içeriği farklı) ve başka bir ada taşınamadı; bu grafik için "
                                    "çalışma kaydedilmeyecek.")
                         .arg(shownPath),
             MessageIcon::Information);
        if (aside) {
            movePointsFilesAside();
            startFresh(state.graphFileName, *digest);
        }
        return;
    }

    const WorkSummary summary = summarizeWork(work);
    const bool resume = platform_.askYesNo(
        &window_, QStringLiteral("Önceki çalışma"),
        QStringLiteral("Bu grafik için önceki çalışma bulundu (%1 çizgi, %2 nokta). Kaldığınız "
                       "yerden devam edilsin mi?")
            .arg(summary.lines)
            .arg(summary.points));
    if (resume) {
        // The page is drawn again at the resolution the work was done at, so every position
        // means what it meant.
        const int dpi = work.pdfDpi;
        if (state.graphPage <= 0 || dpi == state.graphDpi) {
            restore(std::move(work), read);
            return;
        }
        auto kept = std::make_shared<WorkFile>(std::move(work));
        const auto redrawn = [this, opening = openings_, kept, read, dpi, shownPath](bool drawn) {
            if (opening != openings_)
                return; // another picture was taken up, or the window closed, meanwhile
            if (!drawn) {
                warn(QStringLiteral("Sayfa önceki çalışmanın çözünürlüğünde (%1 dpi) yeniden "
                                    "çizilemediği için önceki çalışma geri getirilmedi; \"%2\" "
                                    "olduğu gibi kaldı.")
                         .arg(dpi)
                         .arg(shownPath));
                return;
            }
            restore(std::move(*kept), read);
        };
        if (redrawPage_)
            redrawPage_(dpi, redrawn);
        else
            redrawn(false);
        return;
    }
    if (!locked || !moveWorkFileAside(path_)) {
        warn(QStringLiteral("Önceki çalışma dosyası \"%1\" başka bir ada taşınamadı; üzerine "
                            "yazılmaması için bu grafik için çalışma kaydedilmeyecek.")
                 .arg(shownPath));
        return;
    }
    movePointsFilesAside();
    startFresh(state.graphFileName, *digest);
}

void WorkContinuity::release()
{
    writer_.finish();
    ++openings_;
    recorder_.stopRestore();
    work_.reset();
    lock_ = WorkFileLock{};
}

void WorkContinuity::restore(WorkFile work, std::optional<FileState> read)
{
    copyWorkToState(work, state_);
    // The calibration as it was; the controls follow it.
    calibration_.set(calibrationOfWork(work, platform_.decimalSeparator()));
    emit workRestored(work);

    work_ = std::move(work);
    begun_ = true;
    failureShown_ = false;
    // The recorder's points replace the work file's lines: nothing is written while they come.
    restoring_ = true;
    restorePoints(*work_,
                  [this, read](const QString &differences) { restored(read, differences); });
}

void WorkContinuity::restored(std::optional<FileState> read, const QString &differences)
{
    const DigitizerState &state = state_;
    restoring_ = false;
    if (!work_)
        return; // the window closed while the points came back
    // The file read holds what is now kept, unless the points files differed: the next press
    // appends to it instead of writing it whole. Its deleted points may stay there: appended
    // points go to the end of their line, and deleted ones never come back.
    if (read && restoredAsRead_ && writer_.adopt(*work_, *read))
        savedHeader_ = headerText();
    for (std::int16_t line = std::min<std::int16_t>(state.lineNumber, 8); line >= 1; --line) {
        if (const auto colour = ValuesWindow::lineColor(line)) {
            values_.setColour(*colour);
            break;
        }
    }
    values_.showWhenFilled();
    if (!differences.isEmpty())
        warn(QStringLiteral("Önceki çalışma geri getirildi, ancak şu nokta dosyaları çalışma "
                            "dosyasındakinden farklı (elle değiştirilmiş olabilir):\n%1")
                 .arg(differences),
             MessageIcon::Information);
}

// Brings back every line's points through the recorder, paired with the records of its points
// file, and names the files whose records differ from the work file's points. Large files are
// read on a worker thread and the points come back in steps, the window answering throughout.
void WorkContinuity::restorePoints(const WorkFile &work, std::function<void(QString)> then)
{
    std::vector<std::string> names;
    std::uint64_t bytes = 0;
    for (const WorkLine &line : work.lines) {
        names.push_back(recorder_.pointsFileName(line.number));
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(names.back(), error);
        if (!error)
            bytes += size;
    }
    const std::uint64_t opening = openings_;
    aside_->start(
        bytes >= kReadAsideBytes,
        [names] {
            std::vector<PointsFileRead> found;
            for (const std::string &name : names) {
                // One byte past the limit tells a file that grew past it since it was measured.
                const FileText file = readRegularFile(name, kMaxPointsFileBytes + 1);
                if (file.status && file.text.size() > kMaxPointsFileBytes) {
                    std::error_code error;
                    const std::uintmax_t size = std::filesystem::file_size(name, error);
                    found.push_back({true, std::nullopt, error ? file.text.size() : size});
                    continue;
                }
                PointsFileRead read{bool(file.status),
                                    file.status ? parsePointsRecords(recordedPart(file.text))
                                                : std::nullopt};
                if (read.records)
                    for (const FieldPair &record : *read.records)
                        read.characters += record.xText.size() + record.yText.size();
                found.push_back(std::move(read));
            }
            return std::make_shared<std::vector<PointsFileRead>>(std::move(found));
        },
        [this, opening, names,
         then = std::move(then)](const std::shared_ptr<std::vector<PointsFileRead>> &reads) {
            if (opening != openings_ || !work_) {
                then({}); // the window closed while the files were read
                return;
            }
            pointsFilesRead(*work_, names, *reads, then);
        });
}

void WorkContinuity::pointsFilesRead(WorkFile &work, const std::vector<std::string> &names,
                                     std::vector<PointsFileRead> &reads,
                                     const std::function<void(QString)> &then)
{
    QStringList differences;
    std::vector<RestoredLine> lines;
    lines.reserve(work.lines.size());
    restoredAsRead_ = true;
    for (std::size_t i = 0; i < work.lines.size(); ++i) {
        WorkLine &line = work.lines[i];
        std::size_t expected = 0;
        for (const WorkPoint &point : line.points) {
            if (point.state != WorkPointState::Deleted)
                ++expected;
            // Off lines 1 to 6 a point comes back without its marker: the file holds it marked.
            if (point.state == WorkPointState::Marked && !PointRecorder::markedLine(line.number))
                restoredAsRead_ = false;
        }
        // The recorder holds what the file holds, deleted points left out, when each of its
        // points finds its record and no record is left over.
        if ((reads[i].records ? reads[i].records->size() : 0) != expected)
            restoredAsRead_ = false;
        const QString name = shownText(names[i]);
        // The points move to the recorder, which gives them back when all have come.
        RestoredLine restored{WorkLine{line.number, line.pointsFileName, std::move(line.points)},
                              {}};
        if (reads[i].tooLarge > 0) {
            differences << QString::fromStdString(
                pointsFileTooLargeMessage(name.toStdString(), reads[i].tooLarge));
        } else if (!reads[i].records) {
            if (expected > 0 || reads[i].readable)
                differences << QStringLiteral("%1 (okunamadı)").arg(name);
        } else {
            if (reads[i].records->size() != expected)
                differences << QStringLiteral(
                                   "%1 (çalışma dosyasında %2, nokta dosyasında %3 kayıt)")
                                   .arg(name)
                                   .arg(expected)
                                   .arg(reads[i].records->size());
            restored.records = std::move(*reads[i].records);
            restored.characters = reads[i].characters;
        }
        lines.push_back(std::move(restored));
    }
    // The recorder says when all are back (pointsRearranged); the work file is written from what
    // it then holds.
    recorder_.startRestore(std::move(lines));
    aside_->startSteps(
        [this] {
            if (!work_) {
                recorder_.stopRestore();
                return true;
            }
            return recorder_.restoreMore(kRestoreStep);
        },
        [then, differences = differences.join(u'\n')] { then(differences); });
}

// The points files of the picture (its name, "_", a line number, ".txt") go aside under free
// names, so that a fresh start begins with empty files and every old record stays in the folder.
void WorkContinuity::movePointsFilesAside()
{
    const std::string prefix = state_.graphBaseName + "_";
    std::vector<std::string> found;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(".", error)) {
        const std::string name = entry.path().filename().native();
        if (name.size() <= prefix.size() + 4 || !name.starts_with(prefix) ||
            !name.ends_with(".txt"))
            continue;
        const std::string_view digits =
            std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - 4);
        if (digits.size() > 5 || digits.front() == '0' ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    QStringList moved;
    QStringList stuck;
    for (const std::string &name : found) {
        if (const auto aside = moveWorkFileAside(name))
            moved << QStringLiteral("%1 → %2").arg(shownText(name), shownText(*aside));
        else
            stuck << shownText(name);
    }
    if (!moved.isEmpty())
        warn(QStringLiteral("Yeni çalışma boş nokta dosyalarıyla başlıyor. Bu resmin önceki nokta "
                            "dosyaları yeni adlarıyla saklandı:\n%1")
                 .arg(moved.join(u'\n')),
             MessageIcon::Information);
    if (!stuck.isEmpty())
        warn(QStringLiteral("Bu resmin şu nokta dosyaları başka bir ada taşınamadı; yeni noktalar "
                            "onların sonuna eklenecek:\n%1")
                 .arg(stuck.join(u'\n')));
}

} // namespace tarlen
