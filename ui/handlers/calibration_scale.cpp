#include "ui/handlers/calibration_scale.h"

#include "core/calibration/calibration_grid.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/calibration_binding.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/session/calibration_session.h"

#include <QCheckBox>

namespace tarlen {

// The calibrated grid for the part of the picture in view.
void showCalibrationScale(MainWindow &mainWindow)
{
    const MainWindowControls &c = mainWindow.controls();
    GraphCanvas &canvas = *c.canvas;
    if (!c.showScaleBox->isChecked()) {
        canvas.setOverlayLines({});
        return;
    }
    // The calibration works in twips. A picture pixel past each edge, so that at any zoom a
    // line reaches the view's edge rows.
    const QRectF part = canvas.visiblePart();
    const double pixel = twipsUnrounded(1);
    const QRectF view = QRectF(twipsUnrounded(part.left()), twipsUnrounded(part.top()),
                               twipsUnrounded(part.width()), twipsUnrounded(part.height()))
                            .adjusted(-pixel, -pixel, pixel, pixel);
    const CalibrationGrid grid = calibrationGrid(
        currentCalibration(mainWindow), {view.left(), view.top(), view.right(), view.bottom()});
    QVector<QLineF> lines;
    for (const auto *axis : {&grid.xLines, &grid.yLines})
        for (const GridLine &line : *axis)
            lines.append(
                QLineF(pixelsOf(line.x1), pixelsOf(line.y1), pixelsOf(line.x2), pixelsOf(line.y2)));
    canvas.setOverlayLines(std::move(lines));
}

void connectCalibrationScale(MainWindow &mainWindow)
{
    const MainWindowControls &c = mainWindow.controls();
    QWidget *window = &mainWindow.widget();
    const auto show = [&mainWindow] { showCalibrationScale(mainWindow); };
    // Whatever the grid depends on: the calibration, once per change, and the view.
    QObject::connect(&mainWindow.calibration(), &CalibrationSession::changed, window, show);
    QObject::connect(c.showScaleBox, &QCheckBox::stateChanged, window, show);
    QObject::connect(c.canvas, &GraphCanvas::viewChanged, window, show);
}

} // namespace tarlen
