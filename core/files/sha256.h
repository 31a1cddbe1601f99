#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarlen {

// SHA-256 of a byte stream, fed in pieces. The work file names its picture by this digest,
// the same one `sha256sum` prints, so a person can check it by hand.
class Sha256 {
public:
    Sha256();

    void update(std::string_view bytes);
    // The digest of everything fed so far; the object is spent afterwards.
    std::array<std::uint8_t, 32> finish();

private:
    void compress(const std::uint8_t *block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t buffered_ = 0;
    std::uint64_t length_ = 0;
};

// The digest as 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);
std::string digestHex(const std::array<std::uint8_t, 32> &digest);

} // namespace tarlen
