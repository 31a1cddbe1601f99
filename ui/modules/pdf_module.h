#pragma once

#include "adapters/pdf/pdf_page_drawing.h"
#include "adapters/pdf/pdf_page_images.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>

namespace tarlen {

// ModuleMissing: the PDF module could not be loaded, so no PDF can be read at all.
enum class PdfOpenStatus { Opened, PasswordProtected, Broken, ModuleMissing };

// When drawing a page gives up: once the flag is set, or past the deadline.
struct PdfRenderStop {
    const std::atomic_bool *flag = nullptr;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    // Inline, so that the module asks it without a call back into the program.
    bool reached() const
    {
        return (flag && flag->load(std::memory_order_relaxed)) ||
               (deadline != std::chrono::steady_clock::time_point::max() &&
                std::chrono::steady_clock::now() >= deadline);
    }
};

// A PDF as the module opened it: what PdfDocument measures and draws its pages with.
class PdfPages {
public:
    virtual ~PdfPages() = default;
    virtual int pageCount() const = 0;
    // The size of the page (1 the first) in points, its rotation applied; empty when none.
    virtual QSizeF pageSize(int page) const = 0;
    // A picture on the page too large to decode (see oversizedPageImage); none when all fit.
    virtual std::optional<DeclaredImageSize> oversizedImage(int page) const = 0;
    // The page on white, or an empty picture when stopped, out of memory or holding a picture
    // too large to decode.
    virtual QImage render(int page, double dpi, const PdfRenderStop &stop) const = 0;
};

struct PdfPagesOpening {
    PdfOpenStatus status = PdfOpenStatus::Broken;
    std::unique_ptr<PdfPages> pages; // when Opened
};

// What the PDF module holds: Poppler's Qt binding, which draws pages, and the PDF adapter,
// which reads their paths through Poppler's core. Both share Poppler's settings, so they live
// and are loaded together.
struct PdfModule {
    PdfPagesOpening (*open)(const QByteArray &bytes);
    // readPageDrawing of the PDF adapter.
    PageDrawingReading (*readPageDrawing)(std::string_view bytes, int page,
                                          const std::atomic_bool *stop);
};

// The module's one exported function, which gives its PdfModule.
inline constexpr const char *kPdfModuleEntry = "tarlen_pdf_module";
using PdfModuleEntry = const PdfModule *();

} // namespace tarlen
