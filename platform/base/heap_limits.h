// The limits the system puts on this process's memory, which the heap budget starts
// below when DEXLO_HEAP gives none, so that the program's own NOT ENOUGH MEMORY paths
// come before an allocation the system refuses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The budget without DEXLO_HEAP: the built-in one, but no more than half of the
// address space left under its limit and half of the cgroup's memory limit.
std::int64_t DefaultHeapBudget(std::optional<std::uint64_t> addressSpaceLeft, std::optional<std::uint64_t> cgroupMax);

// What the address-space limit (ulimit -v) leaves beside what is mapped already (the
// program and its libraries take tens of megabytes before any catalog); nothing when
// unlimited.
std::optional<std::uint64_t> AddressSpaceLeft();

// The smallest memory.max of this process's cgroup and those above it (cgroup v2; the
// memory controller's limit_in_bytes under v1); nothing when none is set.
std::optional<std::uint64_t> CgroupMemoryLimit();

// A memory.max or memory.limit_in_bytes text: a number of bytes, or "max" (none). A
// v1 limit of 2^62 or more also means none.
std::optional<std::uint64_t> ParseMemoryLimit(std::string_view text);

// The cgroup path of the memory controller in a /proc/self/cgroup text: the v2 line
// ("0::/PATH") or the v1 memory line ("N:memory:/PATH"), with whether it is v2.
struct CgroupPath {
    std::string path;
    bool v2 = true;
};
std::optional<CgroupPath> MemoryCgroupOf(std::string_view procSelfCgroup);

}  // namespace plat
