#pragma once

#include "ui/modules/pdf_module.h"
#include "ui/modules/separate_page_drawing.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <memory>
#include <optional>

namespace tarlen {

// The resolution a page is drawn at when none is asked for, in dots per inch.
inline constexpr int kDefaultPdfDpi = 200;
// The resolutions a page may be asked for.
inline constexpr int kMinPdfDpi = 1;
inline constexpr int kMaxPdfDpi = 10'000;

// The size in pixels of a page of the given size in points (1/72 inch) drawn at the
// resolution, as the page is drawn: each side rounded up to whole pixels.
QSize pdfPagePixels(QSizeF points, double dpi);

// The largest resolution at which a page of this size stays within the pixel limit; 0 when
// not even one dot per inch does.
int largestPdfDpiWithin(QSizeF points, qint64 maxPixels);

// A PDF read from its bytes, whose pages can be measured and drawn. The bytes are kept as they
// were read, so a file changed afterwards does not change the pages drawn. Poppler reads it in
// the PDF module, loaded at the first open: ModuleMissing when it cannot be.
class PdfDocument {
public:
    PdfDocument(PdfDocument &&) noexcept;
    PdfDocument &operator=(PdfDocument &&) noexcept;
    ~PdfDocument();

    struct Opening;
    static Opening open(const QByteArray &bytes);

    int pageCount() const;
    // The size of the page (1 the first) in points as it is shown, its rotation applied.
    QSizeF pageSize(int page) const;
    // A picture on the page too large to decode, which the page is not drawn for; none when
    // every picture fits.
    std::optional<DeclaredImageSize> oversizedImage(int page) const;
    // Draws the page on white with smoothed lines and text, in the page drawer's process of its
    // own (see drawPageApart): a stop reached ends it at once.
    DrawnPage render(int page, double dpi, const PdfRenderStop &stop = {}) const;

private:
    PdfDocument(std::unique_ptr<PdfPages> pages, const QByteArray &bytes);
    std::unique_ptr<PdfPages> pages_;
    std::unique_ptr<PdfDrawingInput> drawingInput_;
};

struct PdfDocument::Opening {
    PdfOpenStatus status = PdfOpenStatus::Broken;
    std::optional<PdfDocument> document; // when Opened
};

} // namespace tarlen
