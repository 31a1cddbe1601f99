#pragma once

#include "core/calibration/digitizer_state.h"
#include "core/files/delete_last.h"
#include "core/work/work_file_format.h"
#include "core/work/work_file_lock.h"
#include "core/work/work_file_storage.h"
#include "ui/platform/platform.h"
#include "ui/session/work_file_writer.h"

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarlen {

class AsideRun;
class CalibrationSession;
class PointRecorder;
class ValuesList;
struct RecordedPoint;

// The work file of the confirmed picture: written at every change of the calibration, the
// lines and the points (the points as the point recorder holds them), and offered back when the
// picture is opened again. Its messages go to the platform, over the main window.
class WorkContinuity : public QObject {
    Q_OBJECT

public:
    WorkContinuity(DigitizerState &state, CalibrationSession &calibration, Platform &platform,
                   QWidget &mainWindow, PointRecorder &recorder, ValuesList &values);

    // Draws the PDF page shown again at another resolution, then tells `done` whether it could:
    // a resume brings the page back at the resolution its work was done at.
    using PageRedrawing = std::function<void(int dpi, std::function<void(bool drawn)> done)>;
    void setPageRedrawing(PageRedrawing redraw) { redrawPage_ = std::move(redraw); }

    // A change that begins the work file of a picture: an assignment or a new line.
    void begin();
    // Any other change is written once the file has begun.
    void changed();
    void lineStarted();
    // "&Grafik Değiştir": the chooser may show other pictures, so nothing is written until one
    // is confirmed (takeUp) or the choice is abandoned (resume).
    void pause();
    // "Vazgeç" in the chooser: the confirmed picture is back, and the work file goes on
    // recording; it is written again only if something changed meanwhile.
    void resume();
    // A picture was confirmed: a work file of the same picture is offered back (a question
    // through the platform), any other is kept aside under a new name, and a new one begins.
    // A fresh start moves the picture's points files aside first, so no old record mixes with
    // the new ones.
    void takeUp();
    // The window closes: every write asked for is done, and the work file is left to whichever
    // window opens the picture next.
    void release();

signals:
    // The previous work is brought back: the state and the calibration are as it kept them;
    // the controls that show more than the calibration follow it.
    void workRestored(const WorkFile &work);

private:
    void pointsAppended(std::size_t first);
    void pointsRearranged();
    WorkLine &lineNumbered(std::int16_t number);
    WorkLinePoints recordedPoints() const;
    // Points appended to one line of the work file: its index and the new points.
    struct AddedPoints {
        std::size_t line = 0;
        std::vector<WorkPoint> points;
    };
    void write(std::optional<AddedPoints> added = std::nullopt);
    void saveWork(std::optional<AddedPoints> added);
    void writeFailed(const QString &reason);
    std::string headerText();
    void startFresh(const std::string &pictureName, const std::string &digest);
    // Taking up a work file goes in pieces, each after what its large files needed read aside.
    void workFileRead(WorkFileReading &reading, std::optional<FileState> read,
                      std::uint64_t opening);
    void digestTaken(WorkFile work, std::optional<FileState> read,
                     const std::optional<std::string> &digest, bool locked);
    void restore(WorkFile work, std::optional<FileState> read);
    // Brings the points back, then gives `then` the names of the points files that differ.
    void restorePoints(const WorkFile &work, std::function<void(QString)> then);
    struct PointsFileRead {
        bool readable = false;
        std::optional<std::vector<FieldPair>> records;
        std::uint64_t tooLarge = 0; // the size of a file past the limit, which is not read
        std::size_t characters = 0; // the records' texts together
    };
    void pointsFilesRead(WorkFile &work, const std::vector<std::string> &names,
                         std::vector<PointsFileRead> &reads,
                         const std::function<void(QString)> &then);
    void restored(std::optional<FileState> read, const QString &differences);
    void movePointsFilesAside();
    void warn(const QString &text, MessageIcon icon = MessageIcon::Exclamation);

    DigitizerState &state_;
    CalibrationSession &calibration_;
    Platform &platform_;
    QWidget &window_;
    PointRecorder &recorder_;
    ValuesList &values_;
    PageRedrawing redrawPage_;
    AsideRun *aside_;              // the large files' reads and the points brought back in steps
    std::optional<WorkFile> work_; // none: no confirmed picture file to keep work for
    bool begun_ = false;
    bool paused_ = false;
    bool heldWhilePaused_ = false; // a write was held back by the pause
    bool restoring_ = false;
    bool restoredAsRead_ = false; // the points came back as the work file read holds them
    bool failureShown_ = false;
    std::string path_;
    std::string picturePath_; // the picture the digest is taken of
    WorkFileWriter writer_;
    WorkFileLock lock_;          // the confirmed picture's work file, while this window writes it
    std::string savedHeader_;    // the work file's text without its lines, as last saved
    std::uint64_t openings_ = 0; // counts pictures taken up and releases, to tell a stale one
};

} // namespace tarlen
