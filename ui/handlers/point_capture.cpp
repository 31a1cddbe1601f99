#include "ui/handlers/point_capture.h"

#include "core/files/points_file.h"
#include "ui/canvas/graph_canvas.h"
#include "ui/canvas/marker_drawing.h"
#include "ui/handlers/graph_selection.h"
#include "ui/handlers/handlers.h"
#include "ui/handlers/main_window.h"
#include "ui/handlers/position_readout.h"
#include "ui/handlers/work_continuity.h"
#include "ui/platform/file_name_bytes.h"
#include "ui/platform/platform.h"
#include "ui/windows/secondary_windows.h"
#include "ui/windows/values_window.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <limits>
#include <memory>
#include <optional>

namespace tarlen {

namespace {

// A press on the canvas: the pending click, the real values and, on a started line, the marker
// (drawn on the canvas directly), the record and the values list entry. It also keeps the list
// colour of the current line.
class PointCapture : public QObject {
    Q_OBJECT

public:
    explicit PointCapture(MainWindow &form) : QObject(&form.widget()), form_(form)
    {
        setObjectName(QStringLiteral("pointCapture"));
    }

    void press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, float x, float y);

    std::unique_ptr<QWidget> createValuesWindow();
    void setListColour(const QColor &colour);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ValuesWindow *showValuesWindow();

    MainWindow &form_;
    std::optional<QColor> listColour_;
    // The values window just shown from hidden while the main window was active.
    QPointer<QWidget> handBackFrom_;
};

std::unique_ptr<QWidget> PointCapture::createValuesWindow()
{
    auto window = std::make_unique<ValuesWindow>();
    if (listColour_)
        window->setListTextColor(*listColour_);
    window->installEventFilter(this);
    return window;
}

bool PointCapture::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == handBackFrom_ && event->type() == QEvent::WindowActivate) {
        // Some platforms activate every window they map, whatever it asks for; the keyboard
        // goes back to the main window.
        handBackFrom_ = nullptr;
        form_.widget().activateWindow();
    } else if (watched == handBackFrom_ && event->type() == QEvent::Paint) {
        // Once the window is on screen, an activation is the user's own.
        handBackFrom_ = nullptr;
    }
    return QObject::eventFilter(watched, event);
}

void PointCapture::setListColour(const QColor &colour)
{
    listColour_ = colour;
    if (auto *values =
            qobject_cast<ValuesWindow *>(form_.windows().loaded(SecondaryWindow::ValuesWindow)))
        values->setListTextColor(colour);
}

ValuesWindow *PointCapture::showValuesWindow()
{
    // Shown without activation (ValuesWindow asks for it): the main window keeps the keyboard, and
    // the canvas goes on receiving presses and moves.
    ValuesWindow *values = form_.windows().window<ValuesWindow>(SecondaryWindow::ValuesWindow);
    if (values) {
        if (!values->isVisible() && form_.widget().isActiveWindow())
            handBackFrom_ = values;
        values->show();
        values->raise();
    }
    return values;
}

void PointCapture::press(Qt::MouseButton, Qt::KeyboardModifiers, float x, float y)
{
    DigitizerState &state = form_.state();
    const MainWindowControls &c = form_.controls();
    const char separator = form_.platform().decimalSeparator();

    state.pendingX0 = x;
    state.pendingX1 = x;
    state.pendingY0 = y;
    state.pendingY1 = y;

    readPatternOptions(c, state);

    // While a clicked picture waits for "Tamam", the file names are still the confirmed
    // graph's: a point taken on the other picture must not go into them.
    const bool unconfirmed = state.lineNumber > 0 && pictureAwaitsConfirmation(form_);

    if (state.lineNumber >= 1 && state.lineNumber <= 6 && !unconfirmed)
        drawMarker(*c.canvas, state.markerColor, x, y, state.symbolKind, state.symbolSize);

    const PointReadout readout = readOutPoint(c, state, separator, x, y);
    state.keepTypedValues(readout.typed);
    const std::string &xText = readout.xText;
    const std::string &yText = readout.yText;

    state.pointsFileName = makePointsFileName(state.graphBaseName, state.lineNumber);
    c.pointsFileLabel->setText(shownText(state.pointsFileName));

    c.realXBox->setText(QString::fromStdString(xText));
    c.realYBox->setText(QString::fromStdString(yText));

    if (state.lineNumber <= 0)
        return;
    if (unconfirmed) {
        form_.platform().showMessage(
            &form_.widget(), QStringLiteral("Dikkat!"),
            QStringLiteral("Nokta kaydedilmedi: gösterilen resim henüz \"Tamam\" ile "
                           "seçilmedi, dosya adları önceki grafiğe ait (%1). Önce \"Tamam\" ya "
                           "da \"Vazgeç\" düğmesine basınız.")
                .arg(shownText(state.pointsFileName)),
            MessageIcon::Exclamation);
        return;
    }

    ValuesWindow *values = showValuesWindow();

    const IoStatus written = appendPointsRecord(state.pointsFileName, xText, yText).status;
    if (written) {
        noteRecordedPoint(form_, x, y);
    } else {
        // The point is still counted and listed, but the user learns at once that the file
        // lacks it.
        form_.platform().showMessage(
            &form_.widget(), QStringLiteral("Dikkat!"),
            QStringLiteral("Nokta dosyaya yazılamadı: %1\n%2")
                .arg(shownText(state.pointsFileName), shownText(written.reason())),
            MessageIcon::Exclamation);
    }

    if (state.pointCount < std::numeric_limits<std::int16_t>::max())
        ++state.pointCount;

    if (values)
        values->appendPoint(state.pointCount, QString::fromStdString(xText),
                            QString::fromStdString(yText));
}

PointCapture *pointCaptureOf(MainWindow &form)
{
    return form.widget().findChild<PointCapture *>(QStringLiteral("pointCapture"),
                                                   Qt::FindDirectChildrenOnly);
}

} // namespace

void setValuesListColor(MainWindow &form, const QColor &colour)
{
    if (PointCapture *capture = pointCaptureOf(form))
        capture->setListColour(colour);
}

void connectPointCapture(MainWindow &form)
{
    auto *capture = new PointCapture(form);
    form.windows().registerFactory(SecondaryWindow::ValuesWindow,
                                   [capture] { return capture->createValuesWindow(); });
    QObject::connect(form.controls().canvas, &GraphCanvas::mousePressed, capture,
                     &PointCapture::press);
}

} // namespace tarlen

#include "point_capture.moc"
