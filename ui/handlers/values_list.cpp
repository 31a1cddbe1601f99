#include "ui/handlers/values_list.h"

#include "ui/handlers/main_window.h"
#include "ui/handlers/point_recorder.h"
#include "ui/windows/secondary_windows.h"
#include "ui/windows/values_window.h"

#include <QEvent>

namespace tarlen {

namespace {

// Lists the rows from `first` on, in one step.
void append(ValuesWindow &window, const std::vector<ValuesRow> &rows, std::size_t first)
{
    QStringList entries;
    std::vector<std::int16_t> lines;
    entries.reserve(static_cast<qsizetype>(rows.size() - first));
    lines.reserve(rows.size() - first);
    for (std::size_t i = first; i < rows.size(); ++i) {
        entries << ValuesWindow::pointEntry(rows[i].number, rows[i].xText, rows[i].yText);
        lines.push_back(rows[i].line);
    }
    window.appendPoints(entries, lines);
    for (std::size_t i = first; i < rows.size(); ++i)
        if (!rows[i].live)
            window.strikeOutEntry(static_cast<int>(i));
}

} // namespace

ValuesList::ValuesList(MainWindow &form, const PointRecorder &recorder)
    : QObject(&form.widget()), form_(form), recorder_(recorder)
{
    connect(&recorder, &PointRecorder::rowsAdded, this, &ValuesList::rowsAdded);
    connect(&recorder, &PointRecorder::rowStruckOut, this, &ValuesList::rowStruckOut);
    connect(&recorder, &PointRecorder::rowsCleared, this, &ValuesList::rowsCleared);
}

std::unique_ptr<QWidget> ValuesList::createWindow()
{
    auto window = std::make_unique<ValuesWindow>();
    if (colour_)
        window->setListTextColor(*colour_);
    append(*window, recorder_.rows(), 0);
    window->installEventFilter(this);
    return window;
}

ValuesWindow *ValuesList::loaded() const
{
    return qobject_cast<ValuesWindow *>(form_.windows().loaded(SecondaryWindow::ValuesWindow));
}

bool ValuesList::eventFilter(QObject *watched, QEvent *event)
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

void ValuesList::setColour(const QColor &colour)
{
    colour_ = colour;
    if (ValuesWindow *values = loaded())
        values->setListTextColor(colour);
}

void ValuesList::showWhenFilled()
{
    if (recorder_.rows().empty())
        return;
    // Shown without activation (ValuesWindow asks for it): the main window keeps the keyboard,
    // and the canvas goes on receiving presses and moves. A tool window of the main window, it
    // stays above it.
    auto *values = form_.windows().window<ValuesWindow>(SecondaryWindow::ValuesWindow);
    if (!values)
        return;
    if (values->parentWidget() != &form_.widget())
        values->setParent(&form_.widget(), values->windowFlags() | Qt::Tool);
    if (!values->isVisible() && form_.widget().isActiveWindow())
        handBackFrom_ = values;
    values->show();
    values->raise();
}

void ValuesList::rowsAdded(std::size_t first)
{
    // A window made now lists every line already.
    ValuesWindow *values = loaded();
    if (!values) {
        showWhenFilled();
        return;
    }
    append(*values, recorder_.rows(), first);
    showWhenFilled();
}

void ValuesList::rowStruckOut(std::size_t row)
{
    if (ValuesWindow *values = loaded())
        values->strikeOutEntry(static_cast<int>(row));
}

void ValuesList::rowsCleared()
{
    if (ValuesWindow *values = loaded())
        values->clearEntries();
}

} // namespace tarlen
