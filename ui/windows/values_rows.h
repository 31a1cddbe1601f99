#pragma once

#include <QAbstractListModel>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarlen {

// A line of the values list: the running number, the texts as written, the digitized line, and
// whether its record is still in the points file.
struct ValuesRow {
    long long number = 0;
    std::string xText;
    std::string yText;
    std::int16_t line = 0;
    bool live = false;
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

    ValuesRowsModel(const std::vector<ValuesRow> &rows, QObject *parent);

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
    const std::vector<ValuesRow> &rows_;
    int shown_ = 0;
};

} // namespace tarlen
