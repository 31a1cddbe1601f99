/*
 * Keeps the perspective calibration's points. A press on the canvas, while "Perspektif" is ticked
 * and unlocked, leaves a pending mark. The x and y boxes then turn that press into a plane point,
 * and the remove button drops one. Every change goes through the calibration session, whose
 * changed signal calls showPlanePoints. That function rebuilds the list, the residuals and the fit
 * label from the setting rather than editing them in place. The points sit in a tool window of
 * their own, placed beside the main window when it first opens.
 */
#include "ui/handlers/plane_points.h"

#include "core/calibration/plane_calibration.h"
#include "core/numbers/general_number_text.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/handlers/calibration_binding.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/main_window_controls.h"
#include "ui/handlers/position_readout.h"
#include "ui/look/window_keys.h"
#include "ui/platform/platform.h"
#include "ui/session/calibration_session.h"
#include "ui/session/work_continuity.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cstdio>

namespace tarlen {

namespace {

constexpr int kToolWindowMargin = 10;

// A residual in pixels with two decimals and the user's separator.
QString pixelsText(double pixels, char decimalSeparator)
{
    // QString::number always writes a dot here, which is then swapped for the user's separator:
    // 1.5 with ',' gives "1,50".
    QString text = QString::number(pixels, 'f', 2);
    if (decimalSeparator != '.')
        text.replace(QLatin1Char('.'), QLatin1Char(decimalSeparator));
    return text;
}

// The points a refusal names, counted from 1 as the list shows them.
QString pointNumbers(const std::vector<std::size_t> &points)
{
    QStringList numbers;
    for (const std::size_t point : points)
        numbers << QString::number(point + 1) + QLatin1Char('.');
    // No name or a single name needs no joining: {3} gives "4.", and {0, 2, 4} gives "1., 3. ve
    // 5.".
    if (numbers.size() < 2)
        return numbers.join(QString());
    const QString last = numbers.takeLast();
    return numbers.join(QStringLiteral(", ")) + QStringLiteral(" ve ") + last;
}

} // namespace

QString planeRefusalText(const PlaneCalibrationOutcome &outcome, std::size_t count)
{
    const QString points = pointNumbers(outcome.points);
    switch (outcome.refusal) {
    case PlaneRefusal::TooFewPoints:
        // This count is every point given, not the points the outcome names.
        return QStringLiteral("En az dört nokta gerekli (şimdi %1)").arg(count);
    case PlaneRefusal::SamePlace:
        return QStringLiteral("Perspektif kurulamadı: %1 nokta aynı yerde").arg(points);
    case PlaneRefusal::SameValues:
        return QStringLiteral("Perspektif kurulamadı: %1 noktanın değerleri aynı").arg(points);
    case PlaneRefusal::PlacesOnALine:
        return QStringLiteral("Perspektif kurulamadı: %1 nokta bir doğru üzerinde").arg(points);
    case PlaneRefusal::ValuesOnALine:
        return QStringLiteral("Perspektif kurulamadı: %1 noktanın değerleri bir doğru üzerinde")
            .arg(points);
    case PlaneRefusal::NoFourApart:
        return QStringLiteral("Perspektif kurulamadı: üçü bir doğru üzerinde olmayan dört nokta "
                              "yok");
    case PlaneRefusal::NotFinite:
        return QStringLiteral("Perspektif kurulamadı: %1 noktanın değeri çok büyük").arg(points);
    case PlaneRefusal::NoSingleView:
        return QStringLiteral("Perspektif kurulamadı: noktalar tek bir bakışa uymuyor, "
                              "değerleri karışmış olabilir");
    case PlaneRefusal::NoAxisRule:
        return QStringLiteral("Perspektif kurulamadı: logaritmik kutusu ara durumda");
    case PlaneRefusal::NotANumber:
        return QStringLiteral("Perspektif kurulamadı: %1 noktanın değeri yalnızca bir sayı "
                              "olmalı")
            .arg(points);
    case PlaneRefusal::NotPositive:
        return QStringLiteral("Perspektif kurulamadı: %1 noktanın değeri logaritmik eksende "
                              "0'dan büyük değil")
            .arg(points);
    }
    // Any refusal value not named in the switch gives an empty text.
    return {};
}

namespace {

void addPlanePoint(MainWindow &mainWindow)
{
    const MainWindowControls &c = mainWindow.controls();
    const DigitizerState &state = mainWindow.state();
    const QString x = c.planeXBox->text().trimmed();
    const QString y = c.planeYBox->text().trimmed();
    // Both values are needed; otherwise the label says so and the points stay as they are.
    if (x.isEmpty() || y.isEmpty()) {
        c.planeFitLabel->setText(QStringLiteral("Noktanın x ve y değerini yazın"));
        return;
    }
    // Every pending x field holds the last press's x and every pending y field its y.
    const PlanePoint point{{state.pendingX0, state.pendingY0}, x.toStdString(), y.toStdString()};
    c.planeXBox->clear();
    c.planeYBox->clear();
    c.canvas->setPendingMark(std::nullopt);
    // This change makes the session emit changed, so showPlanePoints redraws the list with the new
    // point.
    mainWindow.calibration().change(
        [&point](CalibrationSetting &s) { s.planePoints.push_back(point); });
}

// A press while plane points are being marked waits for its values: the canvas shows where.
void markPendingPress(MainWindow &mainWindow, QPointF at)
{
    const MainWindowControls &c = mainWindow.controls();
    const CalibrationSetting &setting = currentCalibration(mainWindow).setting();
    // The pending mark only shows where a point could still be added; the press's position itself
    // is stored by the point capture handler in the pending fields.
    if (setting.perspective && !setting.locked && c.canvas->pressMode() == PressMode::Record)
        c.canvas->setPendingMark(at);
}

void removePlanePoint(MainWindow &mainWindow)
{
    // The row is read before the change, because showPlanePoints clears and refills the list
    // afterwards.
    const int selected = mainWindow.controls().planePointsList->currentRow();
    mainWindow.calibration().change([selected](CalibrationSetting &s) {
        std::vector<PlanePoint> &points = s.planePoints;
        if (points.empty())
            return;
        // This removes the selected point, or the last one when nothing is selected or the row is
        // out of range. For example, with three points and no selection (-1), point 3 goes. An
        // empty list is left alone.
        const auto at = selected >= 0 && selected < static_cast<int>(points.size())
                            ? points.begin() + selected
                            : points.end() - 1;
        points.erase(at);
    });
}

} // namespace

void showPlanePoints(MainWindow &mainWindow)
{
    const MainWindowControls &c = mainWindow.controls();
    const Calibration &calibration = currentCalibration(mainWindow);
    const std::vector<PlanePoint> &points = calibration.setting().planePoints;
    const char separator = calibration.setting().decimalSeparator;
    const bool perspective = calibration.setting().perspective;
    // The frame is placed only as it opens, so a window the user has moved stays where they put it
    // on later redraws.
    const bool opening = perspective && c.planePointsFrame->isHidden();
    if (opening) {
        // At the main window's right edge, level with the canvas's top, or under the box
        // where it would cover it.
        QWidget &window = mainWindow.widget();
        // With a window 1000 wide and a frame 200 wide, the frame's left edge is at 790, and its
        // top is 10 below the canvas's top.
        QRect at(QPoint(window.width() - c.planePointsFrame->width() - kToolWindowMargin,
                        c.canvas->y() + kToolWindowMargin),
                 c.planePointsFrame->size());
        if (at.intersects(c.perspectiveBox->geometry()))
            at.moveTop(c.perspectiveBox->geometry().bottom() + 1 + kToolWindowMargin);
        // The frame is a top-level tool window, so its place is given in screen coordinates. These
        // are clamped so that no part starts off the screen's top or left.
        const QPoint corner = window.mapToGlobal(at.topLeft());
        c.planePointsFrame->move(std::max(corner.x(), 0), std::max(corner.y(), 0));
    }
    c.planePointsFrame->setVisible(perspective);
    // No point can be added while perspective is off or locked, so the mark that waits for values
    // goes.
    if (!perspective || calibration.setting().locked)
        c.canvas->setPendingMark(std::nullopt);
    const PlaneCalibrationOutcome &outcome = calibration.plane();
    c.planePointsList->clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PlanePoint &point = points[i];
        QString row =
            QStringLiteral("%1. x=%2 y=%3")
                .arg(i + 1)
                .arg(QString::fromStdString(point.xText), QString::fromStdString(point.yText));
        // Residuals exist only when the fit succeeded; each row i takes the residual at the same
        // index.
        if (outcome.calibration)
            row += QStringLiteral("  sapma %1 px")
                       .arg(pixelsText(outcome.calibration->fit.residualPixels[i], separator));
        c.planePointsList->addItem(row);
    }
    QPalette palette = c.planeFitLabel->palette();
    if (outcome.calibration) {
        const std::vector<double> &r = outcome.calibration->fit.residualPixels;
        c.planeFitLabel->setText(
            QStringLiteral("Perspektif kuruldu: en büyük sapma %1 piksel")
                .arg(pixelsText(*std::max_element(r.begin(), r.end()), separator)));
        // The label is green with the largest residual when the fit stands, and red with the
        // refusal's reason otherwise.
        palette.setColor(QPalette::WindowText, QColor(0, 128, 0));
    } else {
        c.planeFitLabel->setText(planeRefusalText(outcome, points.size()));
        palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    }
    c.planeFitLabel->setPalette(palette);
}

