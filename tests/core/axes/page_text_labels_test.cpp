#include "core/axes/page_text_labels.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tarlen {
namespace {

struct PageTextRow {
    const char *name;
    PixelBox box;
    std::optional<std::string> text;
};

void PrintTo(const PageTextRow &row, std::ostream *os)
{
    *os << row.name;
}

// A character with only its text and middle: all the reader looks at.
DrawnCharacter drawn(const char *text, double x, double y)
{
    DrawnCharacter character;
    character.text = text;
    character.middle = {x, y};
    return character;
}

class PageTextLabelsTest : public ::testing::TestWithParam<PageTextRow> {};

// Drawn at 144 dpi (2 pixels a point): page point p is pixel 2p - 0.5. The label "12.5" has
// its characters' middles at pixels 19.5, 29.5, 35.5, 41.5 on row 39.5; the label "3" stands
// at pixel 79.5 on the same row, and " 7 " (spaced) below them.
TEST_P(PageTextLabelsTest, ReadsTheCharactersWhoseMiddlesLieInTheBox)
{
    PageTextLabelReader reader({drawn("1", 10, 20), drawn("2", 15, 20), drawn(".", 18, 20),
                                drawn("5", 21, 20), drawn("3", 40, 20), drawn(" ", 13, 40),
                                drawn("7", 15, 40), drawn(" ", 17, 40)},
                               2.0);
    LabelPatch patch;
    patch.box = GetParam().box;
    EXPECT_EQ(reader.read(patch), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PageTextLabelsTest,
    ::testing::Values(PageTextRow{"WholeLabel", {16, 30, 46, 50}, "12.5"},
                      // A run of digits beside the decimal point, as the ink is cut at it.
                      PageTextRow{"DigitsBeforeThePoint", {16, 30, 33, 50}, "12"},
                      PageTextRow{"NeighbourLeftOut", {70, 30, 90, 50}, "3"},
                      PageTextRow{"SpacesAtTheEndsDropped", {20, 70, 40, 90}, "7"},
                      PageTextRow{"EmptyBox", {50, 30, 70, 50}, std::nullopt},
                      // Ink of "1" and "2" in it, their middles half a pixel outside.
                      PageTextRow{"MiddlesJustOutside", {20, 30, 29, 50}, std::nullopt}),
    [](const ::testing::TestParamInfo<PageTextRow> &row) { return std::string(row.param.name); });

} // namespace
} // namespace tarlen
