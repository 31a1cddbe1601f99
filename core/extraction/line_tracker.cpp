#include "core/extraction/line_tracker.h"

#include "core/extraction/straight_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <numbers>
#include <optional>
#include <queue>
#include <unordered_map>

namespace tarlen {
namespace {

// Columns: each cut is a pixel column (x fixed) and the centre is found in y; Rows the other way.
enum class Axis { Columns, Rows };

constexpr float kStrong = 0.25f; // a pixel this covered anchors a cut
constexpr float kFaint = 0.03f;  // a cut's run extends over pixels at least this covered
// Cuts in a row wider than the line after which it is taken to be that wide.
constexpr std::size_t kWiderAtLeast = 24;
// Cuts in a row wider than the line after which one holding two lines side by side, touching,
// is still the way on: a line merged with a row for a stretch parts from it so; one that crosses
// itself or another line at an angle widens at once.
constexpr int kTouchingAfter = 4;

struct Vec {
    double x = 0;
    double y = 0;
};

double length(Vec v)
{
    return std::hypot(v.x, v.y);
}
Vec unit(Vec v)
{
    const double l = length(v);
    return l > 0 ? Vec{v.x / l, v.y / l} : Vec{1, 0};
}
Vec between(PicturePoint a, PicturePoint b)
{
    return {b.x - a.x, b.y - a.y};
}

struct Cut {
    double centre = 0; // along the cut
    double mass = 0;   // summed coverage: the line's extent along the cut
    bool overlong = false;
};

struct Arm {
    PicturePoint point;
    Vec direction;
    double turn = 0; // radians from the forward direction, signed
};

// A cut shows the line alone, whole: near where it was expected, neither thinner (a dash's end,
// the line's end) nor thicker (a crossing, a marker, text) than the line.
bool clean(const std::optional<Cut> &cut, double predicted, double expected)
{
    return cut && !cut->overlong && std::abs(cut->centre - predicted) <= 0.6 + 0.3 * expected &&
           cut->mass <= 1.35 * expected + 0.5 && cut->mass >= 0.75 * expected;
}

// A straight stretch of traced points fitted by its principal direction.
struct FittedLine {
    PicturePoint through;
    Vec direction; // the way the points run
};

std::optional<FittedLine> fitLine(const std::vector<PicturePoint> &points, std::size_t first,
                                  std::size_t last)
{
    const double n = double(last - first + 1);
    double mx = 0, my = 0;
    for (std::size_t i = first; i <= last; ++i) {
        mx += points[i].x;
        my += points[i].y;
    }
    mx /= n;
    my /= n;
    double sxx = 0, sxy = 0, syy = 0;
    for (std::size_t i = first; i <= last; ++i) {
        const double dx = points[i].x - mx, dy = points[i].y - my;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    const double angle = 0.5 * std::atan2(2 * sxy, sxx - syy);
    Vec d{std::cos(angle), std::sin(angle)};
    const Vec run = between(points[first], points[last]);
    if (length(run) < 2.0) {
        return std::nullopt;
    }
    if (d.x * run.x + d.y * run.y < 0) {
        d = {-d.x, -d.y};
    }
    // Straight: no point further than half a pixel from the fitted line.
    for (std::size_t i = first; i <= last; ++i) {
        if (std::abs((points[i].x - mx) * d.y - (points[i].y - my) * d.x) > 0.5) {
            return std::nullopt;
        }
    }
    return FittedLine{{mx, my}, d};
}

// The cubic through points (along, across) nearest them by least squares, in x = along / scale -
// 0.5, its coefficients from the constant term up; nothing when they do not fix one.
std::optional<std::array<double, 4>> fitCubic(const std::vector<std::pair<double, double>> &points,
                                              double scale)
{
    std::array<std::array<double, 5>, 4> normal{}; // the normal equations, right side last
    for (const auto &[along, across] : points) {
        const double x = along / scale - 0.5;
        const std::array<double, 4> powers{1, x, x * x, x * x * x};
        for (std::size_t r = 0; r < 4; ++r) {
            for (std::size_t c = 0; c < 4; ++c) {
                normal[r][c] += powers[r] * powers[c];
            }
            normal[r][4] += powers[r] * across;
        }
    }
    for (std::size_t col = 0; col < 4; ++col) {
        std::size_t pivot = col;
        for (std::size_t r = col + 1; r < 4; ++r) {
            if (std::abs(normal[r][col]) > std::abs(normal[pivot][col])) {
                pivot = r;
            }
        }
        if (std::abs(normal[pivot][col]) < 1e-12) {
            return std::nullopt;
        }
        std::swap(normal[col], normal[pivot]);
        for (std::size_t r = 0; r < 4; ++r) {
            if (r != col) {
                const double f = normal[r][col] / normal[col][col];
                for (std::size_t c = col; c < 5; ++c) {
                    normal[r][c] -= f * normal[col][c];
                }
            }
        }
    }
    return std::array<double, 4>{normal[0][4] / normal[0][0], normal[1][4] / normal[1][1],
                                 normal[2][4] / normal[2][2], normal[3][4] / normal[3][3]};
}

class Tracker {
public:
    Tracker(const CoverageField &field, const TraceOptions &options, const WorkHooks &hooks)
        : field_(field), options_(options), hooks_(hooks),
          stepLimit_(20 * (std::size_t(field.view().width) + std::size_t(field.view().height)))
    {
    }

    LineTrace trace(PicturePoint press);

private:
    struct Walk {
        std::vector<PicturePoint> points;
        // Whether each measured point's cut was wider than the line (points added after the
        // walk's measured ones, where it ended on a rule, have none).
        std::vector<bool> wide;
        // Whether each measured point's cut held the line and another of its shade side by
        // side, touching: its centre lies between the two.
        std::vector<bool> doubled;
        bool closed = false;
        bool endedMergedWithRule = false; // its last points were put back apart from the rule

        // A walk that ends while its cuts still hold two lines side by side (a curve running
        // into a narrow loop of its own) never saw them part: those points lie between the two
        // strokes, none on the line.
        void dropDoubledEnd()
        {
            if (endedMergedWithRule || doubled.size() != points.size()) {
                return;
            }
            while (!doubled.empty() && doubled.back()) {
                doubled.pop_back();
                points.pop_back();
                if (wide.size() > points.size()) {
                    wide.pop_back();
                }
            }
        }

        // Cuts at most this far apart are of one stretch.
        bool joined(std::size_t a, std::size_t b) const
        {
            return length(between(points[a], points[b])) <= 1.6;
        }

        // A short run of wide cuts where the line goes on straight (within a stretch of cuts of
        // its own width, or across gaps on either side) is the line merged with another of its
        // shade passing close (a grid row met at a shallow angle): their centres are pulled
        // towards it, so the line is taken across them as it runs on either side (a run going on
        // the way the line came and goes, across gaps either side, up to twice as long: a grid
        // line met at a very shallow angle merges with it for longer). Where it does not run on
        // smoothly (the join of a corner) the stretch is left open, a junction. A stretch that
        // wide between two corners (a step's level along a grid line) is the line's own, and
        // wide cuts at its end are where it runs into what it ends on: kept.
        void replaceMerged(std::size_t longest, double width, const Tracker &tracker)
        {
            auto sameWay = [&](std::size_t a, std::size_t b, std::size_t c, std::size_t d) {
                const Vec u = unit(between(points[a], points[b]));
                const Vec v = unit(between(points[c], points[d]));
                return u.x * v.x + u.y * v.y > std::cos(45 * std::numbers::pi / 180);
            };
            std::vector<PicturePoint> kept;
            for (std::size_t i = 0; i < points.size();) {
                std::size_t j = i;
                while (j < wide.size() && wide[j]) {
                    ++j;
                }
                const bool merged =
                    j > i && j - i < 2 * longest && j < wide.size() && i > 0 &&
                    ((j - i < longest &&
                      ((!wide[i - 1] && joined(i - 1, i)) || joined(j - 1, j))) ||
                     (j - 1 > i && sameWay(i - 1, i, i, j - 1) && sameWay(i, j - 1, j - 1, j)));
                if (merged) {
                    const Vec way = between(points[i - 1], points[j]);
                    const bool another = tracker.inkBeside(points[i - 1], way, width) ||
                                         tracker.inkBeside(points[j], way, width);
                    const auto across = another ? continuedAcross(i, j) : std::nullopt;
                    if (across) {
                        kept.insert(kept.end(), across->begin(), across->end());
                    }
                    i = j;
                    continue;
                }
                const std::size_t end = std::max(j, i + 1);
                kept.insert(kept.end(), points.begin() + long(i), points.begin() + long(end));
                i = end;
            }
            points = std::move(kept);
            wide.clear();
        }

        // The line across the merged cuts first to end - 1, about a point a pixel, where it runs
        // on smoothly: a cubic fitted to its clean cuts on both sides, or, where one side has
        // too few for a fit (another merged stretch follows close), the straight way between
        // the clean ends when the other side runs on that way. Nothing where the line turns
        // there (a corner) or bends more than a cubic follows.
        std::optional<std::vector<PicturePoint>> continuedAcross(std::size_t first,
                                                                 std::size_t end) const
        {
            constexpr double kSupport = 16;      // how far each side's cuts are fitted
            constexpr double kLongestJump = 7;   // between a side's cuts
            constexpr std::size_t kLeast = 4;    // cuts a side needs for the fit
            constexpr double kFitsWithin = 0.35; // RMS distance of the cuts from the fit
            const double kOnItsWay = std::cos(20 * std::numbers::pi / 180);
            const PicturePoint a = points[first - 1];
            const PicturePoint b = points[end];
            const double span = length(between(a, b));
            const Vec u = unit(between(a, b));
            const Vec normal{-u.y, u.x};
            auto clean = [&](std::size_t k) { return k >= wide.size() || !wide[k]; };
            // Each side's clean cuts within the support, past gaps (a crossing bridged) and
            // other merged stretches.
            std::vector<std::pair<double, double>> support; // along, across
            auto take = [&](std::size_t k) {
                const Vec d = between(a, points[k]);
                support.push_back({d.x * u.x + d.y * u.y, d.x * normal.x + d.y * normal.y});
            };
            // A side's cuts run on no further than a jump longer than a crossing bridged: past
            // a corner, the line's cuts on another level of a staircase may line up with them.
            auto extends = [&](const std::vector<PicturePoint> &side, std::size_t k) {
                return side.empty() || length(between(side.back(), points[k])) <= kLongestJump;
            };
            std::vector<PicturePoint> sideBefore;
            for (std::size_t k = first; k-- > 0 && length(between(points[k], a)) <= kSupport;) {
                if (clean(k)) {
                    if (!extends(sideBefore, k)) {
                        break;
                    }
                    take(k);
                    sideBefore.push_back(points[k]);
                }
            }
            std::vector<PicturePoint> sideAfter;
            for (std::size_t k = end;
                 k < points.size() && length(between(points[k], b)) <= kSupport; ++k) {
                if (clean(k)) {
                    if (!extends(sideAfter, k)) {
                        break;
                    }
                    take(k);
                    sideAfter.push_back(points[k]);
                }
            }
            // Whether a side's cuts run straight on about the stretch's way: a step's cuts
            // either side of its riser run on two levels.
            auto onItsWay = [&](const std::vector<PicturePoint> &side) {
                if (side.size() < kLeast) {
                    return false;
                }
                const std::optional<FittedLine> fitted = fitLine(side, 0, side.size() - 1);
                return fitted &&
                       std::abs(fitted->direction.x * u.x + fitted->direction.y * u.y) >= kOnItsWay;
            };
            const bool fitBefore = onItsWay(sideBefore);
            const bool fitAfter = onItsWay(sideAfter);
            std::optional<std::array<double, 4>> cubic;
            // The line's offset from the straight way between the clean ends.
            auto across = [&](double t) {
                if (!cubic) {
                    return 0.0;
                }
                const double x = t / span - 0.5;
                return (*cubic)[0] + x * ((*cubic)[1] + x * ((*cubic)[2] + x * (*cubic)[3]));
            };
            if (fitBefore && fitAfter) {
                cubic = fitCubic(support, span);
                double sum = 0;
                for (const auto &[t, s] : support) {
                    sum += (s - across(t)) * (s - across(t));
                }
                if (!cubic || std::sqrt(sum / double(support.size())) > kFitsWithin) {
                    return std::nullopt;
                }
            } else if (!fitBefore && !fitAfter) {
                return std::nullopt;
            }
            std::vector<PicturePoint> out;
            const int steps = std::max(1, int(std::lround(span)));
            for (int k = 1; k < steps; ++k) {
                const double t = span * k / steps;
                const double s = across(t);
                out.push_back({a.x + t * u.x + s * normal.x, a.y + t * u.y + s * normal.y});
            }
            return out;
        }
    };

    float coverage(Axis axis, int major, int minor) const
    {
        return axis == Axis::Columns ? field_.at(major, minor) : field_.at(minor, major);
    }
    int majorSize(Axis axis) const
    {
        return axis == Axis::Columns ? field_.view().width : field_.view().height;
    }
    int minorSize(Axis axis) const
    {
        return axis == Axis::Columns ? field_.view().height : field_.view().width;
    }
    static PicturePoint pointOf(Axis axis, double major, double minor)
    {
        return axis == Axis::Columns ? PicturePoint{major, minor} : PicturePoint{minor, major};
    }
    static Axis axisOf(Vec d)
    {
        return std::abs(d.x) >= std::abs(d.y) ? Axis::Columns : Axis::Rows;
    }

    std::optional<Cut> measure(Axis axis, int major, double predicted, double window,
                               int maxRun) const;
    std::optional<PicturePoint> seedPixel(PicturePoint press) const;
    Walk walk(PicturePoint start, Vec direction, double width, bool watchForLoop);
    std::optional<Arm> bridge(PicturePoint from, Vec forward, double width, bool merged) const;
    std::vector<Arm> armsOnCircle(PicturePoint centre, double radius, Vec forward,
                                  double width) const;
    bool inkConnected(PicturePoint from, PicturePoint to, double radius) const;
    bool continuesBehind(const Arm &arm, PicturePoint from, Vec forward, double radius,
                         double width) const;
    std::optional<StraightRun> fullLengthRuleThrough(PicturePoint at, Vec hint) const;
    std::optional<StraightRun> ruleAcross(PicturePoint at, Vec along, Vec way,
                                          PicturePoint junction) const;
    void endOnRule(std::vector<PicturePoint> &points, Vec way, double width) const;
    bool endBesideRule(std::vector<PicturePoint> &points, Vec way, double width,
                       double toMiddle) const;
    bool ruleBeside(const Arm &arm, PicturePoint from, double width, bool merged) const;
    bool inkBeside(PicturePoint at, Vec way, double width) const;
    bool goesOnPast(PicturePoint from, Vec way, const StraightRun &rule, double width) const;
    std::optional<StraightRun> endsMergedWithRule(PicturePoint from, const Arm &arm, Vec wayIn,
                                                  double width) const;
    void apartFromRule(Walk &walk, const StraightRun &rule, PicturePoint onRuleAlone, Vec way,
                       double width) const;
    std::vector<PicturePoint> withCorners(const std::vector<PicturePoint> &centre,
                                          double width) const;

    const CoverageField &field_;
    const TraceOptions &options_;
    const WorkHooks &hooks_;
    std::size_t stepLimit_;
    std::size_t steps_ = 0;
    bool cancelled_ = false;
    // The last rule across the picture found where a line was to go on: where a walk ends.
    mutable std::optional<StraightRun> ruleMet_;
    // Straight lines followed so far, with their ends along them from their middle point.
    struct KnownRun {
        StraightRun run;
        double lowest = 0;
        double highest = 0;
        bool fullLength = false;
    };
    mutable std::vector<KnownRun> knownRuns_;
};

std::optional<Cut> Tracker::measure(Axis axis, int major, double predicted, double window,
                                    int maxRun) const
{
    if (major < 0 || major >= majorSize(axis)) {
        return std::nullopt;
    }
    const int lo = int(std::floor(predicted - window));
    const int hi = int(std::ceil(predicted + window));
    std::optional<int> anchor;
    double anchorDistance = 1e9;
    for (int j = std::max(lo, 0); j <= std::min(hi, minorSize(axis) - 1); ++j) {
        const double d = std::abs(j - predicted);
        if (d <= window + 0.5 && d < anchorDistance && coverage(axis, major, j) >= kStrong) {
            anchor = j;
            anchorDistance = d;
        }
    }
    if (!anchor) {
        return std::nullopt;
    }
    int first = *anchor;
    int last = *anchor;
    while (last - first + 1 < maxRun && coverage(axis, major, first - 1) >= kFaint) {
        --first;
    }
    while (last - first + 1 < maxRun && coverage(axis, major, last + 1) >= kFaint) {
        ++last;
    }
    Cut cut;
    double moment = 0;
    for (int j = first; j <= last; ++j) {
        const double c = coverage(axis, major, j);
        cut.mass += c;
        moment += c * j;
    }
    cut.centre = moment / cut.mass;
    cut.overlong = last - first + 1 >= maxRun;
    return cut;
}

std::optional<PicturePoint> Tracker::seedPixel(PicturePoint press) const
{
    constexpr int kReach = 8;
    const int px = int(std::lround(press.x));
    const int py = int(std::lround(press.y));
    std::optional<PicturePoint> best;
    double bestScore = 1e9;
    for (int y = py - kReach; y <= py + kReach; ++y) {
        for (int x = px - kReach; x <= px + kReach; ++x) {
            const float c = field_.at(x, y);
            if (c < 0.3f) {
                continue;
            }
            const double score = std::hypot(x - press.x, y - press.y) - c;
            if (score < bestScore) {
                bestScore = score;
                best = PicturePoint{double(x), double(y)};
            }
        }
    }
    return best;
}

std::vector<Arm> Tracker::armsOnCircle(PicturePoint centre, double radius, Vec forward,
                                       double width) const
{
    const int n = std::max(24, int(std::ceil(2 * std::numbers::pi * radius / 0.5)));
    const double step = 2 * std::numbers::pi / n;
    std::vector<float> ring(std::size_t(n), 0.0f);
    for (int k = 0; k < n; ++k) {
        ring[std::size_t(k)] = field_.sample(centre.x + radius * std::cos(k * step),
                                             centre.y + radius * std::sin(k * step));
    }
    // Start the scan in a gap, so no run wraps round the end of the list.
    int start = -1;
    for (int k = 0; k < n; ++k) {
        if (ring[std::size_t(k)] < kStrong) {
            start = k;
            break;
        }
    }
    if (start < 0) {
        return {};
    }
    const double forwardAngle = std::atan2(forward.y, forward.x);
    const double widestArm = 2.0 * width + 3.0;
    std::vector<Arm> arms;
    for (int i = 0; i < n;) {
        const int k = (start + i) % n;
        if (ring[std::size_t(k)] < kStrong) {
            ++i;
            continue;
        }
        double weight = 0;
        double moment = 0;
        int count = 0;
        while (i < n && ring[std::size_t((start + i) % n)] >= kStrong) {
            const double w = ring[std::size_t((start + i) % n)];
            weight += w;
            moment += w * (start + i) * step;
            ++count;
            ++i;
        }
        if (count * step * radius > widestArm) {
            continue; // a blob (a marker, text, a crossing seen from inside), not a line leaving
        }
        const double angle = moment / weight;
        const Vec d{std::cos(angle), std::sin(angle)};
        double turn = angle - forwardAngle;
        turn = std::remainder(turn, 2 * std::numbers::pi);
        arms.push_back(
            Arm{PicturePoint{centre.x + radius * d.x, centre.y + radius * d.y}, d, turn});
    }
    return arms;
}

bool Tracker::inkConnected(PicturePoint from, PicturePoint to, double radius) const
{
    const int fx = int(std::lround(from.x));
    const int fy = int(std::lround(from.y));
    const int tx = int(std::lround(to.x));
    const int ty = int(std::lround(to.y));
    const int r = int(std::ceil(radius)) + 1;
    const int side = 2 * r + 1;
    std::vector<char> seen(std::size_t(side * side), 0);
    std::queue<std::pair<int, int>> queue;
    queue.push({fx, fy});
    seen[std::size_t(r * side + r)] = 1;
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop();
        if (std::abs(x - tx) <= 1 && std::abs(y - ty) <= 1) {
            return true;
        }
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx;
                const int ny = y + dy;
                const int ix = nx - fx + r;
                const int iy = ny - fy + r;
                if (ix < 0 || iy < 0 || ix >= side || iy >= side) {
                    continue;
                }
                char &s = seen[std::size_t(iy * side + ix)];
                if (!s && field_.at(nx, ny) >= 0.15f) {
                    s = 1;
                    queue.push({nx, ny});
                }
            }
        }
    }
    return false;
}

