#pragma once

#include "core/vector/page_drawing.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace tarlen {

// A page whose paths and characters hold more points than this (about 100 MB kept) is not
// read: the points are counted while the page hands its paths over, so a single path of
// millions of vertices is given up before it is all held.
inline constexpr std::size_t kMaxDrawingPoints = 4'000'000;

enum class PageDrawingStatus {
    Read,
    PasswordProtected,
    Broken,
    NoSuchPage,
    Stopped,
    TooManyPoints,
    ImageTooLarge // a picture on the page declares more than kMaxPdfImageSamples
};

struct PageDrawingReading {
    PageDrawingStatus status = PageDrawingStatus::Broken;
    PageDrawing drawing; // when Read
};

// Why a page past the limit is not read, in Turkish, naming the limit.
std::string tooManyPointsMessage();

// What page `page` (1 the first) of the PDF in `bytes` draws: every stroke and fill with its
// path in page points from the top-left corner of the page as shown, its colour, width, dash
// pattern and clipping bounds, which drawing of a form it belongs to, and where its characters
// stand. Reading ends, as Stopped, once `stop` is set (checked inside a long path too), and as
// TooManyPoints once the page has drawn more than kMaxDrawingPoints.
PageDrawingReading readPageDrawing(std::string_view bytes, int page,
                                   const std::atomic_bool *stop = nullptr);

} // namespace tarlen
