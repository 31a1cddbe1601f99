#include "ui/windows/values_window.h"

#include "ui/look/line_list_box.h"
#include "ui/look/palette.h"
#include "ui/look/secondary_window_layout.h"
#include "ui/look/window_keys.h"
#include "ui/windows/values_rows.h"

#include <QAction>
#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QResizeEvent>
#include <algorithm>
#include <cstddef>
#include <string>

namespace tarlen {

namespace {

// Opens at its stored size and may be resized: the list grows with it.
constexpr WindowSpec kWindow{u"Form5", u"Değerler",         QSize(3150, 2535), QPoint(11115, 3480),
                             false,    kDefaultControlFont, std::nullopt};

// The row of kControls the window keeps.
constexpr std::size_t kListRow = 3;

constexpr ControlSpec kControls[] = {
    // name     kind                  left, top, width, height   caption
    {u"Label3", ControlKind::Label, QRect(240, 360, 495, 255), u"Nokta", {}, {}, {}, 3},
    {u"Label1", ControlKind::Label, QRect(840, 360, 855, 255), u"x değeri:", {}, {}, {}, 1},
    {u"Label2", ControlKind::Label, QRect(1680, 360, 735, 255), u"y değeri:", {}, {}, {}, 2},
    {u"List1", ControlKind::ListBox, QRect(240, 600, 2655, 1620), u"", {}, {}, {}, 0},
};

} // namespace

ValuesWindow::ValuesWindow(QWidget *parent) : QWidget(parent)
{
    applyWindowSpec(this, kWindow);
    list_ = createControls(this, kControls).at<LineListBox>(kListRow);
    listMargins_ = QMargins(list_->x(), list_->y(), width() - list_->geometry().right() - 1,
                            height() - list_->geometry().bottom() - 1);
    // The canvas of the main window must keep the keyboard and the pointer while points come in.
    setAttribute(Qt::WA_ShowWithoutActivating);

    // Ctrl+C and the context menu copy the selected lines; Ctrl+A, which the list handles
    // itself, and "Tümünü Seç" select them all.
    auto *copy = copy_ = new QAction(QStringLiteral("Kopyala"), list_);
    copy->setObjectName(QStringLiteral("copyValues"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &ValuesWindow::copySelectedValues);
    connect(list_, &LineListBox::copyRequested, this, &ValuesWindow::copySelectedValues);
    auto *selectAll = new QAction(QStringLiteral("Tümünü Seç"), list_);
    selectAll->setObjectName(QStringLiteral("selectAllValues"));
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(selectAll, &QAction::triggered, list_, &LineListBox::selectAll);
    list_->addAction(copy);
    list_->addAction(selectAll);
    list_->setContextMenuPolicy(Qt::ActionsContextMenu);
    followSelection();
    // No buttons: Esc hides it until the next point shows it again.
    giveWindowKeys(*this, nullptr, nullptr);
}

// "Kopyala" is offered only while there is something to copy.
void ValuesWindow::followSelection()
{
    const auto updateCopy = [this] { copy_->setEnabled(list_->selectionModel()->hasSelection()); };
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, updateCopy);
    updateCopy();
}

void ValuesWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    list_->setGeometry(rect().marginsRemoved(listMargins_));
}

void ValuesWindow::appendEntry(const QString &entry, std::int16_t line)
{
    list_->appendLine(entry);
    lines_.push_back(line);
    list_->selectLine(list_->lineCount() - 1);
}

QString ValuesWindow::pointEntry(long long number, std::string_view xText, std::string_view yText)
{
    // Joined as bytes and made a string once: a million rows come at once after a resume.
    std::string entry;
    entry.reserve(28 + xText.size() + yText.size());
    entry += ' ';
    entry += std::to_string(number);
    entry += "   ";
    entry += xText;
    entry += "    ";
    entry += yText;
    return QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size()));
}

void ValuesWindow::showRows(const ValuesRows &rows)
{
    QItemSelectionModel *previous = list_->selectionModel();
    rows_ = new ValuesRowsModel(rows, this);
    list_->setModel(rows_);
    delete previous;
    lines_.clear();
    followSelection();
    if (entryCount() > 0)
        list_->selectLine(entryCount() - 1);
}

void ValuesWindow::rowsAdded()
{
    if (!rows_)
        return;
    const int before = entryCount();
    rows_->rowsAdded();
    if (entryCount() > before)
        list_->selectLine(entryCount() - 1);
}

void ValuesWindow::strikeOutEntry(int row)
{
    if (rows_)
        rows_->rowChanged(static_cast<std::size_t>(row));
    else
        list_->setLineStruckOut(row, true);
}

bool ValuesWindow::isStruckOut(int row) const
{
    const QModelIndex entry = list_->model()->index(row, 0);
    return entry.isValid() && entry.data(Qt::FontRole).value<QFont>().strikeOut();
}

void ValuesWindow::clearEntries()
{
    if (rows_)
        rows_->rowsCleared();
    else
        list_->clearLines();
    lines_.clear();
}

int ValuesWindow::entryCount() const
{
    return list_->lineCount();
}

QString ValuesWindow::selectedValuesText() const
{
    QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QString text;
    std::optional<std::int16_t> previousLine;
    for (const QModelIndex &entry : selected) {
        if (isStruckOut(entry.row()))
            continue;
        QString fields;
        std::int16_t line = 0;
        if (rows_) {
            line = static_cast<std::int16_t>(entry.data(ValuesRowsModel::LineRole).toInt());
            fields = entry.data(ValuesRowsModel::XTextRole).toString() + u'\t' +
                     entry.data(ValuesRowsModel::YTextRole).toString();
        } else {
            line = lines_[static_cast<std::size_t>(entry.row())];
            // A point's line is its number, its x and its y text, none of which holds a blank.
            const QStringList words = entry.data().toString().split(u' ', Qt::SkipEmptyParts);
            fields = words.size() == 3 ? words.at(1) + u'\t' + words.at(2) : words.join(u' ');
        }
        if (previousLine && *previousLine != line)
            text += u'\n';
        previousLine = line;
        text += fields;
        text += u'\n';
    }
    return text;
}

void ValuesWindow::copySelectedValues()
{
    const QString text = selectedValuesText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void ValuesWindow::setListTextColor(const QColor &color)
{
    // The palette colours every line that carries no colour of its own, which is all of them.
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Text, color);
    list_->setPalette(palette);
}

void ValuesWindow::clearDrawingSurface()
{
    update();
}

std::optional<QColor> ValuesWindow::lineColor(std::int16_t lineNumber)
{
    // Entries 1 to 8 of the standard 16-colour palette.
    if (lineNumber < 1 || lineNumber > 8)
        return std::nullopt;
    return QColor(kClassicPalette[static_cast<std::size_t>(lineNumber)]);
}

} // namespace tarlen
