/*
 * Measures PDF pages in pixels, finds the highest resolution that keeps a page under a pixel
 * limit, and wraps an opened PDF. The document's page count, page sizes and oversized pictures
 * come from the module's pages object. Drawing works from the bytes kept at open. A document is
 * built only through open, which returns a status and a document only when Opened.
 */
#include "ui/graphfile/pdf_page.h"

#include "ui/modules/adapter_modules.h"

#include <cmath>
#include <limits>

namespace tarlen {

namespace {

// A side of the page in pixels, rounded as the renderer rounds it.
qint64 pixelsAlong(double points, double dpi)
{
    // Adding 0.5 before floor rounds half up: a 595-point side at 200 dpi is 1652.78 pixels, so it
    // gives 1653.
    return static_cast<qint64>(std::floor(points * dpi / 72.0 + 0.5));
}

} // namespace

QSize pdfPagePixels(QSizeF points, double dpi)
{
    const qint64 width = pixelsAlong(points.width(), dpi);
    const qint64 height = pixelsAlong(points.height(), dpi);
    // Each side is clamped to the int range so that QSize can hold it.
    constexpr qint64 kLargest = std::numeric_limits<int>::max();
    return {static_cast<int>(std::min(width, kLargest)),
            static_cast<int>(std::min(height, kLargest))};
}

int largestPdfDpiWithin(QSizeF points, qint64 maxPixels)
{
    // A page with no area fits at any resolution, so the top one is returned.
    if (points.width() <= 0 || points.height() <= 0)
        return kMaxPdfDpi;
    const auto fits = [&](int dpi) {
        const QSize size = pdfPagePixels(points, dpi);
        return qint64{size.width()} * size.height() <= maxPixels;
    };
    // The area grows with the square of the resolution; the rounding of the sides is settled
    // by stepping from the estimate.
    int dpi = static_cast<int>(std::min<double>(
        kMaxPdfDpi, 72.0 * std::sqrt(double(maxPixels) / (points.width() * points.height()))));
    // The first loop climbs while the next resolution still fits, and the second falls until one
    // does; together they correct the square-root estimate for rounded sides, ending at 0 if even
    // 1 dpi does not fit.
    while (dpi < kMaxPdfDpi && fits(dpi + 1))
        ++dpi;
    while (dpi > 0 && !fits(dpi))
        --dpi;
    return dpi;
}

PdfDocument::PdfDocument(std::unique_ptr<PdfPages> pages, const QByteArray &bytes)
    : pages_(std::move(pages)), drawingInput_(std::make_unique<PdfDrawingInput>(bytes))
{
}
PdfDocument::PdfDocument(PdfDocument &&) noexcept = default;
PdfDocument &PdfDocument::operator=(PdfDocument &&) noexcept = default;
PdfDocument::~PdfDocument() = default;

PdfDocument::Opening PdfDocument::open(const QByteArray &bytes)
{
    const PdfModule *module = pdfModule();
    // With no PDF module loaded, no document is returned.
    if (!module)
        return {PdfOpenStatus::ModuleMissing, std::nullopt};
    PdfPagesOpening opening = module->open(bytes);
    if (opening.status != PdfOpenStatus::Opened)
        return {opening.status, std::nullopt};
    return {PdfOpenStatus::Opened, PdfDocument(std::move(opening.pages), bytes)};
}

int PdfDocument::pageCount() const
{
    return pages_->pageCount();
}

QSizeF PdfDocument::pageSize(int page) const
{
    return pages_->pageSize(page);
}

std::optional<DeclaredImageSize> PdfDocument::oversizedImage(int page) const
{
    return pages_->oversizedImage(page);
}

DrawnPage PdfDocument::render(int page, double dpi, const PdfRenderStop &stop) const
{
    // The drawer gets the page's pixel size as pdfPagePixels computes it, along with the bytes
    // kept at open rather than the file.
    return drawPageApart(*drawingInput_, page, dpi, pdfPagePixels(pageSize(page), dpi), stop);
}

} // namespace tarlen
