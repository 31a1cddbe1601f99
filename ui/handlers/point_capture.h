#pragma once

#include <QColor>

namespace tarlen {

class MainWindow;

// Colours the values list for the current line. The colour is kept with the main window, so a
// values window created later (also after its close box discarded the old one) starts with it.
void setValuesListColor(MainWindow &form, const QColor &colour);

} // namespace tarlen