bool Tracker::continuesBehind(const Arm &arm, PicturePoint from, Vec forward, double radius,
                              double width) const
{
    // How far a point lies from the way in, the line followed up to the junction.
    const Vec in = unit(forward);
    auto offWayIn = [&](PicturePoint p) {
        const Vec d = between(from, p);
        const double back = -(d.x * in.x + d.y * in.y);
        return back > 0 ? std::abs(d.x * in.y - d.y * in.x) : length(d);
    };
    // The arm's own direction, from where it crosses a slightly larger circle.
    Vec along = arm.direction;
    for (const Arm &further : armsOnCircle(from, radius + 3, arm.direction, width)) {
        if (std::abs(further.turn) < 30 * std::numbers::pi / 180) {
            along = unit(between(arm.point, further.point));
            break;
        }
    }
    // Ink on the arm's line beyond the junction: the arm belongs to a line passing by. Longer
    // than the line is wide, so the riser of a small step, blurred, crossing that way is none.
    const int runBehind = std::max(3, int(std::ceil(2 * width)) + 1);
    int inked = 0;
    for (double s = radius + 2; s <= 2 * radius + 4; s += 1) {
        const PicturePoint p{arm.point.x - along.x * s, arm.point.y - along.y * s};
        const float c = std::max({field_.sample(p.x, p.y),
                                  field_.sample(p.x - along.y * 0.7, p.y + along.x * 0.7),
                                  field_.sample(p.x + along.y * 0.7, p.y - along.x * 0.7)});
        // The line's own way in is no line passing by: where a step's level is short, the
        // arm's way, seen on the larger circle, bends onto the next level and, behind, onto it.
        inked = c >= kStrong && offWayIn(p) > width + 1 ? inked + 1 : 0;
        if (inked >= runBehind) {
            return true;
        }
    }
    return false;
}

