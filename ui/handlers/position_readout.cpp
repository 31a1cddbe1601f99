#include "ui/handlers/position_readout.h"

#include "core/number_format.h"
#include "ui/handlers/main_window_controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace tarlen {

ReferenceBoxTexts readReferenceBoxes(const MainWindowControls &controls)
{
    return {controls.Text1->text().toStdString(), controls.Text3->text().toStdString(),
            controls.Text2->text().toStdString(), controls.Text4->text().toStdString()};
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
    state.xFormatIndex = indexFromOptions(c.Option4->isChecked(), c.Option5->isChecked(),
                                          c.Option6->isChecked(), state.xFormatIndex);
    state.yFormatIndex = indexFromOptions(c.Option7->isChecked(), c.Option8->isChecked(),
                                          c.Option9->isChecked(), state.yFormatIndex);
}

CalibrationInputs calibrationInputs(const MainWindowControls &c, const ReferenceBoxTexts &texts,
                                    char decimalSeparator)
{
    return {
        .texts = texts.view(),
        .xAxisMode = axisModeOf(*c.Check1),
        .yAxisMode = axisModeOf(*c.Check2),
        .decimalSeparator = decimalSeparator,
        .tiltedAxes = c.CheckTiltedAxes->isChecked(),
    };
}

PointReadout readOutPoint(const MainWindowControls &c, DigitizerState &state, char decimalSeparator,
                          float x, float y)
{
    const ReferenceBoxTexts texts = readReferenceBoxes(c);
    return readOutPoint(state, calibrationInputs(c, texts, decimalSeparator), x, y);
}

} // namespace tarlen
