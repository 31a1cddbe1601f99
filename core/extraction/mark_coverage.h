#pragma once

#include "core/extraction/page_light.h"
#include "core/extraction/picture_view.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tarlen {

// Colour tolerance that suits anti-aliased screenshots and JPEG scans alike. A pixel counts in
// full while its colour lies within 0.3 times the tolerance (in RGB units) of a mix of mark and
// background, or within tolerance / 200 of its own distance from the background where that is
// more; the count falls to nothing at twice that.
inline constexpr float kDefaultColourTolerance = 40.0f;

// How much of a pixel the mark covers, read by unmixing its colour into mark and background:
// 0 for background, 1 for the pure mark colour, 0 for a colour that is no such mix.
float unmixCoverage(Rgb pixel, Rgb mark, Rgb background, float tolerance);

// The colour of the mark under a press: the most inked pixel of the mark nearest to the press
// (within a few pixels), or nothing when only background lies there.
std::optional<Rgb> sampleMarkColour(const PictureView &view, PicturePoint press);

// Coverage between pixel centres, interpolated bilinearly from each pixel's coverage as
// `coverageAt(x, y)` gives it.
template <class CoverageAt> float bilinearCoverage(double x, double y, CoverageAt &&coverageAt)
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = int(fx);
    const int iy = int(fy);
    const float ax = float(x - fx);
    const float ay = float(y - fy);
    const float top = coverageAt(ix, iy) * (1 - ax) + coverageAt(ix + 1, iy) * ax;
    const float bottom = coverageAt(ix, iy + 1) * (1 - ax) + coverageAt(ix + 1, iy + 1) * ax;
    return top * (1 - ay) + bottom * ay;
}

// A photo's uneven light: the paper's colour across the page, and where the mark's colour was
// seen, so the mark is judged at each pixel as it shows under the light there.
struct UnevenLight {
    std::shared_ptr<const PageLight> page;
    PicturePoint markSeenAt;
};

// The coverage of one mark colour over a whole picture, with the background estimated locally
// (the commonest colour of each 32 × 32 block), so shaded panels and yellowed scans unmix too.
// Under uneven light the background is the paper's smooth colour instead, and the mark's colour
// follows the light.
class CoverageField {
public:
    CoverageField(const PictureView &view, Rgb mark, float tolerance = kDefaultColourTolerance);
    CoverageField(const PictureView &view, Rgb mark, float tolerance, UnevenLight light);

    const PictureView &view() const { return view_; }
    Rgb mark() const { return mark_; }
    float tolerance() const { return tolerance_; }

    // Coverage of a pixel, 0 outside the picture.
    float at(int x, int y) const;
    // Coverage between pixel centres, interpolated bilinearly.
    float sample(double x, double y) const;
    // Background colour around a pixel.
    Rgb backgroundAt(int x, int y) const;
    // The mark's colour as it shows at a pixel: under uneven light, darker in a shadow.
    Rgb markAt(int x, int y) const;
    // A colour seen at a pixel, as it shows under the light where the mark's colour was seen.
    Rgb underMarkLight(Rgb colour, int x, int y) const;
    // The light the field judges under, for a field of another colour on the same photo; none
    // on an evenly lit picture.
    const std::optional<UnevenLight> &light() const { return light_; }
    // Coverage of the pixels x0 to x1 - 1 of row y, into out: the fast way over a whole picture.
    void row(int y, int x0, int x1, float *out) const;

    // Estimates every block's background now, on up to `threads` threads, so that several
    // threads may read the field together afterwards.
    void prepareAll(unsigned threads);

    static constexpr int kBlockShift = 5;

private:
    struct Block {
        Rgb background;
        bool ready = false;
    };
    const Block &block(int x, int y) const;
    Block estimateBlock(int bx, int by) const;

    PictureView view_;
    Rgb mark_;
    float tolerance_;
    Rgb globalBackground_;
    std::optional<UnevenLight> light_;
    Rgb markPaper_; // the paper where the mark's colour was seen, under uneven light
    int blocksAcross_ = 0;
    int blocksDown_ = 0;
    mutable std::vector<Block> blocks_;
};

} // namespace tarlen
