#pragma once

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

// A canvas position in twips.
struct CanvasPoint {
    float x = 0;
    float y = 0;

    bool operator==(const CanvasPoint &) const = default;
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

    // AxisReference positions (canvas twips), set only by the assign buttons.
    float refX0Pos = 0;
    float refX1Pos = 0;
    float refY0Pos = 0;
    float refY1Pos = 0;

    // The whole canvas position of each reference, set by the same assign button as the position
    // above: tilted axes run through these points.
    CanvasPoint refX0Point;
    CanvasPoint refX1Point;
    CanvasPoint refY0Point;
    CanvasPoint refY1Point;
    AssignedReferences assigned;

    // "Perspektif": the points marked on the plot's plane, in the order they were added.
    std::vector<PlanePoint> planePoints;

    // Typed reference values, read from Text1, Text3, Text2, Text4, and their working copies.
    float typedX0 = 0;
    float typedX1 = 0;
    float typedY0 = 0;
    float typedY1 = 0;
    float refX0Value = 0;
    float refX1Value = 0;
    float refY0Value = 0;
    float refY1Value = 0;

    // Lines, points and files.
    std::int16_t lineNumber = 0;
    std::int16_t pointCount = 0;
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

    AxisReferences references() const
    {
        return {refX0Pos,   refX1Pos,   refY0Pos,   refY1Pos,
                refX0Point, refX1Point, refY0Point, refY1Point};
    }

    // Keeps the typed values a transform read, in the staging fields and the references' values.
    void keepTypedValues(const TypedValues &typed)
    {
        typedX0 = refX0Value = typed.x0;
        typedX1 = refX1Value = typed.x1;
        typedY0 = refY0Value = typed.y0;
        typedY1 = refY1Value = typed.y1;
    }
};

} // namespace tarlen
