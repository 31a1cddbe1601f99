#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "core/extraction/marker_template.h"
#include "core/extraction/picture_view.h"

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tarlen {

// Markers of the picked marker's shape that touch or overlap, taken apart by that shape.
class ClumpSeparation {
public:
    ClumpSeparation(const CoverageField &field, const MarkerShape &picked);

    // The markers in the clump of marks at a pixel, when the clump is clearly larger than the
    // picked marker and holds more than one marker of its shape: found one by one where the
    // template best fits what earlier ones left unexplained, then each centred by a fit of the
    // template, joined to its neighbours as marks of one colour join. An empty list when the
    // clump was taken apart before; nothing when the pixel holds one marker, alone or beside
    // other marks (text, a line), to be centred as such.
    std::optional<std::vector<PicturePoint>> separate(int x, int y);

    // Whether the coverage round a centre is the picked marker's shape: it differs from the
    // template laid there by little, differences of a quarter coverage or less (a faint grid
    // line, a JPEG's noise, a soft edge a fraction of a pixel off) not counted.
    // A marker drawn without anti-aliasing is held against the template with its edges a pixel
    // free, as another rendering of the shape at another fraction of a pixel may put them.
    bool ofTheShape(PicturePoint centre) const;
    // Whether the picked marker is drawn without anti-aliasing.
    bool drawnHard() const { return shape_.hard(); }

private:
    const CoverageField &field_;
    MarkerTemplate shape_;
    int reach_ = 0;      // from a candidate to its marker's ink
    double fullest_ = 0; // the template's most covered cell
    std::vector<std::pair<int, int>> beside_;
    std::vector<std::pair<int, int>> footprint_;
    std::unordered_set<std::int64_t> separated_;
    std::unordered_set<std::int64_t> single_;
};

// When a press falls on a clump of touching or overlapping markers, the centre of a marker of
// their shape standing alone near the press, to be taken as the picked one: the nearest lone mark
// smaller than the clump whose shape takes the clump apart, one of its markers under the press.
// Nothing when the press is on a lone marker, or no such mark is near.
std::optional<PicturePoint> loneMarkerLike(const CoverageField &field, PicturePoint press);

// The picked marker's own ink, when a press fell where see-through markers overlap and took a
// darker colour than any pixel of the lone marker picked: its most covered pixel's colour. Nothing
// when the picked marker is covered as fully as the field's colour somewhere.
std::optional<Rgb> palerInk(const CoverageField &field, const MarkerShape &picked);

// The markers' own ink, when their pixels (the picked marker's footprint laid at each centre) show
// it clearly fuller than the field's colour: a thin outline may cover no pixel whole where its
// colour was sampled, and every coverage read in that paler colour comes out too high. Nothing
// when the field's colour is the markers'.
std::optional<Rgb> fullerInk(const CoverageField &field, const MarkerShape &picked,
                             const std::vector<PicturePoint> &centres);

} // namespace tarlen
