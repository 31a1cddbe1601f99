#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>

namespace tarlen {

namespace {
QString zoomText(int percent)
{
    return QStringLiteral("Yakınlık: %%1").arg(percent);
}
} // namespace

// Ctrl++ and Ctrl+- zoom the canvas in and out at its centre, Ctrl+0 goes back to 100 %,
// wherever the keyboard focus is in the main window; the label shows the zoom in force.
void connectCanvasZoom(MainWindow &form)
{
    const MainWindowControls &c = form.controls();
    GraphCanvas *canvas = c.Picture1;
    QLabel *label = c.LabelZoom;
    label->setText(zoomText(canvas->zoomPercent()));
    QObject::connect(canvas, &GraphCanvas::zoomChanged, label,
                     [label](int percent) { label->setText(zoomText(percent)); });

    struct Key {
        QKeySequence keys;
        void (*act)(GraphCanvas &);
    };
    const Key keys[] = {
        {QKeySequence(QKeySequence::ZoomIn), [](GraphCanvas &target) { target.zoomIn(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), [](GraphCanvas &target) { target.zoomIn(); }},
        {QKeySequence(QKeySequence::ZoomOut), [](GraphCanvas &target) { target.zoomOut(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_0),
         [](GraphCanvas &target) { target.setZoomPercent(100); }},
    };
    for (const Key &key : keys) {
        auto *shortcut = new QShortcut(key.keys, &form.widget());
        QObject::connect(shortcut, &QShortcut::activated, canvas,
                         [canvas, act = key.act] { act(*canvas); });
    }
}

} // namespace tarlen
