// Writes the sample graph's pixels as the canvas keeps them, for the program to show without
// decoding a picture file at start: its width and height (32-bit, this machine's byte order),
// then its rows of 32-bit colours, top row first.
//   sample_graph_pixels SAMPLE_GRAPH.bmp OUT.rgb32
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: sample_graph_pixels SAMPLE_GRAPH.bmp OUT.rgb32\n");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]), "BMP");
    const QImage picture = reader.read().convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "sample_graph_pixels: cannot read %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "sample_graph_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    const std::uint32_t size[2] = {static_cast<std::uint32_t>(picture.width()),
                                   static_cast<std::uint32_t>(picture.height())};
    bool written = out.write(reinterpret_cast<const char *>(size), sizeof size) == sizeof size;
    const qint64 rowBytes = qint64(picture.width()) * 4;
    for (int y = 0; written && y < picture.height(); ++y)
        written = out.write(reinterpret_cast<const char *>(picture.constScanLine(y)), rowBytes) ==
                  rowBytes;
    if (!written || !out.flush()) {
        std::fprintf(stderr, "sample_graph_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
