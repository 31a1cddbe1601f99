#include "ui/handlers/point_capture.h"

#include "core/files/points_file.h"
#include "ui/canvas/canvas_pixels.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/calibration_gate.h"
#include "ui/handlers/graph_selection.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/pattern_switch.h"
#include "ui/handlers/position_readout.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"
#include "ui/session/point_recorder.h"
#include "ui/session/values_list.h"
#include "ui/windows/secondary_windows.h"
#include "ui/windows/values_window.h"

#include <QLabel>
#include <QLineEdit>

namespace tarlen {

namespace {

// A press on the canvas: the pending click, the real values and, on a started line, the marker,
// the record and the values-list line, all through the point recorder.
void pressOnCanvas(MainWindow &form, float x, float y)
{
    DigitizerState &state = form.state();
    const MainWindowControls &c = form.controls();

    state.pendingX0 = x;
    state.pendingX1 = x;
    state.pendingY0 = y;
    state.pendingY1 = y;

    // A calibration not judged yet (set without leaving its boxes) is judged before it records.
    if (state.lineNumber > 0)
        keepDigitsOfCalibration(form);
    readPatternOptions(c, state);

    // While a clicked picture waits for "Tamam", the file names are still the confirmed
    // graph's: a point taken on the other picture must not go into them.
    const bool unconfirmed = state.lineNumber > 0 && pictureAwaitsConfirmation(form);

    const PointReadout readout = readOutPoint(form, x, y);
    const std::string &xText = readout.xText;
    const std::string &yText = readout.yText;

    state.pointsFileName = makePointsFileName(state.graphBaseName, state.lineNumber);
    c.pointsFileLabel->setText(shownText(state.pointsFileName));

    c.realXBox->setText(QString::fromStdString(xText));
    c.realYBox->setText(QString::fromStdString(yText));

    if (state.lineNumber <= 0)
        return;
    if (unconfirmed) {
        form.platform().showMessage(
            &form.widget(), QStringLiteral("Dikkat!"),
            QStringLiteral("Nokta kaydedilmedi: gösterilen resim henüz \"Tamam\" ile "
                           "seçilmedi, dosya adları önceki grafiğe ait (%1). Önce \"Tamam\" ya "
                           "da \"Vazgeç\" düğmesine basınız.")
                .arg(shownText(state.pointsFileName)),
            MessageIcon::Exclamation);
        return;
    }
    // A record is a pair of real values: without a calibration that gives them, none is made.
    const QString refused = QStringLiteral("Nokta kaydedilmedi: ölçeklendirme noktalara değer "
                                           "vermiyor.");
    if (!calibrationGivesValues(form, &form.widget(), refused) ||
        !pointHasValues(form, &form.widget(), refused, readout))
        return;

    const IoStatus written =
        form.links().recorder->record(state.lineNumber, {{x, y}}, {{xText, yText}},
                                      markerStyleOfLine(state), PointsTaken::Pressed);
    if (!written) {
        // The point is listed struck out, and the user learns at once that the file lacks it.
        form.platform().showMessage(
            &form.widget(), QStringLiteral("Dikkat!"),
            QStringLiteral("Nokta dosyaya yazılamadı: %1\n%2")
                .arg(shownText(state.pointsFileName), shownText(written.reason())),
            MessageIcon::Exclamation);
    }
}

} // namespace

WorkMarkerStyle markerStyleOfLine(DigitizerState &state)
{
    if (PointRecorder::markedLine(state.lineNumber) && state.symbolSize == 0)
        state.symbolSize = 1;
    return WorkMarkerStyle{state.symbolKind, state.symbolSize, state.markerColor};
}

void setValuesListColor(MainWindow &form, const QColor &colour)
{
    if (ValuesList *values = form.links().valuesList)
        values->setColour(colour);
}

void connectPointCapture(MainWindow &form)
{
    auto *recorder = new PointRecorder(*form.controls().canvas, form.state(), &form.widget());
    auto *values = new ValuesList(form.windows(), form.widget(), *recorder);
    form.links().recorder = recorder;
    form.links().valuesList = values;
    form.windows().registerFactory(SecondaryWindow::ValuesWindow,
                                   [values] { return values->createWindow(); });
    QObject::connect(recorder, &PointRecorder::fileNotice, &form.widget(),
                     [&form](const std::string &notice) {
                         form.platform().showMessage(&form.widget(), QStringLiteral("Dikkat!"),
                                                     shownText(notice), MessageIcon::Exclamation);
                     });
    QObject::connect(form.controls().canvas, &GraphCanvas::mousePressed, &form.widget(),
                     [&form](Qt::MouseButton, Qt::KeyboardModifiers, QPointF at) {
                         const CanvasPoint twips = canvasPointAt(at);
                         pressOnCanvas(form, twips.x, twips.y);
                     });
}

} // namespace tarlen
