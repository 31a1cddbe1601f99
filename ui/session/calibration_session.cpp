/*
 * Keeps the one Calibration built from a CalibrationSetting. Each editing method copies the
 * setting and changes the copy through change. set then rebuilds the calibration and emits changed
 * only when the copy differs from the current setting. referenceText maps a ReferenceName to its
 * typed text, both for callers and for setText.
 */
#include "ui/session/calibration_session.h"

#include <utility>

namespace tarlen {

namespace {

// Shared by both referenceText overloads: Setting is deduced as const or not, so one switch serves
// both.
template <class Setting> auto &textOf(Setting &setting, ReferenceName reference)
{
    switch (reference) {
    case ReferenceName::X0:
        return setting.texts.x0;
    case ReferenceName::X1:
        return setting.texts.x1;
    case ReferenceName::Y0:
        return setting.texts.y0;
    case ReferenceName::Y1:
        return setting.texts.y1;
    }
    // Reached only for a value that matches no case; it falls back to x0's text.
    return setting.texts.x0;
}

} // namespace

std::string &referenceText(CalibrationSetting &setting, ReferenceName reference)
{
    return textOf(setting, reference);
}

const std::string &referenceText(const CalibrationSetting &setting, ReferenceName reference)
{
    return textOf(setting, reference);
}

CalibrationSession::CalibrationSession(QObject *parent) : QObject(parent) {}

void CalibrationSession::set(CalibrationSetting setting)
{
    // An equal setting builds nothing and signals nothing, so repeated writes from the controls
    // cost no rebuild.
    if (setting == calibration_.setting())
        return;
    calibration_ = Calibration(std::move(setting));
    emit changed();
}

void CalibrationSession::change(const std::function<void(CalibrationSetting &)> &edit)
{
    CalibrationSetting setting = calibration_.setting();
    // The edit works on a copy, so an edit that leaves the setting as it was is dropped by set.
    edit(setting);
    set(std::move(setting));
}

void CalibrationSession::assign(ReferenceName reference, CanvasPoint at)
{
    // X references keep the point's x as their axis position and Y references its y; the whole
    // point is kept as well for tilted axes.
    change([&](CalibrationSetting &s) {
        AxisReferences &r = s.references;
        switch (reference) {
        case ReferenceName::X0:
            r.x0Pos = at.x;
            r.x0Point = at;
            s.assigned.x0 = true;
            break;
        case ReferenceName::X1:
            r.x1Pos = at.x;
            r.x1Point = at;
            s.assigned.x1 = true;
            break;
        case ReferenceName::Y0:
            r.y0Pos = at.y;
            r.y0Point = at;
            s.assigned.y0 = true;
            break;
        case ReferenceName::Y1:
            r.y1Pos = at.y;
            r.y1Point = at;
            s.assigned.y1 = true;
            break;
        }
    });
}

void CalibrationSession::setText(ReferenceName reference, std::string text)
{
    // text is captured by reference and moved in; this is sound because change calls the edit
    // before returning.
    change([&](CalibrationSetting &s) { referenceText(s, reference) = std::move(text); });
}

void CalibrationSession::setAxisMode(AxisName axis, int mode)
{
    change([&](CalibrationSetting &s) {
        switch (axis) {
        case AxisName::X:
            // The mode is stored as given; no range is checked here.
            s.xAxisMode = mode;
            break;
        case AxisName::Y:
            s.yAxisMode = mode;
            break;
        }
    });
}

void CalibrationSession::setTiltedAxes(bool tilted)
{
    change([&](CalibrationSetting &s) { s.tiltedAxes = tilted; });
}

void CalibrationSession::setPerspective(bool perspective)
{
    change([&](CalibrationSetting &s) { s.perspective = perspective; });
}

void CalibrationSession::setPlanePoints(std::vector<PlanePoint> points)
{
    change([&](CalibrationSetting &s) { s.planePoints = std::move(points); });
}

void CalibrationSession::setLocked(bool locked)
{
    change([&](CalibrationSetting &s) { s.locked = locked; });
}

void CalibrationSession::setDecimalSeparator(char separator)
{
    change([&](CalibrationSetting &s) { s.decimalSeparator = separator; });
}

const Calibration &CalibrationSession::calibrationIn(char decimalSeparator)
{
    // A new separator goes through change, so the calibration is rebuilt and changed is emitted
    // once. An unchanged separator returns the current calibration with no copy.
    if (setting().decimalSeparator != decimalSeparator)
        setDecimalSeparator(decimalSeparator);
    return calibration_;
}

} // namespace tarlen
