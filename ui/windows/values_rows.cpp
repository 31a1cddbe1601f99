/*
 * Keeps the values list compactly and serves it to a list view on demand. ValuesRows packs each
 * row's x and y texts into one byte block, with the x length before them, and keeps a 48-bit
 * start, the line number and a live flag for each row. ValuesRowsModel reads that store by
 * reference and formats a row only when a role is asked for, so the owner must call rowsAdded,
 * rowChanged or rowsCleared after each change.
 */
#include "ui/windows/values_rows.h"

#include "ui/look/line_list_box.h"
#include "ui/windows/values_window.h"

#include <QColor>
#include <QFont>
#include <algorithm>
#include <bit>
#include <limits>
#include <string_view>

namespace tarlen {

namespace {

// Counts the characters std::to_string writes, the minus sign included: -105 starts at 2, and the
// loop adds 1 for 105 and 1 for 10, giving 4.
int digitsOf(long long number)
{
    int digits = number < 0 ? 2 : 1;
    // Negating in unsigned arithmetic keeps the most negative long long from overflowing.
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
        // Continuation bytes (10xxxxxx) add nothing, and a four-byte lead byte (0xF0 and up) adds
        // 2 for a surrogate pair, so "é" counts 1 and an emoji counts 2.
        if ((unit & 0xC0) != 0x80)
            length += unit >= 0xF0 ? 2 : 1;
    }
    return length;
}

} // namespace

void ValuesRows::reserveMore(std::size_t rows, std::size_t characters)
{
    // With 1000 rows held and 500 more to come, the capacity becomes 2048.
    rows_.reserve(std::bit_ceil(rows_.size() + rows));
    live_.reserve(std::bit_ceil(live_.size() + rows));
    // A byte of length a line, more only for an x text of 128 characters or more.
    texts_.reserve(std::bit_ceil(texts_.size() + characters + rows));
}

void ValuesRows::add(std::string_view xText, std::string_view yText, std::int16_t line, bool live)
{
    const std::size_t start = texts_.size();
    rows_.push_back(Row{static_cast<std::uint32_t>(start),
                        static_cast<std::uint16_t>(std::uint64_t{start} >> 32), line});
    live_.push_back(live);
    // The x length is written seven bits a byte, low bits first, with the top bit set while more
    // bytes follow: 300 becomes 0xAC, then 0x02.
    for (std::size_t length = xText.size();; length >>= 7) {
        const auto low = static_cast<unsigned char>(length & 0x7F);
        if (length < 0x80) {
            texts_ += static_cast<char>(low);
            break;
        }
        texts_ += static_cast<char>(low | 0x80);
    }
    texts_ += xText;
    texts_ += yText;
}

void ValuesRows::clear()
{
    rows_ = {};
    live_ = {};
    texts_ = {};
}

std::size_t ValuesRows::startOf(std::size_t row) const
{
    return static_cast<std::size_t>(std::uint64_t{rows_[row].startHigh} << 32 |
                                    rows_[row].startLow);
}

std::size_t ValuesRows::endOf(std::size_t row) const
{
    return row + 1 < rows_.size() ? startOf(row + 1) : texts_.size();
}

std::pair<std::size_t, std::size_t> ValuesRows::xTextAt(std::size_t row) const
{
    std::size_t at = startOf(row);
    std::size_t length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(texts_[at++]);
        // Undoes add's encoding: 0xAC gives 44, then 0x02 adds 2 shifted left by 7, making 300.
        length |= std::size_t{byte & 0x7Fu} << shift;
        if (byte < 0x80)
            break;
    }
    return {at, length};
}

std::string_view ValuesRows::xText(std::size_t row) const
{
    const auto [at, length] = xTextAt(row);
    return std::string_view(texts_).substr(at, length);
}

std::string_view ValuesRows::yText(std::size_t row) const
{
    const auto [at, length] = xTextAt(row);
    return std::string_view(texts_).substr(at + length, endOf(row) - at - length);
}

ValuesRowsModel::ValuesRowsModel(const ValuesRows &rows, QObject *parent)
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
    // An index beyond the owner's rows yields an empty value instead of reading past them.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) ||
        static_cast<std::size_t>(index.row()) >= rows_.size())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const bool live = rows_.live(row);
    switch (role) {
    case Qt::DisplayRole:
        return ValuesWindow::pointEntry(ValuesRows::number(row), rows_.xText(row),
                                        rows_.yText(row));
    // Row 9 has number 10; with x "1.5" and y "2" this gives 8 + 2 + 3 + 1 = 14, the length of "
    // 10   1.5    2".
    case kLineLengthRole:
        // As pointEntry lays the line out: a blank, the number, three blanks, x, four blanks, y.
        return qsizetype(8 + digitsOf(ValuesRows::number(row))) + utf16Length(rows_.xText(row)) +
               utf16Length(rows_.yText(row));
    case Qt::FontRole:
        // Only rows whose record has gone get a font or a colour; live rows keep the view's own.
        if (!live) {
            QFont font;
            font.setStrikeOut(true);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (!live)
            return QColor(Qt::gray);
        return {};
    case XTextRole:
        return QString::fromUtf8(rows_.xText(row));
    case YTextRole:
        return QString::fromUtf8(rows_.yText(row));
    case LineRole:
        return int(rows_.line(row));
    case LiveRole:
        return live;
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
    // Nothing is announced when the owner has no rows beyond those shown, as after a clear.
    if (total <= shown_)
        return;
    // With 3 rows shown and 5 held, rows 3 to 4 are announced.
    beginInsertRows({}, shown_, total - 1);
    shown_ = total;
    endInsertRows();
}

void ValuesRowsModel::rowChanged(std::size_t row)
{
    // Rows not yet announced are skipped: the view reads their state when they are inserted.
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
    // After the reset, any rows the owner already holds are announced again.
    rowsAdded();
}

} // namespace tarlen
