#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/marker_finder.h"
#include "core/extraction/picture_view.h"

#include <utility>
#include <vector>

namespace tarlen {

// What a marker of the series looks like: the picked marker's own coverage, cut out by its
// footprint, to be laid over marks where several markers touch or overlap.
class MarkerTemplate {
public:
    MarkerTemplate(const CoverageField &field, const MarkerShape &picked);

    // The template's coverage at picture pixel (x, y) when centred at `centre`, bilinear between
    // its cells, 0 outside it.
    double coverage(PicturePoint centre, int x, int y) const;
    // The same with how fast it changes as the centre moves right and down.
    struct Sample {
        double coverage = 0;
        double slopeX = 0;
        double slopeY = 0;
    };
    Sample sample(PicturePoint centre, int x, int y) const;
    // Whether picture pixel (x, y) lies in the footprint when centred at `centre`.
    bool inFootprint(PicturePoint centre, int x, int y) const;
    // The picture pixels the footprint may reach when centred at `centre`: first and last.
    std::pair<int, int> columns(PicturePoint centre) const;
    std::pair<int, int> rows(PicturePoint centre) const;

    // Where a neighbour's ink shows: the pixels just outside the footprint, within two pixels of
    // it, and the footprint's own pixels clear of the marker's ink, as offsets from the pixel
    // nearest its centre.
    std::vector<std::pair<int, int>> besideFootprint() const;
    // The footprint's pixels, as offsets from the pixel nearest its centre.
    std::vector<std::pair<int, int>> footprintOffsets() const;

    // Whether the picked marker stood clear of other marks: no ink at its footprint's edge (a
    // stub of a line it is strung on would be taken for part of its shape).
    bool standsAlone() const;

    // The template's cells: coverage (0 outside the footprint) and whether in the footprint,
    // cell (i, j) lying at picture pixel (x0 + i, y0 + j) when centred where the picked marker is.
    int side() const { return side_; }
    int x0() const { return x0_; }
    int y0() const { return y0_; }
    float cellCoverage(int i, int j) const { return cells_[std::size_t(j * side_ + i)]; }
    bool cellInFootprint(int i, int j) const { return footprint_[std::size_t(j * side_ + i)]; }

    // Whether the picture is soft, as a scan is: its edges rise over several cells, where a sharp
    // picture's rise in one or two (sharpness 0.47 and more, on a JPEG copy too; under 0.28 for a
    // blur of 0.8 pixel).
    bool soft() const { return sharpness_ < 0.35; }
    // Whether the picture is drawn without anti-aliasing (a bitmap plot, a fax): nearly every
    // cell of the marker wholly covered or blank, so that its edges are known only to the
    // nearest pixel, and another marker of the shape may come out a pixel wider or narrower.
    bool hard() const { return hard_; }
    double mass() const { return mass_; }
    int inkCells() const { return inkCells_; }
    // The box round its inked cells: columns and rows.
    int inkWidth() const { return inkWidth_; }
    int inkHeight() const { return inkHeight_; }
    PicturePoint centre() const { return centre_; }
    // Whether its ink fills the box round it, a rectangle of pixels wholly inked.
    bool fillsItsInkBox() const { return inkCells_ == inkWidth_ * inkHeight_; }

private:
    double cell(int i, int j) const;
    // Clears the cells not joined to the marker's own ink through covered pixels.
    void keepConnectedInk();

    PicturePoint centre_; // the picked marker's centre, in picture pixels
    int x0_ = 0;          // picture pixel of the first cell
    int y0_ = 0;
    int side_ = 0;
    std::vector<float> cells_; // coverage, 0 outside the footprint
    std::vector<char> footprint_;
    double mass_ = 0;
    // The squares of the steps of coverage between neighbouring cells over their sum: 1 where
    // every edge rises in one step, less the more cells it spreads over.
    double sharpness_ = 1;
    bool hard_ = false;
    int inkCells_ = 0;
    int inkWidth_ = 0;
    int inkHeight_ = 0;
};

} // namespace tarlen
