#include "ui/handlers/calibration_scale.h"

#include "core/calibration/calibration_grid.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/position_readout.h"
#include "ui/platform/platform.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace tarlen {

// The calibrated grid for the part of the picture in view.
void showCalibrationScale(MainWindow &form)
{
    const MainWindowControls &c = form.controls();
    GraphCanvas &canvas = *c.canvas;
    if (!c.showScaleBox->isChecked()) {
        canvas.setOverlayLines({});
        return;
    }
    const ReferenceBoxTexts texts = readReferenceBoxes(c);
    const CalibrationInputs inputs =
        calibrationInputs(c, texts, form.platform().decimalSeparator());
    // A picture pixel past each edge, so that at any zoom a line reaches the view's edge rows.
    const QRectF view = canvas.visibleTwips().adjusted(-15, -15, 15, 15);
    const CalibrationGrid grid = calibrationGrid(
        form.state(), inputs, {view.left(), view.top(), view.right(), view.bottom()});
    QVector<QLineF> lines;
    for (const auto *axis : {&grid.xLines, &grid.yLines})
        for (const GridLine &line : *axis)
            lines.append(QLineF(line.x1, line.y1, line.x2, line.y2));
    canvas.setOverlayLines(std::move(lines));
}

void connectCalibrationScale(MainWindow &form)
{
    const MainWindowControls &c = form.controls();
    QWidget *window = &form.widget();
    const auto show = [&form] { showCalibrationScale(form); };
    // Whatever the grid depends on: the references, their values, the axis kinds and the view.
    for (QPushButton *assign : c.assignButtons())
        QObject::connect(assign, &QPushButton::clicked, window, show);
    for (QLineEdit *box : {c.x0ValueBox, c.y0ValueBox, c.x1ValueBox, c.y1ValueBox})
        QObject::connect(box, &QLineEdit::textChanged, window, show);
    for (QCheckBox *box : {c.xLogarithmicBox, c.yLogarithmicBox, c.tiltedAxesBox, c.showScaleBox})
        QObject::connect(box, &QCheckBox::stateChanged, window, show);
    QObject::connect(c.canvas, &GraphCanvas::viewChanged, window, show);
}

} // namespace tarlen
