#pragma once

class QLabel;

namespace tarlen {

// Shows a reference position whole in its label: a position with its fraction (a press at a
// zoom, a tick read from the picture) is wider than the label's place, which grows to it,
// leftwards where the window's edge would cut it.
void showPositionWhole(QLabel &label);

} // namespace tarlen
