/*
 * Fits the picked marker to the size a photo's perspective gives another place. scaledShape maps
 * each new footprint cell back into the picked footprint and reads it bilinearly. matchAtScale
 * centres a candidate through that scaled shape. It then compares the candidate's coverage with
 * the picked marker's coverage resampled to that size.
 */
#include "core/extraction/marker_scale.h"

#include "core/extraction/marker_centring.h"

#include <algorithm>
#include <cmath>

namespace tarlen::markers {
namespace {

// A grid of cells read between its cells, 0 outside it.
double between(const std::vector<float> &cells, int side, double gx, double gy)
{
    // Bilinear read of the four cells round the point; gx 2.25 takes 0.75 of cell 2 and 0.25 of
    // cell 3.
    const int ix = int(std::floor(gx));
    const int iy = int(std::floor(gy));
    const double ax = gx - ix;
    const double ay = gy - iy;
    auto cell = [&](int i, int j) -> double {
        return i < 0 || j < 0 || i >= side || j >= side ? 0.0 : cells[std::size_t(j * side + i)];
    };
    return (cell(ix, iy) * (1 - ax) + cell(ix + 1, iy) * ax) * (1 - ay) +
           (cell(ix, iy + 1) * (1 - ax) + cell(ix + 1, iy + 1) * ax) * ay;
}

} // namespace

MarkerShape scaledShape(const MarkerShape &picked, double scale)
{
    MarkerShape shape = picked;
    shape.halfSize = picked.halfSize * scale;
    const int side = picked.footprintSide;
    // Side 11 at scale 1.2 gives ceil(13.2) + 2 = 16, a cell of margin each side, matching the −1
    // on the origins.
    shape.footprintSide = int(std::ceil(side * scale)) + 2;
    // The picked centre stays fixed while the origin's offset from it grows by `scale`.
    shape.footprintX0 =
        int(std::floor(picked.centre.x - (picked.centre.x - picked.footprintX0) * scale)) - 1;
    shape.footprintY0 =
        int(std::floor(picked.centre.y - (picked.centre.y - picked.footprintY0) * scale)) - 1;
    const std::size_t cells = std::size_t(shape.footprintSide) * std::size_t(shape.footprintSide);
    shape.footprint.assign(cells, 0);
    shape.ring.assign(cells, 0);
    for (int j = 0; j < shape.footprintSide; ++j) {
        for (int i = 0; i < shape.footprintSide; ++i) {
            // Where this cell's picture position stands in the picked marker's own size.
            const double x = picked.centre.x + (shape.footprintX0 + i - picked.centre.x) / scale;
            const double y = picked.centre.y + (shape.footprintY0 + j - picked.centre.y) / scale;
            const double gx = x - picked.footprintX0, gy = y - picked.footprintY0;
            const std::size_t k = std::size_t(j * shape.footprintSide + i);
            shape.footprint[k] = float(between(picked.footprint, side, gx, gy));
            if (!picked.ring.empty()) {
                shape.ring[k] = float(between(picked.ring, side, gx, gy));
            }
        }
    }
    // A picked shape without a ring keeps an empty one.
    if (picked.ring.empty()) {
        shape.ring.clear();
    }
    return shape;
}

std::optional<Match> matchAtScale(const CoverageField &field, const MarkerShape &picked,
                                  Candidate candidate, double scale)
{
    const MarkerShape shape = scaledShape(picked, scale);
    const std::optional<PicturePoint> centre = centroid(
        field, shape, PicturePoint{double(candidate.x), double(candidate.y)}, Centring::Plain);
    if (!centre) {
        return std::nullopt;
    }
    const int reach = int(std::ceil(shape.halfSize)) + 1;
    std::vector<float> model;
    // The model is read at 1/scale spacing about the picked centre, so its cells pair with the
    // candidate's whole-pixel cells below.
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            model.push_back(
                field.sample(picked.centre.x + dx / scale, picked.centre.y + dy / scale));
        }
    }
    // Radius 0 keeps the full square, in the model's order.
    const std::vector<float> seen = sampleAround(field, *centre, reach, 0.0);
    double modelMass = 0, mass = 0;
    for (std::size_t i = 0; i < model.size(); ++i) {
        modelMass += model[i];
        mass += seen[i];
    }
    const double score = correlation(model, seen);
    if (score < 0.8 || mass < 0.7 * modelMass || mass > 1.45 * modelMass) {
        return std::nullopt;
    }
    // Centred again with the default centring, keeping the plain centre where that fails.
    return Match{centroid(field, shape, *centre).value_or(*centre), score};
}

} // namespace tarlen::markers
