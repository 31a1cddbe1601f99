#include "core/calibration/calibration.h"
#include "core/files/points_file.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/calibration_gate.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/pattern_switch.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"
#include "ui/session/calibration_session.h"
#include "ui/session/point_recorder.h"
#include "ui/session/values_list.h"
#include "ui/session/work_continuity.h"
#include "ui/windows/values_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace tarlen {

namespace {

// "İlk / &Başka Çizgi": locks the calibration, takes the typed values and starts the next line.
void startNextLine(MainWindow &mainWindow, ValuesList &values)
{
    DigitizerState &state = mainWindow.state();
    const MainWindowControls &c = mainWindow.controls();

    // A 16-bit line number cannot go on; nothing changes, so no step runs with a wrong number.
    if (state.lineNumber == std::numeric_limits<std::int16_t>::max()) {
        mainWindow.platform().showMessage(&mainWindow.widget(), QStringLiteral("Dikkat!"),
                                          QStringLiteral("En fazla 32767 çizgi başlatılabilir."),
                                          MessageIcon::Exclamation);
        return;
    }
    // A line is started only on a calibration that gives its points values.
    if (!calibrationGivesValues(mainWindow, &mainWindow.widget(),
                                QStringLiteral("Çizgi başlatılmadı: ölçeklendirme noktalara değer "
                                               "vermiyor.")))
        return;

    // Every point of the line uses the same references; the panel's contents stay as they are.
    mainWindow.calibration().setLocked(true);
    ++state.lineNumber;
    c.lineNumberLabel->setText(QString::number(state.lineNumber));
    state.pointsFileName = makePointsFileName(state.graphBaseName, state.lineNumber);
    if (const auto colour = ValuesWindow::lineColor(state.lineNumber))
        values.setColour(*colour);
    c.pointsFileLabel->setText(shownText(state.pointsFileName));
    mainWindow.recorder().startLine();
}

// "Son &Noktayı Sil": the current line's file is written again without the last record this
// window took on it. The points-file label and the markers stay; the values list strikes the
// record's line out.
void deleteLastPoint(MainWindow &mainWindow)
{
    const DeleteLastOutcome outcome =
        mainWindow.recorder().deleteLast(mainWindow.state().pointsFileName);
    switch (outcome.result) {
    case DeleteLastResult::Deleted:
        return;
    case DeleteLastResult::NoRecord:
        mainWindow.platform().showMessage(&mainWindow.widget(), QStringLiteral("Dikkat!"),
                                          QStringLiteral("Henüz değer girilmedi."),
                                          MessageIcon::Exclamation);
        return;
    case DeleteLastResult::NotShownLast:
    case DeleteLastResult::Failed:
        mainWindow.platform().showMessage(
            &mainWindow.widget(), QStringLiteral("Dikkat!"),
            QStringLiteral("Son nokta silinemedi.\n%1").arg(shownText(outcome.status.reason())),
            MessageIcon::Exclamation);
        return;
    }
}

} // namespace

void connectLineCommands(MainWindow &mainWindow, ValuesList &values, PatternSwitch &digits,
                         WorkContinuity &work)
{
    const MainWindowControls &c = mainWindow.controls();
    // The line is started, the calibration it locked judged, then the work file keeps it.
    QObject::connect(c.nextLineButton, &QPushButton::clicked, &mainWindow.widget(),
                     [&mainWindow, &values, &digits, &work] {
                         startNextLine(mainWindow, values);
                         keepDigitsOfCalibration(digits);
                         work.lineStarted();
                     });
    QObject::connect(c.deleteLastPointButton, &QPushButton::clicked, &mainWindow.widget(),
                     [&mainWindow] { deleteLastPoint(mainWindow); });
    QObject::connect(c.clearMarkersButton, &QPushButton::clicked, &mainWindow.widget(),
                     [&mainWindow] {
                         mainWindow.controls().canvas->clearDrawing();
                         mainWindow.recorder().markersCleared();
                     });
}

} // namespace tarlen
