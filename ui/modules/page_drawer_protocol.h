#pragma once

#include <cstdint>

// What the program and its page drawer, tarlen-page, agree on. The program starts it as
//   tarlen-page PAGE DPI MEMORY_BYTES CPU_SECONDS   (DPI may have a fraction)
// with the PDF's bytes readable at kPdfDescriptor and an empty file at kPageDescriptor, where
// the drawer writes the page: a PageHeader, then the rows of pixels from kPixelsOffset on.
namespace tarlen::page_drawer {

inline constexpr int kPdfDescriptor = 3;
inline constexpr int kPageDescriptor = 4;

// A whole memory page in, so that the program maps the pixels where they lie.
inline constexpr std::int64_t kPixelsOffset = 4096;

// A build with the address sanitizer holds terabytes of address space for its shadow memory
// from the start: there only the processor time is limited.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceLimited = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSpaceLimited = false;
#else
inline constexpr bool kAddressSpaceLimited = true;
#endif
#else
inline constexpr bool kAddressSpaceLimited = true;
#endif

inline constexpr char kMagic[4] = {'T', 'P', 'G', '1'};

// The rows are 32-bit RGB, as QImage::Format_RGB32 holds them.
struct PageHeader {
    char magic[4];
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bytesPerLine;
};

// How the drawer ends when it is not ended by a signal.
enum class Exit : int {
    Drawn = 0,
    Broken = 10,      // the PDF does not open, or has no such page
    OutOfMemory = 11, // its memory limit was reached
    BadArguments = 12,
    ModuleMissing = 13, // the PDF module beside it could not be loaded
    NotWritten = 14,    // the page could not be written back
};

} // namespace tarlen::page_drawer
