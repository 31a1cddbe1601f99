#pragma once

#include "ui/look/number_glyphs.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QPersistentModelIndex>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace tarlen {

// A model's answer, where it can give it, to how many characters a line's text has, without
// making the text: a list of many lines is measured on its longest ones.
constexpr int kLineLengthRole = Qt::UserRole + 64;

// The lines of a list box, in the order they were added; lines are added at the end and taken
// from the end. A line may be struck out: drawn greyed with a line through it, still there.
class LineListModel : public QAbstractListModel {
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void append(const QString &line);
    void append(const QStringList &lines);
    // Takes away the last `count` lines (all there are, when fewer).
    void removeLast(int count);
    void clear();
    void setStruckOut(int row, bool struck);
    bool isStruckOut(int row) const;

private:
    QStringList lines_;
    std::vector<bool> struck_;
};

// A list box of one-line texts of one font, its own lines or those of another one-column
// model it is given (which may make each text only when asked); a click or a key selects one line,
// Shift, Ctrl and Ctrl+A several. Every line has the height of the first, so a line's place follows
// from its number: adding, selecting and scrolling to a line cost the same however many lines there
// are, where a list view lays out every line again. The lines are drawn as the standard item
// delegate draws them in a list view; a plain line of a number's characters is drawn here from
// glyphs looked up once, with the very pixels, as a new line comes at every press.
class LineListBox : public QAbstractItemView {
    Q_OBJECT

public:
    explicit LineListBox(QWidget *parent = nullptr);

    int lineCount() const;
    // Its own lines, added and taken away here, are shown until another model is set.
    void appendLine(const QString &line);
    // Many lines at once: one insertion, and the width measured on the longest lines only.
    void appendLines(const QStringList &lines);
    void removeLastLines(int count);
    void clearLines();
    // Greys a line and strikes it through, or shows it plainly again.
    void setLineStruckOut(int row, bool struck);
    bool isLineStruckOut(int row) const;
    // Makes the line current and the only one selected, and scrolls it into view.
    void selectLine(int row);

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    // Shows the lines of another list model (or its own again).
    void setModel(QAbstractItemModel *shown) override;
    // The model's lines were all replaced: the scroll bars follow at once.
    void reset() override;

signals:
    // Ctrl+C (the platform's copy key) on the list: its owner knows what a line copies as.
    void copyRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void initViewItemOption(QStyleOptionViewItem *option) const override;

    void updateGeometries() override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    // Widens the lines to the widest of rows first to last; the first line sets the height.
    void measure(int first, int last);
    // The same for many lines: the first and those with the most characters.
    void measureWidest(int first, int last);
    QModelIndex lineAt(int row) const;
    // The text of a plain line: one drawn by the standard delegate with nothing of its own but
    // its text (no font, colour, alignment, picture, check or size).
    std::optional<QString> plainLineText(const QModelIndex &line) const;
    // The glyphs of the lines' font.
    NumberGlyphs &glyphsOf(const QFont &font);
    // A plain line of a number's characters measured without laying it out, as the delegate
    // measures it; nothing for other lines.
    std::optional<int> plainLineWidth(const QStyleOptionViewItem &option, const QModelIndex &line);
    // Draws a plain line of a number's characters without the focus frame, as the standard
    // delegate would; false when it cannot.
    bool drawPlainLine(QPainter &painter, const QStyleOptionViewItem &option,
                       const QModelIndex &line);
    // Whole lines that fit in the viewport, at least one.
    int linesPerPage() const;
    // The rows whose lines cross the band from top to bottom, in viewport coordinates,
    // clipped to the lines there are; empty (first above last) when there are none.
    std::pair<int, int> rowsCrossing(int top, int bottom) const;

    LineListModel *lines_ = nullptr;
    int lineHeight_ = 0;
    int lineWidth_ = 0;
    QPersistentModelIndex hovered_;
    NumberGlyphs glyphs_;
    bool glyphsOfFont_ = false;
    std::optional<int> textMargins_;
};

} // namespace tarlen
