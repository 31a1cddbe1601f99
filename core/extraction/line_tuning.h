#pragma once

#include <cstddef>
#include <numbers>

namespace tarlen::tracing {

// The line tracker's tuning, in one place. Lengths are in pixels, coverages from 0 (background)
// to 1 (the mark's full colour), angles in radians.
struct LineTuning {
    // Cuts across the line.
    float strong = 0.25f; // a pixel this covered anchors a cut
    float faint = 0.03f;  // a cut's run extends over pixels at least this covered
    int seedReach = 8;    // how far from a press the first pixel of the line is looked for
    // A shaded band beside the line: pixels this many in a row within this much of one another,
    // no stronger than this, are a shelf the line lies on, not the line.
    int shelfLength = 3;
    float shelfEven = 0.03f;
    float shelfStrongest = 0.45f;
    // Cuts in a row wider than the line after which it is taken to be that wide.
    std::size_t widerAtLeast = 24;
    // Cuts in a row wider than the line after which one holding two lines side by side, touching,
    // is still the way on: a line merged with a row for a stretch parts from it so; one that
    // crosses itself or another line at an angle widens at once.
    int touchingAfter = 4;

    // Bridges across gaps, crossings and corners: the turns an arm leaving the junction may take.
    double straight = 25 * std::numbers::pi / 180;  // an arm turned this little goes straight on
    double backward = 130 * std::numbers::pi / 180; // one turned further is the way the walk came
    // A run of ink round a junction's circle is two arms where it dips below this share of the
    // lesser peak either side, in a run this much wider than the line.
    float armValley = 0.55f;
    double armSplitWider = 2.0;
    // A straight arm that wide (the line and a short rule leaving beside it, merged) is looked
    // at again out to this many times the first radius, where the two have parted.
    double partingWithin = 2.0;
    // An arm this near straight opposite a turning one makes it a line passing by, no corner.
    double opposite = 20 * std::numbers::pi / 180;
    // So does one as far from opposite as this whose chord to the turning one is inked all along
    // and passes within the line's width and this of the junction (a bar beside the line's end).
    double passingAskew = 75 * std::numbers::pi / 180;
    double passingBeside = 1.0;
    double ruleTurn = 8 * std::numbers::pi / 180; // an arm turned this little is taken on a rule
    double pastMarker = 3; // how far a line going on through a marker is inked past its edge
    // A tick: a stub leaving a rule at least this near square to it, at most this long.
    double tickSquare = 60 * std::numbers::pi / 180;
    double tickLongest = 12;
    // A dashed line: straight bridges over empty gaps in a row, each within this of the one
    // before, ...
    double dashSpacing = 40;
    double dashGapsAlike = 3;   // ... bridging gaps this near in length ...
    std::size_t dashesSeen = 2; // ... this many, give its rhythm
    double dashGapsAhead = 1.5; // how many of its gaps ahead the next dash is looked for
    float bare = 0.25f;         // a gap's paper holds at most this much of the mark's colour
    float fullInk = 0.8f;       // the line's own ink beside a gap holds at least this much
    double leastDot = 0.2;      // a dot's cut holds at least this much of the line's ink
    double dashStraighter = 5 * std::numbers::pi / 180; // a farther arm must run on this straighter

    // Rules across the picture (frames, axes, grid lines) the line meets.
    double ruleSameWay = 0.9;  // cosine of the widest angle between hint and rule, 25 deg
    double lineClosely = 0.99; // the same for a line that is no rule, 8 deg
    double onLine = 1.0;       // pixels from a straight line's middle that lie on it
    double ruleParallel = 8 * std::numbers::pi / 180; // a line this near the way is no rule across
    double ruleBeyond = 12;                           // how far a rule runs on past the junction
    double onRule = 1.0;          // pixels from the rule's middle line that lie on it
    double besideStep = 0.5;      // the step at which ink beside the line is looked for
    double pastRuleFarthest = 24; // how far ahead of a rule the line is looked for
    int pastRuleSeen = 4;         // samples in a row on ink that show it there
    double mergedAngle = 8 * std::numbers::pi / 180; // a rule met more slantly than this
    std::size_t apartWay = 3;    // points the way on is taken from, apart from a rule
    double toldBesideRule = 0.2; // least ink clear of the rule that tells the line is there

    // Step corners put back where the walk bridged them.
    double cornerJoined = 1.6;          // points at most this far apart are one clean stretch
    double cornerFitLength = 8;         // how much of a stretch near the junction is fitted
    std::size_t cornerStretchLeast = 3; // points a stretch needs to give a direction
    // A slant stretch shorter than this is the inside of a corner, its cuts pulled by both arms.
    double cornerShortest = 3.5;
    // The smallest riser taken for a step: a line's width and a pixel, but no more than this
    // where blur makes the line look wider than it was drawn.
    double leastRise = 2.0;
    double squareWayNear = 16 * std::numbers::pi / 180; // a short stretch this near is squared
    double riserRunOn = 3.0; // pixels of ink in a row that show a level running on past a riser

    // Stretches a bridge left without points, measured across the way between its ends.
    double bridgedLongest = 2.5; // points farther apart than this have a stretch between
    double acrossMargin = 2.0;   // the cut reaches this far beyond the line's half width
    float acrossBare = 0.1f;     // beside the line's own ink it holds at most this much colour
    double acrossLeast = 0.6;    // it holds at least this share of the line's width of ink
    double acrossOff = 0.6;      // its middle lies at most this far from the way

    // Stretches merged with another line of the line's shade, taken across.
    double mergedSupport = 16;       // how far each side's cuts are fitted
    double mergedLongestJump = 7;    // between a side's cuts
    std::size_t mergedSideLeast = 4; // cuts a side needs for the fit
    double mergedFitsWithin = 0.35;  // RMS distance of the cuts from the fit
    // A line touching another of its width along one side is followed on the parabola through
    // its clean cuts this far back.
    double bentSupport = 40;
    int touchingSeen = 4; // merged cuts on past the first that show the two touching
};

inline constexpr LineTuning kLineTuning{};

} // namespace tarlen::tracing
