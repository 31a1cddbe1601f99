// What the work file follows: the graph chosen, the calibration controls the user changes, and
// the controls that show a previous work brought back. The commands that do more than change a
// control (an assign button, a line started, "&Farklı Eksen", the plane points, the axes read)
// tell the work file themselves once they are done.
#include "core/numbers/general_number_text.h"
#include "ui/handlers/calibration_binding.h"
#include "ui/handlers/graph_opening.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/pattern_switch.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"
#include "ui/session/graph_selection.h"
#include "ui/session/work_continuity.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <utility>

namespace tarlen {

namespace {

// The controls that show more than the calibration follow a previous work brought back. A
// reference that was never assigned keeps its blank caption.
void showRestoredWork(MainWindow &mainWindow, const WorkFile &work)
{
    const MainWindowControls &c = mainWindow.controls();
    const DigitizerState &state = mainWindow.state();
    const char separator = mainWindow.platform().decimalSeparator();
    const std::pair<QLabel *, const WorkReference *> labels[] = {
        {c.x0Label, &work.x0}, {c.x1Label, &work.x1}, {c.y0Label, &work.y0}, {c.y1Label, &work.y1}};
    for (const auto &[label, reference] : labels)
        if (reference->position != 0)
            label->setText(
                QString::fromStdString(generalNumberText(reference->position, separator)));
    QRadioButton *const xOptions[] = {c.xOneDecimalOption, c.xFourDecimalsOption,
                                      c.xScientificOption};
    QRadioButton *const yOptions[] = {c.yOneDecimalOption, c.yFourDecimalsOption,
                                      c.yScientificOption};
    if (work.xFormatIndex >= 1 && work.xFormatIndex <= 3)
        xOptions[work.xFormatIndex - 1]->setChecked(true);
    if (work.yFormatIndex >= 1 && work.yFormatIndex <= 3)
        yOptions[work.yFormatIndex - 1]->setChecked(true);
    c.lineNumberLabel->setText(QString::number(state.lineNumber));
    c.pointsFileLabel->setText(shownText(state.pointsFileName));
}

} // namespace

void connectWorkContinuity(MainWindow &mainWindow, WorkContinuity &work, PatternSwitch &digits)
{
    const MainWindowControls &c = mainWindow.controls();
    QWidget *window = &mainWindow.widget();
    work.setPageRedrawing([&mainWindow](int dpi, std::function<void(bool)> done) {
        redrawGraphPage(mainWindow, dpi, std::move(done));
    });
    QObject::connect(
        &work, &WorkContinuity::workRestored, window,
        [&mainWindow](const WorkFile &restored) { showRestoredWork(mainWindow, restored); });

    // Nothing is written while the chooser may show other pictures; "Tamam" takes up the
    // work of the graph confirmed.
    const GraphSelection &selection = mainWindow.graphSelection();
    QObject::connect(&selection, &GraphSelection::choiceStarted, &work, &WorkContinuity::pause);
    QObject::connect(&selection, &GraphSelection::choiceAbandoned, &work, &WorkContinuity::resume);
    QObject::connect(&selection, &GraphSelection::graphConfirmed, &work, &WorkContinuity::takeUp);

    // Only what the user does: the program's own changes (a blanked panel) write nothing. A log
    // box clicked may switch its axis's pattern, which the work file keeps too.
    for (QCheckBox *box : {c.xLogarithmicBox, c.yLogarithmicBox})
        QObject::connect(box, &QCheckBox::clicked, &work, [&digits, &work] {
            keepDigitsOfCalibration(digits);
            work.changed();
        });
    for (QCheckBox *box : {c.tiltedAxesBox, c.perspectiveBox})
        QObject::connect(box, &QCheckBox::clicked, &work, &WorkContinuity::changed);
    // A typed value is written with the text as it now stands, last key included.
    for (QLineEdit *box : {c.x0ValueBox, c.y0ValueBox, c.x1ValueBox, c.y1ValueBox})
        QObject::connect(box, &QLineEdit::textEdited, &work, [&mainWindow, &work, box] {
            takeTypedValue(mainWindow, *box);
            work.changed();
        });
}

} // namespace tarlen
