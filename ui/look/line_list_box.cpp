/*
 * Shows lines of text in an item view laid out by hand, one column with every line of one height.
 * LineListModel keeps the texts and a struck-out flag per line. LineListBox draws them with the
 * vertical scroll bar's value as the top line's index, so offsets, hit tests and scrolling
 * multiply or divide by lineHeight_. Height and width are measured from scratch only when a model
 * is set or the font or style changes; appended lines are measured as they come, and removals
 * leave the width as it was. Plain string lines under the stock delegate are drawn from
 * NumberGlyphs' glyph runs, others by the delegate.
 */
#include "ui/look/line_list_box.h"

#include "ui/look/steady_scroll_bar.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

namespace tarlen {

namespace {

// Rounds towards minus infinity, so that a point just above the first line is not taken for it.
int floorDiv(int a, int b)
{
    // Plain division rounds towards zero: for y = -1 and 16-pixel lines, -1 / 16 is 0, the top
    // line, but the remainder is nonzero and the signs differ, so the result is -1, above the
    // list.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

int LineListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has rows, so a valid parent has none.
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

QVariant LineListModel::data(const QModelIndex &index, int role) const
{
    // Turns away indices of another model or past the last row, so the row below lies within both
    // lines_ and struck_.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return lines_.at(index.row());
    // Lets measureWidest compare line lengths without asking for each text.
    case kLineLengthRole:
        return lines_.at(index.row()).size();
    case Qt::FontRole:
        // A font here makes plainLineText refuse the line, so struck lines are painted by the
        // delegate with the strike-out and the grey.
        if (struck_[row]) {
            QFont font;
            font.setStrikeOut(true);
            return font;
        }
        return {};
    case Qt::ForegroundRole:
        if (struck_[row])
            return QColor(Qt::gray);
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags LineListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void LineListModel::append(const QString &line)
{
    const int row = static_cast<int>(lines_.size());
    beginInsertRows({}, row, row);
    lines_.append(line);
    // struck_ changes with lines_ in every edit of the model, so both hold one entry per row.
    struck_.push_back(false);
    endInsertRows();
}

void LineListModel::append(const QStringList &lines)
{
    // An empty batch returns before beginInsertRows, which needs a last row not before the first.
    if (lines.isEmpty())
        return;
    const int row = static_cast<int>(lines_.size());
    beginInsertRows({}, row, row + static_cast<int>(lines.size()) - 1);
    lines_.append(lines);
    struck_.resize(struck_.size() + static_cast<std::size_t>(lines.size()), false);
    endInsertRows();
}

void LineListModel::clear()
{
    beginResetModel();
    lines_.clear();
    struck_.clear();
    endResetModel();
}

void LineListModel::setStruckOut(int row, bool struck)
{
    // A row out of range, or one already in the asked state, changes nothing and signals nothing.
    if (row < 0 || row >= rowCount() || struck_[static_cast<std::size_t>(row)] == struck)
        return;
    struck_[static_cast<std::size_t>(row)] = struck;
    const QModelIndex line = index(row);
    emit dataChanged(line, line, {Qt::FontRole, Qt::ForegroundRole});
}

bool LineListModel::isStruckOut(int row) const
{
    return row >= 0 && row < rowCount() && struck_[static_cast<std::size_t>(row)];
}

LineListBox::LineListBox(QWidget *parent) : QAbstractItemView(parent)
{
    lines_ = new LineListModel(this);
    setModel(lines_);
    // Several lines may be selected for copying (Shift, Ctrl, Ctrl+A); a plain click or key
    // selects one line, as a single-selection list box does.
    setSelectionMode(ExtendedSelection);
    // The vertical scroll bar counts lines, as a list box's does.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);
    // A line added at every press changes the range, rarely what the bars show.
    setVerticalScrollBar(new SteadyScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new SteadyScrollBar(Qt::Horizontal, this));
    verticalScrollBar()->setObjectName(QStringLiteral("verticalLines"));
    horizontalScrollBar()->setObjectName(QStringLiteral("horizontalLines"));
    // A new range lays the bars out again at the next turn, a new line's range too, though the
    // bars stay as they are; updateGeometries, which alone sets the ranges, lays them out when
    // one is to show or hide.
    for (QScrollBar *bar : {verticalScrollBar(), horizontalScrollBar()})
        disconnect(bar, SIGNAL(rangeChanged(int, int)), this, SLOT(_q_showOrHideScrollBars()));
}

int LineListBox::lineCount() const
{
    // Goes through model() rather than lines_, so these follow whatever model setModel installed.
    return model() ? model()->rowCount() : 0;
}

QModelIndex LineListBox::lineAt(int row) const
{
    return model() ? model()->index(row, 0) : QModelIndex();
}

void LineListModel::removeLast(int count)
{
    const int rows = static_cast<int>(lines_.size());
    // Asking for more rows than there are removes them all; zero or a negative count does nothing.
    // With 4 rows and count 2, rows 2 and 3 go.
    count = std::min(count, rows);
    if (count <= 0)
        return;
    beginRemoveRows({}, rows - count, rows - 1);
    lines_.remove(rows - count, count);
    struck_.resize(struck_.size() - static_cast<std::size_t>(count));
    endRemoveRows();
}

void LineListBox::appendLine(const QString &line)
{
    lines_->append(line);
}

void LineListBox::appendLines(const QStringList &lines)
{
    lines_->append(lines);
}

void LineListBox::removeLastLines(int count)
{
    lines_->removeLast(count);
    // Sets the ranges for the fewer lines now; lineWidth_ is not reduced, so the horizontal range
    // stays as wide as before.
    updateGeometries();
    viewport()->update();
}

void LineListBox::clearLines()
{
    lines_->clear();
    updateGeometries();
    viewport()->update();
}

void LineListBox::setLineStruckOut(int row, bool struck)
{
    lines_->setStruckOut(row, struck);
}

bool LineListBox::isLineStruckOut(int row) const
{
    return lines_->isStruckOut(row);
}

void LineListBox::selectLine(int row)
{
    const QModelIndex line = lineAt(row);
    selectionModel()->setCurrentIndex(line, QItemSelectionModel::ClearAndSelect);
    scrollTo(line);
}

QRect LineListBox::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != model() || index.row() >= lineCount())
        return {};
    // Every line is as wide as the widest, or the viewport when that is wider, as in a list view.
    return {-horizontalOffset(), index.row() * lineHeight_ - verticalOffset(),
            std::max(lineWidth_, viewport()->width()), lineHeight_};
}

void LineListBox::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || index.model() != model() || lineHeight_ <= 0)
        return;
    const int row = index.row();
    const int top = verticalScrollBar()->value();
    const int page = linesPerPage();
    int wanted = top;
    switch (hint) {
    case EnsureVisible:
        if (row < top)
            wanted = row;
        else if (row >= top + page)
            wanted = row - page + 1;
        break;
    case PositionAtTop:
        wanted = row;
        break;
    case PositionAtBottom:
        wanted = row - page + 1;
        break;
    case PositionAtCenter:
        wanted = row - (page - 1) / 2;
        break;
    }
    // The scroll bar keeps the value within its range.
    verticalScrollBar()->setValue(wanted);
}

