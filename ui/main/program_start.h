#pragma once

#include "ui/handlers/graph_opening.h"

class QString;

namespace tarlen {

class DigitizerWindow;

// Starts the run with the main window: its start-up sequence runs to the end, a screen warning
// closed included, and only then is the window first shown, maximized over the screen.
void startAndShowMainWindow(DigitizerWindow &mainWindow);

// Opens a picture in the shown main window once the window has been painted, so that it never
// stands unpainted while a large picture decodes.
// A PDF opens at the page and resolution given.
void openOnceShown(DigitizerWindow &mainWindow, const QString &picture,
                   const GraphOpening &opening = {});

} // namespace tarlen
