#pragma once

#include "adapters/pdf/pdf_page_drawing.h"

#include <QString>
#include <atomic>
#include <memory>
#include <optional>

namespace tarlen {

struct DigitizerState;

// The PDF page shown, when the picture is one: its file, its page and the resolution drawn at.
struct PdfPageSource {
    QString path;
    int page = 0;
    int dpi = 0;
};

// The page shown, or none when the picture is no PDF page.
std::optional<PdfPageSource> shownPdfPage(const DigitizerState &state);

// What the shown page draws. Read once per page and version of its file and kept, so presses
// and readings of the labels after the first cost no reading of the file; none when the file
// can no longer be read or draws nothing readable, or reading was stopped.
std::shared_ptr<const PageDrawing> shownPageDrawing(const PdfPageSource &pdf,
                                                    const std::atomic_bool *stop);

// Whether the last reading of this page, as its file is now, gave up because the page draws
// more points than a drawing may hold.
bool shownPageTooLarge(const PdfPageSource &pdf);

} // namespace tarlen
