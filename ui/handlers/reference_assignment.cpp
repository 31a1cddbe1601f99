#include "ui/handlers/reference_assignment.h"

#include "core/numbers/general_number_text.h"
#include "ui/handlers/graph_selection.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/platform/platform.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

namespace tarlen {

namespace {

// One assign button: the label that shows the position, the pending field it takes, the
// reference position it sets and the reference's whole canvas position, kept for tilted axes.
struct AssignButton {
    QPushButton *MainWindowControls::*button;
    QLabel *MainWindowControls::*label;
    float DigitizerState::*pending;
    float DigitizerState::*position;
    CanvasPoint DigitizerState::*point;
    bool AssignedReferences::*assigned;
};

// "y2 Ata" sets the same reference as "y1 Ata"; only the label differs.
constexpr AssignButton kAssignButtons[] = {
    {&MainWindowControls::x0AssignButton, &MainWindowControls::x0Label, &DigitizerState::pendingX0,
     &DigitizerState::refX0Pos, &DigitizerState::refX0Point, &AssignedReferences::x0},
    {&MainWindowControls::y0AssignButton, &MainWindowControls::y0Label, &DigitizerState::pendingY0,
     &DigitizerState::refY0Pos, &DigitizerState::refY0Point, &AssignedReferences::y0},
    {&MainWindowControls::x1AssignButton, &MainWindowControls::x1Label, &DigitizerState::pendingX1,
     &DigitizerState::refX1Pos, &DigitizerState::refX1Point, &AssignedReferences::x1},
    {&MainWindowControls::y1AssignButton, &MainWindowControls::y1Label, &DigitizerState::pendingY1,
     &DigitizerState::refY1Pos, &DigitizerState::refY1Point, &AssignedReferences::y1},
    {&MainWindowControls::y2AssignButton, &MainWindowControls::y2Label, &DigitizerState::pendingY1,
     &DigitizerState::refY1Pos, &DigitizerState::refY1Point, &AssignedReferences::y1},
};

void assign(MainWindow &form, const AssignButton &row)
{
    // The calibration is the confirmed graph's: a position on a picture still waiting for
    // "Tamam" would end up in it after "Vazgeç", and "Tamam" blanks it anyway.
    if (pictureAwaitsConfirmation(form)) {
        form.platform().showMessage(
            &form.widget(), QStringLiteral("Dikkat!"),
            QStringLiteral("Nokta atanmadı: gösterilen resim henüz \"Tamam\" ile seçilmedi. "
                           "Önce \"Tamam\" ya da \"Vazgeç\" düğmesine basınız."),
            MessageIcon::Exclamation);
        return;
    }
    DigitizerState &state = form.state();
    const float pending = state.*row.pending;
    const std::string caption = generalNumberText(pending, form.platform().decimalSeparator());
    (form.controls().*row.label)->setText(QString::fromStdString(caption));
    showPositionWhole(*(form.controls().*row.label));
    state.*row.position = pending;
    // Every pending x field holds the press's x and every pending y field its y.
    state.*row.point = {state.pendingX0, state.pendingY0};
    state.assigned.*row.assigned = true;
}

} // namespace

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

void connectReferenceAssignment(MainWindow &form)
{
    for (const AssignButton &row : kAssignButtons)
        QObject::connect(form.controls().*row.button, &QPushButton::clicked, &form.widget(),
                         [&form, &row] { assign(form, row); });
}

} // namespace tarlen
