#include "ui/handlers/reference_assignment.h"

#include "core/numbers/general_number_text.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/pattern_switch.h"
#include "ui/platform/platform.h"
#include "ui/session/calibration_session.h"
#include "ui/session/graph_selection.h"
#include "ui/session/work_continuity.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace tarlen {

namespace {

// One assign button: the label that shows the position and the reference it sets.
struct AssignButton {
    QPushButton *MainWindowControls::*button;
    QLabel *MainWindowControls::*label;
    ReferenceName reference;
};

// "y2 Ata" sets the same reference as "y1 Ata"; only the label differs.
constexpr AssignButton kAssignButtons[] = {
    {&MainWindowControls::x0AssignButton, &MainWindowControls::x0Label, ReferenceName::X0},
    {&MainWindowControls::y0AssignButton, &MainWindowControls::y0Label, ReferenceName::Y0},
    {&MainWindowControls::x1AssignButton, &MainWindowControls::x1Label, ReferenceName::X1},
    {&MainWindowControls::y1AssignButton, &MainWindowControls::y1Label, ReferenceName::Y1},
    {&MainWindowControls::y2AssignButton, &MainWindowControls::y2Label, ReferenceName::Y1},
};

bool isXReference(ReferenceName reference)
{
    switch (reference) {
    case ReferenceName::X0:
    case ReferenceName::X1:
        return true;
    case ReferenceName::Y0:
    case ReferenceName::Y1:
        return false;
    }
    return true;
}

void assign(MainWindow &mainWindow, const AssignButton &row)
{
    // The calibration is the confirmed graph's: a position on a picture still waiting for
    // "Tamam" would end up in it after "Vazgeç", and "Tamam" blanks it anyway.
    if (mainWindow.graphSelection().awaitsConfirmation()) {
        mainWindow.platform().showMessage(
            &mainWindow.widget(), QStringLiteral("Dikkat!"),
            QStringLiteral("Nokta atanmadı: gösterilen resim henüz \"Tamam\" ile seçilmedi. "
                           "Önce \"Tamam\" ya da \"Vazgeç\" düğmesine basınız."),
            MessageIcon::Exclamation);
        return;
    }
    const DigitizerState &state = mainWindow.state();
    // Every pending x field holds the press's x and every pending y field its y.
    const CanvasPoint pressed{state.pendingX0, state.pendingY0};
    showReferencePosition(*(mainWindow.controls().*row.label),
                          isXReference(row.reference) ? pressed.x : pressed.y,
                          mainWindow.platform().decimalSeparator());
    mainWindow.calibration().assign(row.reference, pressed);
}

} // namespace

void showReferencePosition(QLabel &label, float position, char decimalSeparator)
{
    label.setText(QString::fromStdString(generalNumberText(position, decimalSeparator)));
    showPositionWhole(label);
}

void showPositionWhole(QLabel &label)
{
    const int needed = label.sizeHint().width();
    if (needed <= label.width())
        return;
    label.resize(needed, label.height());
    if (const QWidget *parent = label.parentWidget();
        parent && label.geometry().right() >= parent->width())
        label.move(std::max(0, parent->width() - needed), label.y());
}

void connectReferenceAssignment(MainWindow &mainWindow, PatternSwitch &digits, WorkContinuity &work)
{
    // The reference is set, its axis's pattern judged, then the work file begins with it.
    for (const AssignButton &row : kAssignButtons)
        QObject::connect(mainWindow.controls().*row.button, &QPushButton::clicked,
                         &mainWindow.widget(), [&mainWindow, &row, &digits, &work] {
                             assign(mainWindow, row);
                             keepDigitsOfCalibration(digits);
                             work.begin();
                         });
}

} // namespace tarlen