// The straight line through a point in about the hint's direction when it runs at least half the
// picture's width or height. Each straight line found is remembered, rule or not: a line crossing
// a grid meets its rules again and again, and each is followed along its length only once.
std::optional<StraightRun> Tracker::fullLengthRuleThrough(PicturePoint at, Vec hint) const
{
    constexpr double kSameWay = 0.9;  // cosine of the widest angle between hint and line, 25 deg
    constexpr double kClosely = 0.99; // the same for a line that is no rule, 8 deg
    constexpr double kOnIt = 1.0;     // pixels from the line's middle
    const Vec h = unit(hint);
    // Rules first: near a crossing the point lies on a rule and on the line crossing it too.
    // A line found no rule answers only for about its own way, where a fresh search would
    // follow it again; a hint somewhat off it may find the rule across it.
    for (const bool rules : {true, false}) {
        for (const KnownRun &known : knownRuns_) {
            const Vec u{known.run.directionX, known.run.directionY};
            const Vec offset = between(known.run.through, at);
            const double along = offset.x * u.x + offset.y * u.y;
            if (known.fullLength != rules ||
                std::abs(h.x * u.x + h.y * u.y) < (rules ? kSameWay : kClosely) ||
                std::abs(offset.x * u.y - offset.y * u.x) > kOnIt || along < known.lowest ||
                along > known.highest) {
                continue;
            }
            if (!rules) {
                return std::nullopt;
            }
            StraightRun seen = known.run;
            seen.back = known.lowest - along;
            seen.ahead = known.highest - along;
            return seen;
        }
    }
    const std::optional<StraightRun> run = straightRunThrough(field_, at, h.x, h.y);
    if (!run) {
        return std::nullopt;
    }
    const Vec offset = between(run->through, at);
    const double along = offset.x * run->directionX + offset.y * run->directionY;
    // Half the picture's extent in the line's direction.
    const double extent = std::abs(run->directionX) * field_.view().width +
                          std::abs(run->directionY) * field_.view().height;
    const bool fullLength = run->length >= 0.5 * extent;
    knownRuns_.push_back(KnownRun{*run, along + run->back, along + run->ahead, fullLength});
    return fullLength ? run : std::nullopt;
}

// Whether a point lies on a straight line across the picture (a frame, an axis, a grid line)
// running at an angle to the way the line came into a junction and on past it: that is where
// the line ends, not a way on. A line that only turns there (the corner of a step) goes on.
std::optional<StraightRun> Tracker::ruleAcross(PicturePoint at, Vec along, Vec way,
                                               PicturePoint junction) const
{
    constexpr double kParallel = 8 * std::numbers::pi / 180;
    constexpr double kBeyond = 12;  // how far a rule runs on past the junction
    constexpr double kOnRule = 1.0; // pixels from the rule's middle line
    const Vec w = unit(way);
    // Looked for along the way found there (unless that is the way in itself: on the line
    // followed, beyond the junction, it finds only that line), and across and down the
    // picture, as rules run.
    std::vector<Vec> hints{Vec{1, 0}, Vec{0, 1}};
    if (std::abs(unit(along).x * w.y - unit(along).y * w.x) >= std::sin(kParallel)) {
        hints.insert(hints.begin(), along);
    }
    for (const Vec hint : hints) {
        const std::optional<StraightRun> rule = fullLengthRuleThrough(at, hint);
        if (!rule) {
            continue;
        }
        // The point itself lies on the rule: from a line passing just beside one (a curve
        // across a grid line of nearly its shade) the search strays onto the rule.
        const Vec off = between(rule->through, at);
        if (std::abs(off.x * rule->directionY - off.y * rule->directionX) > kOnRule) {
            continue;
        }
        const double sine = std::abs(rule->directionX * w.y - rule->directionY * w.x);
        // The junction's place along the rule, from the point; the rule must reach past it.
        const double toJunction =
            (junction.x - at.x) * rule->directionX + (junction.y - at.y) * rule->directionY;
        const bool past = toJunction >= 0 ? rule->ahead >= toJunction + kBeyond
                                          : rule->back <= toJunction - kBeyond;
        if (sine > std::sin(kParallel) && past) {
            ruleMet_ = rule;
            return rule;
        }
    }
    return std::nullopt;
}

// Whether an arm lies on a rule across the picture that the line, at `from`, is not on (or
// ran merged with, its cuts wider than itself).
bool Tracker::ruleBeside(const Arm &arm, PicturePoint from, double width, bool merged) const
{
    constexpr double kOnRule = 1.0; // pixels from the rule's middle line
    const std::optional<StraightRun> rule = fullLengthRuleThrough(arm.point, arm.direction);
    if (!rule) {
        return false;
    }
    auto offRule = [&](PicturePoint p) {
        return std::abs((p.x - rule->through.x) * rule->directionY -
                        (p.y - rule->through.y) * rule->directionX);
    };
    return offRule(arm.point) <= kOnRule && (merged || offRule(from) > 0.5 * width + 1);
}

