/*
 * Helpers for painting tests: waiting until the frame pacer stops holding, grabbing the window as
 * the screen shows it, listing marked pixels and summing region areas, plus two event filters that
 * note paint and layout events without consuming them.
 */
#include "tests/support/frame_watch.h"

#include "ui/canvas/frame_pacer.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>

namespace tarlen::testing {

void waitForFrame(QWidget &window)
{
    QCoreApplication::processEvents();
    const FramePacer *pacer = FramePacer::of(window);
    QVERIFY(pacer);
    // QTRY_VERIFY keeps processing events until the pacer lets go, and fails the test if it still
    // holds when the timeout runs out.
    QTRY_VERIFY(!pacer->isHolding());
}

QImage shownOnScreen(QWidget &window)
{
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QList<QPoint> paintedPixels(const QImage &layer)
{
    QList<QPoint> pixels;
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x)
            if (qAlpha(layer.pixel(x, y)) != 0)
                pixels.append(QPoint(x, y));
    return pixels;
}

qint64 areaOf(const QRegion &region)
{
    qint64 area = 0;
    for (const QRect &r : region)
        area += qint64(r.width()) * r.height();
    return area;
}

PaintRecorder::PaintRecorder(QWidget &window)
{
    window.installEventFilter(this);
    // Only the children that exist now are watched; widgets added later are not recorded.
    for (QWidget *child : window.findChildren<QWidget *>())
        child->installEventFilter(this);
}

QSet<QString> PaintRecorder::names() const
{
    QSet<QString> result;
    for (const auto &[name, region] : painted)
        result.insert(name);
    return result;
}

QRegion PaintRecorder::regionOf(const QString &name) const
{
    QRegion result;
    // One widget may paint many times, so all its regions are united.
    for (const auto &[painter, region] : painted)
        if (painter == name)
            result += region;
    return result;
}

bool PaintRecorder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        painted.append({watched->objectName(), static_cast<QPaintEvent *>(event)->region()});
    if (event->type() == QEvent::LayoutRequest)
        laidOut.append(watched->objectName());
    // Returning false lets every event go on to its widget, so recording does not change what is
    // painted.
    return false;
}

void PaintCount::watch(QWidget &widget)
{
    widget.installEventFilter(this);
}

bool PaintCount::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++paints;
    return false;
}

} // namespace tarlen::testing
