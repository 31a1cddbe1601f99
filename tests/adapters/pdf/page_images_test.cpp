// Pictures on a PDF page are measured by what they declare before the page is drawn: a few
// bytes of JPEG 2000 or JBIG2 may declare billions of pixels, which their decoders would set out
// to fill in one step that nothing stops.
#include "adapters/pdf/image_headers.h"
#include "adapters/pdf/pdf_page_drawing.h"
#include "adapters/pdf/pdf_page_images.h"
#include "tests/support/hand_pdf.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tarlen {

void PrintTo(const DeclaredImageSize &size, std::ostream *out)
{
    *out << size.width << " x " << size.height << " x " << size.components;
}

namespace {

// A page drawing one picture, /Scan, of 50 × 50 samples by its dictionary, coded as given.
std::string pageWithPicture(const std::string &encoding, const std::string &data, int width = 50,
                            int height = 50)
{
    testing::HandPdfPage page = testing::handPdfPage(200, 200, "q 100 0 0 100 50 50 cm /Scan Do Q");
    page.scanWidth = width;
    page.scanHeight = height;
    page.scanEncoding = encoding;
    page.scanSamples = data;
    return testing::handWrittenPdf({page});
}

const std::string kJpx = "/Filter /JPXDecode";
const std::string kJbig2 = "/ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /JBIG2Decode";
const std::string kGrey = "/ColorSpace /DeviceGray /BitsPerComponent 8";

struct PageCase {
    const char *name;
    std::string pdf;
    std::optional<DeclaredImageSize> oversized;
};

void PrintTo(const PageCase &row, std::ostream *out)
{
    *out << row.name;
}

class OversizedPageImageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(OversizedPageImageTest, FindsThePictureThatDeclaresTooMuch)
{
    const PageCase &row = GetParam();
    EXPECT_EQ(oversizedPageImage(row.pdf, 1), row.oversized);
    // The drawing of the page is not read either: a JPEG 2000 picture without a colour space is
    // decoded to learn its kind.
    const PageDrawingReading reading = readPageDrawing(row.pdf, 1);
    EXPECT_EQ(reading.status,
              row.oversized ? PageDrawingStatus::ImageTooLarge : PageDrawingStatus::Read);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, OversizedPageImageTest,
    ::testing::Values(
        PageCase{"JpegTwoThousandWithin", pageWithPicture(kJpx, testing::handJpeg2000(50, 50, 3)),
                 std::nullopt},
        PageCase{"JpegTwoThousandDeclaringMore",
                 pageWithPicture(kJpx, testing::handJpeg2000(20000, 20000, 3)),
                 DeclaredImageSize{20000, 20000, 3}},
        // Three components a pixel count: 50 million pixels are 150 million samples and one
        // row more is past the limit.
        PageCase{"JpegTwoThousandPastTheLimit",
                 pageWithPicture(kJpx, testing::handJpeg2000(10000, 5001, 3)),
                 DeclaredImageSize{10000, 5001, 3}},
        PageCase{"Jbig2Within", pageWithPicture(kJbig2, testing::handJbig2(50, 50)), std::nullopt},
        PageCase{"Jbig2DeclaringMore", pageWithPicture(kJbig2, testing::handJbig2(60000, 60000)),
                 DeclaredImageSize{60000, 60000, 1}},
        PageCase{"DictionaryAtTheLimit", pageWithPicture(kGrey, "\x80", 10000, 15000),
                 std::nullopt},
        PageCase{"DictionaryDeclaringMore", pageWithPicture(kGrey, "\x80", 13000, 13000),
                 DeclaredImageSize{13000, 13000, 1}},
        PageCase{"NoPicture",
                 testing::handWrittenPdf({testing::handPdfPage(200, 200, "0 0 m 9 9 l S")}),
                 std::nullopt}),
    [](const ::testing::TestParamInfo<PageCase> &row) { return std::string(row.param.name); });

// The headers read as their decoders read them; cut or foreign bytes declare nothing.
struct HeaderCase {
    const char *name;
    std::optional<DeclaredImageSize> (*read)(std::string_view);
    std::string bytes;
    std::optional<DeclaredImageSize> declared;
};

void PrintTo(const HeaderCase &row, std::ostream *out)
{
    *out << row.name;
}

class DeclaredImageSizeTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(DeclaredImageSizeTest, ReadsWhatTheHeadersDeclare)
{
    EXPECT_EQ(GetParam().read(GetParam().bytes), GetParam().declared);
}

std::string jpegFrame(unsigned width, unsigned height)
{
    std::string bytes("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC2\x00\x11\x08", 13);
    bytes += static_cast<char>(height >> 8);
    bytes += static_cast<char>(height & 0xFF);
    bytes += static_cast<char>(width >> 8);
    bytes += static_cast<char>(width & 0xFF);
    bytes += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, DeclaredImageSizeTest,
    ::testing::Values(HeaderCase{"Jpeg2000InAJp2File", jpeg2000Size,
                                 std::string("\x00\x00\x00\x0CjP  \r\n\x87\n", 12) + "jp2c" +
                                     testing::handJpeg2000(640, 480, 1),
                                 DeclaredImageSize{640, 480, 1}},
                      HeaderCase{"Jpeg2000Cut", jpeg2000Size,
                                 testing::handJpeg2000(640, 480, 1).substr(0, 20), std::nullopt},
                      HeaderCase{"ProgressiveJpegAfterAnAppSegment", jpegSize,
                                 jpegFrame(65000, 65000), DeclaredImageSize{65000, 65000, 3}},
                      HeaderCase{"JpegCut", jpegSize, jpegFrame(65000, 65000).substr(0, 15),
                                 std::nullopt},
                      HeaderCase{"Jbig2RegionLargerThanItsPage", largestJbig2Bitmap,
                                 testing::handJbig2(10, 10).substr(0, 30) +
                                     testing::handJbig2(70000, 3).substr(30),
                                 DeclaredImageSize{70000, 3, 1}},
                      HeaderCase{"Jbig2Cut", largestJbig2Bitmap,
                                 testing::handJbig2(9, 9).substr(0, 10), std::nullopt}),
    [](const ::testing::TestParamInfo<HeaderCase> &row) { return std::string(row.param.name); });

} // namespace
} // namespace tarlen
