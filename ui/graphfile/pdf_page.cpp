#include "ui/graphfile/pdf_page.h"

#include <QColor>
#include <QVariant>
#include <cmath>
#include <poppler-qt6.h>

namespace tarlen {

namespace {

// Poppler's complaints about a broken file go nowhere: the user is told in the program's words.
void ignorePopplerMessage(const QString &, const QVariant &) {}

bool stopAsked(const QVariant &closure)
{
    return reinterpret_cast<const PdfRenderStop *>(closure.value<quintptr>())->reached();
}

// A side of the page in pixels, rounded as the renderer rounds it.
qint64 pixelsAlong(double points, double dpi)
{
    return static_cast<qint64>(std::floor(points * dpi / 72.0 + 0.5));
}

// Poppler's settings for the process live while a document of poppler-qt6 does, and the
// reader of a page's paths uses them from the finder's thread: one small document is kept for
// the whole run, so they are never made anew under it.
void keepPopplerSettings()
{
    static const Poppler::Document *const kept =
        Poppler::Document::loadFromData(
            QByteArrayLiteral("%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                              "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                              "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 1 1]>>"
                              "endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n"))
            .release();
    (void)kept;
}

} // namespace

QSize pdfPagePixels(QSizeF points, double dpi)
{
    const qint64 width = pixelsAlong(points.width(), dpi);
    const qint64 height = pixelsAlong(points.height(), dpi);
    constexpr qint64 kLargest = std::numeric_limits<int>::max();
    return {static_cast<int>(std::min(width, kLargest)),
            static_cast<int>(std::min(height, kLargest))};
}

int largestPdfDpiWithin(QSizeF points, qint64 maxPixels)
{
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
    while (dpi < kMaxPdfDpi && fits(dpi + 1))
        ++dpi;
    while (dpi > 0 && !fits(dpi))
        --dpi;
    return dpi;
}

PdfDocument::PdfDocument(std::unique_ptr<Poppler::Document> document)
    : document_(std::move(document))
{
}
PdfDocument::PdfDocument(PdfDocument &&) noexcept = default;
PdfDocument &PdfDocument::operator=(PdfDocument &&) noexcept = default;
PdfDocument::~PdfDocument() = default;

PdfDocument::Opening PdfDocument::open(const QByteArray &bytes)
{
    Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant());
    keepPopplerSettings();
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    if (!document)
        return {PdfOpenStatus::Broken, std::nullopt};
    if (document->isLocked())
        return {PdfOpenStatus::PasswordProtected, std::nullopt};
    if (document->numPages() < 1)
        return {PdfOpenStatus::Broken, std::nullopt};
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    document->setPaperColor(Qt::white);
    return {PdfOpenStatus::Opened, PdfDocument(std::move(document))};
}

int PdfDocument::pageCount() const
{
    return document_->numPages();
}

QSizeF PdfDocument::pageSize(int page) const
{
    const std::unique_ptr<Poppler::Page> shown = document_->page(page - 1);
    return shown ? shown->pageSizeF() : QSizeF();
}

bool PdfRenderStop::reached() const
{
    return (flag && flag->load(std::memory_order_relaxed)) ||
           (deadline != std::chrono::steady_clock::time_point::max() &&
            std::chrono::steady_clock::now() >= deadline);
}

QImage PdfDocument::render(int page, double dpi, const PdfRenderStop &stop) const
{
    const std::unique_ptr<Poppler::Page> shown = document_->page(page - 1);
    if (!shown)
        return {};
    QImage image =
        shown->renderToImage(dpi, dpi, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr, nullptr,
                             stopAsked, QVariant::fromValue(reinterpret_cast<quintptr>(&stop)));
    if (image.isNull() || stop.reached())
        return {};
    // Drawn on white, the page holds no transparency to keep.
    return std::move(image).convertToFormat(QImage::Format_RGB32);
}

} // namespace tarlen
