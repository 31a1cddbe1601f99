/*
 * Keeps a work file beside each confirmed graph picture, so digitizing can be taken up again after
 * the program closes: the calibration panel, the line number and points file, and every recorded
 * point with its marker style. A single WorkContinuity object, a child of the main window found
 * again by its object name, receives the user's clicks and the note* calls from other handlers,
 * changes its in-memory WorkFile and writes the whole file through the text cache. takeUp must run
 * once a picture is confirmed: it reads any existing file, checks it against the picture's digest
 * and PDF page, and then either restores state, markers and values list or starts a fresh file,
 * moving an unusable one aside. Until an assignment, a new line or a recorded point begins the
 * file, other changes write nothing.
 */
#include "ui/handlers/work_continuity.h"

#include "core/files/delete_last.h"
#include "core/files/file_digest.h"
#include "core/files/text_file.h"
#include "core/numbers/general_number_text.h"
#include "core/work/work_file_storage.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/marker_drawing.h"
#include "ui/graphfile/graph_picture.h"
#include "ui/handlers/automatic_extraction.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/point_capture.h"
#include "ui/handlers/position_readout.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"
#include "ui/windows/secondary_windows.h"
#include "ui/windows/values_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>
#include <span>
#include <string>

namespace tarlen {

namespace {

// Maps a stored axis mode to a check state: 0 is unchecked, 1 checked, and any other value, 2 or
// one out of range, partially checked.
Qt::CheckState checkStateOf(int mode)
{
    switch (mode) {
    case 0:
        return Qt::Unchecked;
    case 1:
        return Qt::Checked;
    default:
        return Qt::PartiallyChecked;
    }
}

// Owns the work of the picture shown; work_ is empty whenever no file may be written, and every
// public method then does nothing.
class WorkContinuity : public QObject {
    Q_OBJECT

public:
    explicit WorkContinuity(MainWindow &form) : QObject(&form.widget()), form_(form)
    {
        // continuityOf looks the object up by this exact name; if the two differ, every note* call
        // silently does nothing.
        setObjectName(QStringLiteral("workContinuity"));
    }

    // A change that begins the work file of a picture: an assignment or a new line.
    void begin()
    {
        // Once begun_ is set, changed() writes on every later change too.
        if (!work_)
            return;
        begun_ = true;
        write();
    }
    // Any other change is written once the file has begun.
    void changed()
    {
        // A change made before the file has begun is not lost: write() copies the state and
        // controls as they are at the next begin.
        if (work_ && begun_)
            write();
    }

    void lineStarted()
    {
        if (!work_)
            return;
        // The line's entry is made before writing, so a started line with no points yet is already
        // in the file.
        currentLine();
        begin();
    }

    void pointsRecorded(std::span<const CanvasPoint> points)
    {
        if (!work_ || points.empty())
            return;
        const DigitizerState &state = form_.state();
        // The style is the one in force at recording time; a later change of symbol or colour
        // leaves these points as drawn.
        const WorkMarkerStyle style{state.symbolKind, state.symbolSize, state.markerColor};
        WorkLine &line = currentLine();
        for (const CanvasPoint &point : points)
            line.points.push_back(WorkPoint{point.x, point.y, style, WorkPointState::Marked});
        begin();
    }

