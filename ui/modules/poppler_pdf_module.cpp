// The PDF module: Poppler's Qt binding draws the pages, the PDF adapter reads their paths.

#include "adapters/pdf/pdf_page_drawing.h"
#include "ui/modules/pdf_module.h"

#include <QColor>
#include <QVariant>
#include <poppler-qt6.h>

namespace tarlen {

namespace {

// Poppler's complaints about a broken file go nowhere: the user is told in the program's words.
void ignorePopplerMessage(const QString &, const QVariant &) {}

bool stopAsked(const QVariant &closure)
{
    return reinterpret_cast<const PdfRenderStop *>(closure.value<quintptr>())->reached();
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

class PopplerPages final : public PdfPages {
public:
    PopplerPages(std::unique_ptr<Poppler::Document> document, QByteArray bytes)
        : document_(std::move(document)), bytes_(std::move(bytes))
    {
    }

    int pageCount() const override { return document_->numPages(); }

    QSizeF pageSize(int page) const override
    {
        const std::unique_ptr<Poppler::Page> shown = document_->page(page - 1);
        return shown ? shown->pageSizeF() : QSizeF();
    }

    std::optional<DeclaredImageSize> oversizedImage(int page) const override
    {
        return oversizedPageImage(std::string_view(bytes_.constData(), std::size_t(bytes_.size())),
                                  page);
    }

    QImage render(int page, double dpi, const PdfRenderStop &stop) const override
    {
        const std::unique_ptr<Poppler::Page> shown = document_->page(page - 1);
        // Poppler decodes a picture whole, without asking whether to stop: one too large to
        // decode would hold the page for minutes and take gigabytes.
        if (!shown || oversizedImage(page))
            return {};
        QImage image =
            shown->renderToImage(dpi, dpi, -1, -1, -1, -1, Poppler::Page::Rotate0, nullptr, nullptr,
                                 stopAsked, QVariant::fromValue(reinterpret_cast<quintptr>(&stop)));
        if (image.isNull() || stop.reached())
            return {};
        // Drawn on white, the page holds no transparency to keep.
        return std::move(image).convertToFormat(QImage::Format_RGB32);
    }

private:
    std::unique_ptr<Poppler::Document> document_;
    QByteArray bytes_; // as read, shared with the caller's copy
};

PdfPagesOpening openPages(const QByteArray &bytes)
{
    Poppler::setDebugErrorFunction(ignorePopplerMessage, QVariant());
    keepPopplerSettings();
    std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(bytes);
    if (!document)
        return {PdfOpenStatus::Broken, nullptr};
    if (document->isLocked())
        return {PdfOpenStatus::PasswordProtected, nullptr};
    if (document->numPages() < 1)
        return {PdfOpenStatus::Broken, nullptr};
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    document->setPaperColor(Qt::white);
    return {PdfOpenStatus::Opened, std::make_unique<PopplerPages>(std::move(document), bytes)};
}

PageDrawingReading readDrawing(std::string_view bytes, int page, const std::atomic_bool *stop)
{
    // The settings are kept before the first reading too, so that a page opened later does
    // not make them anew under it.
    keepPopplerSettings();
    return readPageDrawing(bytes, page, stop);
}

constexpr PdfModule kModule{openPages, readDrawing};

} // namespace

} // namespace tarlen

extern "C" __attribute__((visibility("default"))) const tarlen::PdfModule *tarlen_pdf_module()
{
    return &tarlen::kModule;
}
