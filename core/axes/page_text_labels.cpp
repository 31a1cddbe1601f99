/*
 * Collects the page's drawn characters whose middles fall inside a label's box, mapping each
 * middle from page points to picture pixels, and returns their text joined in drawing order with
 * spaces trimmed from both ends, or nothing when only spaces or no characters fall inside.
 */
#include "core/axes/page_text_labels.h"

#include <cstddef>
#include <utility>

namespace tarlen {

PageTextLabelReader::PageTextLabelReader(std::vector<DrawnCharacter> characters,
                                         double pixelsPerPoint)
    : characters_(std::move(characters)), pixelsPerPoint_(pixelsPerPoint)
{
}

std::optional<std::string> PageTextLabelReader::read(const LabelPatch &patch)
{
    std::string text;
    for (const DrawnCharacter &character : characters_) {
        const double x = character.middle.x * pixelsPerPoint_ - 0.5;
        const double y = character.middle.y * pixelsPerPoint_ - 0.5;
        // The box is half-open, so a middle exactly on its right or bottom edge is left to the
        // neighbouring box.
        const bool inside = x >= patch.box.left && x < patch.box.right && y >= patch.box.top &&
                            y < patch.box.bottom;
        if (inside)
            text += character.text;
    }
    // Spaces carry no ink: those at the ends belong to no label.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

} // namespace tarlen
