#include "ui/main/digitizer_window.h"
#include "ui/platform/platform.h"
#include "ui/session/work_continuity.h"

#include <QCloseEvent>

namespace tarlen {

void DigitizerWindow::exitProgram()
{
    hide();
    for (SecondaryWindow id :
         {SecondaryWindow::DifferentAxisWindow, SecondaryWindow::GraphChooserWindow,
          SecondaryWindow::UserGuideWindow, SecondaryWindow::ValuesWindow,
          SecondaryWindow::PointerSelectionWindow})
        if (QWidget *window = windows_.loaded(id))
            window->hide();
    // Every file is opened and closed inside one handler, so none is still open here.
    closeAllWindows();
    // Another window may take up the picture's work file from now on.
    continuity_->release();
    platform_.endProgram();
}

void DigitizerWindow::closeAllWindows()
{
    const bool wasUnloading = unloading_;
    unloading_ = true;
    close();
    windows_.unloadAll();
    unloading_ = wasUnloading;
}

void DigitizerWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!unloading_)
        exitProgram();
}

} // namespace tarlen
