/*
 * Estimates the paper's colour at every pixel of a photographed page. The constructor splits the
 * picture into 16 × 16 blocks and takes each block's per-channel median. It then replaces any
 * block whose median differs from its 3 × 3 neighbourhood's by more than 40 in some channel.
 * paperAt blends the four nearest block centres bilinearly, and underLight rescales a colour by
 * the ratio of two paper colours.
 */
#include "core/extraction/page_light.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tarlen {
namespace {

// Reorders `values` in place. An even count yields the upper of the two middle values, e.g. {1, 5,
// 3, 9} gives 5. Callers pass only non-empty vectors.
float medianOf(std::vector<float> &values)
{
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Each channel's median is taken separately, so the result need not be any single input colour.
Rgb medianColour(std::vector<Rgb> colours)
{
    std::vector<float> r, g, b;
    for (const Rgb &c : colours) {
        r.push_back(c.r);
        g.push_back(c.g);
        b.push_back(c.b);
    }
    return {medianOf(r), medianOf(g), medianOf(b)};
}

// The largest single-channel difference, e.g. (200, 200, 200) against (150, 190, 210) gives 50.
float apart(Rgb a, Rgb b)
{
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

} // namespace

PageLight::PageLight(const PictureView &view)
{
    const int size = 1 << kBlockShift;
    // Rounds up so a partial edge block counts: width 33 gives 3 blocks. At least 1 even for an
    // empty picture.
    across_ = std::max(1, (view.width + size - 1) >> kBlockShift);
    down_ = std::max(1, (view.height + size - 1) >> kBlockShift);
    // White stays only where a block has no pixels, which happens only when width or height is 0.
    std::vector<Rgb> medians(std::size_t(across_) * std::size_t(down_), Rgb{255, 255, 255});
    std::vector<Rgb> pixels;
    for (int by = 0; by < down_; ++by) {
        for (int bx = 0; bx < across_; ++bx) {
            pixels.clear();
            for (int y = by * size; y < std::min(view.height, (by + 1) * size); ++y) {
                for (int x = bx * size; x < std::min(view.width, (bx + 1) * size); ++x) {
                    pixels.push_back(view.at(x, y));
                }
            }
            if (!pixels.empty()) {
                medians[std::size_t(by * across_ + bx)] = medianColour(pixels);
            }
        }
    }
    // A block mostly inked (a filled marker, a label) shows the ink's colour, not the paper's:
    // where its median stands far from its neighbourhood's, the neighbourhood's stands instead.
    // Across a smooth shadow the neighbourhood's median is the block's own.
    constexpr float kInkedApart = 40;
    // Neighbourhoods are read from the unchanged `medians`, so one block's replacement never feeds
    // into its neighbour's test.
    blocks_ = medians;
    for (int by = 0; by < down_; ++by) {
        for (int bx = 0; bx < across_; ++bx) {
            std::vector<Rgb> around;
            for (int j = std::max(0, by - 1); j <= std::min(down_ - 1, by + 1); ++j) {
                for (int i = std::max(0, bx - 1); i <= std::min(across_ - 1, bx + 1); ++i) {
                    around.push_back(medians[std::size_t(j * across_ + i)]);
                }
            }
            const Rgb neighbourhood = medianColour(around);
            Rgb &own = blocks_[std::size_t(by * across_ + bx)];
            if (apart(own, neighbourhood) > kInkedApart) {
                own = neighbourhood;
            }
        }
    }
}

Rgb PageLight::block(int bx, int by) const
{
    // Clamping repeats the border blocks outside the grid, so edge pixels take the nearest block's
    // colour.
    bx = std::clamp(bx, 0, across_ - 1);
    by = std::clamp(by, 0, down_ - 1);
    return blocks_[std::size_t(by * across_ + bx)];
}

Rgb PageLight::paperAt(int x, int y) const
{
    // Block centres stand at half a block in from their corners.
    const float size = float(1 << kBlockShift);
    // Pixel 8 gives 8.5 / 16 - 0.5 ≈ 0.03, so it lies almost on block 0's centre. Pixel 0 gives
    // -0.47, so bx = -1, and both blocks clamp to block 0.
    const float fx = (float(x) + 0.5f) / size - 0.5f;
    const float fy = (float(y) + 0.5f) / size - 0.5f;
    const int bx = int(std::floor(fx));
    const int by = int(std::floor(fy));
    const float ax = fx - float(bx);
    const float ay = fy - float(by);
    const Rgb a = block(bx, by), b = block(bx + 1, by), c = block(bx, by + 1),
              d = block(bx + 1, by + 1);
    auto mix = [&](float pa, float pb, float pc, float pd) {
        return (pa * (1 - ax) + pb * ax) * (1 - ay) + (pc * (1 - ax) + pd * ax) * ay;
    };
    return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b)};
}

Rgb PageLight::underLight(Rgb colour, Rgb seenOn, Rgb paperThere)
{
    auto scaled = [](float c, float seen, float there) {
        // Channels seen below 1 are left unscaled rather than divided by near zero. E.g. colour
        // 100 seen on 200, where the paper is 150, gives 75, capped at 255.
        return seen < 1 ? c : std::min(255.0f, c * there / seen);
    };
    return {scaled(colour.r, seenOn.r, paperThere.r), scaled(colour.g, seenOn.g, paperThere.g),
            scaled(colour.b, seenOn.b, paperThere.b)};
}

} // namespace tarlen
