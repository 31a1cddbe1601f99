#include "core/calibration/digitizer_state.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/picture_box.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/look/palette.h"
#include "ui/look/picture_store.h"
#include "ui/windows/pointer_selection_window.h"

#include <QLabel>
#include <QScrollBar>
#include <array>
#include <cstdint>
#include <optional>

namespace tarlen {

namespace {

// A range from low to high holds the values strictly between them.
struct OpenRange {
    float low;
    float high;

    constexpr bool contains(float v) const { return low < v && v < high; }
};

struct SymbolRow {
    OpenRange y;
    std::int16_t kind;
    StorePicture picture;
};

struct ThicknessRow {
    OpenRange y;
    int penWidth;
    StorePicture picture;
};

struct Swatch {
    MarkerColor colour;
    StorePicture picture;
};

// The symbol strip Picture2, in pixels: one column of six symbols.
constexpr OpenRange kSymbolColumn{1, 22};
constexpr std::array<SymbolRow, 6> kSymbolRows = {{
    {{1, 22}, 1, StorePicture::DotSymbol},        // dot
    {{23, 49}, 2, StorePicture::PlusSymbol},      // plus
    {{50, 73}, 3, StorePicture::CrossSymbol},     // cross
    {{74, 97}, 4, StorePicture::CircleSymbol},    // circle
    {{98, 123}, 5, StorePicture::SquareSymbol},   // square
    {{124, 146}, 6, StorePicture::DiamondSymbol}, // diamond
}};

// The thickness picker Picture3, in pixels: three lines, thin to thick.
constexpr OpenRange kThicknessColumn{5, 40};
constexpr std::array<ThicknessRow, 3> kThicknessRows = {{
    {{5, 16}, 1, StorePicture::ThinThickness},
    {{17, 30}, 2, StorePicture::MiddleThickness},
    {{31, 42}, 3, StorePicture::ThickThickness},
}};

// The palette Picture4, in pixels. Any click outside the swatches selects blue.
constexpr MarkerColor kBlue{0, 0, 255};
constexpr StorePicture kBluePalette = StorePicture::BluePalette;
// The palette picture that shows each cell of kPaletteCells chosen.
constexpr std::array<StorePicture, kPaletteCells.size()> kSwatchPictures = {
    StorePicture::BlackPalette,  StorePicture::RedPalette,   StorePicture::GreenPalette,
    StorePicture::PinkPalette,   StorePicture::WhitePalette, StorePicture::BluePalette,
    StorePicture::YellowPalette, StorePicture::BrownPalette,
};

constexpr MarkerColor markerColourOf(QRgb colour)
{
    return {static_cast<std::int16_t>(qRed(colour)), static_cast<std::int16_t>(qGreen(colour)),
            static_cast<std::int16_t>(qBlue(colour))};
}

template <class Row, std::size_t N>
std::optional<Row> rowAt(const std::array<Row, N> &rows, float y)
{
    for (const Row &row : rows)
        if (row.y.contains(y))
            return row;
    return std::nullopt;
}

// A click strictly inside a cell's edge pixels chooses it.
std::optional<Swatch> swatchAt(float x, float y)
{
    for (std::size_t i = 0; i < kPaletteCells.size(); ++i) {
        const PaletteCell &cell = kPaletteCells[i];
        const OpenRange across{static_cast<float>(cell.left),
                               static_cast<float>(cell.left + kPaletteCellSize - 1)};
        const OpenRange down{static_cast<float>(cell.top),
                             static_cast<float>(cell.top + kPaletteCellSize - 1)};
        if (across.contains(x) && down.contains(y))
            return Swatch{markerColourOf(cell.chosen), kSwatchPictures[i]};
    }
    return std::nullopt;
}

// The symbol, thickness, colour and size pickers of the marker style.
class MarkerStylePickers : public QObject {
public:
    explicit MarkerStylePickers(MainWindow &mainWindow)
        : QObject(&mainWindow.widget()), mainWindow_(mainWindow)
    {
    }

    void symbolPressed(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y);
    void thicknessPressed(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y);
    void palettePressed(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y);
    void sizeChanged(int value);

private:
    // Copies a picture of the store, loading the store window hidden if it is not yet.
    void showStorePicture(PictureBox &box, StorePicture picture);

    MainWindow &mainWindow_;
};

void MarkerStylePickers::showStorePicture(PictureBox &box, StorePicture picture)
{
    if (const PointerSelectionWindow *store = mainWindow_.windows().window<PointerSelectionWindow>(
            SecondaryWindow::PointerSelectionWindow))
        box.setPicture(store->picture(picture));
}

void MarkerStylePickers::symbolPressed(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y)
{
    if (!kSymbolColumn.contains(x))
        return;
    const std::optional<SymbolRow> row = rowAt(kSymbolRows, y);
    if (!row)
        return;
    mainWindow_.state().symbolKind = row->kind;
    showStorePicture(*mainWindow_.controls().currentSymbolBox, row->picture);
}

// The pen width is set before the picture, and holds for the next marker at once.
void MarkerStylePickers::thicknessPressed(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y)
{
    if (!kThicknessColumn.contains(x))
        return;
    const std::optional<ThicknessRow> row = rowAt(kThicknessRows, y);
    if (!row)
        return;
    mainWindow_.controls().canvas->setPenWidth(row->penWidth);
    showStorePicture(*mainWindow_.controls().lineThicknessBox, row->picture);
}

void MarkerStylePickers::palettePressed(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y)
{
    PictureBox &palette = *mainWindow_.controls().colourPalette;
    showStorePicture(palette, kBluePalette);
    mainWindow_.state().markerColor = kBlue;
    const std::optional<Swatch> swatch = swatchAt(x, y);
    if (!swatch)
        return;
    mainWindow_.state().markerColor = swatch->colour;
    showStorePicture(palette, swatch->picture);
}

void MarkerStylePickers::sizeChanged(int value)
{
    mainWindow_.state().symbolSize = static_cast<std::int16_t>(value);
    mainWindow_.controls().markerSizeLabel->setText(QString::number(value));
}

} // namespace

void connectMarkerStylePickers(MainWindow &mainWindow)
{
    auto *pickers = new MarkerStylePickers(mainWindow);
    const MainWindowControls &c = mainWindow.controls();
    QObject::connect(c.symbolStrip, &PictureBox::mousePressed, pickers,
                     &MarkerStylePickers::symbolPressed);
    QObject::connect(c.lineThicknessBox, &PictureBox::mousePressed, pickers,
                     &MarkerStylePickers::thicknessPressed);
    QObject::connect(c.colourPalette, &PictureBox::mousePressed, pickers,
                     &MarkerStylePickers::palettePressed);
    QObject::connect(c.markerSizeScrollBar, &QScrollBar::valueChanged, pickers,
                     &MarkerStylePickers::sizeChanged);
}

} // namespace tarlen
