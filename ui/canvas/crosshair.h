#pragma once

#include <QColor>
#include <QLineF>
#include <QRect>
#include <QRegion>
#include <array>
#include <functional>

class QPainter;
class QWidget;

namespace tarlen {

// The four arms of the full-length crosshair, line shapes inside the canvas.
enum class CrosshairLine { LeftArm, UpperArm, RightArm, LowerArm };

// Where the canvas shows its picture: the widget position of picture pixel (0, 0), the inside
// rectangle that shows it, the zoom and the pointer position the arms are drawn around.
struct CanvasView {
    QPoint origin;
    QRect inside;
    double zoom = 1;
    QPointF pointer;

    // The widget pixel of an arm's end: the arms keep their lengths in screen pixels around
    // the pointer's pixel at every zoom.
    QPoint armPixel(const QPointF &end) const;
};

// The crosshair arms of the canvas and the repaints their moves need. Only the strips an arm
// leaves and enters are repainted; while moves are held, the strips entered wait until
// showMoves(), so that positions passed between two paints of a frame are never painted.
class Crosshair {
public:
    // The canvas is repainted through update(); view tells where it shows the picture now.
    Crosshair(QWidget &canvas, std::function<CanvasView()> view);

    void setLine(CrosshairLine line, const QLineF &ends);
    QLineF line(CrosshairLine line) const;
    void setVisible(CrosshairLine line, bool visible);
    bool isVisible(CrosshairLine line) const;

    void holdMoves(bool hold);
    void showMoves();
    // The whole inside is being repainted: the arms will show where they are now.
    void forgetShown();

    // Where each arm lies on the widget for one paint.
    struct Frame {
        std::array<QRect, 4> areas;
        // A level or upright arm covers exactly the pixels of its area.
        std::array<bool, 4> coversArea;
    };
    Frame frame() const;
    // Whether an arm covers the whole target, so that the picture beneath need not be drawn.
    static bool coversWhole(const Frame &frame, const QRect &target);
    // Paints the arms over one exposed rectangle, the painter clipped to it.
    void paint(QPainter &painter, const Frame &frame, const QRect &target, const QColor &colour);

private:
    struct Arm {
        QLineF ends;
        bool visible = true;
    };

    QRect widgetArea(const Arm &arm) const;
    void moved();

    QWidget &canvas_;
    std::function<CanvasView()> view_;
    std::array<Arm, 4> arms_;
    // Where each arm may show on screen: what the next repaint of the arms must clear.
    std::array<QRect, 4> onScreen_;
    // Pieces of the arms painted in their new places before their move was shown.
    QRegion stray_;
    bool hold_ = false;
    bool movesWaiting_ = false;
};

} // namespace tarlen
