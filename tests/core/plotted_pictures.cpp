/*
 * Loads a test picture from tests/data/png together with the data points that its truth file lists
 * for it. plottedPoints walks the truth file line by line: a "picture" line opens a block when its
 * next words equal the heading, "end" closes it, and each line inside gives one point's x and y.
 * readPlottedPicture builds the heading from the name and optional series, then pairs the picture
 * with those points.
 */
#include "tests/core/plotted_pictures.h"

#include "tests/core/jpeg_copy.h"

#include <fstream>
#include <sstream>

namespace tarlen::testing {

namespace {

const std::string kFolder = TARLEN_SOURCE_DIR "/tests/data/png/";

} // namespace

std::vector<PicturePoint> plottedPoints(const std::string &truthFile,
                                        const std::vector<std::string> &heading)
{
    // A truth file that cannot be opened ends the loop at once, giving no points.
    std::ifstream in(kFolder + truthFile);
    std::vector<PicturePoint> points;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "picture") {
            inside = true;
            for (const std::string &expected : heading) {
                std::string word;
                words >> word;
                // Only as many words as the heading holds are compared, so a picture line with
                // more words still matches.
                inside = inside && word == expected;
            }
        } else if (first == "end") {
            inside = false;
        } else if (inside) {
            PicturePoint p{std::stod(first), 0};
            words >> p.y;
            points.push_back(p);
        }
    }
    return points;
}

PlottedPicture readPlottedPicture(const std::string &name, const std::string &truthFile,
                                  const std::string &series)
{
    std::vector<std::string> heading{name};
    if (!series.empty()) {
        heading.push_back(series);
    }
    return {readPictureFile((kFolder + name).c_str()), plottedPoints(truthFile, heading)};
}

} // namespace tarlen::testing
