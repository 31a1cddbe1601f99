#pragma once

#include <QDialog>
#include <QImage>
#include <functional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace tarlen {

// "Sayfa Seç": which page of a PDF of several pages to open, with a small picture of it, and
// the resolution to draw it at. "Tamam" is the default (Enter), "Vazgeç" closes it (Esc).
class PageChoiceWindow : public QDialog {
    Q_OBJECT

public:
    // The preview draws a page (1 the first) small enough for the window; an empty picture
    // when it cannot.
    using PagePreview = std::function<QImage(int page, QSize room)>;

    PageChoiceWindow(const QString &fileName, int pageCount, int dpi, PagePreview preview,
                     QWidget *parent = nullptr);

    int page() const;
    int dpi() const;

private:
    void showPreview();

    PagePreview preview_;
    QSpinBox *pageBox_ = nullptr;
    QSpinBox *dpiBox_ = nullptr;
    QLabel *previewLabel_ = nullptr;
};

// The room the preview of a page is drawn in, in pixels.
inline constexpr QSize kPagePreviewRoom{220, 280};

} // namespace tarlen
