// The path-walking code on any drawing: paths of any points (NaN, infinities, huge values),
// styles, clips and forms, read from the bytes, then joined, searched and walked.
#include "core/vector/vector_curves.h"
#include "core/vector/vector_markers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Reads the fuzz input front to back; past its end byte() gives 0 without moving.
class Bytes {
public:
    Bytes(const std::uint8_t *data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    double number()
    {
        double value = 0;
        // Written as a subtraction of min(at_, size_) so it cannot wrap; with fewer than 8 bytes
        // left, number() gives 0 and consumes nothing.
        if (size_ - std::min(at_, size_) >= sizeof value) {
            std::memcpy(&value, data_ + at_, sizeof value);
            at_ += sizeof value;
        }
        return value;
    }
    // Small numbers mostly, so pieces meet and shapes repeat.
    double coordinate() { return (byte() & 0x80) != 0 ? number() : byte() * 0.25; }

private:
    const std::uint8_t *data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Bytes bytes(data, size);
    tarlen::PageDrawing page;
    while (!bytes.empty() && page.paths.size() < 64) {
        tarlen::DrawnPath path;
        const std::uint8_t kind = bytes.byte();
        path.stroked = (kind & 1) != 0;
        path.formInstance = (kind & 2) != 0 ? (kind >> 4) : -1;
        path.colour = {std::uint8_t(kind & 4), 0, 0};
        path.lineWidth = (kind & 8) != 0 ? 1 : 2;
        // Braced lists evaluate their elements left to right, so the bytes are consumed in a fixed
        // order.
        path.clip = {bytes.coordinate(), bytes.coordinate(), bytes.coordinate() + 64,
                     bytes.coordinate() + 64};
        // 0 to 31 points in the path's single subpath.
        const int points = bytes.byte() % 32;
        tarlen::DrawnSubpath subpath;
        subpath.closed = (kind & 0x40) != 0;
        for (int i = 0; i < points; ++i) {
            const std::uint8_t flags = bytes.byte();
            // The second field is true for one flags value in four, those with both low bits
            // clear.
            subpath.points.push_back({{bytes.coordinate(), bytes.coordinate()}, (flags & 3) == 0});
        }
        path.subpaths.push_back(std::move(subpath));
        if ((kind & 0x20) != 0)
            page.text.push_back({bytes.coordinate(), bytes.coordinate()});
        page.paths.push_back(std::move(path));
    }
    const tarlen::PagePoint press{bytes.coordinate(), bytes.coordinate()};

    const std::vector<tarlen::VectorCurve> curves = tarlen::pageCurves(page);
    std::size_t pointsIn = 0, pointsOut = 0;
    for (const tarlen::DrawnPath &path : page.paths)
        for (const tarlen::DrawnSubpath &subpath : path.subpaths)
            pointsIn += subpath.points.size() + 1;
    for (const tarlen::VectorCurve &curve : curves)
        pointsOut += curve.points.size();
    // Joining and cutting never make points out of nothing.
    if (pointsOut > pointsIn)
        __builtin_trap();
    if (const auto curve = tarlen::curveNear(curves, press, 2)) {
        const std::vector<tarlen::PagePoint> vertices = tarlen::curveVertices(*curve);
        if (vertices.size() > curve->points.size())
            __builtin_trap();
        // 1 to 256, from a byte of 0 to 255; only that the walk finishes is checked.
        tarlen::pointsAlongCurve(*curve, 1 + bytes.byte());
    }
    // Joined across gaps, the picked curve still makes no points out of nothing.
    if (const auto picked = tarlen::curveAtPress(page, press, 2))
        if (picked->points.size() > pointsIn)
            __builtin_trap();
    // The result is not checked: the call must only finish without a fault the sanitizers report.
    tarlen::markerSeries(page, press, 2);
    return 0;
}
