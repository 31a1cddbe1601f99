/*
 * Saves the number format chosen for each axis. Each "Kaydet" button reads its three radio options
 * into the matching format index of the window state, then writes that index to the axis's own
 * file. One table of member pointers describes the x and y rows, so a single save function and a
 * single connection loop serve both buttons.
 */
#include "core/calibration/number_format.h"
#include "core/files/format_settings.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/platform/platform.h"

#include <QPushButton>
#include <QRadioButton>
#include <string_view>

namespace tarlen {

namespace {

// One "Kaydet" button: its option group, the index it refreshes and the file it writes.
struct SaveButton {
    // These member pointers are resolved against the window's controls and state only when the
    // button is clicked, so the table itself holds no objects.
    QPushButton *MainWindowControls::*button;
    QRadioButton *MainWindowControls::*options[3];
    NumberFormatIndex DigitizerState::*index;
    std::string_view fileName;
};

// The table has static storage, so the row reference that each click lambda captures stays valid
// for the whole run.
constexpr SaveButton kSaveButtons[] = {
    {&MainWindowControls::xFormatSaveButton,
     {&MainWindowControls::xOneDecimalOption, &MainWindowControls::xFourDecimalsOption,
      &MainWindowControls::xScientificOption},
     &DigitizerState::xFormatIndex,
     kXFormatsFileName},
    {&MainWindowControls::yFormatSaveButton,
     {&MainWindowControls::yOneDecimalOption, &MainWindowControls::yFourDecimalsOption,
      &MainWindowControls::yScientificOption},
     &DigitizerState::yFormatIndex,
     kYFormatsFileName},
};

void save(MainWindow &mainWindow, const SaveButton &row)
{
    const MainWindowControls &c = mainWindow.controls();
    NumberFormatIndex &index = mainWindow.state().*row.index;
    // The index is written back to the state before the file is touched. The choice therefore
    // holds for this run even when the save below fails.
    index = indexFromOptions((c.*row.options[0])->isChecked(), (c.*row.options[1])->isChecked(),
                             (c.*row.options[2])->isChecked(), index);

    // The name is copied into a std::string because saveFormatSetting and the message both take
    // that form.
    const std::string fileName(row.fileName);
    const IoStatus saved = saveFormatSetting(fileName, index);
    // The choice is kept for this run anyway; the user learns that the next start will not see it.
    if (!saved)
        mainWindow.platform().showMessage(
            &mainWindow.widget(), QStringLiteral("Dikkat!"),
            QStringLiteral("Biçim ayarı kaydedilemedi: %1\n%2")
                .arg(QString::fromStdString(fileName), QString::fromStdString(saved.reason())),
            MessageIcon::Exclamation);
}

} // namespace

void connectFormatSettingButtons(MainWindow &mainWindow)
{
    // Each iteration captures its own table row by reference, so each button saves only its own
    // axis.
    for (const SaveButton &row : kSaveButtons)
        QObject::connect(mainWindow.controls().*row.button, &QPushButton::clicked,
                         &mainWindow.widget(), [&mainWindow, &row] { save(mainWindow, row); });
}

} // namespace tarlen
