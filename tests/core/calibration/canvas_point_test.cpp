#include "core/calibration/canvas_point.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

// A position as the canvas reports it in picture pixels and the twips it is kept in.
struct MeasureCase {
    std::string name;
    double pixels;
    float twips;
};

void PrintTo(const MeasureCase &c, std::ostream *out)
{
    *out << c.name;
}

class CanvasMeasureTest : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(CanvasMeasureTest, PixelsAndTwipsGiveEachOtherBack)
{
    const MeasureCase &c = GetParam();
    EXPECT_EQ(twipsOf(c.pixels), c.twips);
    // Kept twips read back as the same twips, whatever fraction of a pixel they hold.
    EXPECT_EQ(twipsOf(pixelsOf(c.twips)), c.twips);
    // Back in pixels to the precision the twips are kept in.
    EXPECT_FLOAT_EQ(float(pixelsOf(c.twips)), float(c.pixels));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, CanvasMeasureTest,
    ::testing::Values(MeasureCase{"origin", 0, 0}, MeasureCase{"whole_pixel", 7, 105},
                      MeasureCase{"half_pixel", 1.5, 22.5f},
                      MeasureCase{"quarter_pixel_at_400_per_cent", 3.25, 48.75f},
                      MeasureCase{"third_pixel_at_300_per_cent", 10.0 / 3, 50},
                      MeasureCase{"sixteenth_pixel_at_1600_per_cent", 0.0625, 0.9375f},
                      MeasureCase{"left_of_the_picture", -0.5, -7.5f},
                      MeasureCase{"above_the_picture", -120.0 / 15, -120},
                      MeasureCase{"found_point_with_its_fraction", 82.30452, 1234.5678f},
                      // The long side of a 1200-dpi A4 scan, the largest picture that loads,
                      // at the finest zoom's step.
                      MeasureCase{"largest_picture_far_edge", 14031.9375, 210479.0625f},
                      MeasureCase{"largest_picture_far_edge_negative", -14031.9375, -210479.0625f}),
    [](const ::testing::TestParamInfo<MeasureCase> &row) { return row.param.name; });

TEST(CanvasMeasure, PointTakesBothAxes)
{
    EXPECT_EQ(canvasPointAt(2.5, -1.0 / 3), (CanvasPoint{37.5f, -5}));
}

// A position with fractions and the whole pixel each rule makes of it.
struct RoundingCase {
    std::string name;
    double pixels;
    int nearest;
    int atOrBefore;
};

void PrintTo(const RoundingCase &c, std::ostream *out)
{
    *out << c.name;
}

class PixelRoundingTest : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(PixelRoundingTest, MakesTheWholePixel)
{
    const RoundingCase &c = GetParam();
    EXPECT_EQ(nearestPixel(c.pixels), c.nearest);
    EXPECT_EQ(pixelAtOrBefore(c.pixels), c.atOrBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PixelRoundingTest,
    ::testing::Values(RoundingCase{"whole", 4, 4, 4}, RoundingCase{"just_below_half", 4.4999, 4, 4},
                      RoundingCase{"half", 4.5, 5, 4},
                      RoundingCase{"just_above_half", 4.5001, 5, 4}, RoundingCase{"zero", 0, 0, 0},
                      RoundingCase{"negative_small", -0.25, 0, -1},
                      RoundingCase{"negative_half", -0.5, 0, -1},
                      RoundingCase{"negative_past_half", -0.75, -1, -1},
                      RoundingCase{"negative_whole", -3, -3, -3},
                      RoundingCase{"largest_picture_half", 14030.5, 14031, 14030}),
    [](const ::testing::TestParamInfo<RoundingCase> &row) { return row.param.name; });

// A stored window position in twips and the pixel it is shown at.
struct StoredCase {
    std::string name;
    int twips;
    int pixels;
};

void PrintTo(const StoredCase &c, std::ostream *out)
{
    *out << c.name;
}

class StoredPixelsTest : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredPixelsTest, RoundsHalvesAwayFromZero)
{
    EXPECT_EQ(storedPixels(GetParam().twips), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(Layout, StoredPixelsTest,
                         ::testing::Values(StoredCase{"zero", 0, 0}, StoredCase{"whole", 8715, 581},
                                           StoredCase{"below_half", 7, 0},
                                           StoredCase{"half_and_above", 8, 1},
                                           StoredCase{"below_half_negative", -7, 0},
                                           StoredCase{"half_and_above_negative", -8, -1},
                                           StoredCase{"one_and_a_half_negative", -23, -2}),
                         [](const ::testing::TestParamInfo<StoredCase> &row) {
                             return row.param.name;
                         });

} // namespace
} // namespace tarlen
