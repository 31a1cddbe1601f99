#pragma once

#include "core/calibration/calibration_model.h"

#include <QObject>
#include <functional>
#include <string>
#include <vector>

namespace tarlen {

// Owns the run's calibration. The controls write what the user sets into it and follow it;
// everything that converts a position reads it here, never the controls. Each change builds
// the calibration once and says so once, and only when something changed.
class CalibrationSession : public QObject {
    Q_OBJECT

public:
    explicit CalibrationSession(QObject *parent = nullptr);

    const Calibration &calibration() const { return calibration_; }
    // The calibration read with the user's decimal separator as it is now: the setting is
    // copied and compared only when the separator changed.
    const Calibration &calibrationIn(char decimalSeparator);
    const CalibrationSetting &setting() const { return calibration_.setting(); }

    // The whole setting at once (a work file taken up, the axes read): one change.
    void set(CalibrationSetting setting);
    // Edits a copy of the setting; the calibration is built again only if it differs.
    void change(const std::function<void(CalibrationSetting &)> &edit);

    // A reference set by its assign button or the axis reading: its position along its own
    // axis and its whole canvas position, which tilted axes run through.
    void assign(ReferenceName reference, CanvasPoint at);
    void setText(ReferenceName reference, std::string text);
    void setAxisMode(AxisName axis, int mode);
    void setTiltedAxes(bool tilted);
    void setPerspective(bool perspective);
    void setPlanePoints(std::vector<PlanePoint> points);
    void setLocked(bool locked);
    void setDecimalSeparator(char separator);

signals:
    void changed();

private:
    Calibration calibration_;
};

// The reference's typed text in the setting.
std::string &referenceText(CalibrationSetting &setting, ReferenceName reference);
const std::string &referenceText(const CalibrationSetting &setting, ReferenceName reference);

} // namespace tarlen
