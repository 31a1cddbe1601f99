#pragma once

#include "ui/graphfile/graph_picture.h"

#include <QString>
#include <functional>
#include <optional>

class QDateTime;
class QImage;

namespace tarlen {

// Why a picture file did not load, in the words the user is told, naming the file; empty when
// the user stopped it, and nothing is to be told.
QString graphRefusal(const GraphPicture &picture, const QString &graphPath);

// The page of a PDF to open and the resolution to draw it at, from the command line; a PDF of
// several pages opened without a page asks which one.
struct GraphOpening {
    std::optional<int> page;
    std::optional<int> dpi;
};

class MainWindow;

// Opens a picture as if it were chosen in the chooser after "&Grafik Değiştir" and confirmed
// with "Tamam": a blank calibration panel at line 0, the picture on the canvas, its names and
// the controls placed around it. A file that does not load is reported, naming it and saying
// why, and changes nothing. The path may be relative to the working folder. The picture is read
// off the event loop; `done` then learns whether it opened.
void openGraphPicture(MainWindow &mainWindow, const QString &path, const GraphOpening &opening = {},
                      std::function<void(bool opened)> done = {});

// Draws the PDF page shown again at another resolution, so that positions taken at that
// resolution mean what they meant; `done` learns whether it was drawn (a failure is told to the
// user).
void redrawGraphPage(MainWindow &mainWindow, int dpi, std::function<void(bool drawn)> done);

// Saves a pasted picture as a PNG in the working folder under a new name that says what it is
// and when it came, such as pano-2026-12-11-143005.png, never over a file.
struct SavedPicture {
    std::optional<QString> name; // none when it could not be saved
    QString failure;             // then the reason, in Turkish where the system says it
};
SavedPicture savePastedPicture(const QImage &picture, const QDateTime &now);

// Ctrl+V on the main window: a picture on the clipboard with no text is saved and opened as
// openGraphPicture opens a file; anything else does nothing.
void pasteGraphPicture(MainWindow &mainWindow);

} // namespace tarlen
