#include "tests/core/jpeg_copy.h"

#include <QBuffer>
#include <QImage>
#include <cstring>

namespace tarlen::testing {

void compressAsJpeg(DrawnPicture &picture, int quality)
{
    const QImage drawn(picture.bytes().data(), picture.width(), picture.height(),
                       picture.width() * 4, QImage::Format_RGB32);
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    drawn.save(&buffer, "JPEG", quality);
    const QImage decoded = QImage::fromData(file, "JPEG").convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint8_t> bytes(picture.bytes().size());
    for (int y = 0; y < decoded.height(); ++y) {
        std::memcpy(&bytes[std::size_t(y) * std::size_t(picture.width()) * 4],
                    decoded.constScanLine(y), std::size_t(picture.width()) * 4);
    }
    picture.replaceBytes(std::move(bytes));
}

} // namespace tarlen::testing
