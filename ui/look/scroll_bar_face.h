#pragma once

class QScrollBar;

namespace tarlen {

// Gives a scroll bar a thumb that reads as one on any desktop: a darker bar on a light track,
// so that where the thumb stands and how long it is show where the view is and how much of the
// whole it shows. The arrows are the style's.
void giveClearThumb(QScrollBar &bar);

} // namespace tarlen
