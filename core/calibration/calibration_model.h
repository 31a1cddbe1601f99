#pragma once

#include "core/calibration/calibration.h"
#include "core/calibration/calibration_check.h"
#include "core/calibration/digitizer_state.h"
#include "core/calibration/plane_calibration.h"

#include <optional>
#include <string>
#include <vector>

namespace tarlen {

// The texts of the four reference value boxes, as the user typed them.
struct CalibrationTexts {
    std::string x0;
    std::string x1;
    std::string y0;
    std::string y1;

    ReferenceTexts view() const { return {x0, x1, y0, y1}; }
    bool operator==(const CalibrationTexts &) const = default;
};

// Everything the user sets to calibrate the picture: the references (assign buttons or the axis
// reading), the typed values, each axis's rule, "Eğik eksenler", "Perspektif" with its plane
// points, and whether a started line locked it all.
struct CalibrationSetting {
    AxisReferences references;
    AssignedReferences assigned;
    CalibrationTexts texts;
    int xAxisMode = 0; // 0 linear, 1 logarithmic, 2 (the box's third state) no rule
    int yAxisMode = 0;
    bool tiltedAxes = false;
    bool perspective = false;
    std::vector<PlanePoint> planePoints;
    bool locked = false;
    char decimalSeparator = '.';

    bool operator==(const CalibrationSetting &) const = default;
};

// The calibration as one value: the setting and what follows from it, worked out once when it
// is built (the typed values, the plane's fit), so that every position it converts reads the
// same calibration and nothing reads the boxes again.
class Calibration {
public:
    Calibration() : Calibration(CalibrationSetting{}) {}
    explicit Calibration(CalibrationSetting setting);

    const CalibrationSetting &setting() const { return setting_; }
    // The boxes' leading numbers in single precision, as the linear rule reads them.
    const TypedValues &typed() const { return typed_; }
    // The same in double precision, as the logarithmic rule and tilted axes read them.
    const ReferenceNumbers &numbers() const { return numbers_; }
    // The plane fitted on the plane points (or why none), whether "Perspektif" is ticked or not.
    const PlaneCalibrationOutcome &plane() const { return plane_; }
    // The transform's inputs; the texts they view belong to this value.
    CalibrationInputs inputs() const;

private:
    CalibrationSetting setting_;
    ReferenceNumbers numbers_;
    TypedValues typed_;
    PlaneCalibrationOutcome plane_;
};

// A canvas position (twips) as real values: through the plane with "Perspektif", else by the
// references and each axis's rule. Absent where the calibration gives none.
RealPoint toReal(const Calibration &calibration, float x, float y);

// Where on the canvas (twips) a pair of real values lies; absent where no position reads them
// (an axis without a rule or a span, a value not above 0 on a logarithmic axis, beyond the
// plane's horizon).
std::optional<CanvasPoint> toCanvas(const Calibration &calibration, double xValue, double yValue);

// What keeps the references and boxes from giving every point values (see calibrationProblems);
// empty when they do. "Perspektif" reads the plane points instead: see plane().
std::vector<CalibrationProblem> referenceProblems(const Calibration &calibration);

} // namespace tarlen
