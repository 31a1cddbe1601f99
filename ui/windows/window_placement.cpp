#include "ui/windows/window_placement.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace tarlen {
namespace {

constexpr int kGap = 8; // between the canvas and the window beside it

long long area(const QRect &r)
{
    return r.isEmpty() ? 0 : static_cast<long long>(r.width()) * r.height();
}

QPoint clampedInto(const QPoint &at, const QSize &size, const QRect &screen)
{
    return QPoint(std::clamp(at.x(), screen.left(),
                             std::max(screen.left(), screen.right() + 1 - size.width())),
                  std::clamp(at.y(), screen.top(),
                             std::max(screen.top(), screen.bottom() + 1 - size.height())));
}

} // namespace

QPoint placeBesideCanvas(const QRect &canvas, const QSize &size, const QRect &screen,
                         const std::vector<QRect> &keepClear)
{
    const QRect inView = canvas.intersected(screen);
    auto clashes = [&](const QPoint &at) {
        const QRect placed(at, size);
        return std::any_of(keepClear.begin(), keepClear.end(),
                           [&](const QRect &r) { return placed.intersects(r); });
    };
    auto cover = [&](const QPoint &at) { return area(QRect(at, size).intersected(inView)); };
    // Beside the canvas, in this order, where the screen has room.
    const std::vector<QPoint> beside{
        QPoint(inView.right() + 1 + kGap, inView.top()),
        QPoint(inView.left() - kGap - size.width(), inView.top()),
        QPoint(inView.left(), inView.bottom() + 1 + kGap),
        QPoint(inView.left(), inView.top() - kGap - size.height()),
    };
    for (const QPoint &at : beside)
        if (screen.contains(QRect(at, size)) && !clashes(at))
            return at;
    // Else the screen's corners and the middles of its right and bottom edges, and the places
    // beside pushed onto the screen: the one covering the least of the canvas, clear of the
    // other windows where one is.
    const int right = screen.right() + 1 - size.width();
    const int bottom = screen.bottom() + 1 - size.height();
    std::vector<QPoint> candidates{
        QPoint(right, bottom),
        QPoint(right, screen.top()),
        QPoint(screen.left(), bottom),
        QPoint(screen.left(), screen.top()),
        QPoint(right, screen.top() + (screen.height() - size.height()) / 2),
        QPoint(screen.left() + (screen.width() - size.width()) / 2, bottom),
    };
    for (const QPoint &at : beside)
        candidates.push_back(at);
    std::optional<QPoint> best;
    long long bestCover = std::numeric_limits<long long>::max();
    bool bestClashes = true;
    for (const QPoint &candidate : candidates) {
        const QPoint at = clampedInto(candidate, size, screen);
        const long long covered = cover(at);
        const bool clash = clashes(at);
        if (!best || (bestClashes && !clash) || (clash == bestClashes && covered < bestCover)) {
            best = at;
            bestCover = covered;
            bestClashes = clash;
        }
    }
    return *best;
}

} // namespace tarlen
