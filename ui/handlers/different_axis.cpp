#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/windows/different_axis_window.h"

#include <QPushButton>
#include <memory>

namespace tarlen {

namespace {

// "&Farklı Eksen": the notice first, then the calibration panel unlocked for another axis of
// the same graph. The line, its file and every reference stay as they are.
void unlockForDifferentAxis(MainWindow &form)
{
    form.windows().show(SecondaryWindow::DifferentAxisWindow);

    for (QWidget *control : form.controls().visibleCalibrationPanel())
        control->setEnabled(true);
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
