/*
 * Builds a fixed-size dialog for picking a page and a resolution for a PDF, and redraws a small
 * preview through the given callback whenever the page number changes. page() and dpi() read the
 * spin boxes directly, so they return whatever is shown at the time of the call.
 */
#include "ui/windows/page_choice_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarlen {

namespace {
// The resolutions offered, in dots per inch: the pixel limit settles the largest usable one.
constexpr int kLowestDpi = 10;
constexpr int kHighestDpi = 2400;
} // namespace

PageChoiceWindow::PageChoiceWindow(const QString &fileName, int pageCount, int dpi,
                                   PagePreview preview, QWidget *parent)
    : QDialog(parent), preview_(std::move(preview))
{
    setObjectName(QStringLiteral("pageChoiceWindow"));
    setWindowTitle(QStringLiteral("Sayfa Seç"));

    auto *name = new QLabel(QStringLiteral("\"%1\" %2 sayfa.").arg(fileName).arg(pageCount), this);
    name->setObjectName(QStringLiteral("pdfNameLabel"));
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);

    pageBox_ = new QSpinBox(this);
    pageBox_->setObjectName(QStringLiteral("pageBox"));
    // std::max keeps the range valid when pageCount is zero or negative: the box then offers only
    // page 1, while the suffix still shows the count given, for example " / 0".
    pageBox_->setRange(1, std::max(1, pageCount));
    pageBox_->setSuffix(QStringLiteral(" / %1").arg(pageCount));

    dpiBox_ = new QSpinBox(this);
    dpiBox_->setObjectName(QStringLiteral("dpiBox"));
    dpiBox_->setRange(kLowestDpi, kHighestDpi);
    // A dpi outside 10 to 2400 is clamped by QSpinBox to the nearer end.
    dpiBox_->setValue(dpi);
    dpiBox_->setSuffix(QStringLiteral(" dpi"));

    auto *rows = new QFormLayout;
    rows->addRow(QStringLiteral("&Sayfa:"), pageBox_);
    rows->addRow(QStringLiteral("Çö&zünürlük:"), dpiBox_);

    previewLabel_ = new QLabel(this);
    previewLabel_->setObjectName(QStringLiteral("pagePreview"));
    // Four pixels more than the room leave two on each side for the box frame around a full-size
    // preview.
    previewLabel_->setFixedSize(kPagePreviewRoom + QSize(4, 4));
    previewLabel_->setAlignment(Qt::AlignCenter);
    previewLabel_->setFrameShape(QFrame::Box);

    auto *ok = new QPushButton(QStringLiteral("Tamam"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Without this, the cancel button would become the default whenever it had focus, and Enter
    // would then cancel.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addLayout(rows);
    layout->addWidget(previewLabel_, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    // The dialog is held at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Connected only here: setRange above moved the value from QSpinBox's initial 0 to 1, and a
    // call at that point would have reached previewLabel_ while it was still null.
    connect(pageBox_, &QSpinBox::valueChanged, this, &PageChoiceWindow::showPreview);
    // The first preview is drawn by hand, since the change to page 1 happened before the
    // connection existed.
    showPreview();
    pageBox_->setFocus();
    // Selecting the text lets a typed number replace the current page at once.
    pageBox_->selectAll();
}

int PageChoiceWindow::page() const
{
    return pageBox_->value();
}

int PageChoiceWindow::dpi() const
{
    return dpiBox_->value();
}

void PageChoiceWindow::showPreview()
{
    // With no callback, or one that returns a null image, the label shows a text instead.
    const QImage picture = preview_ ? preview_(page(), kPagePreviewRoom) : QImage();
    if (picture.isNull()) {
        previewLabel_->setPixmap(QPixmap());
        previewLabel_->setText(QStringLiteral("Önizleme yok"));
        return;
    }
    // Setting a pixmap replaces any text left from a page that had no preview.
    previewLabel_->setPixmap(QPixmap::fromImage(picture));
}

} // namespace tarlen