// Whether other ink of the line's shade lies beside it at one of its points, clear of it: a
// line it goes on to merge with there (a grid row met at a shallow angle).
bool Tracker::inkBeside(PicturePoint at, Vec way, double width) const
{
    constexpr double kStep = 0.5;
    const Vec w = unit(way);
    const double farthest = width + 5; // how far beside the line it is looked for
    for (const double side : {1.0, -1.0}) {
        // Past the line's own ink and a gap, ink again.
        bool gap = false;
        for (double d = kStep; d <= farthest; d += kStep) {
            const bool inked =
                field_.sample(at.x - side * d * w.y, at.y + side * d * w.x) >= kStrong;
            if (gap && inked) {
                return true;
            }
            gap = gap || !inked;
        }
    }
    return false;
}

// Whether a line that met a rule at a shallow angle, touching it, visibly goes on past it: ink
// ahead along the way it came, clear of the rule. A curve ending on its axis has none there.
bool Tracker::goesOnPast(PicturePoint from, Vec way, const StraightRun &rule, double width) const
{
    constexpr double kFarthest = 24; // how far ahead the line is looked for
    constexpr int kSeen = 4;         // samples in a row on ink that show it
    const Vec w = unit(way);
    const Vec u{rule.directionX, rule.directionY};
    int inked = 0;
    for (double s = 2; s <= kFarthest; s += 1) {
        const PicturePoint q{from.x + s * w.x, from.y + s * w.y};
        const double offRule =
            std::abs((q.x - rule.through.x) * u.y - (q.y - rule.through.y) * u.x);
        if (offRule < width + 1.5) {
            inked = 0;
            continue;
        }
        // The line bends a little over that length: looked for a pixel and a half either side.
        float c = 0;
        for (double t = -1.5; t <= 1.5; t += 0.5) {
            c = std::max(c, field_.sample(q.x - t * w.y, q.y + t * w.x));
        }
        inked = c >= kStrong ? inked + 1 : 0;
        if (inked >= kSeen) {
            return true;
        }
    }
    return false;
}

// Whether the way on found past a line's lost cuts lies along a rule across the picture that the
// line, before its cuts widened, ran into at an angle, and the line does not visibly go on past
// it: the line ended merged with the rule.
std::optional<StraightRun> Tracker::endsMergedWithRule(PicturePoint from, const Arm &arm, Vec wayIn,
                                                       double width) const
{
    constexpr double kAngle = 8 * std::numbers::pi / 180; // a rule met more slantly than this
    constexpr double kOnRule = 1.0;                       // pixels from the rule's middle line
    const std::optional<StraightRun> rule = fullLengthRuleThrough(arm.point, arm.direction);
    if (!rule) {
        return std::nullopt;
    }
    const Vec w = unit(wayIn);
    const double offRule = std::abs((arm.point.x - rule->through.x) * rule->directionY -
                                    (arm.point.y - rule->through.y) * rule->directionX);
    const double sine = std::abs(rule->directionX * w.y - rule->directionY * w.x);
    if (offRule <= kOnRule && sine > std::sin(kAngle) && !goesOnPast(from, w, *rule, width)) {
        return rule;
    }
    return std::nullopt;
}

// The walk's last points, measured where the line ran merged with a rule up to its end, are the
// middle of both strokes: each is put back on the line's own middle, the line's width in from the
// far edge of the ink on its side of the rule. `onRuleAlone` shows the rule's own width.
void Tracker::apartFromRule(Walk &walk, const StraightRun &rule, PicturePoint onRuleAlone, Vec way,
                            double width) const
{
    if (walk.wide.size() != walk.points.size()) {
        return;
    }
    const Axis axis = axisOf(way);
    const Vec u{rule.directionX, rule.directionY};
    const double uMajor = axis == Axis::Columns ? u.x : u.y;
    if (std::abs(uMajor) < 0.5) {
        return; // a rule across the cuts: none of them runs along it
    }
    // Where the rule's middle crosses the cut at `major`.
    auto ruleAt = [&](int major) {
        const double t =
            (major - (axis == Axis::Columns ? rule.through.x : rule.through.y)) / uMajor;
        return axis == Axis::Columns ? rule.through.y + t * u.y : rule.through.x + t * u.x;
    };
    const double cosine = std::abs(axis == Axis::Columns ? unit(way).x : unit(way).y);
    const double expected = width / std::max(cosine, 0.5);
    const int maxRun = int(std::ceil(3 * expected)) + 6;
    const int aloneAt = int(std::lround(axis == Axis::Columns ? onRuleAlone.x : onRuleAlone.y));
    const std::optional<Cut> alone = measure(axis, aloneAt, ruleAt(aloneAt), 0.8, maxRun);
    if (!alone || alone->overlong) {
        return;
    }
    const double ruleHalf = alone->mass / 2;
    struct Apart {
        double centre = 0;
        double mass = 0; // the line's ink clear of the rule
    };
    // The line's ink in the cut at `major` past the rule's far edge on its side (+1 or -1 along
    // the cut), the rule filling its own part, and the line's middle from it: its far edge, half
    // that ink past the ink's middle, and half its width in.
    auto apart = [&](int major, double side) -> std::optional<Apart> {
        const double ruleEdge = ruleAt(major) + side * ruleHalf;
        double beyond = 0;
        double moment = 0;
        const double reach = expected + 2;
        for (int j = int(std::floor(ruleEdge - reach)); j <= int(std::ceil(ruleEdge + reach));
             ++j) {
            const double c = coverage(axis, major, j);
            // The part of the pixel past the rule's edge, on the line's side.
            const double past = std::clamp(side * (j - ruleEdge) + 0.5, 0.0, 1.0);
            const double line = std::max(0.0, c - (1.0 - past));
            beyond += line;
            moment += line * (j + side * (0.5 - line / 2)); // at the pixel's far side
        }
        if (beyond < 0.25 * expected) {
            return std::nullopt; // the line lies over the rule: its middle is the ink's
        }
        return Apart{moment / beyond + side * (beyond - expected) / 2, beyond};
    };
    auto majorOf = [&](PicturePoint p) { return axis == Axis::Columns ? p.x : p.y; };
    auto minorOf = [&](PicturePoint p) { return axis == Axis::Columns ? p.y : p.x; };
    for (std::size_t k = walk.points.size(); k-- > 0 && walk.wide[k];) {
        PicturePoint &p = walk.points[k];
        const int major = int(std::lround(majorOf(p)));
        const double r = ruleAt(major);
        const std::optional<Cut> cut =
            measure(axis, major, minorOf(p), 0.8 + 0.5 * expected, maxRun);
        if (!cut || cut->overlong || std::abs(cut->centre - r) < 0.05) {
            continue;
        }
        if (const std::optional<Apart> line = apart(major, cut->centre > r ? 1 : -1)) {
            p = pointOf(axis, major, line->centre);
        }
    }
    // Where the merged cuts were lost the line may still show clear of the rule for a few
    // pixels before its own end: followed on while its whole width shows, on its way.
    constexpr std::size_t kWay = 3; // points the way on is taken from
    const std::size_t n = walk.points.size();
    if (n < kWay || !walk.wide[n - kWay]) {
        return;
    }
    const PicturePoint first = walk.points[n - kWay];
    const PicturePoint last = walk.points[n - 1];
    const double run = majorOf(last) - majorOf(first);
    if (std::abs(run) < 1) {
        return;
    }
    const double slope = (minorOf(last) - minorOf(first)) / run;
    const int step = run > 0 ? 1 : -1;
    const int lastMajor = int(std::lround(majorOf(last)));
    const double side = minorOf(last) > ruleAt(lastMajor) ? 1 : -1;
    for (int i = 1; i <= int(options_.maxGap); ++i) {
        const int major = lastMajor + step * i;
        if (major < 0 || major >= majorSize(axis)) {
            return;
        }
        const double predicted = minorOf(last) + slope * step * i;
        const std::optional<Apart> line = apart(major, side);
        if (!line || line->mass < 0.75 * expected ||
            std::abs(line->centre - predicted) > 0.6 + 0.3 * expected) {
            return;
        }
        walk.points.push_back(pointOf(axis, major, line->centre));
        walk.wide.push_back(true);
    }
}

// A line that ran into a rule ends on it: where its way from its last clean point meets the
// rule's middle, over the stretch where the two merge into one stroke (blurred, or met at a
// shallow angle) and no cut shows the line alone. A line met clean up to the rule ends there.
void Tracker::endOnRule(std::vector<PicturePoint> &points, Vec way, double width) const
{
    if (!ruleMet_ || points.empty()) {
        return;
    }
    const PicturePoint &last = points.back();
    const Vec u{ruleMet_->directionX, ruleMet_->directionY};
    const Vec w = unit(way);
    const double cross = w.x * u.y - w.y * u.x;
    if (std::abs(cross) < 0.1) {
        return;
    }
    const double t =
        ((ruleMet_->through.x - last.x) * u.y - (ruleMet_->through.y - last.y) * u.x) / cross;
    if (t <= width + 1 || t > options_.maxGap) {
        return;
    }
    if (std::abs(cross) < 0.5 && endBesideRule(points, w, width, t)) {
        return;
    }
    // Only where the line runs on into the rule, inked all the way: a line drawn to an end
    // short of a rule it heads for ends at its own end.
    for (double s = 0.5; s < t; s += 0.5) {
        if (field_.sample(last.x + s * w.x, last.y + s * w.y) < kStrong) {
            return;
        }
    }
    // About a point a pixel, as elsewhere along the line.
    const PicturePoint from = last;
    const int steps = std::max(1, int(std::lround(t)));
    for (int k = 1; k <= steps; ++k) {
        const double s = t * k / steps;
        points.push_back({from.x + s * w.x, from.y + s * w.y});
    }
}

