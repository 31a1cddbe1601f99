#pragma once

class QAbstractButton;
class QPushButton;
class QWidget;

namespace tarlen {

// Esc and Enter in a window that is no dialog, as a dialog answers them: Esc presses the cancel
// button, or hides the window when it has none; Enter presses the default button, which is drawn
// as such. A key the focused control takes for itself (Enter that opens a folder) stays its own.
void giveWindowKeys(QWidget &window, QPushButton *defaultButton, QAbstractButton *cancelButton);

} // namespace tarlen
