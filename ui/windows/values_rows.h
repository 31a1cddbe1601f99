#pragma once

#include <QAbstractListModel>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarlen {

// The lines of the values list, each its running number (its place, from 1), its x and y texts
// as written, its digitized line, and whether its record is still in the points file. The texts
// lie one after another in one block, so that a line costs its characters and a few bytes.
class ValuesRows {
public:
    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    // Room for this many more lines and characters of their texts, so that a large restore does
    // not move them while growing; to the next power of two, as doubling leaves them, so that
    // the presses after do not move them either.
    void reserveMore(std::size_t rows, std::size_t characters);
    void add(std::string_view xText, std::string_view yText, std::int16_t line, bool live);
    void clear();

    static long long number(std::size_t row) { return static_cast<long long>(row) + 1; }
    std::string_view xText(std::size_t row) const;
    std::string_view yText(std::size_t row) const;
    std::int16_t line(std::size_t row) const { return rows_[row].line; }
    bool live(std::size_t row) const { return live_[row]; }
    void setLive(std::size_t row, bool live) { live_[row] = live; }

private:
    // Where a line's texts start in the block, in 48 bits: the x text's length as a number of
    // seven bits a byte, the x text, then the y text up to the next line's start.
    struct Row {
        std::uint32_t startLow;
        std::uint16_t startHigh;
        std::int16_t line;
    };
    std::size_t startOf(std::size_t row) const;
    std::size_t endOf(std::size_t row) const;
    // Where the x text starts and how long it is.
    std::pair<std::size_t, std::size_t> xTextAt(std::size_t row) const;

    std::vector<Row> rows_;
    std::vector<bool> live_;
    std::string texts_;
};

// The values list as rows kept by their owner, each made into its text only when the list shows
// it: a million rows cost no strings until they are looked at. A row whose record has gone is
// greyed and struck through. Rows are only added at the end, changed in place or all cleared,
// and the owner says so.
class ValuesRowsModel : public QAbstractListModel {
    Q_OBJECT

public:
    // What a copy takes of a row, besides its text.
    enum Role {
        XTextRole = Qt::UserRole + 1, // QString
        YTextRole,                    // QString
        LineRole,                     // int, the digitized line
        LiveRole,                     // bool, its record is in the points file
    };

    ValuesRowsModel(const ValuesRows &rows, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The owner's rows past those shown so far were added.
    void rowsAdded();
    // A row's record went (or came back).
    void rowChanged(std::size_t row);
    // The owner's rows were all taken away.
    void rowsCleared();

private:
    const ValuesRows &rows_;
    int shown_ = 0;
};

} // namespace tarlen
