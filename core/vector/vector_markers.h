#pragma once

#include "core/vector/marker_forms.h"
#include "core/vector/page_drawing.h"

#include <optional>
#include <vector>

namespace tarlen {

// The centres of every marker of the series the press picks, within the plot frame round the
// picked marker: the small shape under the press (a path of its own, or the drawing of a form)
// and every other of the same shape and size, each point within twice kCoordinatePrecision,
// and of its colour or of colours that lead to it a little at a time (a colour-mapped scatter
// of several colours; a few colours a few steps apart are a palette's, each its own series),
// each at the data point its drawing implies, from left to right. A legend's sample (a marker
// with text just beside it along the way that text runs, a figure's turned legend too, in a box
// or in a column of entries) is left out; other text, a data point's label and a turned axis
// label beside it too, takes nothing away. None when no marker is under the press.
std::optional<std::vector<PagePoint>> markerSeries(const PageDrawing &page, PagePoint press,
                                                   double tolerance);

} // namespace tarlen
