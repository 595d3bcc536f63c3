/*
 * Checks that a buffer spills past its memory bound without losing or reordering bytes, and that a
 * temp folder that cannot be used fails the append. Both tests point TMPDIR elsewhere and put it
 * back at the end. Small bounds, 4096 and 16 bytes, bring on the spill with little data.
 */
#include "platform/media/member_buffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <vector>

#include "tests/support/temp_tree.h"

namespace {

// i / 256 shifts the pattern by one every 256 bytes; i * 7 alone would repeat there, and bytes
// read 256 off would pass.
std::vector<std::uint8_t> Counting(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return bytes;
}

// Past the memory bound the bytes go to a temp file that is gone from the folder at
// once; reads across the seam give the bytes as appended.
TEST(MemberBuffer, SpillsPastTheMemoryBoundIntoAnUnlinkedTempFile) {
    TempTree tmp;
    const char* old = std::getenv("TMPDIR");
    // Copied, as setenv may replace the string old points to.
    const std::string saved = old ? old : "";
    setenv("TMPDIR", tmp.path().c_str(), 1);
    const std::vector<std::uint8_t> bytes = Counting(10000);
    plat::MemberBuffer buffer(4096);
    for (std::size_t at = 0; at < bytes.size(); at += 1000) ASSERT_TRUE(buffer.Append(bytes.data() + at, 1000));
    EXPECT_TRUE(buffer.Spilled());
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
    ASSERT_EQ(buffer.Size(), bytes.size());
    std::vector<std::uint8_t> got(3000);
    ASSERT_EQ(buffer.ReadAt(3000, got.data(), got.size()), plat::dos::Result::Ok);
    EXPECT_TRUE(std::equal(got.begin(), got.end(), bytes.begin() + 3000));
    // 9000 + 1001 is one byte past the end.
    EXPECT_EQ(buffer.ReadAt(9000, got.data(), 1001), plat::dos::Result::ReadFault);
    EXPECT_EQ(buffer.WriteAt(0, got.data(), 1), plat::dos::Result::WriteProtected);
    if (old) {
        setenv("TMPDIR", saved.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

TEST(MemberBuffer, AnUnwritableTempFolderFailsTheAppend) {
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", "/nonexistent/dexlo", 1);
    plat::MemberBuffer buffer(16);
    const std::vector<std::uint8_t> bytes = Counting(64);
    // 16 bytes fit in memory; the other 48 need the file.
    EXPECT_FALSE(buffer.Append(bytes.data(), bytes.size()));
    EXPECT_EQ(buffer.Size(), 16U);  // what fitted in memory stays
    if (old) {
        setenv("TMPDIR", saved.c_str(), 1);
    } else {
        unsetenv("TMPDIR");
    }
}

}  // namespace