// A line met by a rule at a shallow angle runs merged with it before it crosses it, and may end
// anywhere along that stretch, before the rule's middle or just past it: it is followed on its
// way, a point a cut, while its ink shows clear of the rule on its own side, and ends where that
// ink is missing. Close to the crossing, where the line lies all within the rule, it goes on.
// Nothing is done (false) where the rule's own width cannot be measured beside the line.
bool Tracker::endBesideRule(std::vector<PicturePoint> &points, Vec way, double width,
                            double toMiddle) const
{
    constexpr double kTold = 0.2; // least ink expected clear of the rule to tell the line is there
    const Axis axis = axisOf(way);
    const Vec u{ruleMet_->directionX, ruleMet_->directionY};
    const double uMajor = axis == Axis::Columns ? u.x : u.y;
    const double wMajor = axis == Axis::Columns ? way.x : way.y;
    if (std::abs(uMajor) < 0.5 || std::abs(wMajor) < 0.5) {
        return false;
    }
    auto majorOf = [&](PicturePoint p) { return axis == Axis::Columns ? p.x : p.y; };
    auto minorOf = [&](PicturePoint p) { return axis == Axis::Columns ? p.y : p.x; };
    // Where the rule's middle crosses the cut at `major`.
    auto ruleAt = [&](int major) {
        const PicturePoint on = ruleMet_->through;
        return minorOf(on) + (major - majorOf(on)) / uMajor * (axis == Axis::Columns ? u.y : u.x);
    };
    const PicturePoint last = points.back();
    const double expected = width / std::abs(wMajor);
    const int maxRun = int(std::ceil(3 * expected)) + 6;
    const int lastMajor = int(std::lround(majorOf(last)));
    // The rule alone, beside the line's last clean point.
    const std::optional<Cut> alone = measure(axis, lastMajor, ruleAt(lastMajor), 0.8, maxRun);
    if (!alone || alone->overlong || alone->mass > 2 * expected + 1) {
        return false;
    }
    const double ruleHalf = alone->mass / 2;
    const double half = expected / 2;
    // Past the crossing the line is followed until it lies clear of the rule, where the walk
    // would have found it had it gone on.
    const double sine = std::abs(way.x * u.y - way.y * u.x);
    const double farthest =
        std::min(toMiddle + (width + 2) / std::max(sine, 0.05), toMiddle + options_.maxGap);
    const int step = wMajor > 0 ? 1 : -1;
    for (int i = 1;; ++i) {
        const int major = lastMajor + step * i;
        const double s = (major - majorOf(last)) / wMajor;
        if (s > farthest || major < 0 || major >= majorSize(axis)) {
            break;
        }
        const PicturePoint q{last.x + s * way.x, last.y + s * way.y};
        const double middle = ruleAt(major);
        const double off = std::abs(minorOf(q) - middle);
        const double side = minorOf(q) >= middle ? 1 : -1;
        // The line's ink expected past the rule's edge, and that found there.
        const double clear = std::clamp(off + half - std::max(off - half, ruleHalf), 0.0, expected);
        const double edge = middle + side * ruleHalf;
        double found = 0;
        for (int j = int(std::floor(std::min(edge - side, middle + side * (off + half + 1))));
             j <= int(std::ceil(std::max(edge - side, middle + side * (off + half + 1)))); ++j) {
            const double past = std::clamp(side * (j - edge) + 0.5, 0.0, 1.0);
            found += std::max(0.0, double(coverage(axis, major, j)) - (1.0 - past));
        }
        if (clear >= kTold && found < 0.6 * clear) {
            break;
        }
        if (q.x < -0.5 || q.y < -0.5 || q.x > field_.view().width - 0.5 ||
            q.y > field_.view().height - 0.5) {
            break;
        }
        points.push_back(q);
    }
    return true;
}

