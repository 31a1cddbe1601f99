// The OCR module: the Tesseract reader of tick labels.

#include "adapters/ocr/tesseract_label_reader.h"
#include "ui/modules/ocr_module.h"

namespace tarlen {

namespace {

std::shared_ptr<LabelReader> newTesseractReader()
{
    return std::make_shared<TesseractLabelReader>();
}

constexpr OcrModule kModule{newTesseractReader};

} // namespace

} // namespace tarlen

extern "C" __attribute__((visibility("default"))) const tarlen::OcrModule *tarlen_ocr_module()
{
    return &tarlen::kModule;
}
