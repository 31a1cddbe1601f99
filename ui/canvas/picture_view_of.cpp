#include "ui/canvas/picture_view_of.h"

#include <QImage>

namespace tarlen {

std::optional<PictureView> pictureViewOf(const QImage &picture)
{
    PictureView view{picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine(),
                     PixelFormat::Bgra32};
    const QImage::Format format = picture.format();
    if (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
        format == QImage::Format_ARGB32_Premultiplied)
        return view;
    if (format == QImage::Format_RGB888) {
        view.format = PixelFormat::Rgb24;
        return view;
    }
    if (format == QImage::Format_Grayscale8) {
        view.format = PixelFormat::Gray8;
        return view;
    }
    return std::nullopt;
}

} // namespace tarlen
