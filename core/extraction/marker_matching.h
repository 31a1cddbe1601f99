#pragma once

#include "core/extraction/mark_coverage.h"
#include "core/extraction/strung_markers.h"

#include <vector>

namespace tarlen::markers {

struct Candidate {
    int x = 0;
    int y = 0;
};

struct Match {
    PicturePoint centre;
    double score;
};

// The coverage around a centre, sampled at whole-pixel offsets from it; within `radius` only
// when it is above 0.
std::vector<float> sampleAround(const CoverageField &field, PicturePoint centre, int reach,
                                double radius = 0);

double correlation(const std::vector<float> &a, const std::vector<float> &b);

// Markers strung on a line, each candidate matched with the picked marker's body.
std::vector<Match> strungMatches(const CoverageField &field, const MarkerBody &body,
                                 const std::vector<Candidate> &candidates);

} // namespace tarlen::markers
