#pragma once

#include "tests/core/drawn_picture.h"

#include <cstdio>

namespace tarlen::bench {

// How a legend in the plot's upper right is framed: a light grey box, the same with rounded
// corners over a white fill the grid shows through (matplotlib's), none, a black box (R's).
enum class LegendFrame { Square, Rounded, None, Black };

// A legend in the upper right of a 400 × 300 picture: its frame, a sample of the marker and a
// label of black strokes.
void drawLegend(testing::DrawnPicture &p, int shape, Rgb colour, LegendFrame frame);

// The markers' table's rows for markers as other programs and devices render them: without
// anti-aliasing, faxed, half-opaque overlapping, small; small squares on a wide dashed line;
// triangles placed by their box's centre on their line.
void printRenderingRows(std::FILE *out);
// R's dots as its cairo PNG device writes them, with the data points R placed.
void printPlottedRows(std::FILE *out);
// Matplotlib's circles and squares strung on a line, its squares laid on whole pixels, on a page
// scanned at 300 dpi (blurred, noised, a JPEG), with the places it gave them.
void printScannedPageRows(std::FILE *out);
// Markers beside their legend, however it is framed, over a grid or with a marker beside it.
void printLegendRows(std::FILE *out);

} // namespace tarlen::bench
