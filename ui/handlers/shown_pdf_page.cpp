#include "ui/handlers/shown_pdf_page.h"

#include "core/calibration/digitizer_state.h"
#include "ui/graphfile/graph_picture.h"
#include "ui/modules/adapter_modules.h"
#include "ui/platform/file_name_bytes.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <mutex>
#include <string_view>

namespace tarlen {

std::optional<PdfPageSource> shownPdfPage(const DigitizerState &state)
{
    if (state.graphPage <= 0 || state.graphDpi <= 0)
        return std::nullopt;
    return PdfPageSource{pathFromBytes(QByteArray::fromStdString(state.graphPath)), state.graphPage,
                         state.graphDpi};
}

namespace {

// Which page of which version of a file a reading came from.
struct ReadingKey {
    QString path;
    int page = 0;
    qint64 size = -1;
    QDateTime modified;

    bool operator==(const ReadingKey &) const = default;
};

ReadingKey keyOf(const PdfPageSource &pdf)
{
    const QFileInfo info(pdf.path);
    return {pdf.path, pdf.page, info.size(), info.lastModified()};
}

// The last page read; the finder and the label reading run on worker threads.
std::mutex lastReadingGuard;
ReadingKey lastKey;
std::shared_ptr<const PageDrawing> lastDrawing;
// The last page given up for its size, so the window can say why it used the pixels.
std::optional<ReadingKey> lastTooLarge;

} // namespace

std::shared_ptr<const PageDrawing> shownPageDrawing(const PdfPageSource &pdf,
                                                    const std::atomic_bool *stop)
{
    const ReadingKey key = keyOf(pdf);
    {
        const std::lock_guard lock(lastReadingGuard);
        if (lastDrawing && key == lastKey)
            return lastDrawing;
    }
    // Without the PDF module no page was opened either; the finders fall back to the pixels.
    const PdfModule *module = pdfModule();
    if (!module)
        return nullptr;
    QFile file(pdf.path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxGraphFileBytes)
        return nullptr;
    const QByteArray bytes = file.readAll();
    PageDrawingReading reading = module->readPageDrawing(
        std::string_view(bytes.constData(), std::size_t(bytes.size())), pdf.page, stop);
    if (reading.status == PageDrawingStatus::TooManyPoints) {
        const std::lock_guard lock(lastReadingGuard);
        lastTooLarge = key;
    }
    if (reading.status != PageDrawingStatus::Read)
        return nullptr;
    auto drawing = std::make_shared<const PageDrawing>(std::move(reading.drawing));
    // Kept only when the file did not change while it was read.
    if (keyOf(pdf) == key) {
        const std::lock_guard lock(lastReadingGuard);
        lastKey = key;
        lastDrawing = drawing;
    }
    return drawing;
}

bool shownPageTooLarge(const PdfPageSource &pdf)
{
    const ReadingKey key = keyOf(pdf);
    const std::lock_guard lock(lastReadingGuard);
    return lastTooLarge == key;
}

} // namespace tarlen
