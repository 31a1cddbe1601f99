#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/session/calibration_session.h"
#include "ui/windows/different_axis_window.h"

#include <QPushButton>
#include <memory>

namespace tarlen {

namespace {

// "&Farklı Eksen": the calibration panel unlocked for another axis of the same graph, and the
// notice beside it. The line, its file and every reference stay as they are.
void unlockForDifferentAxis(MainWindow &form)
{
    form.calibration().setLocked(false);
    // Shown once the panel stands as the user will use it, so that it opens clear of it.
    form.windows().show(SecondaryWindow::DifferentAxisWindow);
}

} // namespace

void connectDifferentAxis(MainWindow &form)
{
    form.windows().registerFactory(SecondaryWindow::DifferentAxisWindow, [&form] {
        auto notice = std::make_unique<DifferentAxisWindow>();
        QObject::connect(notice.get(), &DifferentAxisWindow::mainWindowRequested, &form.widget(),
                         [&form] { form.bringToFront(); });
        return std::unique_ptr<QWidget>(std::move(notice));
    });

    QObject::connect(form.controls().differentAxisButton, &QPushButton::clicked, &form.widget(),
                     [&form] { unlockForDifferentAxis(form); });
}

} // namespace tarlen