// Where the walk bridged a corner it cut it: a clean straight stretch runs into the junction and
// another runs out of it, and the points between are few. The corner is put back where the two
// stretches meet; where they run side by side, offset (the riser of a small step, crossed in one
// bridge), at the two ends of the riser found between them. So a step curve keeps its corners.
std::vector<PicturePoint> Tracker::withCorners(const std::vector<PicturePoint> &centre,
                                               double width) const
{
    constexpr double kJoined = 1.6;   // points at most this far apart are one clean stretch
    constexpr double kFitLength = 8;  // how much of a stretch near the junction is fitted
    constexpr std::size_t kLeast = 3; // points a stretch needs to give a direction
    // A slant stretch shorter than this is the inside of a corner, its cuts pulled by both arms.
    constexpr double kShortest = 3.5;
    // The smallest riser taken for a step: a line's width and a pixel, but no more than this
    // where blur makes the line look wider than it was drawn.
    constexpr double kLeastRise = 2.0;
    // The clean stretches, as first and last index.
    std::vector<std::pair<std::size_t, std::size_t>> stretches;
    for (std::size_t i = 0; i < centre.size();) {
        std::size_t j = i;
        while (j + 1 < centre.size() && length(between(centre[j], centre[j + 1])) <= kJoined) {
            ++j;
        }
        if (j - i + 1 >= kLeast) {
            stretches.push_back({i, j});
        }
        i = j + 1;
    }
    // A very short stretch running slant to both its neighbours is the inside of a corner, its
    // cuts pulled by both arms: no stretch of its own. One along or square to a neighbour (a
    // short level between two risers) stays.
    auto chord = [&](std::pair<std::size_t, std::size_t> s) {
        return unit(between(centre[s.first], centre[s.second]));
    };
    auto alongOrSquare = [](Vec a, Vec b) {
        const double c = std::abs(a.x * b.x + a.y * b.y);
        return c > std::cos(20 * std::numbers::pi / 180) ||
               c < std::sin(20 * std::numbers::pi / 180);
    };
    std::vector<std::pair<std::size_t, std::size_t>> kept;
    for (std::size_t k = 0; k < stretches.size(); ++k) {
        const auto s = stretches[k];
        const bool shortOne = length(between(centre[s.first], centre[s.second])) < kShortest;
        const bool slant =
            (k == 0 || !alongOrSquare(chord(s), chord(stretches[k - 1]))) &&
            (k + 1 == stretches.size() || !alongOrSquare(chord(s), chord(stretches[k + 1])));
        if (!(shortOne && slant)) {
            kept.push_back(s);
        }
    }
    stretches = std::move(kept);
    // The way the straight stretches run, up to quarter turns: a step curve's levels and risers
    // all run one of two ways square to each other, turned as the picture is. Each stretch
    // weighs by its points; a curved one (no straight fit) says nothing. Taken only where several
    // nearly all agree: a smooth curve's few short straight stretches run every way.
    double c4 = 0, s4 = 0, weight = 0;
    int straightOnes = 0;
    for (const auto &st : stretches) {
        if (const std::optional<FittedLine> f = fitLine(centre, st.first, st.second)) {
            const double angle = 4 * std::atan2(f->direction.y, f->direction.x);
            const double points = double(st.second - st.first + 1);
            c4 += points * std::cos(angle);
            s4 += points * std::sin(angle);
            weight += points;
            ++straightOnes;
        }
    }
    std::optional<double> squareWays;
    if (straightOnes >= 4 && std::hypot(c4, s4) >= 0.9 * weight) {
        squareWays = std::atan2(s4, c4) / 4;
    }
    // A short stretch's own fit leans with the noise of its few cuts: where it runs nearly
    // one of the ways all run, it is taken to run just that way.
    auto settled = [&](Vec d, double along) {
        constexpr double kNear = 16 * std::numbers::pi / 180;
        if (!squareWays || along >= kFitLength - 1) {
            return d;
        }
        const double angle = std::atan2(d.y, d.x);
        const double quarter = std::numbers::pi / 2;
        const double off = std::remainder(angle - *squareWays, quarter);
        if (std::abs(off) > kNear) {
            return d;
        }
        const double snapped = angle - off;
        return Vec{std::cos(snapped), std::sin(snapped)};
    };
    std::vector<PicturePoint> out;
    std::size_t copied = 0; // centre points before this are in `out`
    for (std::size_t k = 0; k + 1 < stretches.size(); ++k) {
        const std::size_t aEnd = stretches[k].second;
        const std::size_t bStart = stretches[k + 1].first;
        std::size_t aFrom = aEnd;
        while (aFrom > stretches[k].first &&
               length(between(centre[aFrom - 1], centre[aEnd])) <= kFitLength) {
            --aFrom;
        }
        std::size_t bTo = bStart;
        while (bTo < stretches[k + 1].second &&
               length(between(centre[bStart], centre[bTo + 1])) <= kFitLength) {
            ++bTo;
        }
        // The last cuts before a junction already see what it turns into: left out of the fit.
        // A short stretch's far end is a junction too (the riser of a step): its cuts there are
        // left out as well, a cut at a time from either end, so a stretch with few cuts keeps
        // its middle ones, not those nearer one of its junctions.
        auto fitted = [&](std::size_t first, std::size_t last, PicturePoint firstJunction,
                          PicturePoint lastJunction, bool lastSideFirst) {
            bool lastSide = lastSideFirst;
            for (int still = 0; still < 2 && last - first + 1 > kLeast; lastSide = !lastSide) {
                if (lastSide && length(between(centre[last], lastJunction)) < width) {
                    --last;
                    still = 0;
                } else if (!lastSide && length(between(centre[first], firstJunction)) < width) {
                    ++first;
                    still = 0;
                } else {
                    ++still;
                }
            }
            return std::pair{first, last};
        };
        const auto [aFitFrom, aFitEnd] =
            fitted(aFrom, aEnd, centre[stretches[k].first], centre[aEnd], true);
        const auto [bFitStart, bFitTo] =
            fitted(bStart, bTo, centre[bStart], centre[stretches[k + 1].second], false);
        const std::optional<FittedLine> in = fitLine(centre, aFitFrom, aFitEnd);
        const std::optional<FittedLine> onward = fitLine(centre, bFitStart, bFitTo);
        if (!in || !onward) {
            continue;
        }
        const PicturePoint a = centre[aEnd];
        const PicturePoint b = centre[bStart];
        const double gap = length(between(a, b));
        Vec u = settled(in->direction, length(between(centre[aFitFrom], centre[aFitEnd])));
        Vec v = settled(onward->direction, length(between(centre[bFitStart], centre[bFitTo])));
        // A short stretch (the riser of a small step) gives no sure direction: where it turns
        // nearly square from the other, it is taken as square, as plotted steps are.
        const double squareness = std::abs(u.x * v.x + u.y * v.y);
        if (squareness < std::sin(30 * std::numbers::pi / 180)) {
            const double sideB = u.x * v.y - u.y * v.x >= 0 ? 1 : -1;
            // Where both are short (a small step's riser and a short level), the longer leads.
            const double lengthA = length(between(centre[aFrom], centre[aEnd]));
            const double lengthB = length(between(centre[bStart], centre[bTo]));
            const bool shortA = lengthA < kFitLength - 1;
            const bool shortB = lengthB < kFitLength - 1;
            if (shortB && (!shortA || lengthB <= lengthA)) {
                v = {-u.y * sideB, u.x * sideB};
            } else if (shortA) {
                u = {v.y * sideB, -v.x * sideB};
            }
        }
        const double sine = u.x * v.y - u.y * v.x;
        const double cosine = u.x * v.x + u.y * v.y;
        std::vector<PicturePoint> corners;
        if (std::abs(sine) > std::sin(50 * std::numbers::pi / 180)) {
            // One corner, where the two stretches' lines cross: ahead of the one, behind the
            // other, within the junction, and on ink.
            const Vec ab = between(in->through, onward->through);
            const double t = (ab.x * v.y - ab.y * v.x) / sine;
            const PicturePoint corner{in->through.x + t * u.x, in->through.y + t * u.y};
            const Vec fromA = between(a, corner);
            const Vec toB = between(corner, b);
            const double reach = gap + width + 1;
            if (fromA.x * u.x + fromA.y * u.y > -0.5 && toB.x * v.x + toB.y * v.y > -0.5 &&
                length(fromA) <= reach && length(toB) <= reach &&
                field_.sample(corner.x, corner.y) >= kStrong) {
                corners.push_back(corner);
            }
        } else if (cosine > std::cos(10 * std::numbers::pi / 180)) {
            // Side by side: a riser across from the one to the other. Their mean way is the
            // surer: each fit leans a little where its last cuts see the riser.
            const Vec m = unit({u.x + v.x, u.y + v.y});
            const Vec normal{-m.y, m.x};
            const double offset = (onward->through.x - in->through.x) * normal.x +
                                  (onward->through.y - in->through.y) * normal.y;
            const double from = (a.x - in->through.x) * m.x + (a.y - in->through.y) * m.y;
            const double to = (b.x - in->through.x) * m.x + (b.y - in->through.y) * m.y;
            // A step's level ends at its riser: a stretch running on past it, beside the other
            // (a curve leaving a grid line at a shallow angle), makes no step.
            auto runsOnPastRiser = [&](double riser) {
                constexpr double kRunOn = 3.0; // pixels of ink in a row that show it
                const double clear = width + 1;
                for (const bool first : {true, false}) {
                    const double across = first ? 0 : offset;
                    const double lo = first ? riser + clear : from;
                    const double hi = first ? to : riser - clear;
                    double inked = 0;
                    for (double s = lo; s <= hi; s += 0.25) {
                        const double c = field_.sample(in->through.x + s * m.x + across * normal.x,
                                                       in->through.y + s * m.y + across * normal.y);
                        inked = c >= kStrong ? inked + 0.25 : 0;
                        if (inked >= kRunOn) {
                            return true;
                        }
                    }
                }
                return false;
            };
            if (std::abs(offset) >= std::min(width + 1, kLeastRise) && to > from) {
                // The riser's place along the stretches: the ink's centre halfway across.
                double mass = 0, moment = 0;
                for (double s = from; s <= to; s += 0.25) {
                    const double c = field_.sample(in->through.x + s * m.x + offset / 2 * normal.x,
                                                   in->through.y + s * m.y + offset / 2 * normal.y);
                    if (c >= kStrong) {
                        mass += c;
                        moment += c * s;
                    }
                }
                if (mass > 0 && !runsOnPastRiser(moment / mass)) {
                    const double s = moment / mass;
                    const PicturePoint low{in->through.x + s * m.x, in->through.y + s * m.y};
                    const PicturePoint high{low.x + offset * normal.x, low.y + offset * normal.y};
                    // Ink all the way up the riser.
                    bool inked = true;
                    for (double f = 0.2; f <= 0.81 && inked; f += 0.15) {
                        inked = field_.sample(low.x + f * offset * normal.x,
                                              low.y + f * offset * normal.y) >= kStrong;
                    }
                    if (inked) {
                        corners = {low, high};
                    }
                }
            }
        }
        if (corners.empty()) {
            continue;
        }
        // Cuts this near a corner see both of its arms: the corner stands for them.
        const double nearCorner = width + 1;
        std::size_t keptEnd = aEnd + 1;
        while (keptEnd > copied + 1 && keptEnd > stretches[k].first + 1 &&
               length(between(centre[keptEnd - 1], corners.front())) < nearCorner) {
            --keptEnd;
        }
        std::size_t keptStart = bStart;
        while (keptStart + 1 < stretches[k + 1].second &&
               length(between(centre[keptStart], corners.back())) < nearCorner) {
            ++keptStart;
        }
        out.insert(out.end(), centre.begin() + long(copied), centre.begin() + long(keptEnd));
        out.insert(out.end(), corners.begin(), corners.end());
        copied = keptStart;
    }
    out.insert(out.end(), centre.begin() + long(copied), centre.end());
    return out;
}

// `merged`: the last cuts were wider than the line, another line of its shade beside it.
std::optional<Arm> Tracker::bridge(PicturePoint from, Vec forward, double width, bool merged) const
{
    constexpr double kStraight = 25 * std::numbers::pi / 180;
    constexpr double kBackward = 130 * std::numbers::pi / 180;
    constexpr double kOpposite = 20 * std::numbers::pi / 180;
    constexpr double kRuleTurn = 8 * std::numbers::pi / 180;
    const double first = std::max(3.0, 1.5 * width + 2);
    for (double radius = first; radius <= options_.maxGap; radius += first / 2) {
        const std::vector<Arm> arms = armsOnCircle(from, radius, forward, width);
        // The arm the walk came in by: the one nearest straight back.
        const Arm *incoming = nullptr;
        for (const Arm &a : arms) {
            if (std::abs(a.turn) > kBackward &&
                (!incoming || std::abs(a.turn) > std::abs(incoming->turn))) {
                incoming = &a;
            }
        }
        std::vector<const Arm *> ahead;
        for (const Arm &a : arms) {
            if (std::abs(a.turn) <= kBackward) {
                ahead.push_back(&a);
            }
        }
        std::sort(ahead.begin(), ahead.end(),
                  [](const Arm *a, const Arm *b) { return std::abs(a->turn) < std::abs(b->turn); });
        // The straightest way on that is no rule across the picture met at an angle (a frame,
        // an axis, a grid line of the line's colour), even where blur or a turned scan makes a
        // rule look like a way on. Only arms as straight as the one taken are asked about.
        // Where two arms run on nearly straight (a rule parting from the line at a shallow
        // angle), a rule the line was not on is none of its way either.
        const bool twoWaysOn = std::count_if(ahead.begin(), ahead.end(), [&](const Arm *a) {
                                   return std::abs(a->turn) <= kStraight;
                               }) >= 2;
        const auto way = std::find_if(ahead.begin(), ahead.end(), [&](const Arm *a) {
            if (twoWaysOn && ruleBeside(*a, from, width, merged)) {
                return false;
            }
            return std::abs(a->turn) <= kRuleTurn ||
                   !ruleAcross(a->point, a->direction, forward, from);
        });
        if (way == ahead.end()) {
            continue;
        }
        if (std::abs((*way)->turn) <= kStraight) {
            return **way; // the line goes on: past a gap, a marker, a crossing
        }
        // A corner: the line turns, joined to it by ink. An arm that has an opposite arm (other
        // than the way in) belongs to a line passing by, a frame met side-on: no corner.
        const Arm &turn = **way;
        const bool passing = std::any_of(arms.begin(), arms.end(), [&](const Arm &a) {
            return &a != &turn && &a != incoming &&
                   std::abs(std::remainder(a.turn - turn.turn - std::numbers::pi,
                                           2 * std::numbers::pi)) <= kOpposite;
        });
        if (passing || continuesBehind(turn, from, forward, radius, width)) {
            continue;
        }
        if (inkConnected(from, turn.point, radius)) {
            // The way on is the new stretch's own, not the chord from the junction that cut
            // the corner: seen where the arm crosses a slightly larger circle.
            Arm onward = turn;
            for (const Arm &further : armsOnCircle(from, radius + 3, turn.direction, width)) {
                if (std::abs(further.turn) < 30 * std::numbers::pi / 180) {
                    onward.direction = unit(between(turn.point, further.point));
                    break;
                }
            }
            return onward;
        }
    }
    return std::nullopt;
}

