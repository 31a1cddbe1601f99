/*
 * Checks Sha256 against fixed pairs of input and expected hex digest in two ways: once through the
 * one-call sha256Hex, and once incrementally, where update takes the input in equal pieces and
 * finish returns the digest that digestHex turns into text. Both ways must give the same text for
 * every piece size tried.
 */
#include "core/files/sha256.h"

#include <gtest/gtest.h>
#include <string>

namespace tarlen {
namespace {

struct DigestCase {
    std::string name;
    std::string bytes;
    std::string hex;
};

void PrintTo(const DigestCase &row, std::ostream *out)
{
    *out << row.name;
}

class Sha256Test : public ::testing::TestWithParam<DigestCase> {};

// The published test vectors, fed whole and in pieces of every size from 1 to 130 bytes, so
// that a piece ends at, before and after each 64-byte block and the 56-byte padding edge.
TEST_P(Sha256Test, PublishedVectorsWholeAndInPieces)
{
    const DigestCase &row = GetParam();
    EXPECT_EQ(sha256Hex(row.bytes), row.hex);
    for (std::size_t piece = 1; piece <= 130; ++piece) {
        Sha256 hash;
        // substr clips the last piece, so 56 bytes in pieces of 20 go in as 20, 20 and 16; on the
        // empty row no update runs before finish.
        for (std::size_t at = 0; at < row.bytes.size(); at += piece) {
            hash.update(std::string_view(row.bytes).substr(at, piece));
        }
        // ASSERT stops at the first piece size that fails, so one fault does not print up to 130
        // failures; at piece 1 the million-byte row makes a million update calls.
        ASSERT_EQ(digestHex(hash.finish()), row.hex) << "pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, Sha256Test,
    ::testing::Values(
        DigestCase{"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        DigestCase{"Abc", "abc",
                   "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        DigestCase{"FiftySixBytes", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                   "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        DigestCase{"HundredTwelveBytes",
                   "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmno"
                   "pqklmnopqrlmnopqrsmnopqrstnopqrstu",
                   "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        DigestCase{"MillionA", std::string(1'000'000, 'a'),
                   "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"}),
    [](const ::testing::TestParamInfo<DigestCase> &row) { return row.param.name; });

} // namespace
} // namespace tarlen
