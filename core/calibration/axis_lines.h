#pragma once

#include "core/calibration/digitizer_state.h"

#include <optional>

namespace tarlen {

// The two calibrated axes as lines on the canvas (twips): each runs through its first reference
// point (fraction 0) and its second (fraction 1).
struct AxisLines {
    CanvasPoint x0;
    CanvasPoint x1;
    CanvasPoint y0;
    CanvasPoint y1;
};

// Tilted axes: the lines through the references' whole canvas positions.
AxisLines tiltedAxisLines(const AxisReferences &references);

// Upright axes: the x axis level and the y axis upright through the references' own coordinates,
// the lines the untilted rule reads along.
AxisLines uprightAxisLines(const AxisReferences &references);

// How far along each axis a position reads, as a fraction of the way from the first reference to
// the second. The x fraction is taken where the line through the position parallel to the y axis
// meets the x axis, and the y fraction the other way round, so a rotated, sheared or unevenly
// scaled picture reads as if it were upright.
struct AxisFractions {
    double x = 0;
    double y = 0;
};

// No fractions when the references cannot span two axes: a reference pair on one point, or two
// parallel axes.
std::optional<AxisFractions> axisFractions(const AxisLines &axes, double x, double y);

} // namespace tarlen