QModelIndex LineListBox::indexAt(const QPoint &point) const
{
    if (lineHeight_ <= 0)
        return {};
    // Rows are counted from the top line by floor division: at y 40 with 16-pixel lines, the row
    // is the top line plus 2; x is moved into the lines' own scrolled coordinates.
    const int row = verticalScrollBar()->value() + floorDiv(point.y(), lineHeight_);
    const int x = point.x() + horizontalOffset();
    if (row < 0 || row >= lineCount() || x < 0 || x >= std::max(lineWidth_, viewport()->width()))
        return {};
    return lineAt(row);
}

void LineListBox::keyPressEvent(QKeyEvent *event)
{
    // An item view copies only its current line, as shown; the owner copies the selection.
    if (event->matches(QKeySequence::Copy)) {
        emit copyRequested();
        event->accept();
        return;
    }
    QAbstractItemView::keyPressEvent(event);
}

QModelIndex LineListBox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int count = lineCount();
    // An empty list has no line to move to; with no current line any key starts at the first.
    if (count == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return lineAt(0);
    int row = current.row();
    switch (cursorAction) {
    case MoveUp:
    case MovePrevious:
        --row;
        break;
    case MoveDown:
    case MoveNext:
        ++row;
        break;
    case MovePageUp:
        row -= std::max(1, linesPerPage() - 1);
        break;
    case MovePageDown:
        row += std::max(1, linesPerPage() - 1);
        break;
    case MoveHome:
        row = 0;
        break;
    case MoveEnd:
        row = count - 1;
        break;
    case MoveLeft:
    case MoveRight:
        // One column: sideways stays on the line.
        break;
    }
    // Clamping keeps every move in the list: on row 2 with 5 lines to a page, Page Up asks for -2
    // and lands on row 0.
    return lineAt(std::clamp(row, 0, count - 1));
}

