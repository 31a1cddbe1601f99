#pragma once

#include "core/vector/page_drawing.h"

#include <optional>
#include <string_view>

namespace tarlen {

// Where a glyph stands on the page: the page point of its origin, and the page offsets of one
// unit of the font size along its baseline and up from it (text turned, scaled or placed in a
// form is all in these two).
struct GlyphPlacement {
    PagePoint origin;
    PagePoint along;
    PagePoint up;
};

// The outline a marker drawn as a glyph of a symbol font draws on the page (R's pdf() draws its
// circles as ZapfDingbats' disc when asked to), as a closed subpath of four Bézier quarters
// round the glyph's centre; none for any other glyph or font. `font` is the font's name as the
// file gives it, a subset's tag before a "+" too.
std::optional<DrawnSubpath> symbolGlyphOutline(std::string_view font, unsigned code,
                                               const GlyphPlacement &placement);

} // namespace tarlen
