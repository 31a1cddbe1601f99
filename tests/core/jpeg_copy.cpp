/*
 * Runs a drawn picture through Qt's JPEG encoder and decoder, and loads picture files into
 * pictures. Both copy 32-bit RGB scanlines row by row into a fresh byte vector, which then
 * replaces the picture's bytes.
 */
#include "tests/core/jpeg_copy.h"

#include <QBuffer>
#include <QImage>
#include <cstring>

namespace tarlen::testing {

void compressAsJpeg(DrawnPicture &picture, int quality)
{
    // The picture's own bytes are wrapped as RGB32 rows of width times four bytes, so `picture`
    // must stay unchanged until `drawn` has been saved.
    const QImage drawn(picture.bytes().data(), picture.width(), picture.height(),
                       picture.width() * 4, QImage::Format_RGB32);
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    drawn.save(&buffer, "JPEG", quality);
    // The result is converted back to RGB32 so that each decoded row has the picture's layout of
    // four bytes per pixel.
    const QImage decoded = QImage::fromData(file, "JPEG").convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint8_t> bytes(picture.bytes().size());
    for (int y = 0; y < decoded.height(); ++y) {
        std::memcpy(&bytes[std::size_t(y) * std::size_t(picture.width()) * 4],
                    decoded.constScanLine(y), std::size_t(picture.width()) * 4);
    }
    picture.replaceBytes(std::move(bytes));
}

DrawnPicture readPictureFile(const char *path)
{
    // An unreadable path gives a null QImage of size 0 by 0, so the picture and its byte vector
    // are empty and the row loop does nothing.
    const QImage read = QImage(QString::fromUtf8(path)).convertToFormat(QImage::Format_RGB32);
    DrawnPicture picture(read.width(), read.height(), Rgb{255, 255, 255});
    std::vector<std::uint8_t> bytes(picture.bytes().size());
    for (int y = 0; y < read.height(); ++y) {
        std::memcpy(&bytes[std::size_t(y) * std::size_t(read.width()) * 4], read.constScanLine(y),
                    std::size_t(read.width()) * 4);
    }
    picture.replaceBytes(std::move(bytes));
    return picture;
}

} // namespace tarlen::testing
