/*
 * Finds candidate marker centres: each pixel's box sum of coverage over a (2q+1)-square window of
 * the picked marker's size, kept when it lies between 0.55 and 1.8 times the picked marker's own
 * box sum and is a local maximum among its eight neighbours. scanForCandidates measures that model
 * sum first. Threads then pull row bands from a shared atomic counter, each with one BandScan
 * reused for every band it takes. Each thread merges its candidates under a mutex once bands run
 * out.
 */
#include "core/extraction/marker_scan.h"

#include "core/extraction/marker_tuning.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <thread>

namespace tarlen::markers {
namespace {

// The box sums over one band of rows, a thread's buffers kept from band to band.
class BandScan {
public:
    // Buffers are sized to the picture width once and refilled by each scan, so one object serves
    // all of one thread's bands and is never shared between threads.
    BandScan(const CoverageField &field, int q, int lowest, int highest)
        : field_(field), q_(q), lowest_(lowest), highest_(highest), w_(field.view().width),
          line_(std::size_t(w_)),
          columns_(std::size_t(w_)), sums_{std::vector<int>(std::size_t(w_)),
                                           std::vector<int>(std::size_t(w_)),
                                           std::vector<int>(std::size_t(w_))}
    {
    }

    // The candidates of rows y0 to y1 - 1, added to `out`.
    void scan(int y0, int y1, std::vector<Candidate> &out)
    {
        readCoverage(y0, y1);
        std::fill(columns_.begin(), columns_.end(), 0);
        for (int y = y0 - 1 - q_; y <= y0 - 1 + q_; ++y) {
            const std::uint8_t *r = covRow(y);
            for (int x = 0; x < w_; ++x) {
                columns_[std::size_t(x)] += r[x];
            }
        }
        boxRow(sums_[0]); // row y0 - 1
        // Each step slides the columns down a row and writes row y's sums into ring slot (y - y0 +
        // 1) % 3; running on to y1 gives the band's last row its lower neighbour. Example with y0
        // = 64: row 63 sits in slot 0, 64 in 1, 65 in 2, 66 in 0 again.
        for (int y = y0; y <= y1; ++y) {
            const std::uint8_t *add = covRow(y + q_);
            const std::uint8_t *drop = covRow(y - 1 - q_);
            for (int x = 0; x < w_; ++x) {
                columns_[std::size_t(x)] += add[x] - drop[x];
            }
            boxRow(sums_[(y - y0 + 1) % 3]);
            if (y == y0) {
                continue;
            }
            // Row y - 1 has both neighbours now.
            peaks(sums_[(y - y0 + 2) % 3], sums_[(y - y0) % 3], sums_[(y - y0 + 1) % 3], y - 1,
                  out);
        }
    }

private:
    // Coverage of the rows the sums of rows y0 - 1 to y1 need, in steps of 1/200.
    void readCoverage(int y0, int y1)
    {
        c0_ = y0 - 1 - q_;
        const int c1 = y1 + 1 + q_;
        // Rows y0 - 1 - q to y1 + q, all the column sums touch; coverage capped at 1.25 fits a
        // byte, at most 250.
        cov_.assign(std::size_t(c1 - c0_) * std::size_t(w_), 0);
        for (int y = c0_; y < c1; ++y) {
            field_.row(y, 0, w_, line_.data());
            std::uint8_t *out = &cov_[std::size_t(y - c0_) * std::size_t(w_)];
            for (int x = 0; x < w_; ++x) {
                out[x] = std::uint8_t(std::min(line_[std::size_t(x)], 1.25f) * 200 + 0.5f);
            }
        }
    }
    const std::uint8_t *covRow(int y) const
    {
        return &cov_[std::size_t(y - c0_) * std::size_t(w_)];
    }

    void boxRow(std::vector<int> &sum) const
    {
        int s = 0;
        // The window for x = 0 spans columns 0 to q, clipped at the right edge; each step adds the
        // column entering at x + q + 1 and drops the one leaving at x - q. With q = 2, x = 0 sums
        // 0..2, x = 1 sums 0..3, x = 3 sums 1..5.
        for (int x = 0; x <= std::min(q_, w_ - 1); ++x) {
            s += columns_[std::size_t(x)];
        }
        for (int x = 0; x < w_; ++x) {
            sum[std::size_t(x)] = s;
            if (x + q_ + 1 < w_) {
                s += columns_[std::size_t(x + q_ + 1)];
            }
            if (x - q_ >= 0) {
                s -= columns_[std::size_t(x - q_)];
            }
        }
    }

