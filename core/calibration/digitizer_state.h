#pragma once

#include "core/calibration/canvas_point.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarlen {

// A colour of the marker style: each component 0 to 255.
struct MarkerColor {
    std::int16_t red = 0;
    std::int16_t green = 0;
    std::int16_t blue = 0;

    bool operator==(const MarkerColor &) const = default;
};

// The references as the transform reads them: each one's position along its own axis (twips),
// set by its assign button, and its whole canvas position, through which tilted axes run.
struct AxisReferences {
    float x0Pos = 0;
    float x1Pos = 0;
    float y0Pos = 0;
    float y1Pos = 0;
    CanvasPoint x0Point;
    CanvasPoint x1Point;
    CanvasPoint y0Point;
    CanvasPoint y1Point;

    bool operator==(const AxisReferences &) const = default;
};

// A point of the plot's plane marked for "Perspektif": where it was pressed and the two values
// typed for it, as typed.
struct PlanePoint {
    CanvasPoint at;
    std::string xText;
    std::string yText;

    bool operator==(const PlanePoint &) const = default;
};

// Which references were set for the picture shown, by an assign button or the axis reading. A
// new picture starts with none, whatever positions the fields still hold from the last one.
struct AssignedReferences {
    bool x0 = false;
    bool x1 = false;
    bool y0 = false;
    bool y1 = false;

    bool operator==(const AssignedReferences &) const = default;
};

// The typed reference values: the leading number of each value box in single precision.
struct TypedValues {
    float x0 = 0; // Text1
    float x1 = 0; // Text3
    float y0 = 0; // Text2
    float y1 = 0; // Text4

    bool operator==(const TypedValues &) const = default;
};

// The one shared record of the running program. Every field starts at zero, empty or false;
// start-up gives the few non-zero start values (see startUpValues in ui/main).
struct DigitizerState {
    // PendingClick: the last press on the canvas, in canvas twips, until an assign button takes it.
    float pendingX0 = 0;
    float pendingX1 = 0;
    float pendingY0 = 0;
    float pendingY1 = 0;

    // The calibration (references, typed values, axis rules, plane points) is not kept here:
    // the run's calibration session owns it as one value (see calibration_model.h).

    // Lines, points and files.
    std::int16_t lineNumber = 0;
    std::string graphPath;
    // The page shown when graphPath is a PDF (1 the first) and the resolution it was drawn
    // at in dots per inch; both 0 for a picture file.
    int graphPage = 0;
    int graphDpi = 0;
    std::string graphFileName;
    std::string graphBaseName;
    std::string pointsFileName;

    // Number patterns (NumberFormatIndex) and marker style.
    std::int16_t xFormatIndex = 0;
    std::int16_t yFormatIndex = 0;
    std::int16_t symbolKind = 0;
    std::int16_t symbolSize = 0;
    MarkerColor markerColor;

    // Live readout, used only inside one mouse move.
    float moveX = 0;
    float moveY = 0;
    bool pointerFullCross = false;
    bool pointerSmallCross = false;
    bool pointerArrow = false;
};

} // namespace tarlen
