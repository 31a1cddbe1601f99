/*
 * Builds pixel views straight over a QImage's bytes, and a holder that keeps the image behind such
 * a view alive. pictureViewOf gives the three 32-bit formats the Bgra32 layout, RGB888 Rgb24 and
 * Grayscale8 Gray8. ReadablePicture adds a 256-entry palette for Format_Indexed8 and keeps an
 * RGB32 copy of any other unaccepted format, so that view() can read it.
 */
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

ReadablePicture::ReadablePicture(const QImage &picture) : picture_(picture)
{
    if (picture.format() == QImage::Format_Indexed8) {
        const QList<QRgb> colours = picture.colorTable();
        palette_.assign(colours.begin(), colours.end());
        // An index past the table reads as black, as Qt shows it.
        palette_.resize(256, 0xff000000u);
    } else if (!pictureViewOf(picture)) {
        picture_ = picture.convertToFormat(QImage::Format_RGB32);
    }
}

PictureView ReadablePicture::view() const
{
    // A non-empty palette marks the indexed case: the resize fills it to 256 entries even when the
    // colour table is empty.
    if (!palette_.empty())
        return {picture_.constBits(),    picture_.width(),      picture_.height(),
                picture_.bytesPerLine(), PixelFormat::Indexed8, palette_.data()};
    return *pictureViewOf(picture_);
}

} // namespace tarlen
