/*
 * Builds a template of the picked marker: its footprint cells' coverage, capped at 1, in a square
 * grid whose corner lies at (x0_, y0_) in the picture. The constructor fills the grid and trims
 * away ink parted from the marker when the footprint's edge shows another mark. It then derives
 * the measures later calls read: mass, inked cells, edge sharpness, hardness and ink box. coverage
 * and sample lay the grid at any centre by bilinear interpolation, cells off the grid counting 0.
 */
#include "core/extraction/marker_template.h"

#include "core/extraction/clump_window.h"

#include <algorithm>
#include <cmath>
#include <queue>

namespace tarlen {
using namespace clumps;

MarkerTemplate::MarkerTemplate(const CoverageField &field, const MarkerShape &picked)
    : centre_(picked.centre), x0_(picked.footprintX0), y0_(picked.footprintY0),
      side_(picked.footprintSide), cells_(picked.footprint.size(), 0.0f),
      footprint_(picked.footprint.size(), 0)
{
    for (int j = 0; j < side_; ++j) {
        for (int i = 0; i < side_; ++i) {
            const std::size_t k = std::size_t(j * side_ + i);
            if (picked.footprint[k] > 0) {
                footprint_[k] = 1;
                cells_[k] = std::min(1.0f, field.at(x0_ + i, y0_ + j));
            }
        }
    }
    // Another mark's edge inside the footprint, parted from the marker by blank pixels (the tip
    // of a triangle just below the picked one's base): it is no part of the marker's shape.
    if (!standsAlone()) {
        // Runs after cells_ and footprint_, which standsAlone reads, are filled, and before the
        // measures below, so they count only the kept ink.
        keepConnectedInk();
    }
    for (float c : cells_) {
        mass_ += c;
        inkCells_ += c >= kClumpTuning.ink ? 1 : 0;
    }
    double squares = 0, steps = 0;
    for (int j = -1; j < side_; ++j) {
        for (int i = -1; i < side_; ++i) {
            // Every step between neighbouring cells, the grid's border against the 0 outside
            // included. One full step gives 1 / 1 = 1; a ramp of 0.5 then 0.5 gives 0.5 / 1 = 0.5,
            // so softer edges score lower.
            for (const double step : {cell(i + 1, j) - cell(i, j), cell(i, j + 1) - cell(i, j)}) {
                squares += step * step;
                steps += std::abs(step);
            }
        }
    }
    // A grid with no steps counts as sharp.
    sharpness_ = steps > 0 ? squares / steps : 1;
    int touched = 0, partial = 0;
    for (float c : cells_) {
        touched += c > kClumpTuning.blank ? 1 : 0;
        partial += c > kClumpTuning.blank && c < 1 - kClumpTuning.blank ? 1 : 0;
    }
    // Hard when few touched cells are partly covered; a blank template is never hard.
    hard_ = touched > 0 && partial <= kClumpTuning.partlyCovered * touched;
    int minI = side_, maxI = -1, minJ = side_, maxJ = -1;
    for (int j = 0; j < side_; ++j) {
        for (int i = 0; i < side_; ++i) {
            if (cell(i, j) >= kClumpTuning.ink) {
                minI = std::min(minI, i);
                maxI = std::max(maxI, i);
                minJ = std::min(minJ, j);
                maxJ = std::max(maxJ, j);
            }
        }
    }
    inkWidth_ = std::max(0, maxI - minI + 1);
    inkHeight_ = std::max(0, maxJ - minJ + 1);
}

void MarkerTemplate::keepConnectedInk()
{
    const int ci = int(std::lround(centre_.x)) - x0_;
    const int cj = int(std::lround(centre_.y)) - y0_;
    // From the marker's inked cell nearest its centre, through cells not blank.
    std::optional<std::pair<int, int>> start;
    // A strict less-than keeps the first of equally near cells in row order.
    int nearest = 1 << 30;
    for (int j = 0; j < side_; ++j) {
        for (int i = 0; i < side_; ++i) {
            const int d = (i - ci) * (i - ci) + (j - cj) * (j - cj);
            if (cell(i, j) >= kClumpTuning.ink && d < nearest) {
                nearest = d;
                start = {i, j};
            }
        }
    }
    if (!start) {
        return;
    }
    std::vector<char> reached(cells_.size(), 0);
    std::queue<std::pair<int, int>> queue;
    queue.push(*start);
    reached[std::size_t(start->second * side_ + start->first)] = 1;
    // Breadth-first over eight neighbours through any cell above blank, so faint pixels inside one
    // marker keep it whole; every cell never reached is zeroed.
    while (!queue.empty()) {
        const auto [i, j] = queue.front();
        queue.pop();
        for (int dj = -1; dj <= 1; ++dj) {
            for (int di = -1; di <= 1; ++di) {
                const int ni = i + di, nj = j + dj;
                if (ni < 0 || nj < 0 || ni >= side_ || nj >= side_) {
                    continue;
                }
                const std::size_t k = std::size_t(nj * side_ + ni);
                if (!reached[k] && cells_[k] > kClumpTuning.blank) {
                    reached[k] = 1;
                    queue.push({ni, nj});
                }
            }
        }
    }
    for (std::size_t k = 0; k < cells_.size(); ++k) {
        if (!reached[k]) {
            cells_[k] = 0;
        }
    }
}

bool MarkerTemplate::standsAlone() const
{
    auto in = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < side_ && j < side_ && footprint_[std::size_t(j * side_ + i)];
    };
    // An edge cell is a footprint cell with a side neighbour outside the footprint or the grid.
    auto edge = [&](int i, int j) {
        return in(i, j) && (!in(i - 1, j) || !in(i + 1, j) || !in(i, j - 1) || !in(i, j + 1));
    };
    auto faint = [&](int i, int j) { return edge(i, j) && cell(i, j) > kClumpTuning.stray; };
    // Another mark shows as ink at the edge, or faint ink over neighbouring edge pixels: one
    // faint pixel alone is a noisy scan's grain.
    for (int j = 0; j < side_; ++j) {
        for (int i = 0; i < side_; ++i) {
            if (!faint(i, j)) {
                continue;
            }
            // Ink at the edge alone rules out standing alone; faint edge ink does only beside
            // another faint edge cell.
            if (cell(i, j) >= kClumpTuning.ink) {
                return false;
            }
            for (int dj = -1; dj <= 1; ++dj) {
                for (int di = -1; di <= 1; ++di) {
                    if ((di != 0 || dj != 0) && faint(i + di, j + dj)) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

double MarkerTemplate::cell(int i, int j) const
{
    return i < 0 || j < 0 || i >= side_ || j >= side_ ? 0.0 : cells_[std::size_t(j * side_ + i)];
}

double MarkerTemplate::coverage(PicturePoint centre, int x, int y) const
{
    // Grid coordinate of pixel x with the template's own centre laid on centre. With centre_.x
    // 10.5, x0_ 6, centre.x 20.25 and x 20, u is 4.25: 0.75 of column 4 plus 0.25 of column 5.
    const double u = x - centre.x + centre_.x - x0_;
    const double v = y - centre.y + centre_.y - y0_;
    const double fu = std::floor(u), fv = std::floor(v);
    const int i = int(fu), j = int(fv);
    const double a = u - fu, b = v - fv;
    return (cell(i, j) * (1 - a) + cell(i + 1, j) * a) * (1 - b) +
           (cell(i, j + 1) * (1 - a) + cell(i + 1, j + 1) * a) * b;
}

MarkerTemplate::Sample MarkerTemplate::sample(PicturePoint centre, int x, int y) const
{
    const double u = x - centre.x + centre_.x - x0_;
    const double v = y - centre.y + centre_.y - y0_;
    const double fu = std::floor(u), fv = std::floor(v);
    const int i = int(fu), j = int(fv);
    const double a = u - fu, b = v - fv;
    const double c00 = cell(i, j), c10 = cell(i + 1, j);
    const double c01 = cell(i, j + 1), c11 = cell(i + 1, j + 1);
    // Moving the centre right moves the template's cells left under the pixel.
    return {(c00 * (1 - a) + c10 * a) * (1 - b) + (c01 * (1 - a) + c11 * a) * b,
            -((c10 - c00) * (1 - b) + (c11 - c01) * b), -((c01 - c00) * (1 - a) + (c11 - c10) * a)};
}

bool MarkerTemplate::inFootprint(PicturePoint centre, int x, int y) const
{
    // Rounded to the nearest cell, not interpolated.
    const int i = int(std::lround(x - centre.x + centre_.x)) - x0_;
    const int j = int(std::lround(y - centre.y + centre_.y)) - y0_;
    return i >= 0 && j >= 0 && i < side_ && j < side_ && footprint_[std::size_t(j * side_ + i)];
}

std::vector<std::pair<int, int>> MarkerTemplate::besideFootprint() const
{
    auto in = [&](int i, int j) {
        return i >= 0 && j >= 0 && i < side_ && j < side_ && footprint_[std::size_t(j * side_ + i)];
    };
    const int ci = int(std::lround(centre_.x)) - x0_;
    const int cj = int(std::lround(centre_.y)) - y0_;
    // A footprint cell with none of the marker's ink in or beside it.
    auto clear = [&](int i, int j) {
        for (int dj = -1; dj <= 1; ++dj) {
            for (int di = -1; di <= 1; ++di) {
                if (cell(i + di, j + dj) >= kClumpTuning.stray) {
                    return false;
                }
            }
        }
        return true;
    };
    std::vector<std::pair<int, int>> offsets;
    // Footprint cells with no cell of stray coverage or more within one cell, and cells outside
    // the footprint within two cells of it; the scan runs two cells past the grid so that ring is
    // whole.
    for (int j = -2; j < side_ + 2; ++j) {
        for (int i = -2; i < side_ + 2; ++i) {
            if (in(i, j)) {
                if (clear(i, j)) {
                    offsets.push_back({i - ci, j - cj});
                }
                continue;
            }
            bool near = false;
            for (int dj = -2; dj <= 2 && !near; ++dj) {
                for (int di = -2; di <= 2 && !near; ++di) {
                    near = in(i + di, j + dj);
                }
            }
            if (near) {
                offsets.push_back({i - ci, j - cj});
            }
        }
    }
    return offsets;
}

std::vector<std::pair<int, int>> MarkerTemplate::footprintOffsets() const
{
    const int ci = int(std::lround(centre_.x)) - x0_;
    const int cj = int(std::lround(centre_.y)) - y0_;
    std::vector<std::pair<int, int>> offsets;
    for (int j = 0; j < side_; ++j) {
        for (int i = 0; i < side_; ++i) {
            if (footprint_[std::size_t(j * side_ + i)]) {
                offsets.push_back({i - ci, j - cj});
            }
        }
    }
    return offsets;
}

std::pair<int, int> MarkerTemplate::columns(PicturePoint centre) const
{
    const double shift = centre.x - centre_.x;
    // With x0_ 6, side_ 9, centre_.x 10.5 and centre.x 20.25, shift is 9.75 and the columns run
    // from 14 to 25.
    return {int(std::floor(x0_ + shift)) - 1, int(std::ceil(x0_ + side_ - 1 + shift)) + 1};
}

std::pair<int, int> MarkerTemplate::rows(PicturePoint centre) const
{
    const double shift = centre.y - centre_.y;
    return {int(std::floor(y0_ + shift)) - 1, int(std::ceil(y0_ + side_ - 1 + shift)) + 1};
}

} // namespace tarlen
