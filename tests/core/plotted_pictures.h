#pragma once

#include "core/extraction/picture_view.h"
#include "tests/core/drawn_picture.h"

#include <string>
#include <vector>

namespace tarlen::testing {

// A picture a plotting program wrote (tests/data/png), with where its data points fall on it in
// picture pixels, as the truth file beside it gives them.
struct PlottedPicture {
    DrawnPicture picture{0, 0, Rgb{255, 255, 255}};
    std::vector<PicturePoint> truth;
};

// The data points of the truth file's picture whose `picture` line begins with the words of
// `heading` (a file name, then a series where the file holds several).
std::vector<PicturePoint> plottedPoints(const std::string &truthFile,
                                        const std::vector<std::string> &heading);

// The picture of that name and its data points from the truth file named, those of `series` alone
// where the picture holds several; an empty picture and no points when either cannot be read.
PlottedPicture readPlottedPicture(const std::string &name, const std::string &truthFile,
                                  const std::string &series = {});

} // namespace tarlen::testing
