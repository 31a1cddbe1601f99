#pragma once

#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>
#include <optional>

// How a control's caption fits the room the control gives it, measured with the control's own
// font, for the window suites that check that no caption is cut.
namespace tarlen::testing {

inline QString captionOf(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *box = qobject_cast<const QLineEdit *>(widget))
        return box->text();
    if (const auto *frame = qobject_cast<const QGroupBox *>(widget))
        return frame->title();
    return {};
}

// The width the control gives its caption.
inline int captionRoom(QWidget *widget)
{
    if (auto *check = qobject_cast<QCheckBox *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(check);
        return check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check).width();
    }
    if (auto *option = qobject_cast<QRadioButton *>(widget)) {
        QStyleOptionButton style;
        style.initFrom(option);
        return option->style()
            ->subElementRect(QStyle::SE_RadioButtonContents, &style, option)
            .width();
    }
    if (auto *button = qobject_cast<QPushButton *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        return button->style()
            ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
            .width();
    }
    return widget->contentsRect().width();
}

struct CaptionFit {
    int needed = 0;
    int room = 0;
};

// What the control's caption needs and has, across; none for a control without a caption and
// for frames and text boxes, whose captions are the user's to fill. Access-key marks and trailing
// blanks take no visible room; the magnifier button wraps its caption word by word under its
// picture, so there the longest word counts.
inline std::optional<CaptionFit> captionFit(QWidget *control)
{
    QString caption = captionOf(control);
    caption.remove(QLatin1Char('&'));
    while (caption.endsWith(QLatin1Char(' ')))
        caption.chop(1);
    if (caption.trimmed().isEmpty() || qobject_cast<QGroupBox *>(control) ||
        qobject_cast<QLineEdit *>(control))
        return std::nullopt;
    const QFontMetrics metrics(control->font());
    int needed = metrics.horizontalAdvance(caption);
    if (control->objectName() == u"Command18") {
        needed = 0;
        for (const QString &word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            needed = std::max(needed, metrics.horizontalAdvance(word));
    }
    return CaptionFit{needed, captionRoom(control)};
}

} // namespace tarlen::testing
