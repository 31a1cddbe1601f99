#include "tests/support/sample_calibration.h"

#include "ui/main/digitizer_window.h"

#include <QCheckBox>
#include <QLineEdit>

namespace tarlen::testing {

void calibrateSampleGraph(DigitizerWindow &form)
{
    DigitizerState &state = form.state();
    state.refX0Pos = 1320;
    state.refX1Pos = 6870;
    state.refY0Pos = 4170;
    state.refY1Pos = 450;
    // The whole points of the presses a user makes on the axes' ends.
    state.refX0Point = {1320, 4170};
    state.refX1Point = {6870, 4170};
    state.refY0Point = {1320, 4170};
    state.refY1Point = {1320, 450};
    state.assigned = {true, true, true, true};
    const MainWindowControls &c = form.controls();
    c.x0ValueBox->setText(QStringLiteral("10"));
    c.x1ValueBox->setText(QStringLiteral("60"));
    c.y0ValueBox->setText(QStringLiteral("0.1"));
    c.y1ValueBox->setText(QStringLiteral("1e5"));
    c.xLogarithmicBox->setCheckState(Qt::Unchecked);
    c.yLogarithmicBox->setCheckState(Qt::Checked);
}

} // namespace tarlen::testing
