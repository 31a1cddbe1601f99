#pragma once

#include "core/calibration/canvas_point.h"

#include <QRect>

namespace tarlen {

// A window rectangle stored in twips, as it is shown in pixels.
constexpr QRect twipsToPixels(const QRect &twips)
{
    return {storedPixels(twips.x()), storedPixels(twips.y()), storedPixels(twips.width()),
            storedPixels(twips.height())};
}

} // namespace tarlen
