#pragma once

// Curves drawn beside, across or under other things of their colour, and curves drawn in broken
// strokes: the pictures of the accuracy table's line styles.
#include "tests/core/drawn_picture.h"

#include <cmath>
#include <vector>

namespace tarlen::testing {

inline double gentleWave(double x)
{
    return 150 + 60 * std::sin(x / 70);
}

// A dashed 1.5 px curve (dashes 8, gaps 5) and a solid one of its colour `apart` px from it at
// x = 200, at `slope` px a px there (0: beside it, else crossing it), parting slowly either side.
inline std::vector<PicturePoint> dashedBesideSolid(DrawnPicture &p, Rgb colour, double apart,
                                                   double slope)
{
    auto dashed = sampledCurve(10, 390, 0.25, gentleWave);
    p.strokeDashed(dashed, 1.5, 8, 5, colour);
    std::vector<PicturePoint> solid;
    for (double x = 10; x <= 390; x += 0.25) {
        solid.push_back(
            {x, gentleWave(x) + apart + slope * (x - 200) + 0.0006 * (x - 200) * (x - 200)});
    }
    p.strokePolyline(solid, 1.5, colour);
    return dashed;
}

// A dotted curve: dots `dot` px long every `dot + gap` px.
inline std::vector<PicturePoint> dotted(DrawnPicture &p, Rgb colour, double width, double dot,
                                        double gap)
{
    auto centre = sampledCurve(10, 390, 0.25, gentleWave);
    p.strokeDashed(centre, width, dot, gap, colour);
    return centre;
}

// Data points every 30 px joined by straight lines, each with a capped error bar of its colour
// across the line, 16 to 28 px long.
inline std::vector<PicturePoint> withErrorBars(DrawnPicture &p, Rgb colour)
{
    std::vector<PicturePoint> data;
    for (double x = 20.3; x < 390; x += 30) {
        data.push_back({x, 150.4 + 50 * std::sin(x / 50)});
    }
    p.strokePolyline(data, 1.5, colour);
    for (std::size_t i = 0; i < data.size(); ++i) {
        const double reach = 8 + 6 * double(i % 3);
        const PicturePoint d = data[i];
        p.strokePolyline({{d.x, d.y - reach}, {d.x, d.y + reach}}, 1.0, colour);
        p.strokePolyline({{d.x - 3, d.y - reach}, {d.x + 3, d.y - reach}}, 1.0, colour);
        p.strokePolyline({{d.x - 3, d.y + reach}, {d.x + 3, d.y + reach}}, 1.0, colour);
    }
    return data;
}

// A 1.5 px curve with a band of its colour at a fifth of its strength from `below` to `above`
// px across it.
inline std::vector<PicturePoint> inABand(DrawnPicture &p, Rgb colour, double below, double above)
{
    const auto faded = [](float c) { return float(255 - (255 - c) * 0.2); };
    const Rgb fill{faded(colour.r), faded(colour.g), faded(colour.b)};
    for (int x = 10; x <= 390; ++x) {
        p.fillPixels(x, int(std::lround(gentleWave(x) + below)), x,
                     int(std::lround(gentleWave(x) + above)), fill);
    }
    auto centre = sampledCurve(10, 390, 0.25, gentleWave);
    p.strokePolyline(centre, 1.5, colour);
    return centre;
}

inline double hairline(double x)
{
    return 150 + 80 * std::sin((x - 40.5) / 60);
}

// A curve `width` px wide (a hairline by default) from a y axis at x = 40, starting `offTick` px
// below one of its ticks (5 px long, every 40 px; level with it by default), the tick labels'
// strokes 4 to 18 px beyond the axis.
inline std::vector<PicturePoint> hairlineFromAnAxis(DrawnPicture &p, Rgb colour, double offTick = 0,
                                                    double width = 0.5)
{
    p.fillPixels(40, 20, 40, 280, colour);
    for (int y = 30; y <= 270; y += 40) {
        p.fillPixels(35, y, 39, y, colour);
        p.fillPixels(22, y - 4, 23, y + 4, colour);
        p.fillPixels(26, y - 4, 31, y - 3, colour);
        p.fillPixels(26, y + 3, 31, y + 4, colour);
    }
    std::vector<PicturePoint> centre;
    for (double x = 40.5; x <= 390; x += 0.25) {
        centre.push_back({x, hairline(x) + offTick});
    }
    p.strokePolyline(centre, width, colour);
    return centre;
}

inline double steepRise(double x)
{
    return 150.4 - 90 * std::tanh((x - 200) / 45);
}

// Data points every 25 px joined by straight lines as a plotting program draws a series with
// error bars: at every point a bar `barWidth` wide across the line, capped 4 px either side,
// 11 to 26 px long, and a disc of `markerRadius` where one is given. The curve climbs steeply in
// its middle, where a bar runs nearly along it.
inline std::vector<PicturePoint> withErrorBarsWhereSteep(DrawnPicture &p, Rgb colour,
                                                         double barWidth, double markerRadius = 0)
{
    std::vector<PicturePoint> data;
    for (double x = 20.3; x < 385; x += 25) {
        data.push_back({x, steepRise(x)});
    }
    p.strokePolyline(data, 1.5, colour);
    for (std::size_t i = 0; i < data.size(); ++i) {
        const PicturePoint d = data[i];
        const double below = 5 + double((i * 7) % 5) * 3.5;
        const double above = 6 + double((i * 3) % 4) * 4;
        p.strokePolyline({{d.x, d.y - above}, {d.x, d.y + below}}, barWidth, colour);
        for (const double end : {d.y - above, d.y + below}) {
            p.strokePolyline({{d.x - 4, end}, {d.x + 4, end}}, barWidth, colour);
        }
        if (markerRadius > 0) {
            p.fillDisk(d, markerRadius, colour);
        }
    }
    return data;
}

inline double parabolaUp(double x)
{
    return 150.3 + 0.004 * (x - 200) * (x - 200);
}

// Two 1.5 px curves of one colour touching almost tangentially, 2 px apart where nearest.
inline std::vector<PicturePoint> touchingTangentially(DrawnPicture &p, Rgb colour)
{
    auto centre = sampledCurve(10, 390, 0.25, parabolaUp);
    p.strokePolyline(centre, 1.5, colour);
    p.strokePolyline(
        sampledCurve(10, 390, 0.25, [](double x) { return 148.3 - 0.003 * (x - 200) * (x - 200); }),
        1.5, colour);
    return centre;
}

} // namespace tarlen::testing
