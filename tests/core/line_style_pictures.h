#pragma once

// Curves drawn beside, across or under other things of their colour, and curves drawn in broken
// strokes: the pictures of the accuracy table's line styles.
#include "tests/core/drawn_picture.h"

#include <cmath>
#include <numbers>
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

// The dashed curve of `dashedBesideSolid` crossed at x = 200 by the solid one at `degrees` to it.
inline std::vector<PicturePoint> dashedCrossedAt(DrawnPicture &p, Rgb colour, double degrees)
{
    const double dashedSlope = 60.0 / 70 * std::cos(200.0 / 70);
    const double solidSlope = std::tan(std::atan(dashedSlope) + degrees * std::numbers::pi / 180);
    return dashedBesideSolid(p, colour, 0, solidSlope - dashedSlope);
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

// Data points every `spacing` px joined by a line `lineWidth` wide, as a plotting program draws a
// series with error bars: at every point a bar `barWidth` wide across the line, its length changing
// from point to point, capped 4 px either side, and a disc of `markerRadius` where one is given.
// The curve climbs steeply in its middle, where a bar runs nearly along it.
inline std::vector<PicturePoint> withErrorBarsWhereSteep(DrawnPicture &p, Rgb colour,
                                                         double lineWidth, double barWidth,
                                                         double spacing, double markerRadius = 0)
{
    std::vector<PicturePoint> data;
    for (double x = 20.3; x < 385; x += spacing) {
        data.push_back({x, steepRise(x)});
    }
    p.strokePolyline(data, lineWidth, colour);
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

// The data points of a series every 25 px from (20.3, `startY`), heading `firstHeading` degrees
// (down positive), turning a few degrees at each point, and `cornerDegrees` at the eighth.
inline std::vector<PicturePoint> turningSeries(double startY, double firstHeading,
                                               double cornerDegrees)
{
    std::vector<PicturePoint> data{{20.3, startY}};
    double heading = firstHeading * std::numbers::pi / 180;
    for (int i = 1; data.back().x < 360 && data.back().y > 40 && data.back().y < 260; ++i) {
        heading += (i == 8 ? cornerDegrees : (i % 2 == 0 ? 4.0 : -3.0)) * std::numbers::pi / 180;
        const PicturePoint last = data.back();
        data.push_back({last.x + 25 * std::cos(heading), last.y + 25 * std::sin(heading)});
    }
    return data;
}

// A series of `turningSeries` joined by a 1.5 px line, a disc of radius 3 at each data point on a
// capped error bar 1.5 px wide, its length changing from point to point.
inline std::vector<PicturePoint> markedBarsTurning(DrawnPicture &p, Rgb colour, double startY,
                                                   double firstHeading, double cornerDegrees)
{
    const std::vector<PicturePoint> data = turningSeries(startY, firstHeading, cornerDegrees);
    p.strokePolyline(data, 1.5, colour);
    for (std::size_t i = 0; i < data.size(); ++i) {
        const PicturePoint d = data[i];
        const double below = 6 + double((i * 7) % 5) * 3;
        const double above = 7 + double((i * 3) % 4) * 3;
        p.strokePolyline({{d.x, d.y - above}, {d.x, d.y + below}}, 1.5, colour);
        for (const double end : {d.y - above, d.y + below}) {
            p.strokePolyline({{d.x - 4, end}, {d.x + 4, end}}, 1.5, colour);
        }
        p.fillDisk(d, 3, colour);
    }
    return data;
}

// A press on the series' line midway between its second and third data points.
inline PicturePoint onSecondStretch(double startY, double firstHeading, double cornerDegrees)
{
    const std::vector<PicturePoint> data = turningSeries(startY, firstHeading, cornerDegrees);
    return {(data[1].x + data[2].x) / 2, (data[1].y + data[2].y) / 2};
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
