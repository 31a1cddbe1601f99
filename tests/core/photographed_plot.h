#pragma once

#include "tests/core/drawn_picture.h"

#include <array>
#include <vector>

namespace tarlen::testing {

// A camera looking at a printed page: the page tilted toward it about its horizontal middle
// line (its top nearer), turned in the picture, at a distance in page widths. Page positions
// are pixels of the page as printed (y down); the untilted page shows at one pixel a pixel in
// the middle of the picture.
struct CameraView {
    double tiltDegrees = 0;
    double turnDegrees = 0;
    double distance = 2;
};

class PhotoCamera {
public:
    PhotoCamera(const CameraView &view, int pageWidth, int pageHeight, int pictureWidth,
                int pictureHeight);

    PicturePoint toPicture(PicturePoint page) const { return apply(toPicture_, page); }
    PicturePoint toPage(PicturePoint picture) const { return apply(toPage_, picture); }

private:
    static PicturePoint apply(const std::array<double, 9> &m, PicturePoint p);
    std::array<double, 9> toPicture_{};
    std::array<double, 9> toPage_{};
};

// What is printed on the page, in page pixels, drawn in this order (a later one over an
// earlier one): the frame of the plot, a curve y = f(x), filled round markers.
struct PrintedPlot {
    double frameLeft = 40, frameTop = 30, frameRight = 440, frameBottom = 330;
    double frameWidth = 1.0;
    Rgb frameColour{0, 0, 0};
    double (*curve)(double) = nullptr;
    double curveFrom = 0, curveTo = 0;
    double curveWidth = 1.6;
    Rgb curveColour{0, 0, 0};
    std::vector<PicturePoint> markers;
    double markerRadius = 4.5;
    Rgb markerColour{0, 0, 0};
};

// The light falling on the page: full on one side of a soft-edged shadow across the picture,
// `shade` of it on the other; none when `shade` is 1. The edge runs through `edgeAt` at
// `edgeDegrees` from the picture's vertical, over `edgeWidth` pixels.
struct Shadow {
    double shade = 1;
    PicturePoint edgeAt{320, 240};
    double edgeDegrees = 30;
    double edgeWidth = 120;
};

// The photo: each pixel the page seen through it (64 samples a pixel, each taken back to the
// page) under the light of the shadow, on white paper.
DrawnPicture photograph(const PrintedPlot &plot, const PhotoCamera &camera, const Shadow &shadow,
                        int width, int height);

} // namespace tarlen::testing
