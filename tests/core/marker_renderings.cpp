/*
 * Draws markers the way other renderers leave them: aliased squares and discs that report the
 * centre a picture can recover, blurred one-bit output, and shapes blended at partial opacity
 * through a separate black-on-white mask. Every function works on picture bytes, four per pixel,
 * in blue, green, red order.
 */
#include "tests/core/marker_renderings.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace tarlen::testing {

std::vector<PicturePoint> tenAlongAWave(double top)
{
    std::vector<PicturePoint> centres;
    for (int k = 0; k < 10; ++k) {
        // Steps of 35.13 px plus a drift of 0.29 px per point put each centre at a different
        // fraction of a pixel; k = 1 gives x = 65.5.
        const double x = 30.37 + 35.13 * k;
        centres.push_back({x, top + 40 * std::sin(x / 60) + 0.29 * k});
    }
    return centres;
}

PicturePoint drawAliasedSquare(DrawnPicture &p, PicturePoint c, double half, bool hollow,
                               Rgb colour)
{
    // Covers the pixels whose integer centre lies in [c - half, c + half). For example, c.x = 10.3
    // and half = 2 give x0 = ceil(8.3) = 9 and x1 = ceil(12.3) - 1 = 12.
    const int x0 = int(std::ceil(c.x - half)), x1 = int(std::ceil(c.x + half)) - 1;
    const int y0 = int(std::ceil(c.y - half)), y1 = int(std::ceil(c.y + half)) - 1;
    if (hollow) {
        p.fillPixels(x0, y0, x1, y0, colour);
        p.fillPixels(x0, y1, x1, y1, colour);
        p.fillPixels(x0, y0, x0, y1, colour);
        p.fillPixels(x1, y0, x1, y1, colour);
    } else {
        p.fillPixels(x0, y0, x1, y1, colour);
    }
    // In that example the returned centre is (9 + 12) / 2 = 10.5, not the requested 10.3.
    return {(x0 + x1) / 2.0, (y0 + y1) / 2.0};
}

PicturePoint drawAliasedDisc(DrawnPicture &p, PicturePoint c, double radius, Rgb colour)
{
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = int(std::floor(c.y - radius)); y <= int(std::ceil(c.y + radius)); ++y) {
        for (int x = int(std::floor(c.x - radius)); x <= int(std::ceil(c.x + radius)); ++x) {
            // The strict comparison leaves out pixels lying exactly on the circle.
            if (std::hypot(x - c.x, y - c.y) < radius) {
                p.fillPixels(x, y, x, y, colour);
                sumX += x, sumY += y, ++count;
            }
        }
    }
    // When no pixel centre falls inside a tiny disc, the requested centre is returned, which
    // avoids dividing by zero.
    return count > 0 ? PicturePoint{sumX / count, sumY / count} : c;
}

void toOneBit(DrawnPicture &p, double blur)
{
    p.scan(blur, 0);
    std::vector<std::uint8_t> bytes = p.bytes();
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        // Uses the integer mean of the three channels; a mean of 127 or less becomes black, and
        // 128 or more becomes white.
        const int grey = (bytes[i] + bytes[i + 1] + bytes[i + 2]) / 3;
        const std::uint8_t v = grey < 128 ? 0 : 255;
        bytes[i] = bytes[i + 1] = bytes[i + 2] = v;
    }
    p.replaceBytes(std::move(bytes));
}

void drawSeeThrough(DrawnPicture &p, Rgb colour, double alpha,
                    const std::function<void(DrawnPicture &)> &shape)
{
    DrawnPicture alone(p.width(), p.height(), Rgb{255, 255, 255});
    shape(alone);
    std::vector<std::uint8_t> bytes = p.bytes();
    const std::vector<std::uint8_t> &cover = alone.bytes();
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        // Alpha is scaled by how dark the mask is: black gives the full alpha, white gives 0, so
        // pixels outside the shape keep their bytes.
        const double a = alpha * (1 - cover[i] / 255.0);
        for (const auto &[k, value] :
             {std::pair{i, colour.b}, std::pair{i + 1, colour.g}, std::pair{i + 2, colour.r}}) {
            // Each channel moves toward the colour by a, so a second overlapping shape blends over
            // what the first one left.
            bytes[k] = std::uint8_t(std::lround(bytes[k] * (1 - a) + value * a));
        }
    }
    p.replaceBytes(std::move(bytes));
}

} // namespace tarlen::testing