Tracker::Walk Tracker::walk(PicturePoint start, Vec direction, double width, bool watchForLoop)
{
    Walk result;
    // Where the walk has been, by whole pixel, with how far it had come there: a walk that comes
    // back onto its own way (round a small closed mark, the outline of a hollow marker) stops.
    std::unordered_map<long long, double> visited;
    auto cellOf = [](int x, int y) {
        return (static_cast<long long>(y) << 32) ^ (x & 0xffffffffLL);
    };
    PicturePoint pos = start;
    Vec dir = unit(direction);
    std::deque<PicturePoint> recent{start};
    std::deque<double> widths{width};
    double travelled = 0;
    int blindBridges = 0;            // bridges in a row that landed on no clean cut
    int widerInARow = 0;             // points in a row measured wider than the line
    PicturePoint lastNarrow = start; // the last point measured no wider than the line
    // Those wider points are the line merged with another line that ran beside it.
    bool mergedWithInkBeside = false;
    Vec wayIntoMerge = dir;    // the way the line ran before its cuts widened
    int besideBlindCorner = 0; // cuts still to come within the join of a corner reached blind
    // Where the cuts stopped being clean, and the way the line came there.
    struct Junction {
        PicturePoint at;
        Vec way;
    };
    std::optional<Junction> wayIntoJunction;

    // Moves on to p; a measured point (with the line's width there) is also a point of the line.
    auto moveTo = [&](PicturePoint p, std::optional<double> measuredWidth, bool twoLines = false) {
        travelled += length(between(pos, p));
        pos = p;
        recent.push_back(p);
        if (recent.size() > 8) {
            recent.pop_front();
        }
        const Vec chord = between(recent.front(), p);
        if (length(chord) > 1.5) {
            dir = unit(chord);
        }
        if (!measuredWidth) {
            return;
        }
        result.points.push_back(p);
        result.doubled.push_back(twoLines);
        const bool wider = *measuredWidth > 1.1 * width + 0.1;
        result.wide.push_back(wider);
        // A cut a little wider than the line (another line of nearly its shade close beside
        // it) says nothing of its width, unless the line stays that wide, and never where
        // another line ran beside it just before (a nearly level curve merging with a grid row
        // for long).
        if (wider && ++widerInARow < int(kWiderAtLeast)) {
            if (widerInARow == 1) {
                wayIntoMerge = dir;
                mergedWithInkBeside = inkBeside(lastNarrow, dir, width);
            }
            return;
        }
        if (wider && mergedWithInkBeside) {
            return;
        }
        if (!wider) {
            lastNarrow = p;
        }
        widerInARow = 0;
        widths.push_back(*measuredWidth);
        if (widths.size() > 16) {
            widths.pop_front();
        }
        std::vector<double> sorted(widths.begin(), widths.end());
        std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
        width = sorted[sorted.size() / 2];
    };

    while (true) {
        if (++steps_ % 256 == 0 && hooks_.stopRequested()) {
            cancelled_ = true;
            return result;
        }
        if (steps_ > stepLimit_) {
            return result;
        }
        const Axis axis = axisOf(dir);
        const double m = axis == Axis::Columns ? pos.x : pos.y;
        const double n = axis == Axis::Columns ? pos.y : pos.x;
        const double dm = axis == Axis::Columns ? dir.x : dir.y;
        const double dn = axis == Axis::Columns ? dir.y : dir.x;
        const int next = dm > 0 ? int(std::floor(m + 1e-6)) + 1 : int(std::ceil(m - 1e-6)) - 1;
        const double predicted = n + (next - m) * dn / dm;
        if (next < 0 || next >= majorSize(axis) || predicted < -0.5 ||
            predicted > minorSize(axis) - 0.5) {
            return result; // the picture's edge
        }
        const double cosine = std::abs(dm);
        const double expected = width / std::max(cosine, 0.5);
        const std::optional<Cut> cut =
            measure(axis, next, predicted, 0.8 + 0.5 * expected, int(std::ceil(3 * expected)) + 6);
        // Merged with a line of its shade beside it, the line's cut widens to both lines side by
        // side, touching, before they part: still the way on, its point one of the merged ones.
        const bool besideAnother = widerInARow >= kTouchingAfter && cut && !cut->overlong &&
                                   std::abs(cut->centre - predicted) <= 0.6 + 0.3 * expected &&
                                   cut->mass > 1.35 * expected + 0.5 &&
                                   cut->mass <= 2 * expected + 1;
        if (clean(cut, predicted, expected) || besideAnother) {
            const PicturePoint p = pointOf(axis, next, cut->centre);
            // Out of a junction onto a rule across the picture: the line ended at the junction
            // (its frame or axis, met at an angle, even where they merge into one stroke).
            if (wayIntoJunction && ruleAcross(p, dir, wayIntoJunction->way, wayIntoJunction->at) &&
                !goesOnPast(p, wayIntoJunction->way, *ruleMet_, width)) {
                endOnRule(result.points, wayIntoJunction->way, width);
                return result;
            }
            // Narrow again after running merged with a rule met at an angle, on the rule alone
            // and with none of the line's ink going on past it: the line ended merged with it.
            if (widerInARow > 0 && cut->mass * cosine <= 1.1 * width + 0.1) {
                if (const auto rule = endsMergedWithRule(pos, Arm{p, dir}, wayIntoMerge, width)) {
                    apartFromRule(result, *rule, p, wayIntoMerge, width);
                    result.endedMergedWithRule = true;
                    return result;
                }
            }
            wayIntoJunction.reset();
            blindBridges = 0;
            // Just past a corner reached blind, a cut wider than the line is the blurred join of
            // riser and level, its centre pulled towards the riser: the line goes on as the
            // corner's way out said.
            const bool joinOfCorner =
                besideBlindCorner > 0 && cut->mass * cosine > 1.1 * width + 0.1;
            besideBlindCorner = std::max(0, besideBlindCorner - 1);
            if (joinOfCorner) {
                moveTo(pointOf(axis, next, predicted), std::nullopt);
            } else {
                moveTo(p, cut->mass * cosine, !clean(cut, predicted, expected));
            }
        } else {
            if (!wayIntoJunction) {
                wayIntoJunction = Junction{pos, dir};
            }
            ruleMet_.reset();
            besideBlindCorner = 0;
            const std::optional<Arm> arm = bridge(pos, dir, width, widerInARow > 0);
            if (!arm) {
                endOnRule(result.points, wayIntoJunction ? wayIntoJunction->way : dir, width);
                return result; // the line's end, or a line met side-on
            }
            // Merged with a rule it met at an angle, the line ends where its cuts are lost and it
            // does not go on its own way: the rule is the only way on, and none of the line's.
            if (widerInARow > 0) {
                if (const auto rule = endsMergedWithRule(pos, *arm, wayIntoMerge, width)) {
                    apartFromRule(result, *rule, arm->point, wayIntoMerge, width);
                    result.endedMergedWithRule = true;
                    return result;
                }
            }
            const bool straight = std::abs(arm->turn) <= 25 * std::numbers::pi / 180;
            // A turn back onto the line already followed (past the end of a step curve, its
            // last riser lies near) is no way on: the line ends here.
            if (!straight) {
                const std::size_t look = std::min<std::size_t>(result.points.size(), 96);
                const bool onItsWay =
                    std::any_of(result.points.end() - long(look), result.points.end(),
                                [&](const PicturePoint &p) {
                                    return length(between(p, arm->point)) < width + 1;
                                });
                if (onItsWay) {
                    endOnRule(result.points, wayIntoJunction ? wayIntoJunction->way : dir, width);
                    return result;
                }
            }
            // Centre the landing point across the line, in the arm's own direction.
            const Axis landing = axisOf(arm->direction);
            const double lm = landing == Axis::Columns ? arm->point.x : arm->point.y;
            const double ln = landing == Axis::Columns ? arm->point.y : arm->point.x;
            const int major = int(std::lround(lm));
            const double ldm = landing == Axis::Columns ? arm->direction.x : arm->direction.y;
            const double ldn = landing == Axis::Columns ? arm->direction.y : arm->direction.x;
            const double lpred = ln + (major - lm) * ldn / ldm;
            const double lexpected = width / std::max(std::abs(ldm), 0.5);
            const std::optional<Cut> landed = measure(landing, major, lpred, 0.8 + 0.5 * lexpected,
                                                      int(std::ceil(3 * lexpected)) + 6);
            if (length(between(pos, arm->point)) < 1.0) {
                return result; // no way on
            }
            if (!straight) {
                recent.clear(); // the way in says nothing of the way out of a corner
            }
            // Where the line comes back into view in full, the landing point is one of its points.
            if (clean(landed, lpred, lexpected)) {
                const PicturePoint p = pointOf(landing, major, landed->centre);
                if (wayIntoJunction &&
                    ruleAcross(p, arm->direction, wayIntoJunction->way, wayIntoJunction->at) &&
                    !goesOnPast(p, wayIntoJunction->way, *ruleMet_, width)) {
                    endOnRule(result.points, wayIntoJunction->way, width);
                    return result;
                }
                blindBridges = 0;
                moveTo(p, landed->mass * std::max(std::abs(ldm), 0.5));
            } else if (++blindBridges > 3) {
                return result; // what lies ahead is not this line
            } else {
                moveTo(arm->point, std::nullopt);
                if (!straight) {
                    besideBlindCorner = int(std::ceil(width)) + 1;
                }
            }
            if (!straight) {
                dir = arm->direction;
            }
        }
        const int cx = int(std::lround(pos.x));
        const int cy = int(std::lround(pos.y));
        bool backOnItsWay = false;
        for (int dy = -1; dy <= 1 && !backOnItsWay; ++dy) {
            for (int dx = -1; dx <= 1 && !backOnItsWay; ++dx) {
                const auto seen = visited.find(cellOf(cx + dx, cy + dy));
                backOnItsWay = seen != visited.end() &&
                               seen->second < travelled - (4 * width + 16) &&
                               std::hypot(dx, dy) <= 1.0;
            }
        }
        visited.emplace(cellOf(cx, cy), travelled);
        if (backOnItsWay && !(watchForLoop && length(between(pos, start)) < 2 * width + 3)) {
            return result;
        }
        if (watchForLoop && travelled > 6 * width + 12 &&
            length(between(pos, start)) < std::max(1.2, 0.75 * width) &&
            dir.x * direction.x + dir.y * direction.y > 0.5) {
            if (!result.points.empty() && result.points.back() == pos) {
                result.points.pop_back(); // the start point itself closes the loop
                if (result.wide.size() > result.points.size()) {
                    result.wide.pop_back();
                }
                if (result.doubled.size() > result.points.size()) {
                    result.doubled.pop_back();
                }
            }
            result.closed = true;
            return result;
        }
    }
}

