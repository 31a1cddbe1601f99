#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/windows/form2_different_axis.h"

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
    form.windows().show(SecondaryWindow::Form2);

    const MainWindowControls &c = form.controls();
    // The hidden y2 group is left locked: it is not part of the panel a user can see.
    for (QWidget *control : std::initializer_list<QWidget *>{
             c.Command4, c.Command5, c.Command6, c.Command7, c.Text1, c.Text2, c.Text3, c.Text4,
             c.Label6, c.Label7, c.Label8, c.Label9, c.Check1, c.Check2, c.CheckTiltedAxes})
        control->setEnabled(true);
}

} // namespace

void connectDifferentAxis(MainWindow &form)
{
    form.windows().registerFactory(SecondaryWindow::Form2, [&form] {
        auto notice = std::make_unique<Form2>();
        QObject::connect(notice.get(), &Form2::mainWindowRequested, &form.widget(),
                         [&form] { form.bringToFront(); });
        return std::unique_ptr<QWidget>(std::move(notice));
    });

    QObject::connect(form.controls().Command11, &QPushButton::clicked, &form.widget(),
                     [&form] { unlockForDifferentAxis(form); });
}

} // namespace tarlen
