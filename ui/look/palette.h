#pragma once

#include <QRgb>
#include <array>

namespace tarlen {

// The standard 16-colour palette of the classic desktop, by number.
inline constexpr std::array<QRgb, 16> kClassicPalette = {
    qRgb(0, 0, 0),       // 0 black
    qRgb(0, 0, 128),     // 1 navy
    qRgb(0, 128, 0),     // 2 green
    qRgb(0, 128, 128),   // 3 teal
    qRgb(128, 0, 0),     // 4 maroon
    qRgb(128, 0, 128),   // 5 purple
    qRgb(128, 128, 0),   // 6 olive
    qRgb(192, 192, 192), // 7 silver
    qRgb(128, 128, 128), // 8 grey
    qRgb(0, 0, 255),     // 9 blue
    qRgb(0, 255, 0),     // 10 lime
    qRgb(0, 255, 255),   // 11 aqua
    qRgb(255, 0, 0),     // 12 red
    qRgb(255, 0, 255),   // 13 fuchsia
    qRgb(255, 255, 0),   // 14 yellow
    qRgb(255, 255, 255), // 15 white
};

// One colour cell of the marker colour picker: its top-left pixel in the picker's picture, the
// colour painted there and the marker colour a click on it chooses.
struct PaletteCell {
    int left;
    int top;
    QRgb painted;
    QRgb chosen;
};

// Each cell is a square of this many pixels, its sunken edge included.
inline constexpr int kPaletteCellSize = 12;

// Columns 1 to 4, top row then bottom row. The cell of column 4 on top is painted pink but
// gives magenta markers.
inline constexpr std::array<PaletteCell, 8> kPaletteCells = {{
    {35, 4, kClassicPalette[0], kClassicPalette[0]},
    {51, 4, kClassicPalette[12], kClassicPalette[12]},
    {67, 4, kClassicPalette[10], kClassicPalette[10]},
    {83, 4, qRgb(255, 0, 128), kClassicPalette[13]},
    {35, 20, kClassicPalette[15], kClassicPalette[15]},
    {51, 20, kClassicPalette[9], kClassicPalette[9]},
    {67, 20, kClassicPalette[14], kClassicPalette[14]},
    {83, 20, qRgb(128, 64, 0), qRgb(128, 64, 0)},
}};

} // namespace tarlen
