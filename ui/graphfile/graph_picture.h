#pragma once

#include "ui/graphfile/pdf_page.h"

#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <atomic>
#include <memory>
#include <optional>

namespace tarlen {

// The picture formats a graph may be stored in.
enum class GraphPictureFormat { Bmp, Jpeg, Gif, Png, Tiff };

// The format the bytes hold, told by their first bytes whatever the file is called.
std::optional<GraphPictureFormat> detectGraphPictureFormat(QByteArrayView bytes);

// Whether the bytes hold a PDF: they begin with "%PDF-", whatever the file is called.
bool isPdf(QByteArrayView bytes);

// Pictures with more pixels than this are refused: a 1200-dpi A4 scan (140 million) still loads.
inline constexpr qint64 kMaxGraphPixels = 150'000'000;

// A file larger than this holds more than any picture within the limit needs (four bytes a
// pixel and room for the headers), so no more of it is read.
inline constexpr qint64 kMaxGraphFileBytes = 4 * kMaxGraphPixels + 1024 * 1024;

// Whether the bytes hold a whole picture of the format: the decoders fill a cut-off picture
// with grey or black instead of failing, so the end of the data is checked here.
bool isCompletePicture(QByteArrayView bytes, GraphPictureFormat format);

enum class GraphPictureStatus {
    Loaded,
    NotAPicture,
    Unsupported, // a whole picture whose kind of pixel the decoder cannot convert
    TooLarge,
    Unreadable,
    NotAFile,
    // Not the reader's: a picture whose points files' names would be longer than the working
    // folder's file system allows, refused before it is read.
    NamesTooLong,
    PdfPasswordProtected,
    PdfBroken,
    PdfNoSuchPage,
    PdfPageTooLarge,  // at the asked resolution; largestDpi says the largest that fits
    PdfPageNotChosen, // a PDF of more than one page, opened without a page
    PdfImageTooLarge, // a picture on the page declares more than may be decoded (largeImage)
    PdfModuleMissing, // the module that reads PDF files could not be loaded
    // The page drawer (drawing): reached its memory limit, ran out of processor time, ended
    // unexpectedly (a crash or a kill from outside), or could not be started.
    PdfPageOutOfMemory,
    PdfPageTooLong,
    PdfPageDrawerEnded,
    PdfPageDrawerMissing,
    Stopped, // "Durdur" ended the reading
};

// Which page of a PDF to draw, at what resolution. Page 0 asks for the only page: a PDF with
// more is not drawn but left for the user to choose.
struct PdfPageRequest {
    int page = 0;
    int dpi = kDefaultPdfDpi;
};

struct GraphPicture {
    GraphPicture() = default;
    GraphPicture(GraphPictureStatus read, QImage picture) : status(read), image(std::move(picture))
    {
    }

    GraphPictureStatus status = GraphPictureStatus::NotAPicture;
    QImage image; // set when Loaded
    // For a PDF: the document as read, its page count, and the page and resolution drawn.
    std::shared_ptr<const PdfDocument> pdf;
    int pdfPageCount = 0;
    int pdfPage = 0;
    int pdfDpi = 0;
    int largestDpi = 0; // PdfPageTooLarge: the largest resolution that fits the pixel limit
    DeclaredImageSize largeImage; // PdfImageTooLarge: the picture's declared size
    DrawnPage drawing;            // how the page drawer ended, with its limits, once it was started
};

// Reads a picture file as the format its bytes hold, whatever its name. Only regular files are
// read, and never more than kMaxGraphFileBytes of them; an empty, cut-off or unknown file is
// not a picture, and one above kMaxGraphPixels, or that the decoder cannot allocate, is too
// large. A whole file whose pixels are of a kind the decoder cannot convert is unsupported.
// The file is read into memory as it is when opened, so one changed meanwhile by another
// program loads whole or is refused as broken.
// A PDF is read the same way and its asked page drawn, or refused as above and with the
// PDF's own reasons. Reading stops, as Stopped, once `stop` is set, where the work allows; a
// page being drawn stops at once.
GraphPicture readGraphPicture(const QString &path, PdfPageRequest request = {},
                              const std::atomic_bool *stop = nullptr);

// Draws a page of a PDF already read, as readGraphPicture does; the picture carries the PDF.
GraphPicture drawPdfPage(std::shared_ptr<const PdfDocument> pdf, PdfPageRequest request,
                         const std::atomic_bool *stop = nullptr);

} // namespace tarlen
