#include "core/extraction/strung_reading.h"

namespace tarlen::strung {

// A grid of the body's cells read between cells, 0 outside it.
double between(const MarkerBody &body, const std::vector<float> &cells, double gx, double gy)
{
    const int ix = int(std::floor(gx));
    const int iy = int(std::floor(gy));
    const double ax = gx - ix;
    const double ay = gy - iy;
    auto cell = [&](int i, int j) -> double {
        return i < 0 || j < 0 || i >= body.side || j >= body.side
                   ? 0.0
                   : cells[std::size_t(j * body.side + i)];
    };
    return (cell(ix, iy) * (1 - ax) + cell(ix + 1, iy) * ax) * (1 - ay) +
           (cell(ix, iy + 1) * (1 - ax) + cell(ix + 1, iy + 1) * ax) * ay;
}

// How far the body laid on a centre covers a picture pixel.
double insideAt(const MarkerBody &body, PicturePoint centre, double x, double y)
{
    return between(body, body.inside, x - centre.x + body.anchor.x - body.x0,
                   y - centre.y + body.anchor.y - body.y0);
}

// A line's pixel: at the body's edge, with ink just beyond it, outward from the centre.
bool onTheLine(const Local &local, const MarkerBody &body, PicturePoint centre, double x, double y)
{
    const double rx = x - centre.x, ry = y - centre.y;
    const double r = std::hypot(rx, ry);
    if (r < 1) {
        return false;
    }
    for (double step : {1.5, 2.5}) {
        const double qx = x + rx / r * step, qy = y + ry / r * step;
        if (insideAt(body, centre, qx, qy) <= 0 && local.sample(qx, qy) >= 0.25) {
            return true;
        }
    }
    return false;
}

// Whether ink at a pixel runs on outward from a centre a pixel more, as a line leaving a marker
// does (even a dash ending just beyond it) and a corner of another shape does not.
bool runsOn(const Local &local, PicturePoint centre, double x, double y)
{
    const double rx = x - centre.x, ry = y - centre.y;
    const double r = std::hypot(rx, ry);
    if (r < 1) {
        return false;
    }
    return local.sample(x + rx / r, y + ry / r) >= 0.25;
}

} // namespace tarlen::strung
