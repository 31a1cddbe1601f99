#include "core/files/file_size_signal.h"
#include "core/files/format_settings.h"
#include "core/files/interrupted_rewrites.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/picture_box.h"
#include "ui/handlers/calibration_placement.h"
#include "ui/handlers/run_step.h"
#include "ui/main/digitizer_window.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"
#include "ui/windows/pointer_selection_window.h"

#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <string>
#include <vector>

namespace tarlen {

namespace {

constexpr int kRecommendedWidth = 1024;
constexpr MarkerColor kStartColour{0, 0, 255};
constexpr std::int16_t kCircle = 4;

QString screenWarning(QSize screen)
{
    return QStringLiteral(" Ekran çözünürlüğünüz: \n   %1 × %2'dür.\n   1024 × 768 önerilir. ")
        .arg(screen.width())
        .arg(screen.height());
}

// Selects the option at the saved position 1, 2 or 3; any other index leaves the group alone.
void selectFormatOption(std::int16_t index, QRadioButton *first, QRadioButton *second,
                        QRadioButton *third)
{
    if (index == 1)
        first->setChecked(true);
    if (index == 2)
        second->setChecked(true);
    if (index == 3)
        third->setChecked(true);
}

} // namespace

void DigitizerWindow::startUp()
{
    const MainWindowControls &c = controls_;

    // A write past a file-size limit then fails and is undone instead of ending the program.
    ignoreFileSizeSignal();
    // A rewrite or batch that a kill cut off in an earlier run is finished before any file is
    // read; what was cut back, and a journal left alone, are told.
    runStep([&] {
        const std::vector<std::string> notices = recoverInterruptedRewrites(".");
        QStringList texts;
        for (const std::string &notice : notices)
            texts << shownText(notice);
        if (!texts.isEmpty())
            platform_.showMessage(this, QStringLiteral("Dikkat!"), texts.join(u'\n'),
                                  MessageIcon::Exclamation);
    });
    runStep([&] {
        state_.symbolSize = static_cast<std::int16_t>(c.markerSizeScrollBar->value());
        c.markerSizeLabel->setText(QString::number(state_.symbolSize));
    });
    runStep([&] {
        const QSize screen = platform_.screenSize();
        if (screen.width() < kRecommendedWidth)
            platform_.showMessage(this, QStringLiteral("Dikkat!"), screenWarning(screen),
                                  MessageIcon::Exclamation);
    });
    runStep([&] {
        state_.xFormatIndex =
            loadFormatSetting(std::string(kXFormatsFileName), state_.xFormatIndex);
    });
    runStep([&] {
        state_.yFormatIndex =
            loadFormatSetting(std::string(kYFormatsFileName), state_.yFormatIndex);
    });
    runStep([&] { state_.lineNumber = 0; });
    // A picture larger than the screen leaves for it is shown through scroll bars.
    runStep([&] { c.canvas->setRoom(canvasRoom(platform_.screenSize(), c.canvas->pos())); });
    runStep([&] { placeCalibrationControls(c, kStartUpX0LabelOffset, kStartUpX1LabelOffset); });
    // Taking the first picture loads the picture store, which stays hidden.
    runStep([&] {
        if (const PointerSelectionWindow *store =
                windows_.window<PointerSelectionWindow>(SecondaryWindow::PointerSelectionWindow))
            c.colourPalette->setPicture(store->picture(StorePicture::BluePalette));
    });
    runStep([&] { state_.markerColor = kStartColour; });
    runStep([&] {
        if (const PointerSelectionWindow *store =
                windows_.window<PointerSelectionWindow>(SecondaryWindow::PointerSelectionWindow))
            c.currentSymbolBox->setPicture(store->picture(StorePicture::CircleSymbol));
    });
    runStep([&] { state_.symbolKind = kCircle; });
    runStep([&] {
        selectFormatOption(state_.xFormatIndex, c.xOneDecimalOption, c.xFourDecimalsOption,
                           c.xScientificOption);
        selectFormatOption(state_.yFormatIndex, c.yOneDecimalOption, c.yFourDecimalsOption,
                           c.yScientificOption);
    });
    runStep([&] { setWindowTitle(QStringLiteral("Tarlen — Grafik Sayısallaştırıcı")); });
}

} // namespace tarlen
