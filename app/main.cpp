#include "ui/handlers/graph_opening.h"
#include "ui/look/cached_panel_style.h"
#include "ui/main/command_line.h"
#include "ui/main/digitizer_window.h"
#include "ui/main/program_start.h"
#include "ui/main/qt_translation.h"
#include "ui/platform/platform.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Help, version and a bad command line are answered before the window system is reached,
    // so they work without a display and never show a window.
    const tarlen::CommandLine commandLine =
        tarlen::parseCommandLine(tarlen::commandLineArguments(argc, argv));
    if (commandLine.action != tarlen::CommandLineAction::Run)
        return tarlen::answerCommandLine(commandLine);

    // The readout and the crosshair repaint the places they showed in a frame before. Painted
    // through shared memory, each such frame first waits for the X server to finish reading
    // the last one; the few pixels a frame changes cost less sent over the connection.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    // The line edits' panels, repainted with every new readout, are drawn once and copied, in
    // the style the program would use anyway (one named by -style or QT_STYLE_OVERRIDE too).
    QApplication::setStyle(new tarlen::CachedPanelStyle(QApplication::style()->name()));
    tarlen::installQtTranslation(app, tarlen::qtTranslationsFolder());

    tarlen::DesktopPlatform platform;
    tarlen::DigitizerWindow mainWindow(platform);
    tarlen::startAndShowMainWindow(mainWindow);
    // A picture named on the command line opens as if chosen and confirmed; a PDF at the page
    // and resolution given.
    if (commandLine.picture)
        tarlen::openOnceShown(mainWindow, *commandLine.picture,
                              {commandLine.page, commandLine.dpi});
    return app.exec();
}
