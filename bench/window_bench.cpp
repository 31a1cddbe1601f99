/*
 * Sets up and drives the window benchmarks. WindowBenchStart chooses the offscreen platform before
 * its QApplication is built, then makes a temporary folder the working folder. BenchWindow starts
 * the main window on the fake platform. handPath then gives positions on the shown part of the
 * canvas, which sendMove delivers one at a time. residentMegabytes reads the process's memory from
 * the kernel.
 */
#include "bench/window_bench.h"

#include "ui/canvas/graph_canvas.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

namespace tarlen::bench {

WindowBenchStart::OffscreenUnlessNamed::OffscreenUnlessNamed()
{
    // This runs as the member platformChoice_, which is declared before app_, so the variable is
    // set before QApplication reads it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

WindowBenchStart::WindowBenchStart(int &argc, char **argv)
    : argc_(argc), argv_(argv), app_(argc, argv)
{
    // ready_ stays false when the folder is invalid or cannot become the current folder.
    ready_ = folder_.isValid() && QDir::setCurrent(folder_.path());
}

int WindowBenchStart::runBenchmarks()
{
    // Initialize takes the benchmark flags out of argc and argv; argc_ refers to main's own argc.
    benchmark::Initialize(&argc_, argv_);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The status is 0 whatever the benchmarks' results.
    return 0;
}

BenchWindow::BenchWindow(std::optional<QSize> screen)
{
    // The screen size is set before startUp, so the window starts on it.
    if (screen)
        platform_.screen = *screen;
    mainWindow_.startUp();
    mainWindow_.controls().fullCrosshairPointerOption->setChecked(true);
}

void BenchWindow::show()
{
    mainWindow_.resize(1024, 768);
    mainWindow_.show();
    // Lets the show and the first paint happen before the timing starts.
    QCoreApplication::processEvents();
}

GraphCanvas &BenchWindow::canvas() const
{
    return *mainWindow_.controls().canvas;
}

QRectF BenchWindow::shownCanvasArea() const
{
    const GraphCanvas &shown = canvas();
    const QRect inside = shown.contentsRect();
    // The window's bottom-right corner in canvas coordinates, since the canvas may reach past the
    // window.
    const QPoint shownEnd =
        shown.mapFrom(&mainWindow_, QPoint(mainWindow_.width(), mainWindow_.height()));
    // The width is clipped at whichever ends first. For example, with a contents right edge of
    // 1200 and the window ending at 1000, it is 999 minus left.
    const double width = std::min(inside.right(), shownEnd.x() - 1) - inside.left();
    const double height = std::min(inside.bottom(), shownEnd.y() - 1) - inside.top();
    return QRectF(inside.left(), inside.top(), width, height);
}

std::vector<QPointF> handPath(const QRectF &area, int moves)
{
    std::vector<QPointF> points;
    points.reserve(moves);
    for (int i = 0; i < moves; ++i) {
        const double t = i;
        points.emplace_back(
            std::floor(area.left() + area.width() * (0.5 + 0.5 * std::sin(t * 0.0131))),
            std::floor(area.top() + area.height() * (0.5 + 0.5 * std::sin(t * 0.0173))));
    }
    return points;
}

void sendMove(GraphCanvas &canvas, const QPointF &at)
{
    // No button is held, so the event is a plain hover move.
    QMouseEvent event(QEvent::MouseMove, at, canvas.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&canvas, &event);
}

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // Gives 0 where /proc/self/status cannot be read.
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

} // namespace tarlen::bench