int LineListBox::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int LineListBox::verticalOffset() const
{
    return verticalScrollBar()->value() * lineHeight_;
}

bool LineListBox::isIndexHidden(const QModelIndex &) const
{
    return false;
}

void LineListBox::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    // The band is in viewport pixels; it selects only if it overlaps the lines sideways, and then
    // every row it crosses.
    const QRect band = rect.normalized();
    const int left = -horizontalOffset();
    const int right = left + std::max(lineWidth_, viewport()->width()) - 1;
    QItemSelection selection;
    if (band.right() >= left && band.left() <= right) {
        const auto [first, last] = rowsCrossing(band.top(), band.bottom());
        if (first <= last)
            selection.select(lineAt(first), lineAt(last));
    }
    // An empty selection is still passed on, so a Clear in the command still takes effect.
    selectionModel()->select(selection, command);
}

QRegion LineListBox::visualRegionForSelection(const QItemSelection &selection) const
{
    const QRect shown = viewport()->rect();
    // Only selected rows on screen are added, one rectangle per range since a range's rows are
    // consecutive.
    const auto [firstShown, lastShown] = rowsCrossing(shown.top(), shown.bottom());
    QRegion region;
    for (const QItemSelectionRange &range : selection) {
        if (!range.isValid() || range.model() != model() || range.parent().isValid())
            continue;
        const int first = std::max(range.top(), firstShown);
        const int last = std::min(range.bottom(), lastShown);
        if (first <= last)
            region += visualRect(lineAt(first)).united(visualRect(lineAt(last)));
    }
    return region;
}

void LineListBox::initViewItemOption(QStyleOptionViewItem *option) const
{
    // As a list view in list mode sets up its lines.
    QAbstractItemView::initViewItemOption(option);
    if (!iconSize().isValid()) {
        const int side = style()->pixelMetric(QStyle::PM_ListViewIconSize, nullptr, this);
        option->decorationSize = QSize(side, side);
    }
    option->showDecorationSelected =
        style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this);
    option->decorationPosition = QStyleOptionViewItem::Left;
}

void LineListBox::updateGeometries()
{
    const auto scrolls = [](const QScrollBar *bar) { return bar->maximum() > bar->minimum(); };
    const bool verticalBefore = scrolls(verticalScrollBar());
    const bool horizontalBefore = scrolls(horizontalScrollBar());
    const int count = lineCount();
    if (count == 0 || lineHeight_ <= 0) {
        verticalScrollBar()->setRange(0, 0);
        horizontalScrollBar()->setRange(0, 0);
    } else {
        const int page = linesPerPage();
        verticalScrollBar()->setSingleStep(1);
        verticalScrollBar()->setPageStep(page);
        // The last top line shows the final page: 30 lines with 10 to a page give a range of 0 to
        // 20.
        verticalScrollBar()->setRange(0, std::max(0, count - page));
        // Horizontal steps are in pixels, one line's height per arrow click; the range is how far
        // the widest line overhangs the viewport.
        horizontalScrollBar()->setSingleStep(lineHeight_);
        horizontalScrollBar()->setPageStep(viewport()->width());
        horizontalScrollBar()->setRange(0, std::max(0, lineWidth_ - viewport()->width()));
    }
    QAbstractItemView::updateGeometries();
    // Shows or hides the scroll bars now rather than at the next turn of the event loop, as a
    // list view does, so that a line scrolled to next is placed in the viewport they leave.
    if (scrolls(verticalScrollBar()) != verticalBefore ||
        scrolls(horizontalScrollBar()) != horizontalBefore)
        setViewportMargins(viewportMargins());
}

void LineListBox::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    if (parent.isValid())
        return;
    // Only the new rows are measured. A wider list moves every line's right edge, so the whole
    // viewport is repainted; otherwise just the new lines are.
    const int widthBefore = lineWidth_;
    measureWidest(start, end);
    updateGeometries();
    if (lineWidth_ != widthBefore)
        viewport()->update();
    else
        viewport()->update(visualRect(lineAt(start)).united(visualRect(lineAt(end))));
}

void LineListBox::scrollContentsBy(int dx, int dy)
{
    // The vertical scroll bar counts lines; the viewport moves by pixels.
    viewport()->scroll(dx, dy * lineHeight_);
}

void LineListBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State baseState = option.state;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const QItemSelectionModel *selection = selectionModel();
    // Only rows crossing the damaged rectangle are visited, each given its own selected, focus and
    // hover state on top of the view's base state.
    const auto [first, last] = rowsCrossing(event->rect().top(), event->rect().bottom());
    for (int row = first; row <= last; ++row) {
        const QModelIndex line = lineAt(row);
        option.rect = visualRect(line);
        option.state = baseState;
        option.state.setFlag(QStyle::State_Selected, selection && selection->isSelected(line));
        option.state.setFlag(QStyle::State_HasFocus, focus && line == current);
        option.state.setFlag(QStyle::State_MouseOver, line == hovered_);
        if (baseState & QStyle::State_Enabled)
            option.palette.setCurrentColorGroup(QPalette::Normal);
        // True means the plain path drew the line, and the delegate is not called.
        if (!drawPlainLine(painter, option, line))
            itemDelegateForIndex(line)->paint(&painter, option, line);
    }
}

std::optional<QString> LineListBox::plainLineText(const QModelIndex &line) const
{
    const QAbstractItemDelegate *delegate = itemDelegateForIndex(line);
    // Only the stock delegate itself, not a subclass, is taken to draw a line as the plain path
    // does.
    if (!delegate || delegate->metaObject() != &QStyledItemDelegate::staticMetaObject)
        return std::nullopt;
    // Any of these roles set asks for something the plain path does not draw, the strike-out font
    // among them.
    for (const int role :
         {Qt::FontRole, Qt::ForegroundRole, Qt::BackgroundRole, Qt::TextAlignmentRole,
          Qt::DecorationRole, Qt::CheckStateRole, Qt::SizeHintRole})
        if (line.data(role).isValid())
            return std::nullopt;
    const QVariant display = line.data(Qt::DisplayRole);
    if (display.typeId() != QMetaType::QString)
        return std::nullopt;
    return display.toString();
}

NumberGlyphs &LineListBox::glyphsOf(const QFont &font)
{
    // The glyph cache takes the font it is first asked with after a font or style change, and the
    // margins learnt by plainLineWidth go with the old font.
    if (!glyphsOfFont_) {
        glyphs_.setFont(font);
        glyphsOfFont_ = true;
        textMargins_.reset();
    }
    return glyphs_;
}

bool LineListBox::drawPlainLine(QPainter &painter, const QStyleOptionViewItem &option,
                                const QModelIndex &line)
{
    // The focus frame is placed round the text as the style lays it out.
    if (option.state & (QStyle::State_HasFocus | QStyle::State_Editing))
        return false;
    std::optional<QString> text = plainLineText(line);
    if (!text)
        return false;
    QStyleOptionViewItem item = option;
    item.features |= QStyleOptionViewItem::HasDisplay;
    item.text = std::move(*text);
    item.index = line;
    NumberGlyphs &glyphs = glyphsOf(item.font);
    const std::optional<NumberGlyphs::Run> run = glyphs.runOf(item.text);
    const QStyle *shape = style();
    // Insets the text by the focus frame margin plus one pixel at each side, where the style
    // places item text.
    const int margin = shape->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const QRect textRect = item.rect.adjusted(margin, 0, -margin, 0);
    // A line that does not fit is shortened by the style.
    if (!run || run->width > textRect.width() || item.direction != Qt::LeftToRight)
        return false;

    painter.save();
    // The clip keeps the panel and the glyphs within this line's rectangle.
    painter.setClipRect(item.rect);
    shape->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, &painter, this);
    // Disabled lines use the Disabled colours, enabled lines of an inactive window the Inactive
    // ones, the rest Normal; selected lines take the highlighted text colour.
    QPalette::ColorGroup group =
        item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(item.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter.setPen(item.palette.color(
        group, item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // One line, at the left and centred in height as its whole pixels are.
    const int height = static_cast<int>(std::ceil(glyphs.ascent() + glyphs.descent()));
    const int top = textRect.top() + (textRect.height() - height) / 2;
    painter.drawGlyphRun(QPointF(inLayoutSteps(textRect.left()), top + glyphs.ascent()),
                         run->glyphs);
    painter.restore();
    return true;
}

void LineListBox::changeEvent(QEvent *event)
{
    QAbstractItemView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        glyphsOfFont_ = false;
        // Lines take a new size; the only time every line is measured again.
        lineHeight_ = 0;
        lineWidth_ = 0;
        measureWidest(0, lineCount() - 1);
        updateGeometries();
        viewport()->update();
    }
}

bool LineListBox::viewportEvent(QEvent *event)
{
    // The line under the pointer is drawn as hovered, as a list view draws it.
    const QEvent::Type type = event->type();
    if (type == QEvent::HoverEnter || type == QEvent::HoverMove) {
        const QModelIndex under = indexAt(static_cast<QHoverEvent *>(event)->position().toPoint());
        // Only a change of hovered line repaints, and then only the line left and the line
        // entered.
        if (under != hovered_) {
            update(hovered_);
            hovered_ = under;
            update(hovered_);
        }
    } else if (type == QEvent::HoverLeave) {
        update(hovered_);
        hovered_ = QPersistentModelIndex();
    }
    return QAbstractItemView::viewportEvent(event);
}

void LineListBox::measure(int first, int last)
{
    if (first > last)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int row = first; row <= last; ++row) {
        const QModelIndex line = lineAt(row);
        // The first row, or any row while no height is known, is measured by the delegate and sets
        // lineHeight_ for all lines; the others widen lineWidth_ through the quicker plain measure
        // when they can.
        const bool setsHeight = row == 0 || lineHeight_ <= 0;
        if (!setsHeight)
            if (const std::optional<int> width = plainLineWidth(option, line)) {
                lineWidth_ = std::max(lineWidth_, *width);
                continue;
            }
        const QSize size = itemDelegateForIndex(line)->sizeHint(option, line);
        if (setsHeight)
            lineHeight_ = std::max(1, size.height());
        lineWidth_ = std::max(lineWidth_, size.width());
    }
}

