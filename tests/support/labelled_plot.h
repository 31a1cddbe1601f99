#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QStringList>

namespace tarlen::testing {

// A plot as a plotting program draws it: a frame, ticks below and left of it and a label in a
// real font at each tick. Positions are the program's (pixel i centred on i).
struct LabelledPlot {
    QRectF frame;
    double firstX = 0; // the first x tick and the step to the next
    double xStep = 0;
    double firstY = 0; // the first y tick (the lowest) and the step to the next
    double yStep = 0;
    QStringList xLabels;
    QStringList yLabels;
};

// Draws the plot's frame, ticks and labels with anti-aliasing.
void drawLabelledPlot(QPainter &painter, const LabelledPlot &plot);

// A white picture of the given size holding the plot.
QImage labelledPlotPicture(const LabelledPlot &plot, QSize size = QSize(680, 480));

} // namespace tarlen::testing
