#pragma once

#include <QAction>
#include <QColor>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tarlen {

class LineListBox;
class ValuesRowsModel;
class ValuesRows;

// "Değerler": lists every point of the picture's run, one line each, in the order taken, with its
// running number. A point whose record left its points file stays listed, greyed and struck
// through, and is never copied. It has no behaviour of its own: the point recorder drives it,
// through rows it keeps and the window formats only when they are shown.
class ValuesWindow : public QWidget {
    Q_OBJECT

public:
    explicit ValuesWindow(QWidget *parent = nullptr);

    // Adds a line of text at the end of List1 and selects it, which scrolls it into view;
    // `line` is the digitized line it belongs to. Only until rows are shown.
    void appendEntry(const QString &entry, std::int16_t line = 0);
    // From now on List1 shows `rows`, which its owner keeps and adds to (rowsAdded), strikes out
    // (strikeOutEntry) and clears (clearEntries); the last is selected.
    void showRows(const ValuesRows &rows);
    bool showsRows() const { return rows_ != nullptr; }
    // The rows past those shown were added: the last is selected, which scrolls it into view.
    void rowsAdded();
    // The line of a point: " number   x    y", of the texts in UTF-8.
    static QString pointEntry(long long number, std::string_view xText, std::string_view yText);
    // The point of that list line has no record any more: it is greyed and struck through.
    void strikeOutEntry(int row);
    bool isStruckOut(int row) const;
    // Empties the list (another picture).
    void clearEntries();
    int entryCount() const;

    // The selected lines as a spreadsheet pastes them: one line each, x TAB y, as the values
    // are shown (in the locale's decimal separator), without the point number. Struck-out lines
    // are left out, and an empty line parts the points of two digitized lines.
    QString selectedValuesText() const;
    // Ctrl+C and "Kopyala": puts selectedValuesText on the clipboard, when a line is selected.
    void copySelectedValues();
    // One colour for the whole list, lines already there included.
    void setListTextColor(const QColor &color);
    // Nothing ever draws on the window itself, so there is nothing to wipe; the list stays.
    void clearDrawingSurface();

    // The list colour of a new line: the 16-colour palette entry of lines 1 to 8, none from
    // line 9 on (and for 0 or less), when the list keeps the colour it has.
    static std::optional<QColor> lineColor(std::int16_t lineNumber);

    // The list of the points' lines.
    LineListBox *list() const { return list_; }

protected:
    // The list follows the window's size.
    void resizeEvent(QResizeEvent *event) override;

private:
    void followSelection();

    LineListBox *list_ = nullptr;
    QAction *copy_ = nullptr;
    QMargins listMargins_;
    // The digitized line of each line of text.
    std::vector<std::int16_t> lines_;
    ValuesRowsModel *rows_ = nullptr;
};

} // namespace tarlen
