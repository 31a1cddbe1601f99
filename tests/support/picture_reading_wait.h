#pragma once

#include "ui/handlers/graph_opening.h"
#include "ui/handlers/picture_reading.h"

#include <QString>

namespace tarlen {
class MainWindow;
} // namespace tarlen

namespace tarlen::testing {

// Opens the picture as openGraphPicture does and turns the event loop until it has opened or
// been refused, and until every picture that opening went on to read (a page drawn again for a
// resumed work) has come: whether it opened.
bool openGraphPictureNow(MainWindow &mainWindow, const QString &path,
                         const GraphOpening &opening = {});

// Reads as the main window's reader reads, and turns the event loop until the picture comes.
GraphPicture readPictureNow(MainWindow &mainWindow, const QString &shownName,
                            PictureReader::Read read);

// Turns the event loop until no window reads a picture (a file clicked in the chooser, a
// picture dropped or pasted); false if the reading never ends.
bool waitForPictureReading();

} // namespace tarlen::testing