    // The local maxima of row y's sums within the band of sums.
    void peaks(const std::vector<int> &up, const std::vector<int> &mid,
               const std::vector<int> &down, int y, std::vector<Candidate> &out) const
    {
        for (int x = 0; x < w_; ++x) {
            const int s = mid[std::size_t(x)];
            if (s < lowest_ || s > highest_) {
                continue;
            }
            const int l = std::max(x - 1, 0);
            const int r = std::min(x + 1, w_ - 1);
            // Ties go to the first of a plateau, so each plateau gives one candidate.
            if ((x > 0 && mid[std::size_t(l)] >= s) || (x + 1 < w_ && mid[std::size_t(r)] > s) ||
                up[std::size_t(l)] >= s || up[std::size_t(x)] >= s || up[std::size_t(r)] >= s ||
                down[std::size_t(l)] > s || down[std::size_t(x)] > s || down[std::size_t(r)] > s) {
                continue;
            }
            out.push_back({x, y});
        }
    }

    const CoverageField &field_;
    const int q_;
    const int lowest_;
    const int highest_;
    const int w_;
    std::vector<float> line_;
    std::vector<std::uint8_t> cov_;
    int c0_ = 0; // the first row in cov_
    std::vector<int> columns_;
    // Three rows of box sums used as a ring: those above, at and below the row peaks looks at.
    std::vector<int> sums_[3];
};

} // namespace

std::optional<std::vector<Candidate>> scanForCandidates(const CoverageField &field,
                                                        const MarkerShape &picked, unsigned threads,
                                                        const WorkHooks &hooks)
{
    const PictureView &view = field.view();
    // HalfSize 4.3 gives lround(3.8) = 4, a 9-pixel box; 4.0 gives lround(3.5) = 4 too.
    const int q = std::max(1, int(std::lround(picked.halfSize - 0.5)));
    // The box sum of the picked marker, in the scan's units (coverage in steps of 1/200).
    int modelBox = 0;
    const int cx = int(std::lround(picked.centre.x));
    const int cy = int(std::lround(picked.centre.y));
    for (int y = cy - q; y <= cy + q; ++y) {
        for (int x = cx - q; x <= cx + q; ++x) {
            modelBox += int(std::lround(field.at(x, y) * 200));
        }
    }
    // A model sum of 10000 admits sums from 5500 to 18001.
    const int lowest = int(modelBox * 0.55);
    const int highest = int(modelBox * 1.8) + 1;

    const int bands = (view.height + kMarkerTuning.scanBand - 1) / kMarkerTuning.scanBand;
    std::atomic<int> nextBand{0};
    std::atomic<int> bandsDone{0};
    std::atomic<bool> stopped{false};
    std::mutex found;
    std::vector<Candidate> candidates;
    auto scan = [&] {
        BandScan band(field, q, lowest, highest);
        std::vector<Candidate> mine;
        // A band number taken after a stop is left unscanned; the calling thread pulls bands like
        // the helpers.
        for (int b = nextBand++; b < bands && !stopped; b = nextBand++) {
            band.scan(b * kMarkerTuning.scanBand,
                      std::min(view.height, b * kMarkerTuning.scanBand + kMarkerTuning.scanBand),
                      mine);
            hooks.report(0.9 * (++bandsDone) / bands);
            if (hooks.stopRequested()) {
                stopped = true;
            }
        }
        // Candidates arrive one thread's list at a time, so their order follows which thread
        // finished first, not the rows.
        std::lock_guard lock(found);
        candidates.insert(candidates.end(), mine.begin(), mine.end());
    };
    std::vector<std::thread> pool;
    // Threads - 1 helpers beside the calling thread; 0 or 1 scans on the calling thread alone.
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(scan);
    }
    scan();
    for (std::thread &t : pool) {
        t.join();
    }
    if (stopped) {
        return std::nullopt;
    }
    return candidates;
}

} // namespace tarlen::markers
