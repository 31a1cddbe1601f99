#include "ui/handlers/point_capture.h"

#include "core/files/points_file.h"
#include "ui/canvas/canvas_pixels.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/calibration_gate.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/pattern_switch.h"
#include "ui/handlers/position_readout.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"
#include "ui/session/graph_selection.h"
#include "ui/session/point_recorder.h"

#include <QLabel>
#include <QLineEdit>

namespace tarlen {

namespace {

// A press on the canvas: the pending click, the real values and, on a started line, the marker,
// the record and the values-list line, all through the point recorder.
void pressOnCanvas(MainWindow &mainWindow, PatternSwitch &digits, float x, float y)
{
    DigitizerState &state = mainWindow.state();
    const MainWindowControls &c = mainWindow.controls();

    state.pendingX0 = x;
    state.pendingX1 = x;
    state.pendingY0 = y;
    state.pendingY1 = y;

    // A calibration not judged yet (set without leaving its boxes) is judged before it records.
    if (state.lineNumber > 0)
        keepDigitsOfCalibration(digits);
    readPatternOptions(c, state);

    // While a clicked picture waits for "Tamam", the file names are still the confirmed
    // graph's: a point taken on the other picture must not go into them.
    const bool unconfirmed =
        state.lineNumber > 0 && mainWindow.graphSelection().awaitsConfirmation();

    const PointReadout readout = readOutPoint(mainWindow, x, y);
    const std::string &xText = readout.xText;
    const std::string &yText = readout.yText;

    state.pointsFileName = makePointsFileName(state.graphBaseName, state.lineNumber);
    c.pointsFileLabel->setText(shownText(state.pointsFileName));

    c.realXBox->setText(QString::fromStdString(xText));
    c.realYBox->setText(QString::fromStdString(yText));

    if (state.lineNumber <= 0)
        return;
    if (unconfirmed) {
        mainWindow.platform().showMessage(
            &mainWindow.widget(), QStringLiteral("Dikkat!"),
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
    if (!calibrationGivesValues(mainWindow, &mainWindow.widget(), refused) ||
        !pointHasValues(mainWindow, &mainWindow.widget(), refused, readout))
        return;

    const IoStatus written =
        mainWindow.recorder().record(state.lineNumber, {{x, y}}, {{xText, yText}},
                                     markerStyleOfLine(state), PointsTaken::Pressed);
    if (!written) {
        // The point is listed struck out, and the user learns at once that the file lacks it.
        mainWindow.platform().showMessage(
            &mainWindow.widget(), QStringLiteral("Dikkat!"),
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

void connectPointCapture(MainWindow &mainWindow, PatternSwitch &digits)
{
    QObject::connect(&mainWindow.recorder(), &PointRecorder::fileNotice, &mainWindow.widget(),
                     [&mainWindow](const std::string &notice) {
                         mainWindow.platform().showMessage(
                             &mainWindow.widget(), QStringLiteral("Dikkat!"), shownText(notice),
                             MessageIcon::Exclamation);
                     });
    QObject::connect(mainWindow.controls().canvas, &GraphCanvas::mousePressed, &mainWindow.widget(),
                     [&mainWindow, &digits](Qt::MouseButton, Qt::KeyboardModifiers, QPointF at) {
                         const CanvasPoint twips = canvasPointAt(at);
                         pressOnCanvas(mainWindow, digits, twips.x, twips.y);
                     });
}

} // namespace tarlen
