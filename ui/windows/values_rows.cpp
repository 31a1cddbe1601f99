#include "ui/windows/values_rows.h"

#include "ui/look/line_list_box.h"
#include "ui/windows/values_window.h"

#include <QColor>
#include <QFont>
#include <algorithm>
#include <limits>
#include <string_view>

namespace tarlen {

namespace {

int digitsOf(long long number)
{
    int digits = number < 0 ? 2 : 1;
    for (unsigned long long rest = number < 0 ? 0ULL - static_cast<unsigned long long>(number)
                                              : static_cast<unsigned long long>(number);
         rest >= 10; rest /= 10)
        ++digits;
    return digits;
}

// The UTF-16 length of a UTF-8 text, as the string made of it would have.
qsizetype utf16Length(std::string_view text)
{
    qsizetype length = 0;
    for (const char byte : text) {
        const auto unit = static_cast<unsigned char>(byte);
        if ((unit & 0xC0) != 0x80)
            length += unit >= 0xF0 ? 2 : 1;
    }
    return length;
}

} // namespace

ValuesRowsModel::ValuesRowsModel(const std::vector<ValuesRow> &rows, QObject *parent)
    : QAbstractListModel(parent), rows_(rows)
{
    rowsAdded();
}

int ValuesRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : shown_;
}

QVariant ValuesRowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
        static_cast<std::size_t>(index.row()) >= rows_.size())
        return {};
    const ValuesRow &row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return ValuesWindow::pointEntry(row.number, row.xText, row.yText);
    case kLineLengthRole:
        // As pointEntry lays the line out: a blank, the number, three blanks, x, four blanks, y.
        return qsizetype(8 + digitsOf(row.number)) + utf16Length(row.xText) +
               utf16Length(row.yText);
    case Qt::FontRole:
        if (!row.live) {
            QFont font;
            font.setStrikeOut(true);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (!row.live)
            return QColor(Qt::gray);
        return {};
    case XTextRole:
        return QString::fromUtf8(row.xText);
    case YTextRole:
        return QString::fromUtf8(row.yText);
    case LineRole:
        return int(row.line);
    case LiveRole:
        return row.live;
    default:
        return {};
    }
}

Qt::ItemFlags ValuesRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void ValuesRowsModel::rowsAdded()
{
    // A list view counts its rows in an int.
    const int total =
        static_cast<int>(std::min<std::size_t>(rows_.size(), std::numeric_limits<int>::max()));
    if (total <= shown_)
        return;
    beginInsertRows({}, shown_, total - 1);
    shown_ = total;
    endInsertRows();
}

void ValuesRowsModel::rowChanged(std::size_t row)
{
    if (row >= static_cast<std::size_t>(shown_))
        return;
    const QModelIndex changed = index(static_cast<int>(row));
    emit dataChanged(changed, changed, {Qt::FontRole, Qt::ForegroundRole, LiveRole});
}

void ValuesRowsModel::rowsCleared()
{
    beginResetModel();
    shown_ = 0;
    endResetModel();
    rowsAdded();
}

} // namespace tarlen
