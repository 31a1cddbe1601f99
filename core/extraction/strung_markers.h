#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "core/extraction/picture_view.h"

#include <optional>
#include <vector>

namespace tarlen {

// The picked marker's body: its cells and two more all round (so its soft edge lies inside
// whatever fraction of a pixel a marker lies at), on a square of cells laid at the picked marker,
// with the cells where the picked marker's own line crosses them.
struct MarkerBody {
    PicturePoint anchor; // where the body lies when laid on the picked marker
    int x0 = 0;          // picture position of the first cell
    int y0 = 0;
    int side = 0;
    std::vector<float> inside;   // 1 on the body, 0 off it, row after row
    std::vector<float> coverage; // the picked marker's coverage on the body's cells
    std::vector<char> line;      // the cells where the picked marker's own line meets it
    // Those cells and, where a wide line meets a hollow marker's thin outline, a cell farther
    // round (its soft edge reaches along the outline): left out when markers are compared.
    std::vector<char> lineBroad;
    // An outline round a hole with its line seen leaving it: a line wider than the outline may
    // draw a rough centre along it.
    bool hollowOnItsLine = false;
    // The width of the line leaving such an outline.
    double lineWidth = 0;
    // The ink by which the picked marker differs from itself blurred by half a pixel: how much
    // its edges and corners change when read at another fraction of a pixel.
    double blurDifference = 0;
    // Drawn without anti-aliasing: a pixel at the marker's edge is wholly covered or blank by
    // where the marker falls, at any marker of the series.
    bool hard = false;
};

MarkerBody markerBody(const CoverageField &field, const MarkerShape &shape);

// A marker strung on a line near a start point, roughly: the centroid of the coverage seen
// through the body laid on the estimate, its line's pixels (ink beyond the body's edge, outward
// from the centre) and their mirror images through the estimate left out, until it settles.
std::optional<PicturePoint> roughCentre(const CoverageField &field, const MarkerBody &body,
                                        PicturePoint start);

// How a marker near a rough centre matches the picked one: the shift that lays the body on it
// best, each cell weighed down the more it differs (its line, at another angle at each marker,
// differs wholly), and how alike the two are where neither has its line.
struct BodyMatch {
    PicturePoint shift;   // the marker lies at the picked one's place plus this
    double likeness = 0;  // correlation over the cells that agree
    double massRatio = 0; // the marker's coverage over the picked one's, on those cells
    double agreeing = 0;  // the share of the body's cells that agree
    double unlike = 0;    // the share where it differs otherwise than by a line: another shape
    // The ink it has more or less than the picked marker, beyond the soft edge, standing out in
    // some directions from the rest, away from the two where the most differs (where lines
    // leave the two markers): another shape's corners or sides.
    double stray = 0;
    // Drawn without anti-aliasing: the share of the picked marker's wholly covered cells this
    // one covers only in part.
    double softWhereHard = 0;
};
// The cells the fit leaves out: the picked marker's line and a cell round it, or this marker's
// own line and a cell round it as well. A line about as wide as a small marker is thick, leaving
// it at another angle than the picked one's, differs only in part at its soft edge and may pull
// the fit by a third of a pixel.
enum class FitCells { WithoutPickedLine, WithoutEitherLine };
BodyMatch matchBody(const CoverageField &field, const MarkerBody &body, PicturePoint rough,
                    FitCells fitCells = FitCells::WithoutPickedLine);

// The centres of a strung series from the shifts of its markers: the picked marker's centre is
// the centroid of what the markers of the series cover, laid one on another (at each cell their
// middle value, of those without the line where some hold it), since the line meets each marker
// at another place. Whether the marker is its own mirror image through that centre.
struct SeriesPlaces {
    std::vector<PicturePoint> centres;
    bool symmetric = false;      // the marker is its own mirror image through its centre
    bool mirroredAcross = false; // its own mirror image across the upright line through it
    bool mirroredUpDown = false; // its own mirror image across the level line through it
    bool filled = false;         // covered at its centre: no outline round a hole
};
SeriesPlaces seriesCentres(const CoverageField &field, const MarkerBody &body,
                           const std::vector<PicturePoint> &shifts);

// A filled marker that is its own mirror image across the upright (level) line through its
// centre, near an estimate: its x (y) is the centroid of its rows (columns) that its line neither
// meets nor runs beside. Each such row is its own mirror image whatever fraction of a pixel the
// marker lies at, so the line pulls nothing; leaving out only the pixels where the line meets the
// marker's soft edge would (their mirror images are covered otherwise). An axis whose clear rows
// hold too little of the marker is left absent.
struct MirroredCentre {
    std::optional<double> x;
    std::optional<double> y;
};
MirroredCentre mirroredCentre(const CoverageField &field, const MarkerBody &body,
                              PicturePoint estimate, bool across, bool upDown);

} // namespace tarlen
