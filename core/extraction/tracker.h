#pragma once

#include "core/extraction/line_tracker.h"
#include "core/extraction/line_tuning.h"
#include "core/extraction/straight_lines.h"
#include "core/extraction/trace_geometry.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace tarlen::tracing {

// One trace of a line from a press: the walk both ways along it, what it does where it meets a
// rule across the picture, and the corners put back where it bridged them.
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
        void replaceMerged(std::size_t longest, double width, const Tracker &tracker);

        // The line across the merged cuts first to end - 1, about a point a pixel, where it runs
        // on smoothly: a cubic fitted to its clean cuts on both sides, or, where one side has
        // too few for a fit (another merged stretch follows close), the straight way between
        // the clean ends when the other side runs on that way. Nothing where the line turns
        // there (a corner) or bends more than a cubic follows.
        std::optional<std::vector<PicturePoint>> continuedAcross(std::size_t first,
                                                                 std::size_t end) const;
    };

    float coverage(Axis axis, int major, int minor) const
    {
        return axis == Axis::Columns ? field_.at(major, minor) : field_.at(minor, major);
    }
    // Whether two pixels are read against papers that tell apart as the mark's ink: a shaded
    // band that fills a block of the picture is taken for that block's paper, and beside the
    // block it is ink.
    bool otherPaper(Axis axis, int major, int minor, int otherMajor, int otherMinor) const
    {
        const PicturePoint a = pointOf(axis, major, minor);
        const PicturePoint b = pointOf(axis, otherMajor, otherMinor);
        if (!field_.view().contains(int(a.x), int(a.y)) ||
            !field_.view().contains(int(b.x), int(b.y))) {
            return false;
        }
        const Rgb p = field_.backgroundAt(int(a.x), int(a.y));
        const Rgb q = field_.backgroundAt(int(b.x), int(b.y));
        const Rgb mark = field_.mark();
        return std::max(unmixCoverage(p, mark, q, field_.tolerance()),
                        unmixCoverage(q, mark, p, field_.tolerance())) >= kLineTuning.faint;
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
    // One walk along the line from a start point: its state from step to step.
    class Walker;
    Walk walk(PicturePoint start, Vec direction, double width, bool watchForLoop);
    std::optional<Arm> bridge(PicturePoint from, Vec forward, double width, bool merged,
                              std::optional<double> dashGap = std::nullopt) const;
    // The arm a walk came in by round a junction: the one nearest straight back.
    static const Arm *wayIn(const std::vector<Arm> &arms);
    // The arms leaving a junction ahead, straightest first.
    static std::vector<const Arm *> waysAhead(const std::vector<Arm> &arms);
    // The straightest way on that is no rule across the picture met at an angle (a frame, an
    // axis, a grid line of the line's colour), even where blur or a turned scan makes a rule
    // look like a way on; only arms as straight as the one taken are asked about. Its index in
    // `ahead`, its size where there is none.
    std::size_t firstWayOn(const std::vector<const Arm *> &ahead, PicturePoint from, Vec forward,
                           double width, bool merged) const;
    // `blobAhead`, where given, is set when a run too wide for a line lies straight ahead (a
    // marker on the line, seen from its edge).
    std::vector<Arm> armsOnCircle(PicturePoint centre, double radius, Vec forward, double width,
                                  bool *blobAhead = nullptr) const;
    bool inkConnected(PicturePoint from, PicturePoint to, double radius) const;
    // An arm's own way, from where it crosses circles a pixel either side of its own.
    Vec ownWay(const Arm &arm, PicturePoint from, double radius, double width) const;
    // Whether ink runs on unbroken along an arm's way for `reach` from where it leaves.
    bool inkedOnAlong(const Arm &arm, double reach) const;
    // How far straight ahead the first bare paper past the ink of a marker on the line lies,
    // within `radius`; nothing where the line goes on straight through it.
    std::optional<double> markerFarSide(PicturePoint from, Vec forward, double radius) const;
    // Whether a turn met past a marker on the line straight ahead is the line's corner at the
    // marker: none of the line goes on straight through it, and the arm's own line leaves from
    // the marker's middle with no ink going on past its edge the other way (a rule through the
    // marker, its error bar).
    bool cornerAtMarker(const Arm &turn, PicturePoint from, Vec forward, double radius,
                        double width) const;
    // Whether an arm straight ahead past a marker on the line has an own line turned from the
    // way in, where none of the line goes on straight through the marker.
    bool turnsPastMarker(const Arm &on, PicturePoint from, Vec forward, double radius,
                         double width) const;
    // Such an arm as the line's corner at the marker, along its own way; nothing where it is a
    // rule through the marker (its error bar).
    std::optional<Arm> cornerPastMarker(const Arm &on, PicturePoint from, Vec forward,
                                        double radius, double width) const;
    // The way straight on where a turning arm wider than the line reaches straight ahead round
    // its circle: the line going on merged with a rule leaving it at a shallow angle (a bar
    // across a steep line), taken straight on where farther out the two part.
    std::optional<Arm> straightOnMerged(const Arm &turn, PicturePoint from, Vec forward,
                                        double radius, double width) const;
    // On a dashed line, whether a straight way is no dash of it: merged with another line of
    // its colour, or running on unbroken past where its next gap should be.
    bool notItsDash(const Arm &arm, double width) const;
    // The straightest of `ahead` from `first` on that is the line's corner at a marker.
    const Arm *cornerAtMarkerAmong(const std::vector<const Arm *> &ahead, std::size_t first,
                                   PicturePoint from, Vec forward, double radius,
                                   double width) const;
    // The way out of a corner the line turns at, joined to it by ink; nothing where the arm
    // belongs to a line passing by behind the junction or is a tick off a rule.
    std::optional<Arm> cornerOut(const Arm &turn, PicturePoint from, Vec forward, double radius,
                                 double width) const;
    Arm outOfCorner(const Arm &turn, PicturePoint from, double radius, double width) const;
    // Ink of the mark's colour all along the straight way from a to b.
    bool inkedBetween(PicturePoint a, PicturePoint b) const;
    bool passingBy(const Arm &turn, const std::vector<Arm> &arms, const Arm *incoming,
                   PicturePoint from, double width) const;
    bool continuesBehind(const Arm &arm, PicturePoint from, Vec forward, double radius,
                         double width) const;
    std::optional<StraightRun> fullLengthRuleThrough(PicturePoint at, Vec hint) const;
    std::optional<StraightRun> ruleAcross(PicturePoint at, Vec along, Vec way,
                                          PicturePoint junction) const;
    void endOnRule(std::vector<PicturePoint> &points, Vec way, double width) const;
    bool endBesideRule(std::vector<PicturePoint> &points, Vec way, double width,
                       double toMiddle) const;
    bool ruleBeside(const Arm &arm, PicturePoint from, double width, bool merged) const;
    bool tickOffRule(const Arm &turn, double radius) const;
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

// The trace with points put where a bridge between two of its points left a stretch of the line
// without them (it ran close beside an error bar, a crossing line): measured across the way
// between them, where a cut holds the line alone.
std::vector<PicturePoint> measuredAcrossBridges(const CoverageField &field,
                                                const std::vector<PicturePoint> &centre,
                                                double width);

} // namespace tarlen::tracing
