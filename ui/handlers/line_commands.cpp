#include "core/calibration/calibration.h"
#include "core/files/points_file.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/calibration_gate.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/point_capture.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"
#include "ui/session/calibration_session.h"
#include "ui/session/point_recorder.h"
#include "ui/windows/values_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace tarlen {

namespace {

// "İlk / &Başka Çizgi": locks the calibration, takes the typed values and starts the next line.
void startNextLine(MainWindow &form)
{
    DigitizerState &state = form.state();
    const MainWindowControls &c = form.controls();

    // A 16-bit line number cannot go on; nothing changes, so no step runs with a wrong number.
    if (state.lineNumber == std::numeric_limits<std::int16_t>::max()) {
        form.platform().showMessage(&form.widget(), QStringLiteral("Dikkat!"),
                                    QStringLiteral("En fazla 32767 çizgi başlatılabilir."),
                                    MessageIcon::Exclamation);
        return;
    }
    // A line is started only on a calibration that gives its points values.
    if (!calibrationGivesValues(form, &form.widget(),
                                QStringLiteral("Çizgi başlatılmadı: ölçeklendirme noktalara değer "
                                               "vermiyor.")))
        return;

    // Every point of the line uses the same references; the panel's contents stay as they are.
    form.calibration().setLocked(true);
    ++state.lineNumber;
    c.lineNumberLabel->setText(QString::number(state.lineNumber));
    state.pointsFileName = makePointsFileName(state.graphBaseName, state.lineNumber);
    if (const auto colour = ValuesWindow::lineColor(state.lineNumber))
        setValuesListColor(form, *colour);
    c.pointsFileLabel->setText(shownText(state.pointsFileName));
    form.links().recorder->startLine();
}

// "Son &Noktayı Sil": the current line's file is written again without the last record this
// window took on it. The points-file label and the markers stay; the values list strikes the
// record's line out.
void deleteLastPoint(MainWindow &form)
{
    const DeleteLastOutcome outcome =
        form.links().recorder->deleteLast(form.state().pointsFileName);
    switch (outcome.result) {
    case DeleteLastResult::Deleted:
        return;
    case DeleteLastResult::NoRecord:
        form.platform().showMessage(&form.widget(), QStringLiteral("Dikkat!"),
                                    QStringLiteral("Henüz değer girilmedi."),
                                    MessageIcon::Exclamation);
        return;
    case DeleteLastResult::NotShownLast:
    case DeleteLastResult::Failed:
        form.platform().showMessage(
            &form.widget(), QStringLiteral("Dikkat!"),
            QStringLiteral("Son nokta silinemedi.\n%1").arg(shownText(outcome.status.reason())),
            MessageIcon::Exclamation);
        return;
    }
}

} // namespace

void connectLineCommands(MainWindow &form)
{
    const MainWindowControls &c = form.controls();
    QObject::connect(c.nextLineButton, &QPushButton::clicked, &form.widget(),
                     [&form] { startNextLine(form); });
    QObject::connect(c.deleteLastPointButton, &QPushButton::clicked, &form.widget(),
                     [&form] { deleteLastPoint(form); });
    QObject::connect(c.clearMarkersButton, &QPushButton::clicked, &form.widget(), [&form] {
        form.controls().canvas->clearDrawing();
        form.links().recorder->markersCleared();
    });
}

} // namespace tarlen
