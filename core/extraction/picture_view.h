#pragma once

#include <cstddef>
#include <cstdint>

namespace tarlen {

// How one pixel is laid out in memory.
enum class PixelFormat {
    Bgra32,   // blue, green, red, alpha bytes: a 32-bit 0xAARRGGBB word on a little-endian machine
    Rgb24,    // red, green, blue bytes
    Gray8,    // one grey byte
    Indexed8, // one byte indexing `palette`, whose 256 entries are 0xAARRGGBB words
};

struct Rgb {
    float r = 0;
    float g = 0;
    float b = 0;
};

// A decoded picture seen in place: the finder reads the caller's pixels and copies nothing.
struct PictureView {
    const std::uint8_t *pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t rowStride = 0; // bytes from one row to the next
    PixelFormat format = PixelFormat::Bgra32;
    const std::uint32_t *palette = nullptr; // the colours of an Indexed8 picture

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    Rgb at(int x, int y) const
    {
        const std::uint8_t *row = pixels + rowStride * y;
        switch (format) {
        case PixelFormat::Bgra32: {
            const std::uint8_t *p = row + 4 * static_cast<std::ptrdiff_t>(x);
            return {float(p[2]), float(p[1]), float(p[0])};
        }
        case PixelFormat::Rgb24: {
            const std::uint8_t *p = row + 3 * static_cast<std::ptrdiff_t>(x);
            return {float(p[0]), float(p[1]), float(p[2])};
        }
        case PixelFormat::Gray8: {
            const float v = row[x];
            return {v, v, v};
        }
        case PixelFormat::Indexed8: {
            const std::uint32_t c = palette[row[x]];
            return {float((c >> 16) & 0xff), float((c >> 8) & 0xff), float(c & 0xff)};
        }
        }
        return {};
    }
};

// A position in the picture in pixels with fractions: the centre of pixel column i is x = i.
struct PicturePoint {
    double x = 0;
    double y = 0;

    bool operator==(const PicturePoint &) const = default;
};

} // namespace tarlen