std::optional<int> LineListBox::plainLineWidth(const QStyleOptionViewItem &option,
                                               const QModelIndex &line)
{
    const std::optional<QString> text = plainLineText(line);
    if (!text)
        return std::nullopt;
    const std::optional<NumberGlyphs::Run> run = glyphsOf(option.font).runOf(*text);
    if (!run)
        return std::nullopt;
    const int textWidth = static_cast<int>(std::ceil(run->width));
    // The style measures a line as its text's width rounded up and its margins: these are
    // learnt from the first such line it measures, once per font.
    if (!textMargins_)
        textMargins_ = itemDelegateForIndex(line)->sizeHint(option, line).width() - textWidth;
    return textWidth + *textMargins_;
}

void LineListBox::measureWidest(int first, int last)
{
    constexpr int kMeasuredAtMost = 64;
    // Up to 64 lines are measured one by one.
    if (last - first < kMeasuredAtMost) {
        measure(first, last);
        return;
    }
    // Many lines at once: the first sets the height, and the width is the widest of the lines
    // with the most characters, counted without making their texts where the model can.
    measure(first, first);
    const auto length = [this](int row) {
        const QModelIndex line = lineAt(row);
        const QVariant counted = line.data(kLineLengthRole);
        return counted.isValid() ? counted.toLongLong() : line.data().toString().size();
    };
    qsizetype most = 0;
    // Two passes: find the greatest character count, then measure at most 64 rows of that count,
    // from the first onwards.
    for (int row = first; row <= last; ++row)
        most = std::max(most, length(row));
    int measured = 0;
    for (int row = first; row <= last && measured < kMeasuredAtMost; ++row)
        if (length(row) == most) {
            measure(row, row);
            ++measured;
        }
}

void LineListBox::setModel(QAbstractItemModel *shown)
{
    QAbstractItemView::setModel(shown);
    // The hovered index belongs to the old model; every line of the new one is measured again.
    hovered_ = QPersistentModelIndex();
    lineHeight_ = 0;
    lineWidth_ = 0;
    measureWidest(0, lineCount() - 1);
    updateGeometries();
    viewport()->update();
}

void LineListBox::reset()
{
    QAbstractItemView::reset();
    // After a reset no line is hovered; the measured sizes are kept, so the width does not shrink
    // when the lines are cleared.
    hovered_ = QPersistentModelIndex();
    updateGeometries();
    viewport()->update();
}

int LineListBox::linesPerPage() const
{
    // At least one line, even when the viewport is shorter than a line: 100 pixels of 16-pixel
    // lines hold 6.
    return lineHeight_ > 0 ? std::max(1, viewport()->height() / lineHeight_) : 1;
}

std::pair<int, int> LineListBox::rowsCrossing(int top, int bottom) const
{
    if (lineHeight_ <= 0 || lineCount() == 0)
        return {0, -1};
    const int topRow = verticalScrollBar()->value();
    const int first = std::max(0, topRow + floorDiv(top, lineHeight_));
    const int last = std::min(lineCount() - 1, topRow + floorDiv(bottom, lineHeight_));
    return {first, last};
}

} // namespace tarlen
