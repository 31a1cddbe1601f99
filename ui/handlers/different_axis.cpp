#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/windows/different_axis_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>
#include <memory>

namespace tarlen {

namespace {

// "&Farklı Eksen": the notice first, then the calibration panel unlocked for another axis of
// the same graph. The line, its file and every reference stay as they are.
void unlockForDifferentAxis(MainWindow &form)
{
    form.windows().show(SecondaryWindow::DifferentAxisWindow);

    const MainWindowControls &c = form.controls();
    // The hidden y2 group is left locked: it is not part of the panel a user can see.
    for (QWidget *control : std::initializer_list<QWidget *>{
             c.x0AssignButton, c.y0AssignButton, c.x1AssignButton, c.y1AssignButton, c.x0ValueBox,
             c.y0ValueBox, c.x1ValueBox, c.y1ValueBox, c.x0Label, c.y0Label, c.x1Label, c.y1Label,
             c.xLogarithmicBox, c.yLogarithmicBox, c.tiltedAxesBox})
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
