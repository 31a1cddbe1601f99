#include "ui/handlers/position_readout.h"

#include "core/calibration/number_format.h"
#include "ui/handlers/main_window_controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace tarlen {

ReferenceBoxTexts readReferenceBoxes(const MainWindowControls &controls)
{
    return {controls.x0ValueBox->text().toStdString(), controls.x1ValueBox->text().toStdString(),
            controls.y0ValueBox->text().toStdString(), controls.y1ValueBox->text().toStdString()};
}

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
    return 2;
}

void readPatternOptions(const MainWindowControls &c, DigitizerState &state)
{
    state.xFormatIndex =
        indexFromOptions(c.xOneDecimalOption->isChecked(), c.xFourDecimalsOption->isChecked(),
                         c.xScientificOption->isChecked(), state.xFormatIndex);
    state.yFormatIndex =
        indexFromOptions(c.yOneDecimalOption->isChecked(), c.yFourDecimalsOption->isChecked(),
                         c.yScientificOption->isChecked(), state.yFormatIndex);
}

CalibrationInputs calibrationInputs(const MainWindowControls &c, const ReferenceBoxTexts &texts,
                                    char decimalSeparator)
{
    return {
        .texts = texts.view(),
        .xAxisMode = axisModeOf(*c.xLogarithmicBox),
        .yAxisMode = axisModeOf(*c.yLogarithmicBox),
        .decimalSeparator = decimalSeparator,
        .tiltedAxes = c.tiltedAxesBox->isChecked(),
        .perspective = c.perspectiveBox->isChecked(),
    };
}

PointReadout readOutPoint(const MainWindowControls &c, const DigitizerState &state,
                          char decimalSeparator, float x, float y)
{
    const ReferenceBoxTexts texts = readReferenceBoxes(c);
    return readOutPoint(state, calibrationInputs(c, texts, decimalSeparator), x, y);
}

} // namespace tarlen
