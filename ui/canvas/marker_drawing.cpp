#include "ui/canvas/marker_drawing.h"

#include "ui/canvas/canvas_pixels.h"
#include "ui/canvas/graph_canvas.h"

#include <QColor>
#include <QScopeGuard>

namespace tarlen {

namespace {
QColor toColour(MarkerColor colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}
} // namespace

void drawMarker(GraphCanvas &canvas, MarkerColor colour, float x, float y, std::int16_t kind,
                std::int16_t &size)
{
    if (size == 0)
        size = 1;
    const float a = 40.0f * size;
    const QColor c = toColour(colour);
    // The marker's ends are formed in twips, in single precision as the position, then shown
    // at their picture pixels.
    const auto at = [](float tx, float ty) { return picturePosition({tx, ty}); };
    // The marker keeps its size on screen around its centre at every zoom.
    canvas.setMarkAnchor(at(x, y));
    const auto release = qScopeGuard([&canvas] { canvas.setMarkAnchor(std::nullopt); });

    switch (kind) {
    case 1:
        canvas.setPenWidth(size);
        canvas.plotPoint(at(x, y), c);
        canvas.setPenWidth(1);
        return;
    case 2:
        // The right and lower arms reach 20 twips beyond the half-size.
        canvas.drawLine(at(x - a, y), at(x + a + 20, y), c);
        canvas.drawLine(at(x, y - a), at(x, y + a + 20), c);
        break;
    case 3:
        canvas.drawLine(at(x - a, y + a), at(x + a + 16, y - a - 16), c);
        canvas.drawLine(at(x - a, y - a), at(x + a + 16, y + a + 16), c);
        break;
    case 4:
        canvas.drawCircle(at(x, y), pixelsOf(a), c);
        break;
    case 5:
        canvas.drawRectangle(at(x - a, y - a), at(x + a, y + a), c);
        break;
    case 6:
        canvas.drawLine(at(x - a, y), at(x, y - a), c);
        canvas.drawLineTo(at(x + a, y), c);
        canvas.drawLineTo(at(x, y + a), c);
        canvas.drawLineTo(at(x - a, y), c);
        break;
    default:
        return;
    }
    canvas.plotPoint(at(x, y), c);
}

} // namespace tarlen
