#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/session/calibration_session.h"
#include "ui/session/work_continuity.h"
#include "ui/windows/different_axis_window.h"

#include <QPushButton>
#include <memory>

namespace tarlen {

namespace {

// "&Farklı Eksen": the calibration panel unlocked for another axis of the same graph, and the
// notice beside it. The line, its file and every reference stay as they are.
void unlockForDifferentAxis(MainWindow &mainWindow)
{
    mainWindow.calibration().setLocked(false);
    // Shown once the panel stands as the user will use it, so that it opens clear of it.
    mainWindow.windows().show(SecondaryWindow::DifferentAxisWindow);
}

} // namespace

void connectDifferentAxis(MainWindow &mainWindow, WorkContinuity &work)
{
    mainWindow.windows().registerFactory(SecondaryWindow::DifferentAxisWindow, [&mainWindow] {
        auto notice = std::make_unique<DifferentAxisWindow>();
        QObject::connect(notice.get(), &DifferentAxisWindow::mainWindowRequested,
                         &mainWindow.widget(), [&mainWindow] { mainWindow.bringToFront(); });
        return std::unique_ptr<QWidget>(std::move(notice));
    });

    QObject::connect(mainWindow.controls().differentAxisButton, &QPushButton::clicked,
                     &mainWindow.widget(), [&mainWindow, &work] {
                         unlockForDifferentAxis(mainWindow);
                         work.changed();
                     });
}

} // namespace tarlen
