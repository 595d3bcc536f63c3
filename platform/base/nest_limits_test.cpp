/*
 * Checks how a nesting limit is parsed from text and how the two limits are taken from the
 * environment. The limits are shared state, so the second test saves them first and puts them back
 * at the end.
 */
#include "platform/base/nest_limits.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct LimitCase {
    const char* value;
    std::uint64_t max;
    std::optional<std::uint64_t> expected;
};

TEST(NestLimits, ValuesOutsideTheirRangeAreRefused) {
    // 2^63 - 1. The case one above it still fits in 64 bits, so its refusal has to come from the
    // bound; the 23-digit case does not fit at all.
    constexpr std::uint64_t kMax63 = (1ULL << 63) - 1;
    const LimitCase cases[] = {
        {nullptr, 3, 7},  // unset: the fallback
        {"", 3, 7},
        {"0", 3, 0},
        {"3", 3, 3},
        {"4", 3, std::nullopt},  // a single digit above the bound
        {"10", 3, std::nullopt},
        {"-1", 3, std::nullopt},
        {" 2", 3, std::nullopt},
        {"2x", 3, std::nullopt},
        {"9223372036854775807", kMax63, kMax63},
        {"9223372036854775808", kMax63, std::nullopt},
        {"99999999999999999999999", kMax63, std::nullopt},
    };
    // The fallback 7 lies above the bound 3 of the unset case and is still expected back: the
    // bound applies to given text, not to the fallback.
    for (const LimitCase& c : cases)
        EXPECT_EQ(plat::ParseLimit(c.value, c.max, 7), c.expected) << (c.value ? c.value : "(unset)");
}

TEST(NestLimits, EnvironmentSetsBothOrRefuses) {
    const plat::NestLimits before = plat::CurrentNestLimits();
    std::string error;
    setenv("DEXLO_NEST_DEPTH", "1", 1);
    setenv("DEXLO_NEST_BYTES", "4096", 1);
    ASSERT_TRUE(plat::NestLimitsFromEnvironment(error));
    EXPECT_EQ(plat::CurrentNestLimits().depth, 1);
    EXPECT_EQ(plat::CurrentNestLimits().bytes, 4096U);
    // Only the depth is made bad here, so the error text has to name that variable.
    setenv("DEXLO_NEST_DEPTH", "4", 1);
    EXPECT_FALSE(plat::NestLimitsFromEnvironment(error));
    EXPECT_NE(error.find("DEXLO_NEST_DEPTH"), std::string::npos);
    unsetenv("DEXLO_NEST_DEPTH");
    unsetenv("DEXLO_NEST_BYTES");
    ASSERT_TRUE(plat::NestLimitsFromEnvironment(error));
    EXPECT_EQ(plat::CurrentNestLimits().depth, 3);
    EXPECT_EQ(plat::CurrentNestLimits().bytes, 9ULL << 30);
    plat::SetNestLimits(before);
}

}  // namespace
