/*
 * Checks how the default heap budget follows from two optional memory limits, and how the limit
 * and cgroup texts of Linux are parsed.
 */
#include "platform/heap_limits.h"

#include <gtest/gtest.h>

#include "platform/heap.h"

namespace {

constexpr std::uint64_t MiB = std::uint64_t{1024} * 1024;

TEST(HeapLimits, TheDefaultBudgetIsAtMostHalfOfEachLimit) {
    struct Case {
        std::optional<std::uint64_t> as, cgroup;
        std::int64_t budget;
    } cases[] = {
        {std::nullopt, std::nullopt, plat::kDefaultHeapBudget},
        {1024 * MiB, std::nullopt, plat::kDefaultHeapBudget},
        {100 * MiB, std::nullopt, 50 * MiB},
        {std::nullopt, 60 * MiB, 30 * MiB},
        {100 * MiB, 40 * MiB, 20 * MiB},
        {0, std::nullopt, 0},
    };
    // With limits of 100 and 40 MiB the smaller decides, giving 20. A limit of 0 is a real limit
    // with a budget of 0, unlike nullopt, which leaves the default.
    for (const Case& c : cases) EXPECT_EQ(plat::DefaultHeapBudget(c.as, c.cgroup), c.budget);
}

TEST(HeapLimits, MemoryLimitTexts) {
    EXPECT_EQ(plat::ParseMemoryLimit("max\n"), std::nullopt);
    EXPECT_EQ(plat::ParseMemoryLimit("1073741824\n"), 1073741824u);
    // This is 2^63 - 4096, the largest signed 64-bit value rounded down to a 4096-byte page.
    EXPECT_EQ(plat::ParseMemoryLimit("9223372036854771712\n"), std::nullopt);  // v1: none
    EXPECT_EQ(plat::ParseMemoryLimit(""), std::nullopt);
}

TEST(HeapLimits, TheMemoryCgroupOfThisProcess) {
    std::optional<plat::CgroupPath> v2 = plat::MemoryCgroupOf("0::/user.slice/session-1.scope\n");
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->path, "/user.slice/session-1.scope");
    EXPECT_TRUE(v2->v2);
    // The controller name picks the line, not its position: the memory line wins over the 0:: line
    // after it, which would have given "/" and v2.
    std::optional<plat::CgroupPath> v1 = plat::MemoryCgroupOf("12:cpu,cpuacct:/a\n4:memory:/docker/abc\n0::/\n");
    ASSERT_TRUE(v1);
    EXPECT_EQ(v1->path, "/docker/abc");
    EXPECT_FALSE(v1->v2);
    EXPECT_FALSE(plat::MemoryCgroupOf("garbage"));
}

}  // namespace
