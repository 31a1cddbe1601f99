#pragma once

class QLabel;

namespace tarlen {

// Shows a reference position whole in its label: a position with its fraction (a press at a
// zoom, a tick read from the picture) is wider than the label's place, which grows to it,
// leftwards where the window's edge would cut it.
void showPositionWhole(QLabel &label);

// A reference's position (canvas twips along its axis) in its label, as its assign button shows
// it: the general number text, whole.
void showReferencePosition(QLabel &label, float position, char decimalSeparator);

} // namespace tarlen
