/*
 * Measures how much of each pixel one mark colour covers, by unmixing the pixel's colour into that
 * mark and a local background, and finds the mark colour under a press. ColourVote picks the
 * commonest colour of a set of samples, and voteOver runs it over a rectangle clipped to the
 * picture; both the press's background and each block's background come from it. CoverageField
 * fills a grid of 32 × 32 block backgrounds lazily, the first time a pixel in a block is read,
 * unless prepareAll has filled them all first. Because that lazy fill writes into a mutable
 * vector, several threads may read one field together only after prepareAll. Under uneven light
 * the page's paper colour stands in for the block backgrounds, and the mark colour is re-lit at
 * each pixel.
 */
#include "core/extraction/mark_coverage.h"

#include "core/extraction/straight_lines.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>
#include <vector>

namespace tarlen {
namespace {

float dot(Rgb a, Rgb b)
{
    return a.r * b.r + a.g * b.g + a.b * b.b;
}
Rgb minus(Rgb a, Rgb b)
{
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
float distance(Rgb a, Rgb b)
{
    return std::sqrt(dot(minus(a, b), minus(a, b)));
}

// The commonest colour of a set of samples: the mean of the fullest bin of a 3-bit-a-channel
// histogram, so JPEG noise around one colour still lands in one bin most of the time.
class ColourVote {
public:
    void add(Rgb c)
    {
        // The top three bits of each channel, red highest: (255, 128, 0) falls in bin 7·64 + 4·8 +
        // 0 = 480 of the 8³ = 512 bins.
        const int bin = (int(c.r) >> 5) << 6 | (int(c.g) >> 5) << 3 | (int(c.b) >> 5);
        Bin &b = bins_[static_cast<std::size_t>(bin)];
        ++b.count;
        b.r += c.r;
        b.g += c.g;
        b.b += c.b;
    }
    std::optional<Rgb> winner() const
    {
        // Ties go to the lower bin, as only a strictly fuller bin replaces the best; with no
        // samples, bin 0 is still empty and nothing is returned.
        const Bin *best = &bins_[0];
        for (const Bin &b : bins_) {
            if (b.count > best->count) {
                best = &b;
            }
        }
        if (best->count == 0) {
            return std::nullopt;
        }
        const float n = float(best->count);
        return Rgb{best->r / n, best->g / n, best->b / n};
    }

private:
    struct Bin {
        int count = 0;
        float r = 0, g = 0, b = 0;
    };
    std::array<Bin, 512> bins_{};
};

// The rectangle's far edges are exclusive, and every `step`-th pixel is sampled; the fallback is
// returned when clipping leaves no pixel to vote.
Rgb voteOver(const PictureView &view, int x0, int y0, int x1, int y1, int step, Rgb fallback)
{
    ColourVote vote;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, view.width);
    y1 = std::min(y1, view.height);
    for (int y = y0; y < y1; y += step) {
        for (int x = x0; x < x1; x += step) {
            vote.add(view.at(x, y));
        }
    }
    return vote.winner().value_or(fallback);
}

} // namespace

float unmixCoverage(Rgb pixel, Rgb mark, Rgb background, float tolerance)
{
    // The pixel is projected onto the line from background to mark; t is its share of the mark
    // along that line.
    const Rgb d = minus(mark, background);
    const float dd = dot(d, d);
    // A mark that lies less than 24 RGB units from the background gives 0 coverage everywhere.
    if (dd < 24.0f * 24.0f) {
        return 0; // the mark cannot be told from its background here
    }
    const Rgb q = minus(pixel, background);
    // Example: on white with a black mark, the pixel (128, 128, 128) gives t = 3·127·255 /
    // (3·255²) ≈ 0.498. The upper clamp at 1.25 leaves room for pixels a little deeper than the
    // sampled mark colour.
    const float t = std::clamp(dot(q, d) / dd, 0.0f, 1.25f);
    const Rgb off = {q.r - t * d.r, q.g - t * d.g, q.b - t * d.b};
    // The tolerance allows for noise (a fixed part) and for a slightly different shade of the
    // mark (a part growing with the pixel's distance from the background).
    const float allowed = tolerance * std::max(0.3f, std::sqrt(dot(q, q)) / 200.0f);
    const float residual = std::sqrt(dot(off, off));
    if (residual <= allowed) {
        return t;
    }
    // Past the allowance, coverage falls off linearly: a residual of 1.5 times the allowance keeps
    // half of t.
    const float keep = 2.0f - residual / allowed; // 1 at the allowance, 0 at twice it
    return keep > 0 ? t * keep : 0.0f;
}

std::optional<Rgb> sampleMarkColour(const PictureView &view, PicturePoint press)
{
    const int px = int(std::lround(press.x));
    const int py = int(std::lround(press.y));
    // The background is the commonest colour of the 49 × 49 square centred on the press, or white
    // where that square lies wholly off the picture.
    const Rgb background =
        voteOver(view, px - 24, py - 24, px + 25, py + 25, 1, Rgb{255, 255, 255});
    constexpr int kReach = 8;
    constexpr float kInked = 60.0f;
    struct Inked {
        int x, y;
        double distance;
    };
    std::vector<Inked> inked;
    // Candidates are pixels at least 60 RGB units from that background, within a disc of radius 8
    // round the press; the stable sort keeps them nearest first, in row order where distances tie.
    for (int y = py - kReach; y <= py + kReach; ++y) {
        for (int x = px - kReach; x <= px + kReach; ++x) {
            if (!view.contains(x, y) || distance(view.at(x, y), background) < kInked) {
                continue;
            }
            const double r = std::hypot(x - press.x, y - press.y);
            if (r <= kReach) {
                inked.push_back({x, y, r});
            }
        }
    }
    if (inked.empty()) {
        return std::nullopt;
    }
    std::stable_sort(inked.begin(), inked.end(),
                     [](const Inked &a, const Inked &b) { return a.distance < b.distance; });
    // The line's or marker's own colour is its most inked pixel of the same hue nearby: an edge
    // pixel is only a mix of it with the background.
    auto colourAt = [&](int px0, int py0) {
        const Rgb first = minus(view.at(px0, py0), background);
        const float firstLength = std::sqrt(dot(first, first));
        Rgb best = view.at(px0, py0);
        float bestInk = firstLength;
        for (int y = py0 - 3; y <= py0 + 3; ++y) {
            for (int x = px0 - 3; x <= px0 + 3; ++x) {
                if (!view.contains(x, y)) {
                    continue;
                }
                const Rgb c = view.at(x, y);
                const Rgb q = minus(c, background);
                const float ink = std::sqrt(dot(q, q));
                // A neighbour in the 7 × 7 window replaces the start pixel only if it is further
                // from the background and its offset from the background points almost the same
                // way (cosine at least 0.95), so only a deeper shade of the same hue can win.
                if (ink > bestInk && dot(q, first) >= 0.95f * ink * firstLength) {
                    bestInk = ink;
                    best = c;
                }
            }
        }
        return best;
    };
    // Where marks meet under the press, the nearest that is no grey or black rule across the
    // picture (a grid line, an axis, the frame) is the one meant; a rule only when nothing else
    // lies near.
    struct Rule {
        int x, y;
        bool across; // runs across the picture (a row), else down it (a column)
    };
    std::vector<Rule> rules;
    constexpr int kRulesAtMost = 4;
    for (const Inked &p : inked) {
        // A candidate within 2 pixels of a known rule's row (or column) is taken as part of that
        // rule and skipped.
        const bool onKnownRule = std::any_of(rules.begin(), rules.end(), [&](const Rule &r) {
            return r.across ? std::abs(p.y - r.y) <= 2 : std::abs(p.x - r.x) <= 2;
        });
        if (onKnownRule) {
            continue;
        }
        const Rgb colour = colourAt(p.x, p.y);
        // Grey is the spread between the largest and smallest channel; above 40 the colour counts
        // as coloured and is returned at once. Once four rules are known, the next candidate is
        // returned whatever its colour.
        const float grey =
            std::max({colour.r, colour.g, colour.b}) - std::min({colour.r, colour.g, colour.b});
        if (grey > 40.0f || int(rules.size()) >= kRulesAtMost) {
            return colour;
        }
        const CoverageField field(view, colour);
        const PicturePoint at{double(p.x), double(p.y)};
        // A grey candidate is recorded as a row rule when fullLengthLineThrough accepts the
        // direction (1, 0), else as a column rule for (0, 1); otherwise it is the mark meant.
        if (fullLengthLineThrough(field, at, 1, 0)) {
            rules.push_back({p.x, p.y, true});
        } else if (fullLengthLineThrough(field, at, 0, 1)) {
            rules.push_back({p.x, p.y, false});
        } else {
            return colour;
        }
    }
    // Every candidate lay on a rule, so the nearest inked pixel's colour is used.
    return colourAt(inked.front().x, inked.front().y);
}

CoverageField::CoverageField(const PictureView &view, Rgb mark, float tolerance)
    : view_(view), mark_(mark), tolerance_(tolerance)
{
    // Ceiling division by the block side: a width of 100 with a shift of 5 gives (100 + 31) >> 5 =
    // 4 blocks.
    blocksAcross_ = (view.width + (1 << kBlockShift) - 1) >> kBlockShift;
    blocksDown_ = (view.height + (1 << kBlockShift) - 1) >> kBlockShift;
    blocks_.resize(static_cast<std::size_t>(blocksAcross_) * static_cast<std::size_t>(blocksDown_));
    // The global vote samples about 128 pixels along the longer side: a 1000 × 600 picture gives a
    // step of 7.
    const int step = std::max(1, std::max(view.width, view.height) / 128);
    globalBackground_ = voteOver(view, 0, 0, view.width, view.height, step, Rgb{255, 255, 255});
}

CoverageField::CoverageField(const PictureView &view, Rgb mark, float tolerance, UnevenLight light)
    : CoverageField(view, mark, tolerance)
{
    // Without a page, light_ stays empty and every method takes the evenly lit path.
    if (light.page) {
        markPaper_ = light.page->paperAt(int(std::lround(light.markSeenAt.x)),
                                         int(std::lround(light.markSeenAt.y)));
        light_ = std::move(light);
    }
}

CoverageField::Block CoverageField::estimateBlock(int bx, int by) const
{
    const int size = 1 << kBlockShift;
    const Rgb vote = voteOver(view_, bx * size, by * size, (bx + 1) * size, (by + 1) * size, 2,
                              globalBackground_);
    // A block mostly covered by the mark itself has no background of its own to show.
    const bool markedBlock = unmixCoverage(vote, mark_, globalBackground_, tolerance_) > 0.5f;
    return Block{markedBlock ? globalBackground_ : vote, true};
}

const CoverageField::Block &CoverageField::block(int x, int y) const
{
    // The index is not bounds-checked, so x and y must lie inside the picture.
    const std::size_t index =
        static_cast<std::size_t>(y >> kBlockShift) * static_cast<std::size_t>(blocksAcross_) +
        static_cast<std::size_t>(x >> kBlockShift);
    Block &b = blocks_[index];
    // This write through the mutable vector is what makes concurrent reads unsafe before
    // prepareAll.
    if (!b.ready) {
        b = estimateBlock(x >> kBlockShift, y >> kBlockShift);
    }
    return b;
}

Rgb CoverageField::backgroundAt(int x, int y) const
{
    return light_ ? light_->page->paperAt(x, y) : block(x, y).background;
}

Rgb CoverageField::markAt(int x, int y) const
{
    return light_ ? PageLight::underLight(mark_, markPaper_, light_->page->paperAt(x, y)) : mark_;
}

Rgb CoverageField::underMarkLight(Rgb colour, int x, int y) const
{
    return light_ ? PageLight::underLight(colour, light_->page->paperAt(x, y), markPaper_) : colour;
}

float CoverageField::at(int x, int y) const
{
    if (!view_.contains(x, y)) {
        return 0;
    }
    if (light_) {
        const Rgb paper = light_->page->paperAt(x, y);
        return unmixCoverage(view_.at(x, y), PageLight::underLight(mark_, markPaper_, paper), paper,
                             tolerance_);
    }
    return unmixCoverage(view_.at(x, y), mark_, block(x, y).background, tolerance_);
}

void CoverageField::row(int y, int x0, int x1, float *out) const
{
    if (light_) {
        for (int x = x0; x < x1; ++x) {
            *out++ = at(x, y);
        }
        return;
    }
    // The row is written as zeros left of the picture, then runs of one block each, then zeros to
    // the right; out must hold x1 − x0 values. For a row outside the picture, both inner bounds
    // become x1 and the first loop writes every zero.
    const bool rowInside = y >= 0 && y < view_.height;
    const int inside0 = rowInside ? std::clamp(x0, 0, view_.width) : x1;
    const int inside1 = rowInside ? std::clamp(x1, inside0, view_.width) : x1;
    for (int x = x0; x < std::min(inside0, x1); ++x) {
        *out++ = 0;
    }
    const int size = 1 << kBlockShift;
    for (int x = inside0; x < inside1;) {
        // A run ends at the next block boundary: from x = 40 it ends at 64.
        const int end = std::min(inside1, ((x >> kBlockShift) + 1) * size);
        const Rgb background = block(x, y).background;
        const Rgb d = minus(mark_, background);
        const float dd = dot(d, d);
        // An inverse of 0 sends every pixel of an indistinguishable block to 0, as unmixCoverage's
        // own early return would.
        const float inverse = dd < 24.0f * 24.0f ? 0.0f : 1.0f / dd;
        for (; x < end; ++x) {
            const Rgb p = view_.at(x, y);
            const Rgb q = minus(p, background);
            // Most pixels are background, no mix of the mark: no square root to take for them.
            *out++ = dot(q, d) * inverse <= 0.01f ? 0.0f
                                                  : unmixCoverage(p, mark_, background, tolerance_);
        }
    }
    for (int x = std::max(inside1, x0); x < x1; ++x) {
        *out++ = 0;
    }
}

float CoverageField::sample(double x, double y) const
{
    // Pixel centres sit at whole coordinates, so sample(x, y) equals at(x, y) there.
    return bilinearCoverage(x, y, [this](int px, int py) { return at(px, py); });
}

void CoverageField::prepareAll(unsigned threads)
{
    threads = std::max(1u, threads);
    // Worker t fills block rows t, t + threads, t + 2·threads, and so on, so no two threads ever
    // write the same block.
    auto work = [this, threads](unsigned first) {
        for (int by = int(first); by < blocksDown_; by += int(threads)) {
            for (int bx = 0; bx < blocksAcross_; ++bx) {
                Block &b =
                    blocks_[static_cast<std::size_t>(by) * static_cast<std::size_t>(blocksAcross_) +
                            static_cast<std::size_t>(bx)];
                if (!b.ready) {
                    b = estimateBlock(bx, by);
                }
            }
        }
    };
    std::vector<std::thread> pool;
    // threads − 1 extra threads are started; the calling thread takes the rows starting at 0 and
    // then waits for the others.
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(work, t);
    }
    work(0);
    for (std::thread &t : pool) {
        t.join();
    }
}

} // namespace tarlen
