#pragma once

#include "core/calibration/pointer_style.h"

#include <QImage>

namespace tarlen {

// The seventeen named pictures of the store, by the names of their boxes on PointerSelectionWindow.
enum class StorePicture {
    ThinThickness,   // thickness, thin line highlighted (50 x 47)
    MiddleThickness, // thickness, middle line highlighted
    ThickThickness,  // thickness, thick line highlighted
    BlackPalette,    // palette, black chosen (99 x 35)
    WhitePalette,    // palette, white chosen
    BluePalette,     // palette, blue chosen
    RedPalette,      // palette, red chosen
    GreenPalette,    // palette, green chosen (100 x 35)
    YellowPalette,   // palette, yellow chosen
    PinkPalette,     // palette, column 4 top chosen (painted pink)
    BrownPalette,    // palette, brown chosen
    DotSymbol,       // dot symbol (17 x 17)
    PlusSymbol,      // plus symbol
    CrossSymbol,     // cross symbol
    CircleSymbol,    // circle symbol
    SquareSymbol,    // square symbol
    DiamondSymbol,   // diamond symbol
};

// Each picture is drawn by code, pixel for pixel, in 24-bit colour (QImage::Format_RGB32).
QImage drawStorePicture(StorePicture picture);

// The main window's symbol strip Picture2: the six symbols stacked (24 x 149).
QImage drawSymbolStrip();

// The program's own pictures.
QImage drawWindowIcon();                            // 16 x 16
QImage drawPointerStylePicture(PointerStyle style); // 34 x 41, the pointer option buttons
QImage drawMagnifierPicture();                      // 40 x 33, the magnifier button
QImage drawArrowPointerPicture(); // 117 x 61, PointerSelectionWindow's arrow demonstration

} // namespace tarlen
