#include "core/extraction/mark_coverage.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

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
    EXPECT_NEAR(unmixCoverage(c.pixel, c.mark, c.background, kDefaultColourTolerance), c.expected,
                0.02);
}

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlue{31, 119, 180};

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
        std::uint8_t *p = &bytes[std::size_t((y * 20 + x) * 3)];
        p[0] = std::uint8_t(c.r);
        p[1] = std::uint8_t(c.g);
        p[2] = std::uint8_t(c.b);
    };
    for (int x = 0; x < 20; ++x) {
        set(x, 9, {143, 187, 217});
        set(x, 10, kBlue);
        set(x, 11, {143, 187, 217});
    }
    const PictureView view{bytes.data(), 20, 20, 60, PixelFormat::Rgb24};
    const std::optional<Rgb> mark = sampleMarkColour(view, {10, 6});
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->r, kBlue.r);
    EXPECT_EQ(mark->g, kBlue.g);
    EXPECT_EQ(mark->b, kBlue.b);
    const std::vector<std::uint8_t> blank(20 * 20 * 3, 255);
    EXPECT_FALSE(sampleMarkColour({blank.data(), 20, 20, 60, PixelFormat::Rgb24}, {10, 10}));
}

} // namespace
} // namespace tarlen
