#pragma once

#include "tests/core/drawn_picture.h"

namespace tarlen::testing {

// The picture after a round trip through JPEG at the given quality (chroma subsampled, as
// cameras and scanners save), decoded back into the same picture.
void compressAsJpeg(DrawnPicture &picture, int quality);

} // namespace tarlen::testing
