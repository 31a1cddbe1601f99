#pragma once

#include "core/axes/label_reader.h"
#include "tests/core/drawn_picture.h"

#include <optional>
#include <string>
#include <vector>

namespace tarlen::testing {

// One tick with its label: where it stands along its axis in the upright plot (pixels), the
// label's text as the reader gives it back (the raised exponent apart) and its value.
struct PlotTick {
    double at = 0;
    std::string text;
    std::string raised;
};

// A plot drawn as a plotting program draws one, with the truth of what it drew.
struct PlotStyle {
    int width = 640;
    int height = 480;
    // The plot's box in the upright plot: the left axis at x = left, the bottom axis at y = bottom.
    double left = 80.3;
    double right = 600.3;
    double top = 40.4;
    double bottom = 400.4;
    bool fourSides = true;
    bool ticksOutside = true;
    bool ticksInside = false;
    bool gridLines = false;
    double axisWidth = 1.0;
    double turnDegrees = 0; // the whole picture turned about its centre, clockwise on screen
    std::vector<PlotTick> xTicks;
    std::vector<PlotTick> yTicks;
    // Short ticks without labels between the long ones, as on a logarithmic axis.
    std::vector<double> xMinorTicks;
    std::vector<double> yMinorTicks;
    std::string xModifier; // drawn below the labels at the x axis's right end
    std::string yModifier; // drawn above the left axis's top
    std::string xTitle;    // drawn centred below the labels
    std::optional<int> jpegQuality;
};

// A reader that gives back the text drawn where a patch lies, as a perfect OCR engine would: a
// whole piece of text, or the characters of one that the patch covers. Read for digits it
// keeps only the characters of numbers, as an engine restricted to them drops the rest.
class DrawnLabels : public LabelReader {
public:
    struct Piece {
        PixelBox box;
        std::string text;
        std::vector<std::pair<PixelBox, std::string>> characters;
    };
    // What a real engine read for a drawn text: with letters and all, and for digits only.
    struct Misreading {
        std::string drawn;
        std::string words;
        std::string digits;
    };
    std::optional<std::string> read(const LabelPatch &patch) override;
    std::optional<std::string> readWords(const LabelPatch &patch) override;
    std::vector<Piece> pieces;
    std::vector<Misreading> misreadings;

private:
    std::optional<std::string> drawnText(const LabelPatch &patch) const;
    const Misreading *misreadingOf(const std::optional<std::string> &drawn) const;
};

struct DrawnPlot {
    DrawnPicture picture;
    DrawnLabels labels;
    // Where each tick's centre line meets its axis's centre line, in the turned picture.
    std::vector<PicturePoint> xTickPoints;
    std::vector<PicturePoint> yTickPoints;
};

DrawnPlot drawPlot(const PlotStyle &style);
// Several plots on one page (the first one's size and turn), the truth kept of the first.
DrawnPlot drawPlots(const std::vector<PlotStyle> &styles);

} // namespace tarlen::testing
