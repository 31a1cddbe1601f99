#include "ui/windows/values_window.h"

#include "ui/look/line_list_box.h"
#include "ui/look/palette.h"
#include "ui/look/secondary_window_layout.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QResizeEvent>
#include <algorithm>
#include <string>

namespace tarlen {

namespace {

// Opens at its stored size and may be resized: the list grows with it.
constexpr WindowSpec kWindow{u"Form5", u"Değerler",         QSize(3150, 2535), QPoint(11115, 3480),
                             false,    kDefaultControlFont, std::nullopt};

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
    createControls(this, kControls);
    m_list = findChild<LineListBox *>(QStringLiteral("List1"));
    listMargins_ = QMargins(m_list->x(), m_list->y(), width() - m_list->geometry().right() - 1,
                            height() - m_list->geometry().bottom() - 1);
    // The canvas of the main window must keep the keyboard and the pointer while points come in.
    setAttribute(Qt::WA_ShowWithoutActivating);

    // Ctrl+C and the context menu copy the selected lines; Ctrl+A, which the list handles
    // itself, and "Tümünü Seç" select them all.
    auto *copy = new QAction(QStringLiteral("Kopyala"), m_list);
    copy->setObjectName(QStringLiteral("copyValues"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copy, &QAction::triggered, this, &ValuesWindow::copySelectedValues);
    connect(m_list, &LineListBox::copyRequested, this, &ValuesWindow::copySelectedValues);
    auto *selectAll = new QAction(QStringLiteral("Tümünü Seç"), m_list);
    selectAll->setObjectName(QStringLiteral("selectAllValues"));
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(selectAll, &QAction::triggered, m_list, &LineListBox::selectAll);
    m_list->addAction(copy);
    m_list->addAction(selectAll);
    m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
    // "Kopyala" is offered only while there is something to copy.
    const auto updateCopy = [this, copy] {
        copy->setEnabled(m_list->selectionModel()->hasSelection());
    };
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, updateCopy);
    updateCopy();
}

void ValuesWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_list->setGeometry(rect().marginsRemoved(listMargins_));
}

void ValuesWindow::appendEntry(const QString &entry, std::int16_t line)
{
    m_list->appendLine(entry);
    lines_.push_back(line);
    m_list->selectLine(m_list->lineCount() - 1);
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

void ValuesWindow::appendPoints(const QStringList &entries, const std::vector<std::int16_t> &lines)
{
    if (entries.isEmpty())
        return;
    m_list->appendLines(entries);
    lines_.insert(lines_.end(), lines.begin(), lines.end());
    lines_.resize(static_cast<std::size_t>(m_list->lineCount()), 0);
    m_list->selectLine(m_list->lineCount() - 1);
}

void ValuesWindow::strikeOutEntry(int row)
{
    m_list->setLineStruckOut(row, true);
}

bool ValuesWindow::isStruckOut(int row) const
{
    return m_list->isLineStruckOut(row);
}

void ValuesWindow::clearEntries()
{
    m_list->clearLines();
    lines_.clear();
}

int ValuesWindow::entryCount() const
{
    return m_list->lineCount();
}

QString ValuesWindow::selectedValuesText() const
{
    QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    std::sort(selected.begin(), selected.end(),
              [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    QString text;
    std::optional<std::int16_t> previousLine;
    for (const QModelIndex &entry : selected) {
        if (m_list->isLineStruckOut(entry.row()))
            continue;
        const std::int16_t line = lines_[static_cast<std::size_t>(entry.row())];
        if (previousLine && *previousLine != line)
            text += u'\n';
        previousLine = line;
        // A point's line is its number, its x and its y text, none of which holds a blank.
        const QStringList fields = entry.data().toString().split(u' ', Qt::SkipEmptyParts);
        if (fields.size() == 3)
            text += fields.at(1) + u'\t' + fields.at(2);
        else
            text += fields.join(u' ');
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
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Text, color);
    m_list->setPalette(palette);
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
