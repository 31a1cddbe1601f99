/*
 * Tests the pixel-level steps of mark extraction: how much of a pixel a mark colour covers against
 * a background, which colour a press picks up as the mark, and how a picture view reads one pixel
 * from each stored layout. Each parameterised suite names its rows through a PrintTo overload and
 * a name generator, so a failing row shows by name.
 */
#include "core/extraction/mark_coverage.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tarlen {
namespace {

// One row: the pixel as read, the mark and background it is unmixed between, and the fraction of
// the pixel the mark should cover.
struct UnmixCase {
    std::string name;
    Rgb pixel;
    Rgb mark;
    Rgb background;
    float expected;
};

void PrintTo(const UnmixCase &c, std::ostream *out)
{
    *out << c.name;
}

class UnmixCoverageTest : public ::testing::TestWithParam<UnmixCase> {};

TEST_P(UnmixCoverageTest, ReadsHowMuchOfThePixelTheMarkCovers)
{
    const UnmixCase &c = GetParam();
    // A 0.02 margin lets rounded 8-bit mixes and the noisy row pass.
    EXPECT_NEAR(unmixCoverage(c.pixel, c.mark, c.background, kDefaultColourTolerance), c.expected,
                0.02);
}

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlue{31, 119, 180};

// The yellowed-scan pixel is the even mix of its mark and background: (0+245)/2, (40+235)/2,
// (60+200)/2 gives (122, 137, 130) after rounding down, hence 0.5.
INSTANTIATE_TEST_SUITE_P(
    Colours, UnmixCoverageTest,
    ::testing::Values(
        UnmixCase{"Background", kWhite, kBlue, kWhite, 0.0f},
        UnmixCase{"PureMark", kBlue, kBlue, kWhite, 1.0f},
        UnmixCase{"QuarterMix", {199, 222, 241}, kBlue, kWhite, 0.25f},
        UnmixCase{"OnAYellowedScan", {122, 137, 130}, {0, 40, 60}, {245, 235, 200}, 0.5f},
        UnmixCase{"JpegNoiseOnAHalfMix", {150, 180, 210}, kBlue, kWhite, 0.5f},
        UnmixCase{"AnotherSeriesRed", {214, 39, 40}, kBlue, kWhite, 0.0f},
        UnmixCase{"LightGreyGrid", {200, 200, 200}, kBlue, kWhite, 0.0f},
        UnmixCase{"BlackText", {0, 0, 0}, kBlue, kWhite, 0.0f},
        UnmixCase{"MarkTheColourOfTheBackground", kWhite, {250, 250, 250}, kWhite, 0.0f}),
    [](const ::testing::TestParamInfo<UnmixCase> &row) { return row.param.name; });

TEST(SampleMarkColourTest, TakesTheMostInkedPixelOfTheMarkNearThePress)
{
    // A white picture with a 3-pixel blue bar whose edges are half mixes with the background.
    std::vector<std::uint8_t> bytes(20 * 20 * 3, 255);
    auto set = [&](int x, int y, Rgb c) {
        // Rows are 20 pixels of 3 bytes, so pixel (x, y) starts at byte (y * 20 + x) * 3.
        std::uint8_t *p = &bytes[std::size_t((y * 20 + x) * 3)];
        p[0] = std::uint8_t(c.r);
        p[1] = std::uint8_t(c.g);
        p[2] = std::uint8_t(c.b);
    };
    // Each edge row is the midpoint of white and blue: (255+31)/2 = 143, (255+119)/2 = 187,
    // (255+180)/2 = 217.
    for (int x = 0; x < 20; ++x) {
        set(x, 9, {143, 187, 217});
        set(x, 10, kBlue);
        set(x, 11, {143, 187, 217});
    }
    const PictureView view{bytes.data(), 20, 20, 60, PixelFormat::Rgb24};
    // The press lies three rows above the bar, so the fully inked middle row must win over the
    // nearer half-mixed edge.
    const std::optional<Rgb> mark = sampleMarkColour(view, {10, 6});
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->r, kBlue.r);
    EXPECT_EQ(mark->g, kBlue.g);
    EXPECT_EQ(mark->b, kBlue.b);
    const std::vector<std::uint8_t> blank(20 * 20 * 3, 255);
    // A picture with no ink gives no mark colour.
    EXPECT_FALSE(sampleMarkColour({blank.data(), 20, 20, 60, PixelFormat::Rgb24}, {10, 10}));
}

// One pixel of colour (10, 120, 230) in each layout a picture is read in place.
struct LayoutCase {
    const char *name;
    PixelFormat format;
    // For Bgra32 the second pixel is stored blue first, so 230, 120, 10 read back as (10, 120,
    // 230).
    std::vector<std::uint8_t> bytes; // the pixel at (1, 0), after a first pixel of another colour
    std::vector<std::uint32_t> colours; // the colour table of an indexed picture
};

void PrintTo(const LayoutCase &c, std::ostream *out)
{
    *out << c.name;
}

class PictureLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PictureLayout, GivesThePixelsColour)
{
    const LayoutCase &c = GetParam();
    // One row, so the stride equals the whole byte count; a null table is passed when no colour
    // table is given.
    const PictureView view{c.bytes.data(),
                           2,
                           1,
                           std::ptrdiff_t(c.bytes.size()),
                           c.format,
                           c.colours.empty() ? nullptr : c.colours.data()};
    const Rgb colour = view.at(1, 0);
    EXPECT_EQ(colour.r, 10);
    EXPECT_EQ(colour.g, 120);
    EXPECT_EQ(colour.b, 230);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PictureLayout,
    ::testing::Values(
        LayoutCase{"Bgra32", PixelFormat::Bgra32, {0, 0, 0, 255, 230, 120, 10, 255}, {}},
        LayoutCase{"Rgb24", PixelFormat::Rgb24, {0, 0, 0, 10, 120, 230}, {}},
        // A GIF's table holds 0xAARRGGBB words, as Qt gives them.
        LayoutCase{"Indexed8", PixelFormat::Indexed8, {0, 1}, {0xff000000u, 0xff0a78e6u}}),
    [](const ::testing::TestParamInfo<LayoutCase> &row) { return std::string(row.param.name); });

} // namespace
} // namespace tarlen
