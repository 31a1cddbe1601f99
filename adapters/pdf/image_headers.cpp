#include "adapters/pdf/image_headers.h"

#include <limits>

namespace tarlen {

namespace {

constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();

std::uint64_t timesSaturated(std::uint64_t a, std::uint64_t b)
{
    return a != 0 && b > kLargest / a ? kLargest : a * b;
}

// A big-endian number of `count` bytes at `at`; none past the end.
std::optional<std::uint64_t> bigEndian(std::string_view bytes, std::size_t at, std::size_t count)
{
    if (at > bytes.size() || bytes.size() - at < count)
        return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The larger of two sizes by pixels.
DeclaredImageSize largerOf(const std::optional<DeclaredImageSize> &a, const DeclaredImageSize &b)
{
    return a && samplesOf(*a) >= samplesOf(b) ? *a : b;
}

} // namespace

std::uint64_t samplesOf(const DeclaredImageSize &size)
{
    return timesSaturated(timesSaturated(size.width, size.height), size.components);
}

std::optional<DeclaredImageSize> jpeg2000Size(std::string_view bytes)
{
    // The start of the codestream and its SIZ marker, which always follows it.
    constexpr std::string_view kStart("\xFF\x4F\xFF\x51", 4);
    const std::size_t start = bytes.find(kStart);
    if (start == std::string_view::npos)
        return std::nullopt;
    // Lsiz, Rsiz, then Xsiz, Ysiz, XOsiz, YOsiz, four tile fields and Csiz.
    const std::size_t fields = start + kStart.size() + 4;
    const auto xSize = bigEndian(bytes, fields, 4);
    const auto ySize = bigEndian(bytes, fields + 4, 4);
    const auto xOffset = bigEndian(bytes, fields + 8, 4);
    const auto yOffset = bigEndian(bytes, fields + 12, 4);
    const auto components = bigEndian(bytes, fields + 32, 2);
    if (!components)
        return std::nullopt;
    return DeclaredImageSize{*xSize > *xOffset ? *xSize - *xOffset : 0,
                             *ySize > *yOffset ? *ySize - *yOffset : 0, *components};
}

std::optional<DeclaredImageSize> jpegSize(std::string_view bytes)
{
    if (!bytes.starts_with("\xFF\xD8"))
        return std::nullopt;
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF)
            return std::nullopt;
        const auto marker = static_cast<unsigned char>(bytes[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        // Markers without a length: the restart markers, TEM.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Length, precision, then the number of lines and of samples a line, components.
            const auto height = bigEndian(bytes, at + 5, 2);
            const auto width = bigEndian(bytes, at + 7, 2);
            const auto components = bigEndian(bytes, at + 9, 1);
            if (!components)
                return std::nullopt;
            return DeclaredImageSize{*width, *height, *components};
        }
        if (marker == 0xD9 || marker == 0xDA) // the end, or scan data before any frame
            return std::nullopt;
        at += 2 + static_cast<std::size_t>(*bigEndian(bytes, at + 2, 2));
    }
    return std::nullopt;
}

std::optional<DeclaredImageSize> largestJbig2Bitmap(std::string_view bytes)
{
    std::optional<DeclaredImageSize> largest;
    std::size_t at = 0;
    while (true) {
        // The segment header: number, flags, referred-to segments, page, data length.
        const auto number = bigEndian(bytes, at, 4);
        const auto flags = bigEndian(bytes, at + 4, 1);
        const auto referred = bigEndian(bytes, at + 5, 1);
        if (!referred)
            return largest;
        std::size_t next = at + 6;
        std::uint64_t referredCount = *referred >> 5;
        if (referredCount == 7) {
            const auto longForm = bigEndian(bytes, at + 5, 4);
            if (!longForm)
                return largest;
            referredCount = *longForm & 0x1FFFFFFF;
            if (referredCount > bytes.size())
                return largest;
            // The retention flags follow, as many bytes as Poppler's decoder takes.
            next = at + 9 + static_cast<std::size_t>((referredCount + 9) >> 3);
        }
        const std::uint64_t referredSize = *number <= 256 ? 1 : *number <= 65536 ? 2 : 4;
        const std::uint64_t pageSize = (*flags & 0x40) != 0 ? 4 : 1;
        if (referredCount > bytes.size())
            return largest;
        next += static_cast<std::size_t>(referredCount * referredSize + pageSize);
        const auto length = bigEndian(bytes, next, 4);
        if (!length)
            return largest;
        const std::size_t data = next + 4;
        const std::uint64_t type = *flags & 0x3F;
        std::optional<DeclaredImageSize> declared;
        if (type == 48 || type == 4 || type == 6 || type == 7 || type == 20 || type == 22 ||
            type == 23 || type == 36 || type == 38 || type == 39 || type == 40 || type == 42 ||
            type == 43) {
            // The page's or the region's width and height lead its data.
            const auto width = bigEndian(bytes, data, 4);
            const auto height = bigEndian(bytes, data + 4, 4);
            // A striped page of unknown height grows by stripes: each is a region of its own.
            if (height && !(type == 48 && *height == 0xFFFFFFFF))
                declared = DeclaredImageSize{*width, *height, 1};
        } else if (type == 16) {
            // A pattern dictionary: its patterns side by side, gray-max + 1 of them.
            const auto patternWidth = bigEndian(bytes, data + 1, 1);
            const auto patternHeight = bigEndian(bytes, data + 2, 1);
            const auto grayMax = bigEndian(bytes, data + 3, 4);
            if (grayMax)
                declared = DeclaredImageSize{timesSaturated(*grayMax + 1, *patternWidth),
                                             *patternHeight, 1};
        }
        if (declared)
            largest = largerOf(largest, *declared);
        // A length left open (a generic region of unknown length) ends what can be followed.
        if (*length == 0xFFFFFFFF || *length > bytes.size() - std::min(bytes.size(), data))
            return largest;
        at = data + static_cast<std::size_t>(*length);
    }
}

} // namespace tarlen
