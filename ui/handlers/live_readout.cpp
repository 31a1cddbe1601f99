#include "core/calibration/pointer_style.h"
#include "core/numbers/general_number_text.h"
#include "ui/canvas/canvas_pixels.h"
#include "ui/canvas/frame_pacer.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/position_readout.h"
#include "ui/handlers/run_step.h"
#include "ui/look/readout_box.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <array>
#include <optional>
#include <string>

namespace tarlen {

namespace {

// Where one crosshair arm runs, as offsets in twips from the pointer position.
struct ArmOffsets {
    CrosshairLine line;
    float x1;
    float y1;
    float x2;
    float y2;
};

// The arms leave a gap of 120 twips around the pointer, 130 to the right.
constexpr std::array<ArmOffsets, 4> kArms = {{
    {CrosshairLine::LeftArm, -10000, 0, -120, 0},
    {CrosshairLine::RightArm, 130, 0, 10000, 0},
    {CrosshairLine::UpperArm, 0, -10000, 0, -120},
    {CrosshairLine::LowerArm, 0, 10000, 0, 120},
}};

// Setting an unchanged text would still repaint the control at every move.
void showText(QLabel &label, const QString &text)
{
    if (label.text() != text)
        label.setText(text);
}

QString latin1(const std::string &text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// The first selected style, tested in the order full-length, small cross, arrow.
std::optional<PointerStyle> chosenPointerStyle(const DigitizerState &state)
{
    if (state.pointerFullCross)
        return PointerStyle::FullCrosshair;
    if (state.pointerSmallCross)
        return PointerStyle::SmallCross;
    if (state.pointerArrow)
        return PointerStyle::StandardArrow;
    return std::nullopt;
}

void hideArms(GraphCanvas &canvas)
{
    for (const ArmOffsets &arm : kArms)
        canvas.setLineVisible(arm.line, false);
}

// The canvas repaints only when the shape really changes.
void setPointer(GraphCanvas &canvas, CanvasPointer shape)
{
    if (canvas.pointerShape() != shape)
        canvas.setPointerShape(shape);
}

// Shows the position and the real values under the pointer and moves the crosshair.
class LiveReadout : public QObject {
public:
    explicit LiveReadout(MainWindow &mainWindow)
        : QObject(&mainWindow.widget()), mainWindow_(mainWindow),
          realX_(new ReadoutBox(*mainWindow.controls().realXBox)),
          realY_(new ReadoutBox(*mainWindow.controls().realYBox))
    {
    }

    // The readouts show the position in twips.
    void mouseMoved(Qt::MouseButtons, Qt::KeyboardModifiers, QPointF at)
    {
        const CanvasPoint twips = canvasPointAt(at);
        readOut(twips.x, twips.y);
    }

private:
    void readOut(float x, float y);
    void placeArms(GraphCanvas &canvas, float x, float y);

    MainWindow &mainWindow_;
    // The real values change at every move; the boxes lay them out once a frame.
    ReadoutBox *realX_;
    ReadoutBox *realY_;
};

void LiveReadout::readOut(float x, float y)
{
    DigitizerState &state = mainWindow_.state();
    const MainWindowControls &c = mainWindow_.controls();
    const char separator = mainWindow_.platform().decimalSeparator();

    runStep([&] { showText(*c.pointsFileLabel, shownText(state.pointsFileName)); });
    runStep([&] {
        showText(*c.canvasXLabel, latin1(generalNumberText(x, separator)));
        showText(*c.canvasYLabel, latin1(generalNumberText(y, separator)));
    });

    runStep([&] {
        readPatternOptions(c, state);
        const PointReadout readout = readOutPoint(mainWindow_, x, y);
        realX_->show(latin1(readout.xText));
        realY_->show(latin1(readout.yText));
    });
    runStep([&] {
        state.moveX = x;
        state.moveY = y;
    });
    runStep([&] {
        state.pointerFullCross = c.fullCrosshairPointerOption->isChecked();
        state.pointerSmallCross = c.smallCrossPointerOption->isChecked();
        state.pointerArrow = c.arrowPointerOption->isChecked();
    });
    runStep([&] {
        const std::optional<PointerStyle> style = chosenPointerStyle(state);
        if (!style)
            return;
        GraphCanvas &canvas = *c.canvas;
        switch (*style) {
        case PointerStyle::FullCrosshair:
            placeArms(canvas, state.moveX, state.moveY);
            break;
        case PointerStyle::SmallCross:
            hideArms(canvas);
            setPointer(canvas, CanvasPointer::Cross);
            break;
        case PointerStyle::StandardArrow:
            hideArms(canvas);
            setPointer(canvas, CanvasPointer::Arrow);
            break;
        }
    });
}

// Shows the four arms, then puts each at its offsets; the pointer shape stays as it is.
void LiveReadout::placeArms(GraphCanvas &canvas, float x, float y)
{
    for (const ArmOffsets &arm : kArms)
        canvas.setLineVisible(arm.line, true);
    for (const ArmOffsets &arm : kArms) {
        // The ends are formed in single precision, as the positions are.
        const float x1 = x + arm.x1;
        const float y1 = y + arm.y1;
        const float x2 = x + arm.x2;
        const float y2 = y + arm.y2;
        canvas.setLine(arm.line, QLineF(picturePosition({x1, y1}), picturePosition({x2, y2})));
    }
}

} // namespace

void connectLiveReadout(MainWindow &mainWindow)
{
    auto *readout = new LiveReadout(mainWindow);
    // The readout and the crosshair change at every move; the screen shows them once a frame.
    const MainWindowControls &c = mainWindow.controls();
    GraphCanvas &canvas = *c.canvas;
    // The readout paints its own background: a new text repaints the label or box alone, not
    // the window beneath it and the neighbours that touch it. The boxes' rounded corners show
    // the window colour, as they did over the window.
    for (QLabel *label : {c.pointsFileLabel, c.canvasXLabel, c.canvasYLabel})
        label->setAutoFillBackground(true);
    for (QLineEdit *box : {c.realXBox, c.realYBox}) {
        box->setBackgroundRole(QPalette::Window);
        box->setAutoFillBackground(true);
    }
    auto *pacer = new FramePacer(mainWindow.widget());
    pacer->paintPressesAtOnce(canvas);
    canvas.holdArmMoves(true);
    QObject::connect(pacer, &FramePacer::aboutToPaint, &canvas, &GraphCanvas::showArmMoves);
    QObject::connect(&canvas, &GraphCanvas::mouseMoved, readout, &LiveReadout::mouseMoved);
}

} // namespace tarlen
