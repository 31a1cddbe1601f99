#pragma once

#include "core/vector/page_drawing.h"

namespace tarlen {

// Which way a figure is turned a quarter on its page: Left, its top turned to the left and its
// text running upwards (\includegraphics[angle=90]); Right, the other way, its text running
// downwards.
enum class QuarterTurn { Left, Right };

// Where a point of `page` stands once the page is turned back a quarter, so that a figure
// turned `turn` on it stands upright; and from there back on the page as drawn.
PagePoint turnedUpright(PagePoint p, QuarterTurn turn, const PageDrawing &page);
PagePoint turnedBack(PagePoint p, QuarterTurn turn, const PageDrawing &page);

// What the page draws, turned back a quarter: its size, paths, clips and characters.
PageDrawing uprightDrawing(const PageDrawing &page, QuarterTurn turn);

} // namespace tarlen
