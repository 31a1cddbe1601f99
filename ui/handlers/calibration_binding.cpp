#include "ui/handlers/calibration_binding.h"

#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/position_readout.h"
#include "ui/platform/platform.h"
#include "ui/session/calibration_session.h"

#include <QCheckBox>
#include <QLineEdit>
#include <memory>

namespace tarlen {

namespace {

// Which value box holds which reference's typed value.
struct ValueBox {
    QLineEdit *MainWindowControls::*box;
    ReferenceName reference;
};

constexpr ValueBox kValueBoxes[] = {
    {&MainWindowControls::x0ValueBox, ReferenceName::X0},
    {&MainWindowControls::x1ValueBox, ReferenceName::X1},
    {&MainWindowControls::y0ValueBox, ReferenceName::Y0},
    {&MainWindowControls::y1ValueBox, ReferenceName::Y1},
};

struct LogBox {
    QCheckBox *MainWindowControls::*box;
    AxisName axis;
    int CalibrationSetting::*mode;
};

constexpr LogBox kLogBoxes[] = {
    {&MainWindowControls::xLogarithmicBox, AxisName::X, &CalibrationSetting::xAxisMode},
    {&MainWindowControls::yLogarithmicBox, AxisName::Y, &CalibrationSetting::yAxisMode},
};

Qt::CheckState checkStateOfMode(int mode)
{
    return mode == 0 ? Qt::Unchecked : mode == 1 ? Qt::Checked : Qt::PartiallyChecked;
}

// The controls show the calibration: a box or check box is set only where it differs, so that
// what the user is typing stays as it is.
void showCalibration(const MainWindowControls &c, const CalibrationSetting &s, bool &shownLocked)
{
    for (const ValueBox &row : kValueBoxes) {
        const QString text = QString::fromStdString(referenceText(s, row.reference));
        if ((c.*row.box)->text() != text)
            (c.*row.box)->setText(text);
    }
    for (const LogBox &row : kLogBoxes)
        if ((c.*row.box)->checkState() != checkStateOfMode(s.*row.mode))
            (c.*row.box)->setCheckState(checkStateOfMode(s.*row.mode));
    if (c.tiltedAxesBox->isChecked() != s.tiltedAxes)
        c.tiltedAxesBox->setChecked(s.tiltedAxes);
    if (c.perspectiveBox->isChecked() != s.perspective)
        c.perspectiveBox->setChecked(s.perspective);
    // A started line locks the whole panel; unlocked, the hidden controls stay disabled.
    if (s.locked != shownLocked) {
        shownLocked = s.locked;
        for (QWidget *control : s.locked ? c.calibrationPanel() : c.visibleCalibrationPanel())
            control->setEnabled(!s.locked);
    }
}

} // namespace

const Calibration &currentCalibration(MainWindow &mainWindow)
{
    // Read at every move: the platform says the separator the user has now.
    return mainWindow.calibration().calibrationIn(mainWindow.platform().decimalSeparator());
}

void takeTypedValue(MainWindow &mainWindow, const QLineEdit &box)
{
    for (const ValueBox &row : kValueBoxes)
        if (mainWindow.controls().*row.box == &box)
            mainWindow.calibration().setText(row.reference, box.text().toStdString());
}

// Connected before every other handler, so that whatever a control's change sets off reads the
// calibration it made.
void connectCalibrationBinding(MainWindow &mainWindow)
{
    CalibrationSession &session = mainWindow.calibration();
    const MainWindowControls &c = mainWindow.controls();
    QWidget *window = &mainWindow.widget();

    // The design's texts and ticks are where the calibration starts.
    session.change([&](CalibrationSetting &s) {
        for (const ValueBox &row : kValueBoxes)
            referenceText(s, row.reference) = (c.*row.box)->text().toStdString();
        for (const LogBox &row : kLogBoxes)
            s.*row.mode = axisModeOf(*(c.*row.box));
        s.tiltedAxes = c.tiltedAxesBox->isChecked();
        s.perspective = c.perspectiveBox->isChecked();
        s.decimalSeparator = mainWindow.platform().decimalSeparator();
    });

    for (const ValueBox &row : kValueBoxes)
        QObject::connect(c.*row.box, &QLineEdit::textChanged, window,
                         [&mainWindow, &row](const QString &text) {
                             mainWindow.calibration().setText(row.reference, text.toStdString());
                         });
    for (const LogBox &row : kLogBoxes)
        QObject::connect(c.*row.box, &QCheckBox::stateChanged, window, [&mainWindow, &row] {
            mainWindow.calibration().setAxisMode(row.axis,
                                                 axisModeOf(*(mainWindow.controls().*row.box)));
        });
    QObject::connect(c.tiltedAxesBox, &QCheckBox::toggled, window,
                     [&mainWindow](bool on) { mainWindow.calibration().setTiltedAxes(on); });
    QObject::connect(c.perspectiveBox, &QCheckBox::toggled, window,
                     [&mainWindow](bool on) { mainWindow.calibration().setPerspective(on); });

    auto shownLocked = std::make_shared<bool>(false);
    QObject::connect(&session, &CalibrationSession::changed, window, [&mainWindow, shownLocked] {
        showCalibration(mainWindow.controls(), mainWindow.calibration().setting(), *shownLocked);
    });
}

} // namespace tarlen
