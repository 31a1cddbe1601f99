#pragma once

#include "ui/modules/pdf_module.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tarlen {

// Pages are drawn in a process of their own, the page drawer tarlen-page beside the PDF
// module: Poppler decodes a picture whole without asking whether to stop, so only ending the
// process ends such a drawing at once, and only a process of its own bounds its memory. The
// drawer is ended (SIGKILL) within a few milliseconds of the stop being reached.

// Its address space: this much, plus twice the page's pixels and the PDF's bytes.
inline constexpr qint64 kPageDrawerMemoryBase = qint64{1} << 30;
// Its processor time, in seconds.
inline constexpr int kPageDrawerCpuSeconds = 60;

enum class PageDrawingEnd {
    Drawn,
    Stopped,
    Broken,        // the drawer could not open the PDF or find the page
    OutOfMemory,   // its memory limit was reached
    TooLong,       // its processor time ran out
    Ended,         // it crashed or was ended from outside (signal says how)
    DrawerMissing, // it could not be started (problem says why)
};

struct DrawnPage {
    PageDrawingEnd end = PageDrawingEnd::Broken;
    QImage image; // when Drawn
    int signal = 0;
    qint64 memoryLimit = 0; // bytes
    int cpuSeconds = 0;
    QString problem;
};

// A PDF's bytes as the drawer reads them: a sealed file in memory, made once for a document.
class PdfDrawingInput {
public:
    explicit PdfDrawingInput(const QByteArray &bytes);
    PdfDrawingInput(const PdfDrawingInput &) = delete;
    PdfDrawingInput &operator=(const PdfDrawingInput &) = delete;
    ~PdfDrawingInput();

    // Why the bytes could not be put there; empty when they were.
    const QString &problem() const { return problem_; }

private:
    friend DrawnPage drawPageApart(const PdfDrawingInput &, int, double, QSize,
                                   const PdfRenderStop &);
    int fd_ = -1;
    qint64 size_ = 0;
    QString problem_;
};

// Draws the page (1 the first) at the resolution in the drawer, which makes a picture of
// `pixels`; waits for it, ending it once the stop is reached.
DrawnPage drawPageApart(const PdfDrawingInput &pdf, int page, double dpi, QSize pixels,
                        const PdfRenderStop &stop);

// The drawer's file name.
QString pageDrawerFileName();

// For tests: called with the process id of each drawer just started, from the thread that
// waits for it; and a memory limit in place of the one computed (none: computed again).
void watchPageDrawers(std::function<void(qint64 pid)> started);
void limitPageDrawerMemory(std::optional<qint64> bytes);

} // namespace tarlen