LineTrace Tracker::trace(PicturePoint press)
{
    LineTrace trace;
    const std::optional<PicturePoint> seed = seedPixel(press);
    if (!seed) {
        return trace;
    }
    const int sx = int(seed->x);
    const int sy = int(seed->y);
    const std::optional<Cut> column = measure(Axis::Columns, sx, sy, 0.5, 40);
    const std::optional<Cut> row = measure(Axis::Rows, sy, sx, 0.5, 40);
    if (!column || !row) {
        return trace;
    }
    const Axis axis = column->mass <= row->mass ? Axis::Columns : Axis::Rows;
    const int major = axis == Axis::Columns ? sx : sy;
    const Cut &across = axis == Axis::Columns ? *column : *row;
    // The line's slope from the cuts two pixels either side.
    const std::optional<Cut> before = measure(axis, major - 2, across.centre, 2.5, 40);
    const std::optional<Cut> after = measure(axis, major + 2, across.centre, 2.5, 40);
    double slope = 0;
    if (before && after) {
        slope = (after->centre - before->centre) / 4;
    } else if (after) {
        slope = (after->centre - across.centre) / 2;
    } else if (before) {
        slope = (across.centre - before->centre) / 2;
    }
    const Vec direction = unit(axis == Axis::Columns ? Vec{1, slope} : Vec{slope, 1});
    const double width = across.mass / std::sqrt(1 + slope * slope);
    const PicturePoint start = pointOf(axis, major, across.centre);

    Walk forward = walk(start, direction, width, true);
    forward.dropDoubledEnd();
    forward.replaceMerged(kWiderAtLeast, width, *this);
    if (cancelled_) {
        trace.outcome = TraceOutcome::Cancelled;
        return trace;
    }
    if (forward.closed) {
        trace.closed = true;
        trace.centre.push_back(start);
        trace.centre.insert(trace.centre.end(), forward.points.begin(), forward.points.end());
        const auto leftmost = std::min_element(
            trace.centre.begin(), trace.centre.end(),
            [](const PicturePoint &a, const PicturePoint &b) { return a.x < b.x; });
        std::rotate(trace.centre.begin(), leftmost, trace.centre.end());
    } else {
        Walk backward = walk(start, {-direction.x, -direction.y}, width, false);
        backward.dropDoubledEnd();
        backward.replaceMerged(kWiderAtLeast, width, *this);
        if (cancelled_) {
            trace.outcome = TraceOutcome::Cancelled;
            return trace;
        }
        trace.centre.assign(backward.points.rbegin(), backward.points.rend());
        trace.centre.push_back(start);
        trace.centre.insert(trace.centre.end(), forward.points.begin(), forward.points.end());
        const PicturePoint &a = trace.centre.front();
        const PicturePoint &b = trace.centre.back();
        if (b.x < a.x || (b.x == a.x && b.y < a.y)) {
            std::reverse(trace.centre.begin(), trace.centre.end());
        }
        trace.centre = withCorners(trace.centre, width);
    }
    if (trace.centre.size() < 3) {
        trace.centre.clear();
        trace.closed = false;
        trace.outcome = TraceOutcome::TooShort;
        return trace;
    }
    trace.outcome = TraceOutcome::Traced;
    return trace;
}

// Places on the line's ink a few pixels round a press, where a trace may start instead: the
// middle of each run of ink crossed by circles about it.
std::vector<PicturePoint> startsAround(const CoverageField &field, PicturePoint press)
{
    std::vector<PicturePoint> starts;
    for (const double radius : {4.0, 7.0, 10.0}) {
        const int n = int(std::ceil(2 * std::numbers::pi * radius / 0.5));
        std::vector<bool> inked(std::size_t(n), false);
        for (int k = 0; k < n; ++k) {
            const double a = 2 * std::numbers::pi * k / n;
            inked[std::size_t(k)] = field.sample(press.x + radius * std::cos(a),
                                                 press.y + radius * std::sin(a)) >= kStrong;
        }
        const auto gap = std::find(inked.begin(), inked.end(), false);
        if (gap == inked.end()) {
            continue;
        }
        const int start = int(gap - inked.begin());
        for (int i = 0; i < n;) {
            if (!inked[std::size_t((start + i) % n)]) {
                ++i;
                continue;
            }
            const int first = i;
            while (i < n && inked[std::size_t((start + i) % n)]) {
                ++i;
            }
            const double a = 2 * std::numbers::pi * (start + (first + i - 1) / 2.0) / n;
            starts.push_back({press.x + radius * std::cos(a), press.y + radius * std::sin(a)});
        }
    }
    return starts;
}

// The distance from a press to the nearest pixel a trace could start on, as the trace seeks it.
double toInk(const CoverageField &field, PicturePoint press)
{
    double nearest = 1e9;
    for (int y = int(std::lround(press.y)) - 8; y <= int(std::lround(press.y)) + 8; ++y) {
        for (int x = int(std::lround(press.x)) - 8; x <= int(std::lround(press.x)) + 8; ++x) {
            if (field.at(x, y) >= 0.3f) {
                nearest = std::min(nearest, std::hypot(x - press.x, y - press.y));
            }
        }
    }
    return nearest;
}

} // namespace

LineTrace traceLine(const CoverageField &field, PicturePoint press, const TraceOptions &options,
                    const WorkHooks &hooks)
{
    LineTrace traced = Tracker(field, options, hooks).trace(press);
    if (traced.outcome != TraceOutcome::TooShort || !options.fromInkBeside) {
        return traced;
    }
    // Pressed where the line can give no way to follow (where a grid line crosses it, on a
    // step's short riser between two corners), the line is traced from its ink a few pixels
    // off, and taken where that trace runs through the press.
    const double reach = toInk(field, press) + 2.5;
    std::optional<LineTrace> best;
    for (const PicturePoint &start : startsAround(field, press)) {
        LineTrace another = Tracker(field, options, hooks).trace(start);
        if (another.outcome == TraceOutcome::Cancelled) {
            return another;
        }
        // Its points run through the press: a corner's points may lie either side of it.
        bool throughPress = false;
        for (std::size_t i = 0; i < another.centre.size() && !throughPress; ++i) {
            const PicturePoint a = another.centre[i];
            const PicturePoint b = another.centre[i + 1 < another.centre.size() ? i + 1 : i];
            const Vec ab = between(a, b);
            const double l2 = ab.x * ab.x + ab.y * ab.y;
            const double t =
                l2 > 0
                    ? std::clamp(((press.x - a.x) * ab.x + (press.y - a.y) * ab.y) / l2, 0.0, 1.0)
                    : 0.0;
            throughPress = std::hypot(a.x + t * ab.x - press.x, a.y + t * ab.y - press.y) <= reach;
        }
        if (another.outcome == TraceOutcome::Traced && throughPress &&
            (!best || another.centre.size() > best->centre.size())) {
            best = std::move(another);
        }
    }
    return best ? *best : traced;
}

} // namespace tarlen
