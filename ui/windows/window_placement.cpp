#include "ui/windows/window_placement.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace tarlen {
namespace {

constexpr int kGap = 8; // between the canvas and the window beside it
// A covered control cannot be used at all, while the canvas scrolls: a pixel of a control counts
// as much as this many of the canvas.
constexpr long long kControlWeight = 16;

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
                         const std::vector<QRect> &keepClear, const std::vector<QRect> &controls)
{
    const QRect inView = canvas.intersected(screen);
    auto clashes = [&](const QPoint &at) {
        const QRect placed(at, size);
        return std::any_of(keepClear.begin(), keepClear.end(),
                           [&](const QRect &r) { return placed.intersects(r); });
    };
    auto cover = [&](const QPoint &at) {
        const QRect placed(at, size);
        long long covered = area(placed.intersected(inView));
        for (const QRect &control : controls)
            covered += kControlWeight * area(placed.intersected(control));
        return covered;
    };
    // Beside the canvas, in this order, where the screen has room: each side's place level with
    // the canvas's top or left end first; then the same sides further out, past a control, and
    // slid along to the canvas's far end, to the screen's edges and into the gaps between the
    // controls, where they may keep clear of them.
    const int rightOf = inView.right() + 1 + kGap;
    const int leftOf = inView.left() - kGap - size.width();
    const int below = inView.bottom() + 1 + kGap;
    const int above = inView.top() - kGap - size.height();
    std::vector<int> ys{inView.top(), inView.bottom() + 1 - size.height(), screen.top(),
                        screen.bottom() + 1 - size.height()};
    std::vector<int> xs{inView.left(), inView.right() + 1 - size.width(), screen.left(),
                        screen.right() + 1 - size.width()};
    std::vector<int> rightXs{rightOf}, leftXs{leftOf}, belowYs{below}, aboveYs{above};
    for (const QRect &control : controls) {
        const int pastRight = control.right() + 1 + kGap;
        const int pastLeft = control.left() - kGap - size.width();
        const int pastBottom = control.bottom() + 1 + kGap;
        const int pastTop = control.top() - kGap - size.height();
        ys.insert(ys.end(), {pastBottom, pastTop});
        xs.insert(xs.end(), {pastRight, pastLeft});
        if (pastRight > rightOf)
            rightXs.push_back(pastRight);
        if (pastLeft < leftOf)
            leftXs.push_back(pastLeft);
        if (pastBottom > below)
            belowYs.push_back(pastBottom);
        if (pastTop < above)
            aboveYs.push_back(pastTop);
    }
    std::vector<QPoint> beside{QPoint(rightOf, ys[0]), QPoint(leftOf, ys[0]), QPoint(xs[0], below),
                               QPoint(xs[0], above)};
    for (const std::vector<int> *side : {&rightXs, &leftXs})
        for (const int x : *side)
            for (const int y : ys)
                beside.emplace_back(x, y);
    for (const std::vector<int> *side : {&belowYs, &aboveYs})
        for (const int y : *side)
            for (const int x : xs)
                beside.emplace_back(x, y);
    for (const QPoint &at : beside)
        if (screen.contains(QRect(at, size)) && !clashes(at) && cover(at) == 0)
            return at;
    // Else the screen's corners and the middles of its right and bottom edges, and the places
    // beside pushed onto the screen: the one covering the least of the canvas and of the
    // controls, clear of the other windows where one is.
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
    // And over the canvas, in the gaps between the controls.
    for (const int x : xs)
        for (const int y : ys)
            candidates.emplace_back(x, y);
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
