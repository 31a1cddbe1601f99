#pragma once

#include "tests/core/drawn_picture.h"

namespace tarlen::testing {

// The picture after a round trip through JPEG at the given quality (chroma subsampled, as
// cameras and scanners save), decoded back into the same picture.
void compressAsJpeg(DrawnPicture &picture, int quality);

// A picture file read whole into a picture of its size; an empty one when it cannot be read.
DrawnPicture readPictureFile(const char *path);

} // namespace tarlen::testing
