#include "catalog/file_crc.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

namespace {

std::uint32_t ZlibOf(std::uint32_t crc, const std::string& s) {
    return static_cast<std::uint32_t>(
        crc32(crc, reinterpret_cast<const Bytef*>(s.data()), static_cast<uInt>(s.size())));
}

// Every length up to a few folds, at every alignment, continued from other CRCs, and a
// block of a mebibyte as the writer hands over: the same as zlib's.
TEST(FileCrc, IsZlibsCrc32) {
    std::mt19937 random(32);
    std::string bytes(4096 + 16, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    for (std::size_t length = 0; length <= 600; ++length)
        for (std::size_t at : {0u, 1u, 7u, 15u}) {
            const std::string s = bytes.substr(at, length);
            const std::uint32_t from = length % 3 == 0 ? 0 : static_cast<std::uint32_t>(random());
            ASSERT_EQ(file_crc::Crc32(from, s), ZlibOf(from, s)) << length << " at " << at;
        }
    std::string big(std::size_t{1} << 20, '\0');
    for (char& c : big) c = static_cast<char>(random());
    EXPECT_EQ(file_crc::Crc32(0, big), ZlibOf(0, big));
    EXPECT_EQ(file_crc::Crc32(0, std::string(1000, '\xFF')), ZlibOf(0, std::string(1000, '\xFF')));
}

}  // namespace
