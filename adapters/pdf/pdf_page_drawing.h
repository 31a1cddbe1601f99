#pragma once

#include "core/vector/page_drawing.h"

#include <atomic>
#include <cstddef>
#include <string_view>

namespace tarlen {

// A page keeps no more path points than this (about 100 MB); the rest of a larger drawing is
// left out and the drawing marked cut.
inline constexpr std::size_t kMaxDrawingPoints = 4'000'000;

enum class PageDrawingStatus { Read, PasswordProtected, Broken, NoSuchPage, Stopped };

struct PageDrawingReading {
    PageDrawingStatus status = PageDrawingStatus::Broken;
    PageDrawing drawing; // when Read
};

// What page `page` (1 the first) of the PDF in `bytes` draws: every stroke and fill with its
// path in page points from the top-left corner of the page as shown, its colour, width, dash
// pattern and clipping bounds, which drawing of a form it belongs to, and where its characters
// stand. Reading ends, as Stopped, once `stop` is set.
PageDrawingReading readPageDrawing(std::string_view bytes, int page,
                                   const std::atomic_bool *stop = nullptr);

} // namespace tarlen
