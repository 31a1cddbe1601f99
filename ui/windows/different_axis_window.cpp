#include "ui/windows/different_axis_window.h"

#include "ui/look/secondary_window_layout.h"
#include "ui/look/window_keys.h"

#include <QLabel>
#include <QPushButton>
#include <cstddef>

namespace tarlen {

namespace {

constexpr WindowSpec kWindow{u"Form2", u"Farklı Eksen Tanımla", QSize(6270, 2895), std::nullopt,
                             true,     kDefaultControlFont,     std::nullopt};

constexpr FontSpec kBold12{u"MS Sans Serif", 12.0, true};
constexpr FontSpec kBold975{u"MS Sans Serif", 9.75, true};

// The rows of kControls, in their order.
enum ControlRow : std::size_t { kInstructionRow, kUnchangedNoteRow, kBackRow, kUnseenRow };

// The labels are filled when the window is created.
constexpr ControlSpec kControls[] = {
    {u"Label1", ControlKind::WrappingLabel, QRect(480, 360, 5295, 855), u"", kBold12, {}, {}, 0},
    {u"Label2",
     ControlKind::Label,
     QRect(480, 1440, 5415, 375),
     u"",
     kBold12,
     qRgb(255, 0, 0),
     {},
     1},
    {u"Command2",
     ControlKind::Button,
     QRect(2520, 2160, 1455, 495),
     u"Geri dön",
     kBold975,
     {},
     {},
     2},
    // Lies outside the client area, so it is never seen; it has no action.
    {u"Command1", ControlKind::Button, QRect(7080, 5280, 1215, 495), u"Command1", {}, {}, {}, 3},
};

} // namespace

DifferentAxisWindow::DifferentAxisWindow(QWidget *parent) : QWidget(parent)
{
    applyWindowSpec(this, kWindow);
    const MadeControls made = createControls(this, kControls);
    instructionLabel_ = made.at<QLabel>(kInstructionRow);
    unchangedNoteLabel_ = made.at<QLabel>(kUnchangedNoteRow);
    backButton_ = made.at<QPushButton>(kBackRow);
    unseenButton_ = made.at<QPushButton>(kUnseenRow);

    // The first sentence breaks after "için "; a label draws a bare carriage return as a blank,
    // so the break is the label's own line feed.
    instructionLabel_->setText(QStringLiteral("Farklı bir eksen tanımlamak için \n"
                                              "başlangıç ve bitiş değerlerini atamalısınız. "));
    unchangedNoteLabel_->setText(QStringLiteral("Değiştirilmeyen değerler aynen atanır."));

    // Out of sight, so the keyboard must not land on it either.
    unseenButton_->setFocusPolicy(Qt::NoFocus);

    connect(backButton_, &QPushButton::clicked, this, [this] {
        hide();
        emit mainWindowRequested();
    });
    // Read and done: Enter and Esc both go back.
    giveWindowKeys(*this, backButton_, backButton_);
}

} // namespace tarlen