    // The last records of the current line were taken away; their markers stay or went too.
    void lastPointsRemoved(int count, MarkersStay markers)
    {
        if (!work_)
            return;
        // Only the last entry with the current line's number is changed; if none matches, nothing
        // is removed but the file is still written.
        for (std::size_t i = work_->lines.size(); i-- > 0;) {
            WorkLine &line = work_->lines[i];
            if (line.number != form_.state().lineNumber)
                continue;
            int left = count;
            // Walks back from the end. Example: points Marked, Marked, Deleted and count 1 with
            // MarkersStay::Yes: index 2 is skipped and index 1 turns Deleted; with MarkersStay::No
            // index 1 is erased, leaving Marked, Deleted. Erasing at j leaves the lower indexes
            // still to visit unchanged.
            for (std::size_t j = line.points.size(); j-- > 0 && left > 0;) {
                if (line.points[j].state == WorkPointState::Deleted)
                    continue; // only its marker was left: it has no record to take
                --left;
                switch (markers) {
                case MarkersStay::Yes:
                    line.points[j].state = WorkPointState::Deleted;
                    break;
                case MarkersStay::No:
                    line.points.erase(line.points.begin() + static_cast<std::ptrdiff_t>(j));
                    break;
                }
            }
            // The cache is told of line i even when no point was found to take.
            cache_.lineChanged(i);
            break;
        }
        changed();
    }

    void markersCleared()
    {
        if (!work_)
            return;
        // A deleted point was kept only for its marker.
        for (WorkLine &line : work_->lines) {
            // Deleted points go entirely, since their markers are gone; the rest stay as records
            // but become Cleared, so restore() draws no marker for them.
            std::erase_if(line.points, [](const WorkPoint &point) {
                return point.state == WorkPointState::Deleted;
            });
            for (WorkPoint &point : line.points)
                point.state = WorkPointState::Cleared;
        }
        cache_.allChanged();
        changed();
    }

    // "&Grafik Değiştir" blanks the calibration of the graph shown: its work file is left as
    // it was until a picture is confirmed.
    void stop() { work_.reset(); }

    // Must run after the picture is confirmed, as it reads the graph's path, name and page from
    // the state.
    void takeUp();

private:
    WorkLine &currentLine()
    {
        const DigitizerState &state = form_.state();
        if (work_->lines.empty() || work_->lines.back().number < state.lineNumber)
            work_->lines.push_back(WorkLine{state.lineNumber, state.pointsFileName, {}});
        return work_->lines.back();
    }

    void write();
    void startFresh(const std::string &pictureName, const std::string &digest);
    void restore(WorkFile work);
    QString restoreValuesList(const WorkFile &work);
    void warn(const QString &text, MessageIcon icon = MessageIcon::Exclamation)
    {
        form_.platform().showMessage(&form_.widget(), QStringLiteral("Dikkat!"), text, icon);
    }

