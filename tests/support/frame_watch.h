#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QRegion>
#include <QSet>
#include <QString>
#include <QStringList>

class QWidget;

namespace tarlen::testing {

// Lets the window's next frame come: the changes of the moves so far are then painted.
void waitForFrame(QWidget &window);

// The window as the offscreen platform holds it after its last paint, not a fresh rendering.
QImage shownOnScreen(QWidget &window);

// The pixels of a drawing layer that hold a mark (any alpha), row by row.
QList<QPoint> paintedPixels(const QImage &layer);

// How many pixels a region covers.
qint64 areaOf(const QRegion &region);

// Records, from its making on, which of the window and its controls paint and what they paint,
// and which are asked for a new layout.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget &window);

    // The names of the widgets that painted.
    QSet<QString> names() const;
    // All that the widget of that name painted.
    QRegion regionOf(const QString &name) const;

    QList<QPair<QString, QRegion>> painted;
    QStringList laidOut;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Counts the paints of the widgets it watches.
class PaintCount : public QObject {
public:
    PaintCount() = default;
    explicit PaintCount(QWidget &widget) { watch(widget); }
    void watch(QWidget &widget);

    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace tarlen::testing
