/*
 * Builds the named groups of main-window controls as fresh lists from the pointer fields, larger
 * groups composed from smaller ones: the reference entry from the assign buttons and value boxes,
 * the panel from the entry plus labels and axis boxes, and the visible panel from the panel minus
 * the y2 group.
 */
#include "ui/handlers/main_window_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarlen {

QList<QPushButton *> MainWindowControls::assignButtons() const
{
    return {x0AssignButton, y0AssignButton, x1AssignButton, y1AssignButton, y2AssignButton};
}

QList<QWidget *> MainWindowControls::referenceEntry() const
{
    QList<QWidget *> entry;
    for (QPushButton *button : assignButtons())
        entry << button;
    entry << x0ValueBox << y0ValueBox << x1ValueBox << y1ValueBox << y2ValueBox;
    return entry;
}

QList<QWidget *> MainWindowControls::y2Group() const
{
    return {y2ValueBox, y2Label, y2AssignButton};
}

QList<QWidget *> MainWindowControls::calibrationPanel() const
{
    // Besides the header's list, perspectiveBox and planePointsFrame belong to the panel too.
    return referenceEntry() << QList<QWidget *>{x0Label,       y0Label,         x1Label,
                                                y1Label,       xLogarithmicBox, yLogarithmicBox,
                                                tiltedAxesBox, perspectiveBox,  planePointsFrame};
}

QList<QWidget *> MainWindowControls::visibleCalibrationPanel() const
{
    QList<QWidget *> visible = calibrationPanel();
    // removeAll drops every copy: y2ValueBox and y2AssignButton go, while y2Label was never added,
    // so removing it finds nothing.
    for (QWidget *hidden : y2Group())
        visible.removeAll(hidden);
    return visible;
}

} // namespace tarlen
