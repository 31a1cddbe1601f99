/*
 * Turns the main window's controls into what the calibration readout needs. The three-state log
 * boxes become axis modes, and the pattern options become the state's format indices. A canvas
 * position is then read out through the current calibration with those indices.
 */
#include "ui/handlers/position_readout.h"

#include "core/calibration/number_format.h"
#include "ui/handlers/calibration_binding.h"
#include "ui/handlers/main_window.h"

#include <QCheckBox>
#include <QRadioButton>

namespace tarlen {

int axisModeOf(const QCheckBox &box)
{
    switch (box.checkState()) {
    case Qt::Unchecked:
        return 0;
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    }
    // This is reached only for a check state outside the three named, which is treated as the
    // third.
    return 2;
}

void readPatternOptions(const MainWindowControls &c, DigitizerState &state)
{
    // The current index is passed along with the three options, so the helper has it when choosing
    // the index.
    state.xFormatIndex =
        indexFromOptions(c.xOneDecimalOption->isChecked(), c.xFourDecimalsOption->isChecked(),
                         c.xScientificOption->isChecked(), state.xFormatIndex);
    state.yFormatIndex =
        indexFromOptions(c.yOneDecimalOption->isChecked(), c.yFourDecimalsOption->isChecked(),
                         c.yScientificOption->isChecked(), state.yFormatIndex);
}

PointReadout readOutPoint(MainWindow &mainWindow, float x, float y)
{
    const DigitizerState &state = mainWindow.state();
    return readOutPoint(currentCalibration(mainWindow), state.xFormatIndex, state.yFormatIndex, x,
                        y);
}

} // namespace tarlen
