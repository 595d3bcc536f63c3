/*
 * Checks HeaderBytes against a plain array over many pseudo-random reads, and Beyond at the edge
 * of 64 bits.
 */
#include "archive/header_walk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

TEST(HeaderBytes, GivesWhatTheSourceHoldsWhetherReadOrServedAgain) {
    std::vector<std::uint8_t> data(300);
    // Neighbouring bytes differ, and a value comes back only after 256 places, so a view that is
    // slightly off shows.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 1);
    arch::MemorySource source(data);
    arch::HeaderBytes bytes(source);
    // Reads that overlap the one before, fall inside it, run past the end or start past it.
    std::uint32_t seed = 1;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Positions run to 319 in a source of 300 bytes: at 290 a count of 64 must give 10 bytes,
        // at 300 or later none, yet never nullopt.
        const std::uint64_t pos = (seed >> 8) % 320;
        const std::size_t count = (seed >> 20) % 64 + 1;
        const std::optional<arch::Bytes> got = bytes.At(pos, count);
        ASSERT_TRUE(got);
        const std::size_t want = pos >= data.size() ? 0 : std::min<std::size_t>(count, data.size() - pos);
        ASSERT_EQ(got->size(), want) << "at " << pos << " for " << count;
        for (std::size_t k = 0; k < want; ++k) ASSERT_EQ((*got)[k], data[pos + k]) << "at " << pos + k;
    }
}

TEST(HeaderWalk, StepsNeverWrapAround) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(arch::Beyond(10, 20, 30), 60u);
    // 3 + 2 lands exactly on kMax; the next two cases pass it in the second and in the first
    // addition.
    EXPECT_EQ(arch::Beyond(kMax - 5, 3, 2), kMax);
    EXPECT_EQ(arch::Beyond(kMax - 5, 3, 3), kMax);
    EXPECT_EQ(arch::Beyond(kMax - 5, 6, 0), kMax);
}

}  // namespace
