/*
 * Builds secondary windows from static tables. applyWindowSpec sets a window's name, caption,
 * shared icon, font, background and client size from a WindowSpec. createControls makes one child
 * per ControlSpec row, places it by its twips rectangle converted to pixels, gives it its font and
 * colours, and chains the focusable ones by tabOrder. The returned MadeControls keeps the controls
 * in row order, so callers reach each control by its row index. setControlPicture comes later,
 * once a picture box's pixmap is known, and grows the label around the picture while its top-left
 * stays.
 */
#include "ui/look/secondary_window_layout.h"

#include "ui/look/flat_button_face.h"
#include "ui/look/line_list_box.h"
#include "ui/look/picture_store.h"

#include <QAbstractButton>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace tarlen {

namespace {

// The point size is set as a floating value, so a fractional size in a spec is kept as it is.
QFont fontFrom(const FontSpec &wanted)
{
    QFont font(wanted.family.toString());
    font.setPointSizeF(wanted.pointSize);
    font.setBold(wanted.bold);
    return font;
}

// Picture boxes and images are all labels that differ only in their frame; top-left alignment
// keeps the pixmap at the inner corner if the label is ever larger than it.
QLabel *makePictureLabel(QWidget *window, int frameStyle, int lineWidth)
{
    auto *label = new QLabel(window);
    label->setFrameStyle(frameStyle);
    label->setLineWidth(lineWidth);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Maps each kind to the widget it makes; only the label, button and read-only text kinds use the
// caption, and the picture kinds ignore it.
QWidget *makeControl(QWidget *window, const ControlSpec &row)
{
    const QString caption = row.caption.toString();
    switch (row.kind) {
    case ControlKind::Label:
    case ControlKind::WrappingLabel: {
        auto *label = new QLabel(window);
        // Plain text keeps runs of blanks that some captions rely on for their line breaks.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(row.kind == ControlKind::WrappingLabel);
        label->setText(caption);
        return label;
    }
    case ControlKind::Button:
        return new QPushButton(caption, window);
    case ControlKind::ListBox:
        return new LineListBox(window);
    case ControlKind::ReadOnlyText: {
        auto *text = new QPlainTextEdit(window);
        text->setReadOnly(true);
        // Read-only text is still scrolled and selected from the keyboard.
        text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // The vertical bar is always shown and lines wrap at the widget's width, so horizontal
        // scrolling is never needed.
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        text->setPlainText(caption);
        return text;
    }
    case ControlKind::SunkenPictureBox:
        return makePictureLabel(window, QFrame::Panel | QFrame::Sunken, 2);
    case ControlKind::FlatPictureBox:
        return makePictureLabel(window, QFrame::Box | QFrame::Plain, 1);
    case ControlKind::Image:
        return makePictureLabel(window, QFrame::NoFrame, 0);
    }
    // Reached only for a value outside the enumeration.
    return nullptr;
}

// Each kind takes its colours in different palette roles: labels and picture boxes use WindowText
// and Window, and need automatic filling or the Window colour is never painted; list and text
// boxes use Text and Base. A row with neither colour leaves the palette untouched.
void applyColours(QWidget *control, const ControlSpec &row)
{
    if (!row.foreground && !row.background)
        return;
    QPalette palette = control->palette();
    switch (row.kind) {
    case ControlKind::Label:
    case ControlKind::WrappingLabel:
    case ControlKind::SunkenPictureBox:
    case ControlKind::FlatPictureBox:
    case ControlKind::Image:
        if (row.foreground)
            palette.setColor(QPalette::WindowText, QColor(*row.foreground));
        if (row.background) {
            palette.setColor(QPalette::Window, QColor(*row.background));
            control->setAutoFillBackground(true);
        }
        break;
    case ControlKind::Button:
        if (row.foreground)
            palette.setColor(QPalette::ButtonText, QColor(*row.foreground));
        // A button's background goes through giveFlatFace, not the palette, so the palette holding
        // the foreground is applied here first, because this branch returns before the common
        // setPalette below.
        if (row.background) {
            control->setPalette(palette);
            giveFlatFace(*qobject_cast<QAbstractButton *>(control), QColor(*row.background));
            return;
        }
        break;
    case ControlKind::ListBox:
    case ControlKind::ReadOnlyText:
        if (row.foreground)
            palette.setColor(QPalette::Text, QColor(*row.foreground));
        if (row.background)
            palette.setColor(QPalette::Base, QColor(*row.background));
        break;
    }
    control->setPalette(palette);
}

} // namespace

void applyWindowSpec(QWidget *window, const WindowSpec &layout)
{
    window->setObjectName(layout.name.toString());
    // The Window flag makes even a widget with a parent its own top-level window.
    window->setWindowFlag(Qt::Window);
    window->setWindowTitle(layout.caption.toString());
    window->setWindowIcon(QIcon(QPixmap::fromImage(drawWindowIcon())));
    window->setFont(fontFrom(layout.font));
    if (layout.background) {
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor(*layout.background));
        window->setPalette(palette);
        window->setAutoFillBackground(true);
    }
    // The one converted client size serves both as the fixed size and as the size of the first
    // geometry.
    const QSize client(storedPixels(layout.clientTwips.width()),
                       storedPixels(layout.clientTwips.height()));
    if (layout.fixedSize)
        window->setFixedSize(client);
    if (layout.screenTwips) {
        // setGeometry places the client area, not the frame, of a top-level window.
        window->setGeometry(QRect(
            QPoint(storedPixels(layout.screenTwips->x()), storedPixels(layout.screenTwips->y())),
            client));
    } else {
        window->resize(client);
    }
}

// Controls are made in row order, but their tab chain is built afterwards from each row's
// tabOrder, not from its position in the table.
MadeControls createControls(QWidget *window, std::span<const ControlSpec> table)
{
    std::vector<QWidget *> made;
    std::vector<std::pair<int, QWidget *>> focusable;
    for (const ControlSpec &row : table) {
        QWidget *control = made.emplace_back(makeControl(window, row));
        control->setObjectName(row.name.toString());
        control->setGeometry(twipsToPixels(row.twips));
        if (row.font)
            control->setFont(fontFrom(*row.font));
        applyColours(control, row);
        // Only widgets that take Tab focus join the chain, so plain labels and picture labels,
        // which take no focus by default, are left out.
        if (control->focusPolicy() & Qt::TabFocus)
            focusable.emplace_back(row.tabOrder, control);
    }
    // The stable sort keeps rows that share a tabOrder in table order; for example, tab orders 2,
    // 0, 2 give the chain row 1, row 0, row 2.
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // Each call links one pair, so n focusable controls need n - 1 calls, and with none or one
    // nothing is set.
    for (std::size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1].second, focusable[i].second);
    return MadeControls(std::move(made));
}

void setControlPicture(QLabel *control, const QPixmap &picture)
{
    control->setPixmap(picture);
    // frameWidth covers one side only, so it is doubled; a sunken box, whose panel is 2 pixels
    // wide, around a 100 x 50 picture becomes 104 x 54.
    const int border = 2 * control->frameWidth();
    control->resize(picture.width() + border, picture.height() + border);
}

} // namespace tarlen