    MainWindow &form_;
    // Also reset when the picture's digest cannot be taken or takeUp gives up, so later changes
    // write nothing.
    std::optional<WorkFile> work_; // none: no confirmed picture file to keep work for
    // Whether something has begun the file; false after startFresh, true after restore since the
    // file then exists already.
    bool begun_ = false;
    // Limits the save-failure warning to once per picture; reset by startFresh and restore.
    bool failureShown_ = false;
    // Work file path made from the graph's base name in takeUp.
    std::string path_;
    std::string picturePath_; // the picture the digest is taken of
    // Told by lineChanged or allChanged what changed before the next write; every path that
    // replaces or reshapes work_ calls one of them.
    WorkFileTextCache cache_;
};

// Requires work_. Copies the state and the panel's controls into the work on each call, then saves
// the whole text.
void WorkContinuity::write()
{
    const DigitizerState &state = form_.state();
    const MainWindowControls &c = form_.controls();
    copyStateToWork(state, *work_);
    work_->x0.typedText = c.x0ValueBox->text().toStdString();
    work_->x1.typedText = c.x1ValueBox->text().toStdString();
    work_->y0.typedText = c.y0ValueBox->text().toStdString();
    work_->y1.typedText = c.y1ValueBox->text().toStdString();
    work_->logX = axisModeOf(*c.xLogarithmicBox);
    work_->logY = axisModeOf(*c.yLogarithmicBox);
    work_->tiltedAxes = c.tiltedAxesBox->isChecked();
    // The panel counts as locked when its first assign button is disabled.
    work_->panelLocked = !c.x0AssignButton->isEnabled();
    // The digest of a new work file is taken at its first write: opening a picture that has
    // none costs no reading of the whole picture again.
    if (work_->pictureDigest.empty()) {
        // Reads at most kMaxGraphFileBytes of the picture. When that fails the work is dropped for
        // this picture, so each later change returns early.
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

    // A failed save keeps work_, so every later change tries to write again; only the first
    // failure is shown.
    const IoStatus saved = saveWorkFile(path_, cache_.text(*work_));
    // Digitizing goes on without it; the user learns it once for the picture.
    if (!saved && !failureShown_) {
        failureShown_ = true;
        warn(QStringLiteral("Çalışma dosyası yazılamadı; noktalar nokta dosyalarına yazılmaya "
                            "devam ediyor, ama program kapanırsa kaldığınız yer geri "
                            "getirilemez.\n%1")
                 .arg(QString::fromStdString(saved.reason())));
    }
}

// A new work file for the picture; an empty digest is taken at the first write.
void WorkContinuity::startFresh(const std::string &pictureName, const std::string &digest)
{
    // A fresh file is not written until begin(); an empty digest makes write() take it then.
    work_ = WorkFile{};
    work_->pictureName = pictureName;
    work_->pictureDigest = digest;
    begun_ = false;
    failureShown_ = false;
    cache_.allChanged();
}

void WorkContinuity::takeUp()
{
    const DigitizerState &state = form_.state();
    // Cleared first, so every return below without startFresh or restore leaves this picture with
    // no work file.
    work_.reset();
    path_ = makeWorkFileName(state.graphBaseName);
    picturePath_ = state.graphPath;
    const QString shownPath = QString::fromStdString(path_);

    // Missing and Read are the only results that keep the file's place; the others are reported,
    // and all but NotAFile move the old file aside first.
    WorkFileReading reading = readWorkFile(path_, state.graphBaseName);
    switch (reading.result) {
    case WorkFileReadResult::Missing:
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
        // On success holds the name the old file was moved to, shown in the warning.
        const auto aside = moveWorkFileAside(path_);
        if (!aside) {
            warn(QStringLiteral("Çalışma dosyası kullanılamıyor: %1\nBaşka bir ada da "
                                "taşınamadığı için bu grafik için çalışma kaydedilmeyecek.")
                     .arg(QString::fromStdString(reading.reason)));
            return;
        }
        warn(QStringLiteral("Çalışma dosyası kullanılamıyor: %1\nEski dosya \"%2\" adıyla "
                            "saklandı; yeni bir çalışma başlıyor.")
                 .arg(QString::fromStdString(reading.reason), QString::fromStdString(*aside)));
        startFresh(state.graphFileName, {});
        return;
    }
    case WorkFileReadResult::Read:
        break;
    }

    const std::optional<std::string> digest =
        fileDigest(picturePath_, static_cast<std::size_t>(kMaxGraphFileBytes));
    // No digest: work_ stays empty and the old file is left untouched.
    if (!digest)
        return; // a picture whose bytes cannot be read again has no work to keep
    // Another page of the same PDF, or the PDF's page where a picture was worked on, is
    // another picture.
    if (reading.work->pictureDigest != *digest || reading.work->pdfPage != state.graphPage) {
        const auto aside = moveWorkFileAside(path_);
        warn(aside ? QStringLiteral("\"%1\" aynı adlı başka bir resmin çalışma dosyası (resmin "
                                    "içeriği farklı). Eski dosya \"%2\" adıyla saklandı; yeni bir "
                                    "çalışma başlıyor.")
                         .arg(shownPath, QString::fromStdString(*aside))
                   : QStringLiteral("\"%1\" aynı adlı başka bir resmin çalışma dosyası (resmin "
                                    "içeriği farklı) ve başka bir ada taşınamadı; bu grafik için "
                                    "çalışma kaydedilmeyecek.")
                         .arg(shownPath),
             MessageIcon::Information);
        // Only a file moved aside may be replaced; otherwise nothing is written over it.
        if (aside)
            startFresh(state.graphFileName, *digest);
        return;
    }

    const WorkSummary summary = summarizeWork(*reading.work);
    const bool resume = form_.platform().askYesNo(
        &form_.widget(), QStringLiteral("Önceki çalışma"),
        QStringLiteral("Bu grafik için önceki çalışma bulundu (%1 çizgi, %2 nokta). Kaldığınız "
                       "yerden devam edilsin mi?")
            .arg(summary.lines)
            .arg(summary.points));
    // The user is asked only when the file is for this picture and page.
    if (resume) {
        // The page is drawn again at the resolution the work was done at, so every position
        // means what it meant.
        const int dpi = reading.work->pdfDpi;
        // graphPage above 0 marks a PDF page; it is redrawn only when the work's dpi differs. If
        // that fails, work_ stays empty and the file is left as it was.
        if (state.graphPage > 0 && dpi != state.graphDpi && !redrawGraphPage(form_, dpi)) {
            warn(QStringLiteral("Sayfa önceki çalışmanın çözünürlüğünde (%1 dpi) yeniden "
                                "çizilemediği için önceki çalışma geri getirilmedi; \"%2\" "
                                "olduğu gibi kaldı.")
                     .arg(dpi)
                     .arg(shownPath));
            return;
        }
        restore(std::move(*reading.work));
        return;
    }
    // On a "no", the old file is moved aside before a fresh one could be written over it.
    if (!moveWorkFileAside(path_)) {
        warn(QStringLiteral("Önceki çalışma dosyası \"%1\" başka bir ada taşınamadı; üzerine "
                            "yazılmaması için bu grafik için çalışma kaydedilmeyecek.")
                 .arg(shownPath));
        return;
    }
    startFresh(state.graphFileName, *digest);
}

// copyWorkToState runs first, because the line and points file labels below are read back from the
// state.
void WorkContinuity::restore(WorkFile work)
{
    DigitizerState &state = form_.state();
    const MainWindowControls &c = form_.controls();
    const char separator = form_.platform().decimalSeparator();

    copyWorkToState(work, state);
    // A reference that was never assigned keeps its blank caption.
    const std::pair<QLabel *, const WorkReference *> labels[] = {
        {c.x0Label, &work.x0}, {c.x1Label, &work.x1}, {c.y0Label, &work.y0}, {c.y1Label, &work.y1}};
    for (const auto &[label, reference] : labels)
        if (reference->position != 0)
            label->setText(
                QString::fromStdString(generalNumberText(reference->position, separator)));
    c.x0ValueBox->setText(QString::fromStdString(work.x0.typedText));
    c.x1ValueBox->setText(QString::fromStdString(work.x1.typedText));
    c.y0ValueBox->setText(QString::fromStdString(work.y0.typedText));
    c.y1ValueBox->setText(QString::fromStdString(work.y1.typedText));
    c.xLogarithmicBox->setCheckState(checkStateOf(work.logX));
    c.yLogarithmicBox->setCheckState(checkStateOf(work.logY));
    c.tiltedAxesBox->setChecked(work.tiltedAxes);
    // Locked as a started line locks it, open as "Farklı Eksen" leaves it.
    if (work.panelLocked) {
        for (QWidget *control : c.calibrationPanel())
            control->setEnabled(false);
    } else {
        for (QWidget *control : c.visibleCalibrationPanel())
            control->setEnabled(true);
    }
    QRadioButton *const xOptions[] = {c.xOneDecimalOption, c.xFourDecimalsOption,
                                      c.xScientificOption};
    QRadioButton *const yOptions[] = {c.yOneDecimalOption, c.yFourDecimalsOption,
                                      c.yScientificOption};
    // Indexes 1 to 3 pick an option; any other value leaves the format buttons as they are.
    if (work.xFormatIndex >= 1 && work.xFormatIndex <= 3)
        xOptions[work.xFormatIndex - 1]->setChecked(true);
    if (work.yFormatIndex >= 1 && work.yFormatIndex <= 3)
        yOptions[work.yFormatIndex - 1]->setChecked(true);
    c.lineNumberLabel->setText(QString::number(state.lineNumber));
    c.pointsFileLabel->setText(shownText(state.pointsFileName));

    // Markers as point capture draws them: on lines 1 to 6, each in its own style.
    for (const WorkLine &line : work.lines) {
        // Lines outside 1 to 6 keep their points in the work but get no markers.
        if (line.number < 1 || line.number > 6)
            continue;
        for (const WorkPoint &point : line.points) {
            // Deleted points are drawn, since their marker stayed on the canvas; Cleared ones are
            // not.
            if (point.state == WorkPointState::Cleared)
                continue;
            std::int16_t size = point.style.size;
            drawMarker(*c.canvas, point.style.colour, point.x, point.y, point.style.kind, size);
        }
    }

    // Runs before work is moved into work_, since it reads work and also raises state.pointCount.
    const QString differences = restoreValuesList(work);

    work_ = std::move(work);
    begun_ = true;
    failureShown_ = false;
    cache_.allChanged();
    if (!differences.isEmpty())
        warn(QStringLiteral("Önceki çalışma geri getirildi, ancak şu nokta dosyaları çalışma "
                            "dosyasındakinden farklı (elle değiştirilmiş olabilir):\n%1")
                 .arg(differences),
             MessageIcon::Information);
}

// Lists the records of every line's points file in the values window, in the colour of the
// current line, and names the files whose records differ from the work file's points.
QString WorkContinuity::restoreValuesList(const WorkFile &work)
{
    // Lists records as the points files now hold them, not as the work file does.
    DigitizerState &state = form_.state();
    QStringList differences;
    ValuesWindow *values = nullptr;
    for (const WorkLine &line : work.lines) {
        // Deleted points have no record, so they are not counted.
        std::size_t expected = 0;
        for (const WorkPoint &point : line.points)
            if (point.state != WorkPointState::Deleted)
                ++expected;
        // Reads at most 256 << 20 bytes, 268,435,456 bytes.
        const FileText file = readRegularFile(line.pointsFileName, 256 << 20);
        const auto records = file.status ? parsePointsRecords(file.text) : std::nullopt;
        const QString name = QString::fromStdString(line.pointsFileName);
        if (!records) {
            // A missing or unparsable file is reported when points are expected or the file was
            // read; a missing file of a line with no points is not.
            if (expected > 0 || file.status)
                differences << QStringLiteral("%1 (okunamadı)").arg(name);
            continue;
        }
        // Example: 5 points in the work and 4 records in the file give the message "(çalışma
        // dosyasında 5, nokta dosyasında 4 kayıt)".
        if (records->size() != expected)
            differences << QStringLiteral("%1 (çalışma dosyasında %2, nokta dosyasında %3 kayıt)")
                               .arg(name)
                               .arg(expected)
                               .arg(records->size());
        if (records->empty())
            continue;
        // The values window is made only for the first file with records.
        if (!values)
            values = form_.windows().window<ValuesWindow>(SecondaryWindow::ValuesWindow);
        // If the window cannot be made, the remaining lines are neither listed nor compared.
        if (!values)
            break;
        for (const FieldPair &record : *records) {
            // The count stops at 32767, the int16 maximum; further records are listed with that
            // same number.
            if (state.pointCount < std::numeric_limits<std::int16_t>::max())
                ++state.pointCount;
            values->appendPoint(state.pointCount, QString::fromStdString(record.xText),
                                QString::fromStdString(record.yText));
        }
    }
    for (std::int16_t line = std::min<std::int16_t>(state.lineNumber, 8); line >= 1; --line) {
        if (const auto colour = ValuesWindow::lineColor(line)) {
            setValuesListColor(form_, *colour);
            break;
        }
    }
    // Shown only when at least one record was listed.
    if (values)
        values->show();
    return differences.join(u'\n');
}

// Null before connectWorkContinuity, so every note* function then does nothing.
WorkContinuity *continuityOf(MainWindow &form)
{
    return form.widget().findChild<WorkContinuity *>(QStringLiteral("workContinuity"),
                                                     Qt::FindDirectChildrenOnly);
}

} // namespace

// Makes the keeper and wires the user's own actions to it; the note* functions below reach it
// through continuityOf.
void connectWorkContinuity(MainWindow &form)
{
    auto *keeper = new WorkContinuity(form);
    const MainWindowControls &c = form.controls();
    // Only what the user does: the program's own changes (a blanked panel) write nothing.
    for (QPushButton *assign : c.assignButtons())
        QObject::connect(assign, &QPushButton::clicked, keeper, &WorkContinuity::begin);
    // A new line begins the file even when no point has been recorded on it yet.
    QObject::connect(c.nextLineButton, &QPushButton::clicked, keeper, &WorkContinuity::lineStarted);
    QObject::connect(c.differentAxisButton, &QPushButton::clicked, keeper,
                     &WorkContinuity::changed);
    QObject::connect(c.clearMarkersButton, &QPushButton::clicked, keeper,
                     &WorkContinuity::markersCleared);
    // stop only drops work_; the file on disk stays, and takeUp starts again from it.
    QObject::connect(c.changeGraphButton, &QPushButton::clicked, keeper, &WorkContinuity::stop);
    for (QCheckBox *box : {c.xLogarithmicBox, c.yLogarithmicBox, c.tiltedAxesBox})
        QObject::connect(box, &QCheckBox::clicked, keeper, &WorkContinuity::changed);
    for (QLineEdit *box : {c.x0ValueBox, c.y0ValueBox, c.x1ValueBox, c.y1ValueBox})
        QObject::connect(box, &QLineEdit::textEdited, keeper, &WorkContinuity::changed);
    // The automatic extraction's "&Ekle" records a batch as presses would; its "&Geri Al" takes
    // the batch away with its markers.
    setPointBatchListener(
        form, {[&form](const AddedPoints &batch) { noteRecordedPoints(form, batch.positions); },
               [&form](const AddedPoints &batch) {
                   // Removing an extraction batch takes its markers too, so its points are erased,
                   // not kept as Deleted.
                   noteLastPointsRemoved(form, int(batch.positions.size()), MarkersStay::No);
               }});
}

void noteCalibrationRead(MainWindow &form)
{
    if (WorkContinuity *keeper = continuityOf(form))
        keeper->begin();
}

// A single point goes through the same path as a batch, as a span of one.
void noteRecordedPoint(MainWindow &form, float x, float y)
{
    const CanvasPoint point{x, y};
    noteRecordedPoints(form, std::span(&point, 1));
}

void noteRecordedPoints(MainWindow &form, std::span<const CanvasPoint> points)
{
    if (WorkContinuity *keeper = continuityOf(form))
        keeper->pointsRecorded(points);
}

// A single deletion leaves its marker on the canvas, so the point is kept as Deleted.
void noteLastPointDeleted(MainWindow &form)
{
    noteLastPointsRemoved(form, 1, MarkersStay::Yes);
}

void noteLastPointsRemoved(MainWindow &form, int count, MarkersStay markers)
{
    if (WorkContinuity *keeper = continuityOf(form))
        keeper->lastPointsRemoved(count, markers);
}

// Called when a picture is confirmed; it replaces any work kept for the previous picture.
void takeUpWorkOfGraph(MainWindow &form)
{
    if (WorkContinuity *keeper = continuityOf(form))
        keeper->takeUp();
}

} // namespace tarlen

#include "work_continuity.moc"
