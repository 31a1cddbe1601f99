#pragma once

#include "core/extraction/line_tuning.h"
#include "core/extraction/picture_view.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

// The pieces the line tracker measures with: directions, cuts across the line, arms leaving a
// junction, and the straight and cubic fits it lays over its points.
namespace tarlen::tracing {

// Columns: each cut is a pixel column (x fixed) and the centre is found in y; Rows the other way.
enum class Axis { Columns, Rows };

struct Vec {
    double x = 0;
    double y = 0;
};

double length(Vec v);
Vec unit(Vec v);
Vec between(PicturePoint a, PicturePoint b);

struct Cut {
    double centre = 0; // along the cut
    double mass = 0;   // summed coverage: the line's extent along the cut
    bool overlong = false;
};

struct Arm {
    PicturePoint point;
    Vec direction;
    double turn = 0; // radians from the forward direction, signed
    double span = 0; // how long a stretch of the circle it crosses, in pixels
};

// A cut shows the line alone, whole: near where it was expected, neither thinner (a dash's end,
// the line's end) nor thicker (a crossing, a marker, text) than the line.
bool clean(const std::optional<Cut> &cut, double predicted, double expected);

// A straight stretch of traced points fitted by its principal direction.
struct FittedLine {
    PicturePoint through;
    Vec direction; // the way the points run
};

std::optional<FittedLine> fitLine(const std::vector<PicturePoint> &points, std::size_t first,
                                  std::size_t last);

// The cubic through points (along, across) nearest them by least squares, in x = along / scale -
// 0.5, its coefficients from the constant term up; nothing when they do not fix one.
std::optional<std::array<double, 4>> fitCubic(const std::vector<std::pair<double, double>> &points,
                                              double scale);
// The same with a parabola.
std::optional<std::array<double, 3>>
fitQuadratic(const std::vector<std::pair<double, double>> &points, double scale);

} // namespace tarlen::tracing
