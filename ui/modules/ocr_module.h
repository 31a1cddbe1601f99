#pragma once

#include "core/axes/label_reader.h"

#include <memory>

namespace tarlen {

// What the OCR module holds: the Tesseract reader of tick labels.
struct OcrModule {
    // A new reader, its engine already starting on a thread of its own.
    std::shared_ptr<LabelReader> (*newLabelReader)();
};

// The module's one exported function, which gives its OcrModule.
inline constexpr const char *kOcrModuleEntry = "tarlen_ocr_module";
using OcrModuleEntry = const OcrModule *();

} // namespace tarlen
