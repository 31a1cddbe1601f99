// The OCR module: the Tesseract reader of tick labels.

#include "adapters/ocr/tesseract_label_reader.h"
#include "ui/modules/ocr_module.h"

namespace tarlen {

namespace {

// The engine starts at once, while the axes are being found.
std::shared_ptr<LabelReader> newTesseractReader()
{
    auto reader = std::make_shared<TesseractLabelReader>();
    reader->startEngine();
    return reader;
}

constexpr OcrModule kModule{newTesseractReader};

} // namespace

} // namespace tarlen

extern "C" __attribute__((visibility("default"))) const tarlen::OcrModule *tarlen_ocr_module()
{
    return &tarlen::kModule;
}
