/*
 * Paints a LabelledPlot with a QPainter: a black frame, a 5-pixel tick below the frame for each x
 * label and left of it for each y label, and each label in 13-pixel DejaVu Sans.
 * labelledPlotPicture fills a white RGB32 picture and hands its painter to drawLabelledPlot, which
 * saves and restores the painter's state so that a caller's painter keeps its own settings
 * afterwards.
 */
#include "tests/support/labelled_plot.h"

#include <QFont>
#include <QPen>

namespace tarlen::testing {

void drawLabelledPlot(QPainter &painter, const LabelledPlot &plot)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A painter's pixel i spans i to i + 1, the program's is centred on i: half a pixel on.
    painter.translate(0.5, 0.5);
    painter.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawRect(plot.frame);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    painter.setFont(font);
    const double left = plot.frame.left();
    const double bottom = plot.frame.bottom();
    // X tick i stands at firstX + xStep × i (firstX 80, xStep 100 gives 80, 180, 280), its label
    // centred in an 80-pixel box starting 8 pixels below the frame.
    for (int i = 0; i < plot.xLabels.size(); ++i) {
        const double x = plot.firstX + plot.xStep * i;
        painter.drawLine(QPointF(x, bottom), QPointF(x, bottom + 5));
        painter.drawText(QRectF(x - 40, bottom + 8, 80, 20), Qt::AlignHCenter | Qt::AlignTop,
                         plot.xLabels[i]);
    }
    for (int i = 0; i < plot.yLabels.size(); ++i) {
        const double y = plot.firstY + plot.yStep * i;
        painter.drawLine(QPointF(left - 5, y), QPointF(left, y));
        // Each y label is right-aligned in an 80-pixel box that ends 8 pixels left of the frame,
        // centred vertically on its tick.
        painter.drawText(QRectF(left - 88, y - 10, 80, 20), Qt::AlignRight | Qt::AlignVCenter,
                         plot.yLabels[i]);
    }
    painter.restore();
}

QImage labelledPlotPicture(const LabelledPlot &plot, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    drawLabelledPlot(painter, plot);
    return picture;
}

} // namespace tarlen::testing
