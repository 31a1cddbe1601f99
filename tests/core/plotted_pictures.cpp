#include "tests/core/plotted_pictures.h"

#include "tests/core/jpeg_copy.h"

#include <fstream>
#include <sstream>

namespace tarlen::testing {

namespace {

const std::string kFolder = TARLEN_SOURCE_DIR "/tests/data/png/";

// The data points of one picture: the lines between its `picture` line and `end`.
std::vector<PicturePoint> truthOf(const std::string &truthFile, const std::string &picture)
{
    std::ifstream in(kFolder + truthFile);
    std::vector<PicturePoint> points;
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first == "picture") {
            std::string name;
            words >> name;
            inside = name == picture;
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

} // namespace

PlottedPicture readPlottedPicture(const std::string &name, const std::string &truthFile)
{
    return {readPictureFile((kFolder + name).c_str()), truthOf(truthFile, name)};
}

} // namespace tarlen::testing
