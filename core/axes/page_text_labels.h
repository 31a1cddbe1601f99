#pragma once

#include "core/axes/label_reader.h"
#include "core/vector/page_drawing.h"

#include <optional>
#include <string>
#include <vector>

namespace tarlen {

// Reads a label from the text a PDF page draws instead of from its pixels: the characters whose
// middles lie inside the label's box, in the order the page draws them. The page was drawn at
// `pixelsPerPoint` (resolution / 72), picture pixel k centred on page point (k + 0.5) / that.
class PageTextLabelReader final : public LabelReader {
public:
    PageTextLabelReader(std::vector<DrawnCharacter> characters, double pixelsPerPoint);

    std::optional<std::string> read(const LabelPatch &patch) override;

private:
    std::vector<DrawnCharacter> characters_;
    double pixelsPerPoint_;
};

} // namespace tarlen
