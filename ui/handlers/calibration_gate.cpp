/*
 * Two checks that a caller runs before it records a point or starts work. calibrationGivesValues
 * tests the whole calibration, and pointHasValues tests one point's readout. Each returns true
 * when values can be had. Otherwise it shows an exclamation message, with the caller's refusal
 * text on the first line and the reason below it, and returns false.
 */
#include "ui/handlers/calibration_gate.h"

#include "core/calibration/calibration_check.h"
#include "core/calibration/plane_calibration.h"
#include "ui/handlers/calibration_binding.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/plane_points.h"
#include "ui/platform/platform.h"

#include <QString>
#include <cmath>

namespace tarlen {

bool calibrationGivesValues(MainWindow &mainWindow, QWidget *parent, const QString &refused)
{
    const Calibration &calibration = currentCalibration(mainWindow);
    // In perspective mode only the plane outcome decides. The reference problems are not consulted
    // in this branch.
    if (calibration.setting().perspective) {
        // "Perspektif" reads through the plane points alone: the four references play no part.
        const std::vector<PlanePoint> &points = calibration.setting().planePoints;
        const PlaneCalibrationOutcome &plane = calibration.plane();
        // A plane outcome that holds a calibration is enough. The point count is only needed for
        // the refusal text.
        if (plane.calibration)
            return true;
        mainWindow.platform().showMessage(
            parent, QStringLiteral("Dikkat!"),
            QStringLiteral("%1\n%2").arg(refused, planeRefusalText(plane, points.size())),
            MessageIcon::Exclamation);
        return false;
    }
    // An empty problem list is the only way this branch passes.
    const std::vector<CalibrationProblem> problems = referenceProblems(calibration);
    if (problems.empty())
        return true;
    mainWindow.platform().showMessage(
        parent, QStringLiteral("Dikkat!"),
        QStringLiteral("%1\n%2").arg(refused,
                                     QString::fromStdString(calibrationProblemsText(problems))),
        MessageIcon::Exclamation);
    return false;
}

bool pointHasValues(MainWindow &mainWindow, QWidget *parent, const QString &refused,
                    const PointReadout &readout)
{
    // A value counts as read only when it is present and finite, so a NaN or an infinity is
    // treated like a missing value.
    const bool xRead = readout.real.x && std::isfinite(readout.real.x->value);
    const bool yRead = readout.real.y && std::isfinite(readout.real.y->value);
    if (xRead && yRead)
        return true;
    // For example, x missing with y finite names "x değeri", and both missing name "x ve y
    // değerleri".
    const QString which = !xRead && !yRead ? QStringLiteral("x ve y değerleri")
                          : !xRead         ? QStringLiteral("x değeri")
                                           : QStringLiteral("y değeri");
    mainWindow.platform().showMessage(
        parent, QStringLiteral("Dikkat!"),
        QStringLiteral("%1\nBu noktanın %2 hesaplanamıyor: sonuç sayı aralığının dışında.")
            .arg(refused, which),
        MessageIcon::Exclamation);
    return false;
}

} // namespace tarlen
