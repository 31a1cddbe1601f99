/*
 * Sets a calibration on the main window directly: four reference positions through the session,
 * then the value boxes and scale boxes as a user would type and tick them.
 */
#include "tests/support/sample_calibration.h"

#include "ui/main/digitizer_window.h"

#include <QCheckBox>
#include <QLineEdit>

namespace tarlen::testing {

void calibrateSampleGraph(DigitizerWindow &mainWindow)
{
    // The presses a user makes on the axes' ends, each assigned by its button.
    CalibrationSession &session = mainWindow.calibration();
    // X0 and Y0 share one position, the lower-left corner of the axes; Y1 stands above it at 450
    // twips.
    session.assign(ReferenceName::X0, {1320, 4170});
    session.assign(ReferenceName::X1, {6870, 4170});
    session.assign(ReferenceName::Y0, {1320, 4170});
    session.assign(ReferenceName::Y1, {1320, 450});
    const MainWindowControls &c = mainWindow.controls();
    c.x0ValueBox->setText(QStringLiteral("10"));
    c.x1ValueBox->setText(QStringLiteral("60"));
    c.y0ValueBox->setText(QStringLiteral("0.1"));
    c.y1ValueBox->setText(QStringLiteral("1e5"));
    c.xLogarithmicBox->setCheckState(Qt::Unchecked);
    c.yLogarithmicBox->setCheckState(Qt::Checked);
}

} // namespace tarlen::testing
