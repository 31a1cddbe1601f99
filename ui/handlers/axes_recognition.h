#pragma once

#include "core/axes/label_reader.h"

#include <memory>

namespace tarlen {

class AxesRecognition;

// "Eksenleri &Tanı": reads the axes of the picture shown, fills the references and their values
// as the assign buttons and typed values would, and says which axis it left as it was and why.

// The reader of the tick labels: Tesseract on a raster picture unless set otherwise (a page
// that carries its own text reads the labels from that text).
void setAxisLabelReader(AxesRecognition &recognition, std::shared_ptr<LabelReader> reader);

} // namespace tarlen
