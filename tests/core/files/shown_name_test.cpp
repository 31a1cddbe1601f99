/*
 * Checks that shownName passes valid UTF-8 through unchanged and writes each byte that does not
 * decode as a backslash, an x and two uppercase hex digits. Each byte of a bad sequence is escaped
 * on its own, and a backslash already in the name is left as it is.
 */
#include "core/files/shown_name.h"

#include <gtest/gtest.h>

#include <string>

namespace tarlen {
namespace {

TEST(ShownNameTest, ValidUtf8StaysUndecodableBytesAreEscaped)
{
    struct Row {
        const char *name;
        std::string bytes;
        std::string shown;
    };
    const Row rows[] = {
        {"ASCII", "graf_1.txt", "graf_1.txt"},
        {"Turkish in UTF-8", "grafık eğri.png", "grafık eğri.png"},
        {"Latin-5 dotless i", "graf\xFDk.png", "graf\\xFDk.png"},
        {"Latin-5 g breve and s cedilla", "e\xF0ri\xFE.bmp", "e\\xF0ri\\xFE.bmp"},
        {"lead byte without its follower", "a\xC4", "a\\xC4"},
        {"overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
        {"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"four-byte character", "\xF0\x9F\x93\x88.png", "\xF0\x9F\x93\x88.png"},
        {"a backslash stays itself", "a\\xFD", "a\\xFD"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(shownName(row.bytes), row.shown) << row.name;
}

} // namespace
} // namespace tarlen