void connectPlanePoints(MainWindow &mainWindow, WorkContinuity &work)
{
    const MainWindowControls &c = mainWindow.controls();
    QWidget *window = &mainWindow.widget();
    c.planeFitLabel->setWordWrap(true);
    // The points have a small tool window of their own: a picture that fills the screen leaves
    // them no room in the main window. Enter adds the point, Esc hides the window.
    QGroupBox *frame = c.planePointsFrame;
    // Qt::Tool makes the group box a window of its own, owned by the main window. Its title is
    // copied so the window's frame names it.
    frame->setParent(window, Qt::Tool);
    frame->setWindowTitle(frame->title());
    giveWindowKeys(*frame, c.addPlanePointButton, nullptr);
    QObject::connect(c.addPlanePointButton, &QPushButton::clicked, window, [&mainWindow, &work] {
        // Each button marks the work as changed after the calibration change, so the work file
        // follows the points.
        addPlanePoint(mainWindow);
        work.changed();
    });
    QObject::connect(c.removePlanePointButton, &QPushButton::clicked, window, [&mainWindow, &work] {
        removePlanePoint(mainWindow);
        work.changed();
    });
    // This runs beside point capture's own handler for the same signal, which stores the pressed
    // position.
    QObject::connect(c.canvas, &GraphCanvas::mousePressed, window,
                     [&mainWindow](Qt::MouseButton, Qt::KeyboardModifiers, QPointF at) {
                         markPendingPress(mainWindow, at);
                     });
    // The points, their fit and the frame follow the calibration (a log box refits the plane).
    QObject::connect(&mainWindow.calibration(), &CalibrationSession::changed, window,
                     [&mainWindow] { showPlanePoints(mainWindow); });
}

} // namespace tarlen
