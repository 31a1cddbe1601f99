#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/calibration_placement.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"

#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <algorithm>

namespace tarlen {

namespace {
QString zoomText(int percent)
{
    return QStringLiteral("Yakınlaştırma: %%1").arg(percent);
}
} // namespace

// Ctrl++ and Ctrl+- zoom the canvas in and out at its centre, Ctrl+0 goes back to 100 %, Ctrl+9
// ("Sığdır") fits the whole picture to the room, wherever the keyboard focus is in the main
// window; the label shows the zoom in force.
void connectCanvasZoom(MainWindow &mainWindow)
{
    const MainWindowControls &c = mainWindow.controls();
    GraphCanvas *canvas = c.canvas;
    QLabel *label = c.zoomLabel;
    label->setText(zoomText(canvas->zoomPercent()));
    QObject::connect(canvas, &GraphCanvas::zoomChanged, label,
                     [label](int percent) { label->setText(zoomText(percent)); });

    // At any zoom but 100 % a position has a fraction and up to seven digits, wider than the
    // position readouts: each then takes the room up to the caption on its right, and gives it
    // back at 100 %, where whole pixels always fit.
    struct Readout {
        QLabel *label;
        QWidget *captionOnTheRight;
        int width;
    };
    const Readout readouts[] = {{c.canvasXLabel, c.canvasYCaption, c.canvasXLabel->width()},
                                {c.canvasYLabel, c.realXCaption, c.canvasYLabel->width()}};
    for (const Readout &readout : readouts) {
        QObject::connect(canvas, &GraphCanvas::zoomChanged, readout.label, [readout](int percent) {
            const int room = readout.captionOnTheRight->x() - readout.label->x();
            readout.label->setFixedWidth(percent == 100 ? readout.width
                                                        : std::max(readout.width, room));
        });
    }

    struct Key {
        QKeySequence keys;
        void (*act)(GraphCanvas &);
    };
    const Key keys[] = {
        {QKeySequence(QKeySequence::ZoomIn), [](GraphCanvas &target) { target.zoomIn(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), [](GraphCanvas &target) { target.zoomIn(); }},
        {QKeySequence(QKeySequence::ZoomOut), [](GraphCanvas &target) { target.zoomOut(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_0), [](GraphCanvas &target) { target.fitToPicture(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_9), [](GraphCanvas &target) { target.fitToRoomZoom(); }},
    };
    for (const Key &key : keys) {
        auto *shortcut = new QShortcut(key.keys, &mainWindow.widget());
        QObject::connect(shortcut, &QShortcut::activated, canvas, [&c, act = key.act] {
            const QSize before = c.canvas->size();
            act(*c.canvas);
            // A canvas that changed its size takes the calibration controls with it.
            if (c.canvas->size() != before)
                placeCalibrationControls(c, c.x0Label->x() - c.x0ValueBox->x(),
                                         c.x1Label->x() - c.x1ValueBox->x());
        });
    }
}

} // namespace tarlen
